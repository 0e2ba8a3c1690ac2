#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/ScreenCamera.h"
#include "platform/engine/ui/TextureView.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace engine::UI {

class Canvas;

// Something drawn on a canvas from a mesh. Changing what the mesh depends on marks the vertices
// dirty; the frame's UI layout pass rebuilds dirty meshes (and meshes whose rectangle changed)
// through a vertex helper: OnPopulateMesh fills it, then every enabled mesh modifier on the object
// (IMeshModifier, e.g. a BaseMeshEffect) rewrites it, in component order.
class Graphic : public MonoBehaviour {
 public:
  Graphic() = default;
  Graphic(const Graphic& other);

  Color GetColor() const { return color_; }
  void SetColor(const Color& color);
  // Whether the graphic catches pointer raycasts.
  bool GetRaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The material set on the graphic (null: none set).
  Material* GetMaterialOverride() const { return material_.get(); }
  // The material it draws with: its own, else the default UI material.
  virtual Material* GetMaterial() const;
  // Null goes back to the default material.
  void SetMaterial(Material* material);
  // The shared default material of graphics (shader "UI/Default").
  static Material* GetDefaultMaterial();
  // The texture it draws: the material's main texture unless a derived type has its own; the
  // white texture when there is none.
  virtual Texture* GetMainTexture() const;

  // A selectable's transition colour, multiplied into the colour when drawn (not part of the mesh).
  Color GetTint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  void SetAllDirty();
  bool IsVerticesDirty() const { return verticesDirty_; }
  bool IsMaterialDirty() const { return materialDirty_; }

  // Rebuilds the mesh now (the layout pass calls it for dirty graphics).
  void Rebuild();
  const UIMesh& GetMesh() const { return mesh_; }
  // How many times the mesh was built (tests, diagnostics).
  int GetRebuildCount() const { return rebuildCount_; }

  RectTransform* GetRectTransform() const;
  // The nearest enabled canvas above (or on) the object; null when none.
  Canvas* GetCanvas() const;
  // Place in the drawing order of the last layout pass (0 first); -1 when not drawn.
  int GetDepth() const { return depth_; }

  // Whether a pointer at the screen point hits this graphic: canvas groups let raycasts through,
  // and the graphic's own test (IsRaycastLocationValid) agrees. The rectangle test is the caller's.
  bool Raycast(Vector2 screenPoint, const ScreenCamera* camera) const;
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/, const ScreenCamera* /*camera*/) const {
    return true;
  }

  // The rectangle snapped to whole pixels of the canvas (no snapping here: the rectangle itself).
  Rect GetPixelAdjustedRect() const;
  // A point of the local space moved to the nearest whole screen pixel when the root canvas is
  // pixel perfect and drawn in screen space; otherwise the point itself.
  Vector2 PixelAdjustPoint(Vector2 point) const;

  // A mesh made elsewhere, drawn in place of the graphic's own builds until replaced by the next
  // call (vertices white where the mesh has no colours; triangles naming no vertex are dropped).
  void SetExternalMesh(const Mesh& mesh);
  bool HasExternalMesh() const { return externalMesh_; }
  // The pixels the rasteriser samples with the mesh's texture coordinates; empty: white.
  virtual TextureView GetTextureView() const;

  std::shared_ptr<Component> Clone() const override = 0;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  // Default: one quad over the rectangle in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& helper);
  // Runs after a rebuild (before the layout pass moves on).
  virtual void OnRebuilt() {}
  // Whether the layout pass must rebuild: dirty vertices unless a derived type knows more.
  virtual bool NeedsRebuild() const { return verticesDirty_; }

  // Overrides call the base.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UISystem;

  std::shared_ptr<Material> material_;
  Color color_ = kWhite;
  Color tint_ = kWhite;
  bool raycastTarget_ = true;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  UIMesh mesh_;
  Rect builtRect_;
  int rebuildCount_ = 0;
  int depth_ = -1;
  bool externalMesh_ = false;
};

}  // namespace engine::UI
