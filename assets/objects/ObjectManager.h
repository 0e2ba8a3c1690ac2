#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pools/ComponentPool.h"
#include "assets/objects/ObjectInstance.h"
#include "core/app/MonoBehaviourSingle.h"
#include "core/containers/MultiMap.h"
#include "core/events/SystemDelegates.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Vector.h"

namespace Tessor::Common {

// Hands out object instances by key (single instance, reached by scripts through the bridge
// object): pooled objects under "Object_Active" that receive a copy from the object cache. Every
// registered instance is listed once, by type, as real or failed; lists drop instances destroyed
// behind the manager's back. Instances go back to the pool (AddCache) or are destroyed with their
// copy (ClearInstance). Main thread only.
class ObjectManager : public TessorEngine::Utility::MonoBehaviourSingle<ObjectManager> {
 public:
  enum class State : std::int32_t { State_Real = 0, State_Failed = 1, State_All = 2 };
  using InstanceList = std::vector<engine::Ref<ObjectInstance>>;

  // Null for an empty key or when the pool gives nothing.
  ObjectInstance* GetObjectInstance(const std::string& key, ObjectType type, std::int32_t layer = 0);
  ObjectInstance* GetObjectInstance(const std::string& key, ObjectType type, const engine::Vector3& position);
  // An instance of type Unknown under the parent at the local position, renamed; the callback
  // runs with true once the copy is attached. Throws std::invalid_argument for an empty key and
  // std::runtime_error when the pool gives nothing.
  ObjectInstance* LoadObjInstance(const std::string& key, engine::Transform* parent, const engine::Vector3& localPosition,
                                  const std::string& name, System::Action_bool callback, std::int32_t layer);
  // Gives the instance back now (its copy to the cache, its object to the pool).
  void AddCache(ObjectInstance* instance);
  // Gives it back after `delay` seconds of game time.
  void AddCache(ObjectInstance* instance, float delay, bool detach = true);
  // Destroys the instance with its copy.
  void ClearInstance(ObjectInstance* instance);
  void ClearType(ObjectType type);
  void ClearAll();

  // State_All adds both lists; other values give 0.
  std::int32_t GetObjectCount(ObjectType type, State state);
  // The live list of one state (null when the type has none, and for State_All).
  InstanceList* GetObjectList(ObjectType type, State state);
  // A new list: real, then failed instances, each once.
  InstanceList GetAll(ObjectType type);
  void MarkFailed(ObjectInstance* instance);
  void Unregister(ObjectInstance* instance);
  engine::Transform* ActiveRoot();

 protected:
  void Update() override;
  // Every instance is destroyed with its copy, then the pool goes.
  void OnRelease() override;

 private:
  using Instances = club::MultiMap<ObjectType, engine::Ref<ObjectInstance>>;

  Instances* MapOf(State state);

  Instances real_;
  Instances failed_;
  club::ComponentPool<ObjectInstance> pool_;
  engine::Ref<engine::Transform> activeRoot_;
};

}  // namespace Tessor::Common
