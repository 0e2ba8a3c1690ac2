#pragma once

#include <array>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/MaterialPropertyBlock.h"
#include "platform/engine/ui/Mask.h"

namespace engine {
class Renderer;
}

namespace club {

// Clips the renderer of its object to a mask's rectangle: every frame "_ClipRect" (world min x,
// min y, max x, max y) goes into the renderer's property block.
class MaskClipRect : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::UI::Mask> mask;

  engine::Vector4 GetClipRect() const { return clipRect_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Renderer> renderer_;
  engine::MaterialPropertyBlock block_;
  engine::Vector4 clipRect_;
};

}  // namespace club
