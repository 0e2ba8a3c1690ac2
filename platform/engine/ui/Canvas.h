#pragma once

#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace engine::UI {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Vertex channels beyond position, colour and the first texture coordinates that a canvas hands to
// its graphics' shaders (flags).
enum class AdditionalCanvasShaderChannels : int {
  None = 0,
  TexCoord1 = 1,
  TexCoord2 = 2,
  TexCoord3 = 4,
  Normal = 8,
  Tangent = 16,
};

// The root of a drawn UI tree. A root canvas (no enabled canvas above it) that is not in world
// space is laid out over the whole screen in the frame's UI layout pass: its rect transform gets
// the screen size divided by the scale factor and its scale the scale factor. Graphics below it
// draw in hierarchy order; canvases draw by sorting layer, then sorting order, camera canvases
// before overlays. A nested canvas with override sorting draws as a canvas of its own.
class Canvas : public MonoBehaviour {
 public:
  Canvas() = default;
  Canvas(const Canvas& other);

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  // Any component that implements ScreenCamera (null clears it).
  Component* GetWorldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
  float GetPlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }
  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool GetOverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  int GetSortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id) { sortingLayerID_ = id; }
  std::string GetSortingLayerName() const;
  // Unknown names leave the layer as it is.
  void SetSortingLayerName(std::string_view name);
  // Set by the canvas scaler on root canvases; 1 otherwise. Values <= 0 are refused.
  float GetScaleFactor() const;
  void SetScaleFactor(float factor);
  float GetReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  // Whether graphics below snap their points to whole screen pixels (screen-space canvases only).
  bool GetPixelPerfect() const { return pixelPerfect_; }
  void SetPixelPerfect(bool value) { pixelPerfect_ = value; }
  // Images measure their sprites against it: their preferred sizes follow it.
  void SetReferencePixelsPerUnit(float value);

  // AdditionalCanvasShaderChannels values or-ed together.
  int GetAdditionalShaderChannels() const { return additionalShaderChannels_; }
  void SetAdditionalShaderChannels(int channels) { additionalShaderChannels_ = channels; }

  bool IsRootCanvas() const;
  // The topmost enabled canvas of this tree (itself when root).
  Canvas* GetRootCanvas() const;
  // The canvas that decides where this one draws: itself when root or overriding sorting.
  bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting_; }
  // The camera used for drawing and conversions; null for overlays (and camera canvases without
  // a camera, which then draw like overlays).
  const ScreenCamera* GetRenderCamera() const;
  RectTransform* GetRectTransform() const;

  // Lays out root canvases and rebuilds dirty graphics now (normally done in the UI layout pass).
  static void ForceUpdateCanvases();

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  // Places a root canvas over the screen (or in front of its camera).
  void LayOutRoot(int screenWidth, int screenHeight);

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Component> worldCamera_;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  int sortingLayerID_ = 0;
  float scaleFactor_ = 1;
  float referencePixelsPerUnit_ = 100;
  bool pixelPerfect_ = false;
  int additionalShaderChannels_ = 0;
};

}  // namespace engine::UI
