#pragma once

#include <vector>

#include "platform/engine/assets/Geometry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/media/Renderer.h"

namespace engine {

// The mesh that a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  Mesh* GetSharedMesh() const noexcept { return mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }

 private:
  Ref<Mesh> mesh_;
};

// Draws the mesh of the object's MeshFilter.
class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

// Draws a sprite, tinted and optionally mirrored.
class SpriteRenderer : public Renderer {
 public:
  Sprite* GetSprite() const noexcept { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  Color GetColor() const noexcept { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool GetFlipX() const noexcept { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool GetFlipY() const noexcept { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color{1, 1, 1, 1};
  bool flipX_ = false;
  bool flipY_ = false;
};

// Draws a mesh deformed by bones. Bones and the root bone inside a copied tree follow the copy.
class SkinnedMeshRenderer : public Renderer {
 public:
  Mesh* GetSharedMesh() const noexcept { return mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
  // Entries may be null (a bone that was not found or is gone).
  std::vector<Transform*> GetBones() const;
  void SetBones(const std::vector<Transform*>& bones);
  Transform* GetRootBone() const noexcept { return rootBone_.Get(); }
  void SetRootBone(Transform* bone) { rootBone_ = bone; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 private:
  Ref<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

}  // namespace engine
