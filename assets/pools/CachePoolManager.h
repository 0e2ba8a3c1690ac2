#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "assets/pools/PooledItem.h"
#include "assets/pools/TemplateCache.h"
#include "platform/engine/MonoBehaviour.h"

namespace club {

// The row pools of the scrolling lists, one TemplateCache per key, with the parked rows under the
// manager's child "CachePool". The first manager component to wake is the one in use; the first
// use of Instance makes one on a scene object that survives scene changes when none exists. A
// later manager component does nothing. Main thread only.
class CachePoolManager : public engine::MonoBehaviour {
 public:
  static CachePoolManager* Instance();
  // The manager in use, without making one.
  static CachePoolManager* Current() { return instance_.Get(); }

  void Awake() override;

  // The key's cache, made with the template on the key's first use (a later template is ignored).
  // Throws std::invalid_argument for an empty key, or a missing template on first use.
  TemplateCache& GetCache(const std::string& key, engine::GameObject* templateObject);
  TemplateCache* FindCache(const std::string& key);
  // A row of the key under "CachePool", at its origin, unrotated.
  engine::GameObject* SpawnObject(const std::string& key, engine::GameObject* templateObject);

  // A row of the key under the parent: at its origin or at the local position, with the parent's
  // world rotation, or with the given rotation. Null when the cache gives nothing; a row that is no
  // T goes back to its cache and std::invalid_argument is thrown.
  template <class T>
  T* Spawn(const std::string& key, engine::GameObject* templateObject, engine::Transform* parent) {
    return Spawn<T>(key, templateObject, parent, engine::Vector3::Zero());
  }
  template <class T>
  T* Spawn(const std::string& key, engine::GameObject* templateObject, engine::Transform* parent,
           const engine::Vector3& localPosition) {
    return Spawn<T>(key, templateObject, parent, localPosition, WorldRotationOf(parent));
  }
  template <class T>
  T* Spawn(const std::string& key, engine::GameObject* templateObject, engine::Transform* parent,
           const engine::Vector3& localPosition, const engine::Quaternion& rotation) {
    PooledItem* item = GetCache(key, templateObject).Take(parent, localPosition, rotation);
    if (item == nullptr) return nullptr;
    if (T* typed = dynamic_cast<T*>(item)) return typed;
    Release(item);
    throw std::invalid_argument("CachePoolManager.Spawn: the row of \"" + key + "\" is no " +
                                engine::DemangledTypeName(typeid(T)));
  }
  // False when the item is missing, not out, or of no known key; otherwise it is parked.
  bool Release(PooledItem* item);

  engine::Transform* Root() const { return root_.Get(); }

  static void ResetForTests() { instance_ = nullptr; }

 private:
  static engine::Quaternion WorldRotationOf(const engine::Transform* parent);

  static inline engine::Ref<CachePoolManager> instance_;
  std::map<std::string, std::unique_ptr<TemplateCache>, std::less<>> caches_;
  engine::Ref<engine::Transform> root_;
};

}  // namespace club
