#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/loaders/BaseLoader.h"
#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/LoaderGroup.h"
#include "assets/loaders/LoaderManager.h"
#include "assets/caches/RefLists.h"
#include "core/log/DebugLog.h"
#include "core/containers/MultiMap.h"
#include "core/app/TypeNames.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/AssetCopy.h"

namespace club {

// The kind of part a typed cache keeps; Asset_Num is the base's own (none of the others).
enum CacheAssetType : std::int32_t {
  Asset_Bone = 0,
  Asset_Material = 1,
  Asset_Mesh = 2,
  Asset_Anim = 3,
  Asset_GameObject = 4,
  Asset_Num = 5,
};

// Whose part it is: it picks the folder the part is loaded from.
enum CacheItemType : std::int32_t {
  Item_Type = 0,
  Character_Type = 1,
  GameObject_Type = 2,
  Type_Count = 3,
};

// Where the parts of a key are loaded from, by the resource settings' load mode.
class ResourceCachePaths {
 public:
  // "Assets/Arts/export/item/" (local mode) or "item/", and the same for characters and objects.
  static std::string PathPrefix(CacheItemType itemType);
  // "bone", "material", "mesh", "animation", "object"; empty for any other kind.
  static std::string KindName(CacheAssetType kind);
  // The file ending of the kind: the project file's in local mode, else the bundle's.
  static std::string KindExtension(CacheAssetType kind);
  // One path: key and ending without a prefix, else prefix, kind folder, "/", key and ending.
  static std::vector<std::string> BuildPaths(const std::string& key, const std::string& prefix,
                                             CacheAssetType kind);
};

// The base of the typed caches of character and item parts (T derives from ResourceCache<T>). One
// cache per type keeps, by key, the template loaded for the key, the owners that took it and
// copies parked for reuse; it loads missing templates as loader groups, one per key, and calls
// the requester back with the key once the group finished. Each cache is a component on its own
// persistent scene object. Main thread only.
template <class T>
class ResourceCache : public engine::MonoBehaviour {
 public:
  using Callback = std::function<void(const std::string&)>;

  // Made on first use: a scene object named after T, kept across scene changes, at the origin.
  static T* Instance() {
    if (!instance_) {
      engine::GameObject* object = engine::GameObject::Create(SimpleTypeName(typeid(T)));
      engine::DontDestroyOnLoad(object);
      engine::Transform* transform = object->GetTransform();
      transform->SetLocalPosition({0, 0, 0});
      transform->SetLocalEulerAngles({0, 0, 0});
      transform->SetLocalScale({1, 1, 1});
      instance_ = object->AddComponent<T>();
    }
    return instance_.Get();
  }
  static void ResetForTests() { instance_.Reset(); }

  // Stores the loaded template of a finished group (the first loader's copy as a scene object,
  // named "_t_<key>"); typed caches store their own kind.
  virtual void OnGroupLoaded(LoaderGroup* group) { StoreLoadedObject(group, true, false); }

  // A parked object of the key, else the template (or a new copy of it), recording the owner.
  virtual engine::Object* Get(const std::string& key, engine::GameObject* owner, bool instantiate) {
    if (key.empty()) return nullptr;
    if (engine::Object* parked = parked_.Pop(key).Get()) return parked;
    return GetTemplate(key, owner, instantiate);
  }

  // Makes the key's template available, then calls back with the key (at once for an empty key or
  // a key already at hand).
  virtual void LoadAsync(const std::string& key, CacheItemType itemType, Callback callback) {
    if (key.empty() || FindExisting(key) != nullptr) {
      InvokeCallback(key, callback);
      return;
    }
    StartCoroutine(LoadRoutine(key, ResourceCachePaths::PathPrefix(itemType), std::move(callback)));
  }

  virtual CacheAssetType AssetKind() const { return Asset_Num; }

  // Forgets an owner of the key; false without an owner or with an empty key.
  virtual bool Unregister(const std::string& key, engine::GameObject* owner) {
    if (owner == nullptr) return false;
    if (key.empty()) {
      DebugLog::LogWarning(owner->GetName() + "The element object is empty!!");
      return false;
    }
    owners_.Remove(key, engine::Ref<engine::GameObject>(owner));
    return true;
  }

  // The key's loader group, made on first use; null for an empty key or without a loader manager.
  virtual std::shared_ptr<LoaderGroup> GetRequest(const std::string& key, const std::string& prefix) {
    if (key.empty()) return nullptr;
    if (const auto found = requests_.find(key); found != requests_.end()) return found->second;
    std::vector<std::string> paths = ResourceCachePaths::BuildPaths(key, prefix, AssetKind());
    if (paths.empty()) return nullptr;
    LoaderManager* manager = LoaderManager::Instance();
    if (manager == nullptr) return nullptr;
    const engine::Ref<ResourceCache> self(this);
    LoaderGroupCallback onLoaded([self, key](LoaderGroup* group) {
      ResourceCache* cache = self.Get();
      if (cache == nullptr) return;
      cache->OnGroupLoaded(group);
      // A failed key is loaded again by the next request (its loaders may reset soon after).
      if (group->HasError()) cache->ForgetRequest(key, group);
    });
    std::shared_ptr<LoaderGroup> group = manager->LoadGroup(
        paths, std::move(onLoaded), false, AssetType_Player, Type_Default, false, std::vector<std::any>{key});
    requests_[key] = group;
    return group;
  }

