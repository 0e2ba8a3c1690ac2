/*
 * Finds box colliders along a ray by moving the ray into the local space of a box and clipping it
 * there against three pairs of parallel faces. RaycastAll walks the loaded root objects, filters
 * their boxes by enabled flag and layer, and hands the rest to Intersect. The entry parameter that
 * comes back doubles as the world distance, so it drives the range check, the hit point and the
 * final sort.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

// Layer n is bit n of the mask: layer 5 passes a mask of 32. The range check comes first because
// shifting a 32-bit value by 32 or more, or by a negative layer cast to unsigned, is undefined.
bool OnMaskedLayer(int layer, int layerMask) {
  if (layer < 0 || layer >= 32) return false;
  return ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// The slab test in the box's local space: the ray's parameter is the same in both spaces, since
// the local ray is the image of the world ray under the inverse transform.
bool Intersect(const Vector3& origin, const Vector3& direction, const Vector3& lo, const Vector3& hi, float& enter,
               Vector3& localNormal) {
  float tMin = -std::numeric_limits<float>::infinity();
  float tMax = std::numeric_limits<float>::infinity();
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float a[3] = {lo.x, lo.y, lo.z};
  const float b[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces does not cross them, and dividing could give 0/0. It misses if
    // it starts outside the slab; otherwise this axis sets no bounds.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < a[axis] || o[axis] > b[axis]) return false;
      continue;
    }
    // Example: from x = -3 along +x, faces at -0.5 and 0.5 give t1 = 2.5 and t2 = 3.5, entering
    // with normal (-1, 0, 0).
    float t1 = (a[axis] - o[axis]) / d[axis];
    float t2 = (b[axis] - o[axis]) / d[axis];
    float side = -1;  // entering through the lower face
    if (t1 > t2) {
      std::swap(t1, t2);
      side = 1;
    }
    if (t1 > tMin) {
      tMin = t1;
      localNormal = Vector3{axis == 0 ? side : 0.0f, axis == 1 ? side : 0.0f, axis == 2 ? side : 0.0f};
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  // The box lies wholly behind the origin. Otherwise a negative tMin means the ray starts inside,
  // and the distance is clamped to 0.
  if (tMax < 0) return false;
  enter = std::max(tMin, 0.0f);
  return std::isfinite(enter);
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask) {
  std::vector<RaycastHit> hits;
  const float length = direction.Magnitude();
  // The negated comparisons also reject NaN, which a plain "length <= 0" would let through.
  if (!(length > 0) || !(maxDistance >= 0) || !std::isfinite(length)) return hits;
  const Vector3 unit = direction * (1.0f / length);
  for (GameObject* root : detail::LoadedRootObjects()) {
    for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>(false)) {
      if (!box->enabled || !OnMaskedLayer(box->GetGameObject()->GetLayer(), layerMask)) continue;
      Transform* transform = box->GetTransform();
      const Vector3 half{std::fabs(box->size.x) / 2, std::fabs(box->size.y) / 2, std::fabs(box->size.z) / 2};
      float enter = 0;
      Vector3 localNormal = unit * -1.0f;
      // The local direction is not normalized again: under a scale its length differs from 1, and
      // that keeps enter in world units.
      if (!Intersect(transform->InverseTransformPoint(origin), transform->InverseTransformVector(unit),
                     box->center - half, box->center + half, enter, localNormal)) {
        continue;
      }
      if (enter > maxDistance) continue;
      RaycastHit hit;
      hit.point = origin + unit * enter;
      hit.normal = transform->TransformDirection(localNormal).Normalized();
      hit.distance = enter;
      hit.transform = transform;
      hits.push_back(hit);
    }
  }
  // Stable, so hits at equal distance keep the order in which the objects were walked.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine
