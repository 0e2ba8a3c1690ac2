#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"

namespace engine {
class Transform;
}

namespace club {

// Clips the mesh renderers below its object (particles, skeletons in a scroll view) to the
// object's rectangle: every frame each descendant's own material copies get "_ClipRect" (world
// min x, min y, max x, max y). The object's own renderer is left alone.
class MeshClipRect : public engine::MonoBehaviour {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Update() override;

 private:
  void Collect(engine::Transform& parent);

  std::vector<engine::Transform*> descendants_;  // this frame's, depth first
};

}  // namespace club
