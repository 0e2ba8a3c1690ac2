#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/assets/Geometry.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/media/CommandBuffer.h"
#include "platform/engine/math/Vector.h"

namespace engine {

// A behaviour on a camera's object that works on what the camera drew (an image effect). When the
// camera renders, each enabled one, in component order, gets the image so far as `source` and
// writes its result to `destination`: the next one's source, for the last one the camera's target
// texture, null for the screen. The camera lends the source and the in-between images and takes
// them back afterwards; a receiver keeps nothing it was lent.
class RenderImageReceiver {
 public:
  virtual ~RenderImageReceiver() = default;
  virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

// A view of the scene from its object's position and rotation (looking along +z, y up). Nothing
// is drawn by the camera itself: Render hands it to the render handlers that later layers add
// (the UI rasteriser, effects), once per call, and counts the renders. Points map to the screen
// (or the target texture) in pixels, origin bottom-left, z the distance in front of the camera.
class Camera : public MonoBehaviour {
 public:
  // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* GetMain();
  // Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> GetAllCameras();

  // Work that draws a camera's view; runs on each Render, in the order added (guarded).
  static int AddRenderHandler(std::function<void(Camera&)> handler);
  static void RemoveRenderHandler(int id);

  bool IsOrthographic() const noexcept { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the view's height in world units (orthographic).
  float GetOrthographicSize() const noexcept { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // Vertical field of view in degrees (perspective).
  float GetFieldOfView() const noexcept { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float GetNearClipPlane() const noexcept { return near_; }
  void SetNearClipPlane(float distance) { near_ = distance; }
  float GetFarClipPlane() const noexcept { return far_; }
  void SetFarClipPlane(float distance) { far_ = distance; }
  float GetDepth() const noexcept { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  int GetCullingMask() const noexcept { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  Color GetBackgroundColor() const noexcept { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  // The part of the target it draws into, in 0..1 of its size.
  Rect GetRect() const noexcept { return viewport_; }
  void SetRect(const Rect& rect) { viewport_ = rect; }

  // Null: the screen.
  RenderTexture* GetTargetTexture() const noexcept { return targetTexture_.Get(); }
  void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

  // The drawn area in pixels (of the target texture, else the screen), at least 1.
  int GetPixelWidth() const;
  int GetPixelHeight() const;
  // Width over height: the value set, else that of the drawn area.
  float GetAspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }

  // World to camera space, which looks along -z (the usual right-handed view space): the inverse of
  // the camera's position and rotation, then z negated. The object's scale plays no part.
  Matrix4x4 GetWorldToCameraMatrix() const;
  // Camera space to clip space with depth -1 (near) .. 1 (far): perspective from the field of view
  // and the aspect, or orthographic from the orthographic size.
  Matrix4x4 GetProjectionMatrix() const;
  // A projection as the graphics device takes it: depth remapped to 0 (near) .. 1 (far), and y
  // flipped when drawing into a texture (whose rows run from the top on the device).
  static Matrix4x4 GetGPUProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture);

  // Command buffers run at points of the drawing (recorded only). A buffer is listed once per
  // point; removing one leaves the others, also those of other callers.
  void AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer);
  void RemoveCommandBuffer(CameraEvent when, const CommandBuffer* buffer);
  void RemoveCommandBuffers(CameraEvent when);
  void RemoveAllCommandBuffers() { commandBuffers_.clear(); }
  std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent when) const;
  std::size_t GetCommandBufferCount() const noexcept { return commandBuffers_.size(); }

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  // Draws the view now (also when disabled): into the target texture when there is one (through the
  // installed RenderTargetDrawer), then through the render handlers. With render-image receivers on
  // the object the view is drawn into a lent texture of the drawn area's size and passed through
  // them (see RenderImageReceiver).
  void Render();
  int GetRenderCount() const noexcept { return renderCount_; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RenderThroughReceivers(const std::vector<Ref<Behaviour>>& receivers);
  Vector3 ToCamera(const Vector3& world) const;
  Vector3 FromCamera(const Vector3& local) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float aspect_ = 0;  // 0: from the drawn area
  float depth_ = 0;
  int cullingMask_ = -1;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 0};
  Rect viewport_{0, 0, 1, 1};
  Ref<RenderTexture> targetTexture_;
  int renderCount_ = 0;
  std::vector<std::pair<CameraEvent, std::shared_ptr<CommandBuffer>>> commandBuffers_;
};

}  // namespace engine