  // An object already at hand for the key; the base has none.
  virtual engine::GameObject* FindExisting(const std::string&) { return nullptr; }

  // Stores a template under a new key (a scene object goes under the root, inactive).
  void Add(const std::string& key, engine::Object* asset) {
    if (key.empty() || !engine::IsAlive(asset) || templates_.contains(key)) return;
    if (auto* object = dynamic_cast<engine::GameObject*>(asset)) {
      object->GetTransform()->SetParent(Root(), true);
      object->SetActive(false);
    }
    templates_.emplace(key, engine::Ref<engine::Object>(asset));
  }

  // The keys that have recorded owners.
  std::vector<std::string> Keys() const { return owners_.Keys(); }
  // The owners recorded under the key, or null.
  const std::vector<engine::Ref<engine::GameObject>>* GetOwners(const std::string& key) {
    return owners_.GetList(key, false);
  }
  engine::Transform* Root() {
    if (!root_) root_ = GetTransform();
    return root_.Get();
  }
  // The template of the key, or null.
  engine::Object* FindTemplate(const std::string& key) const {
    const auto found = templates_.find(key);
    return found != templates_.end() ? found->second.Get() : nullptr;
  }
  // The group remembered for the key, or null.
  std::shared_ptr<LoaderGroup> FindRequest(const std::string& key) const {
    const auto found = requests_.find(key);
    return found != requests_.end() ? found->second : nullptr;
  }

 protected:
  // The first loader of a group that finished well and carries a non-empty key, else null.
  static BaseLoader* LoadedMain(LoaderGroup* group, std::string& key) {
    if (group == nullptr || !group->IsDone() || group->HasError() || group->Count() < 1) return nullptr;
    key = group->GetArg<std::string>(0);
    if (key.empty()) return nullptr;
    return group->GetLoader(0);
  }

  // The first loader's copy as a scene object becomes the key's template, named "_t_<key>" when
  // `named`; with `dependencies` the other loaders' assets are loaded first, from the last.
  void StoreLoadedObject(LoaderGroup* group, bool named, bool dependencies) {
    std::string key;
    BaseLoader* main = LoadedMain(group, key);
    if (main == nullptr) return;
    if (dependencies) group->LoadDependencyAssets();
    if (auto* object = main->GetAsset<engine::GameObject>()) {
      if (named) object->SetName("_t_" + key);
      Add(key, object);
    }
  }

  // The template (or a copy of it) after recording the owner; null without a template.
  engine::Object* GetTemplate(const std::string& key, engine::GameObject* owner, bool instantiate) {
    engine::Object* asset = FindTemplate(key);
    if (asset == nullptr) return nullptr;
    owners_.Add(key, engine::Ref<engine::GameObject>(owner), false, false);
    return instantiate ? engine::InstantiateAsset(asset) : asset;
  }

  MultiMap<std::string, engine::Ref<engine::Object>, DestroyOverCapPolicy<engine::Object>>& Parked() {
    return parked_;
  }

 private:
  engine::Task LoadRoutine(std::string key, std::string prefix, Callback callback) {
    if (!key.empty()) {
      std::shared_ptr<LoaderGroup> group = GetRequest(key, prefix);
      if (group != nullptr) {
        co_await group->WaitRoutine();
      }
    }
    InvokeCallback(key, callback);
  }

  void ForgetRequest(const std::string& key, const LoaderGroup* group) {
    const auto found = requests_.find(key);
    if (found != requests_.end() && found->second.get() == group) requests_.erase(found);
  }

  static void InvokeCallback(const std::string& key, const Callback& callback) {
    if (!callback) return;
    GuardedCall(
        engine::LogType::Warning,
        [&] { return "ResourceCache<" + SimpleTypeName(typeid(T)) + "> callback of \"" + key + "\" failed"; },
        [&] { callback(key); });
  }

  static inline engine::Ref<T> instance_;
  std::map<std::string, engine::Ref<engine::Object>> templates_;
  MultiMap<std::string, engine::Ref<engine::GameObject>, DestroyOverCapPolicy<engine::GameObject>> owners_;
  std::map<std::string, std::shared_ptr<LoaderGroup>> requests_;
  MultiMap<std::string, engine::Ref<engine::Object>, DestroyOverCapPolicy<engine::Object>> parked_;
  engine::Ref<engine::Transform> root_;
};

}  // namespace club
