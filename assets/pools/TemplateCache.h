#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "assets/pools/PooledItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"

namespace club {

// The pool of one key: copies of one template, handed out and parked again. Parked items wait
// inactive under the scene object "CachePool", newest on top. Main thread only.
class TemplateCache {
 public:
  // Throws std::invalid_argument for an empty key or a missing template. The pool is the
  // "CachePool" object to park under; without one it is looked up by name at each park.
  TemplateCache(std::string key, engine::GameObject* templateObject, engine::Ref<engine::Transform> pool = nullptr);

  // The last parked item, or a new copy (with a plain PooledItem when the template has none), told
  // its key, placed under the parent at the local position with the world rotation, and active.
  // Throws std::logic_error when a copy is needed and the template is gone.
  PooledItem* Take(engine::Transform* parent, const engine::Vector3& localPosition, const engine::Quaternion& rotation);
  // The pool's older name of Take.
  PooledItem* Spawn(engine::Transform* parent, const engine::Vector3& localPosition, const engine::Quaternion& rotation) {
    return Take(parent, localPosition, rotation);
  }
  // At the parent's origin, unrotated.
  engine::GameObject* SpawnObject(engine::Transform* parent);
  // Spawned and parked at once; it stays under the parent and counts as out until its next despawn.
  engine::GameObject* Preload(engine::Transform* parent, const engine::Vector3& localPosition,
                              const engine::Quaternion& rotation);
  // Despawns the item and parks it under "CachePool"; without such an object the item stays where
  // it is, active and unparked. An item that is already parked is skipped with a warning.
  void Return(PooledItem* item);
  // The pool's older name of Return.
  void Release(PooledItem* item) { Return(item); }
  // Destroys every parked item.
  void Clear();

  const std::string& Key() const noexcept { return key_; }
  engine::GameObject* Template() const { return template_.Get(); }
  std::size_t ParkedCount() const noexcept { return parked_.size(); }

 private:
  bool IsParked(const PooledItem* item) const;
  void Park(PooledItem* item);

  std::string key_;
  engine::Ref<engine::GameObject> template_;
  std::vector<engine::Ref<PooledItem>> parked_;
  engine::Ref<engine::Transform> pool_;
};

}  // namespace club
