#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "assets/pools/TemplatePool.h"
#include "assets/pools/TypedObjectPool.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Object.h"

namespace club {

// Named pools of template copies handed out by index (registered as "ObjectPoolManager"), and pools
// of host objects by type. A spawned object is addressed by (pool name, index); a despawned index
// becomes a vacated slot that the next spawn of the same pool fills. Main thread only.
class ObjectPoolManager : public engine::MonoBehaviour {
 public:
  // One entry of a spawned list.
  struct Slot {
    engine::Ref<engine::GameObject> object;
    bool vacated = false;
  };
  using SpawnedList = std::vector<Slot>;

  // Makes the pool (preloading copies), replacing one of the same name, and gives the name a new,
  // empty spawned list: earlier handles are forgotten. The third argument is not used.
  void CreatePool(const std::string& name, std::int32_t preloadCount, std::int32_t unused,
                  const engine::GameObject* prefab);
  // The index of an object taken from the pool, or -1 (with a warning) for an unknown pool or a pool
  // that gives nothing.
  std::int32_t Spawn(const std::string& name);
  // Null for index -1, an unknown name or a vacated slot; throws std::out_of_range for an index
  // outside the list.
  engine::GameObject* GetSpawned(const std::string& name, std::int32_t index) const;
  // Parks the object again and vacates its slot. Nothing for index -1 or an unknown name; throws
  // std::out_of_range for an index outside the list and std::logic_error for a vacated slot, and
  // changes nothing then.
  void Despawn(const std::string& name, std::int32_t index);

  TemplatePool* GetPool(const std::string& name);
  engine::GameObject* TakeFromPool(const std::string& name);
  void ReturnToPool(const std::string& name, engine::GameObject* object);
  // The object's index in the list: its first index when it is there, else the first vacated slot
  // of the list (while any list has vacated slots), else a new one at the end.
  std::int32_t TrackSpawned(engine::GameObject* object, SpawnedList& list);
  // Throws as Despawn does.
  void FreeSlot(SpawnedList& list, std::int32_t index);
  // The child "ObjectPool" of the manager's object, made on first use.
  engine::Transform* PoolRoot();
  std::int32_t VacatedSlots() const noexcept { return vacatedSlots_; }

  // Pools of host objects by type, stored under the type's name.
  template <class T>
  TypedObjectPool<T>& CreateObjectPool(typename TypedObjectPool<T>::Callback onGet,
                                       typename TypedObjectPool<T>::Callback onRelease) {
    auto pool = std::make_shared<TypedObjectPool<T>>(std::move(onGet), std::move(onRelease));
    TypedObjectPool<T>& made = *pool;
    typedPools_.insert_or_assign(TypeName<T>(), TypedEntry{std::type_index(typeid(T)), std::move(pool)});
    return made;
  }
  template <class T>
  TypedObjectPool<T>* GetObjectPool() {
    auto it = typedPools_.find(TypeName<T>());
    if (it == typedPools_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return static_cast<TypedObjectPool<T>*>(it->second.pool.get());
  }
  // Nothing when there is no pool of T; the pool's own error when it is empty.
  template <class T>
  std::optional<T> Get() {
    TypedObjectPool<T>* pool = GetObjectPool<T>();
    if (pool == nullptr) return std::nullopt;
    return pool->Get();
  }
  template <class T>
  void Release(T object) {
    if (TypedObjectPool<T>* pool = GetObjectPool<T>()) pool->Release(std::move(object));
  }

 private:
  struct TypedEntry {
    std::type_index type;
    std::shared_ptr<void> pool;
  };
  template <class T>
  static std::string TypeName() {
    return engine::DemangledTypeName(typeid(T));
  }
  const SpawnedList* FindList(const std::string& name) const;
  static void CheckIndex(const SpawnedList& list, std::int32_t index, const char* operation);

  engine::Ref<engine::Transform> poolRoot_;
  std::map<std::string, TypedEntry, std::less<>> typedPools_;
  std::map<std::string, std::unique_ptr<TemplatePool>, std::less<>> pools_;
  std::map<std::string, SpawnedList, std::less<>> spawned_;
  std::int32_t vacatedSlots_ = 0;
};

}  // namespace club
