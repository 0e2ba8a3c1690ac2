#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/math/Geometry.h"
#include "platform/engine/math/Vector.h"

namespace engine {

// A box that ray casts hit, on its object's layer: `size` around `center`, both in the object's
// local space (so the box turns and scales with the object). Nothing is simulated.
class BoxCollider : public Component {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  bool enabled = true;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

// Ray casts against the enabled box colliders of active objects in the loaded scenes.
class Physics {
 public:
  static constexpr int kAllLayers = -1;

  // Every collider on a layer of `layerMask` that the ray from `origin` along `direction` (made
  // unit length) meets within `maxDistance`, nearest first: the point where it enters (the origin
  // itself when it starts inside), the face's normal there and the collider's transform. A zero
  // direction or a negative distance hits nothing.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask = kAllLayers);
};

}  // namespace engine
