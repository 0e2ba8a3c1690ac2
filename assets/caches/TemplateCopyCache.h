#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "assets/loaders/AssetLoader.h"
#include "assets/caches/RefLists.h"
#include "core/events/Delegate.h"
#include "core/app/MonoBehaviourSingle.h"
#include "core/containers/MultiMap.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

// The shared working of the single-instance caches that hand out copies of scene templates by key
// (objects, particle effects) and take them back for reuse. A copy given back is parked, inactive,
// under the cache's own object; a later load of its key takes the last parked copy instead of
// loading. A receiver's callback tells whether it takes the copy; accepted copies count as in use
// until they come back, and a key whose copies are all parked is idle (ClearAll frees idle keys
// only). T supplies TemplateFolder() and LoadFailedText(). Main thread only.
template <class T>
class TemplateCopyCache : public TessorEngine::Utility::MonoBehaviourSingle<T> {
 public:
  // True when the receiver takes the copy (which may be null: the load failed).
  using LoadedCallback = Delegate<bool(const std::string&, engine::GameObject*)>;

  // Delivers a parked copy at once, or loads the template and delivers a fresh copy in a later
  // frame; an empty key or a template that cannot be loaded delivers null.
  void LoadAsync(const std::string& key, LoadedCallback callback) {
    if (key.empty()) {
      Deliver(key, nullptr, callback);
      return;
    }
    if (engine::GameObject* parked = TakeParked(key)) {
      parked->SetActive(true);
      Deliver(key, parked, callback);
      return;
    }
    AssetLoader* loader = AssetLoader::IsAlive() ? AssetLoader::Instance() : nullptr;
    if (loader == nullptr) {
      engine::Console::LogWarning(T::LoadFailedText() + key);
      Deliver(key, nullptr, callback);
      return;
    }
    std::string path = T::TemplateFolder() + "/" + key;
    if (loader->isEditorMode) path += ".prefab";
    engine::Ref<T> self(static_cast<T*>(this));
    loader->template LoadAsync<engine::GameObject>(
        path, nullptr, AssetLoadCallback([self, key, callback](AssetLoadRequest* done) {
          // A cache released meanwhile takes nothing back any more.
          T* cache = self.Get();
          if (cache == nullptr) return;
          cache->OnTemplateLoaded(key, dynamic_cast<engine::GameObject*>(done->Asset()), callback);
        }),
        1000);
  }

  // Parks a copy under its key (a copy over the capacity is destroyed instead); an empty key
  // destroys the copy.
  void Recycle(const std::string& key, engine::GameObject* copy) {
    if (!engine::IsAlive(copy)) return;
    if (key.empty()) {
      engine::Destroy(copy);
      return;
    }
    copy->SetName(key);
    copy->SetActive(false);
    copy->GetTransform()->SetParent(this->GetTransform(), false);
    const int defaultLayer = engine::LayerMask::NameToLayer("Default");
    if (defaultLayer >= 0) copy->SetLayer(defaultLayer);
    DropDeadEntries(parked_, key);
    parked_.Add(key, engine::Ref<engine::GameObject>(copy), true, true);
    inUse_.Remove(key, engine::Ref<engine::GameObject>(copy));
    DropDeadEntries(inUse_, key);
    if (inUse_.Count(key) > 0 || IsIdle(key)) return;
    idle_.push_back(key);
  }

  // Destroys the parked copies of an idle key; keys with copies in use keep theirs.
  void ClearKey(const std::string& key) {
    if (!IsIdle(key)) return;
    std::vector<engine::Ref<engine::GameObject>> copies;
    if (auto* list = parked_.GetList(key, false)) copies = std::move(*list);
    parked_.RemoveKey(key);
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
      if (engine::GameObject* copy = it->Get()) engine::Destroy(copy);
    }
    std::erase(idle_, key);
  }

  void ClearAll() {
    const std::vector<std::string> keys = idle_;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) ClearKey(*it);
    idle_.clear();
  }

  std::int32_t Capacity() const { return capacity_; }
  void SetCapacity(std::int32_t capacity) {
    capacity_ = capacity;
    parked_.SetCap(capacity);
  }

  // Live parked copies and copies in use of a key; the idle keys in the order they became idle.
  std::int32_t ParkedCount(const std::string& key) {
    DropDeadEntries(parked_, key);
    return parked_.Count(key);
  }
  std::int32_t InUseCount(const std::string& key) {
    DropDeadEntries(inUse_, key);
    return inUse_.Count(key);
  }
  const std::vector<std::string>& IdleKeys() const { return idle_; }

 protected:
  explicit TemplateCopyCache(std::int32_t capacity) { SetCapacity(capacity); }

  // A released cache hands nothing out again, so its parked copies go with it (the copies in use
  // belong to their receivers). Safe to repeat.
  void OnRelease() override {
    for (const std::string& key : parked_.Keys()) {
      std::vector<engine::Ref<engine::GameObject>> copies;
      if (auto* list = parked_.GetList(key, false)) copies = std::move(*list);
      for (const auto& copy : copies) {
        if (engine::GameObject* object = copy.Get()) engine::Destroy(object);
      }
      parked_.RemoveKey(key);
    }
    idle_.clear();
  }

 private:
  using Copies = MultiMap<std::string, engine::Ref<engine::GameObject>,
                          DestroyOverCapPolicy<engine::GameObject>>;

  engine::GameObject* TakeParked(const std::string& key) {
    while (parked_.Count(key) > 0) {
      if (engine::GameObject* copy = parked_.Pop(key).Get()) return copy;
    }
    return nullptr;
  }

  void OnTemplateLoaded(const std::string& key, engine::GameObject* asset, const LoadedCallback& callback) {
    if (asset == nullptr) {
      engine::Console::LogWarning(T::LoadFailedText() + key);
      Deliver(key, nullptr, callback);
      return;
    }
    AssetLoader* loader = AssetLoader::IsAlive() ? AssetLoader::Instance() : nullptr;
    engine::GameObject* copy = loader != nullptr ? dynamic_cast<engine::GameObject*>(loader->Instantiate(asset))
                                                 : engine::Instantiate(asset);
    if (copy != nullptr) copy->SetName(key);
    Deliver(key, copy, callback);
  }

  // A copy nobody takes (no receiver, or a receiver that failed) is parked again rather than left
  // active in the scene with nobody holding it.
  void Deliver(const std::string& key, engine::GameObject* copy, const LoadedCallback& callback) {
    if (!callback) {
      Recycle(key, copy);
      return;
    }
    bool accepted = false;
    try {
      accepted = callback(key, copy);
    } catch (const std::exception& error) {
      engine::Console::LogWarning(std::string("load callback of '") + key + "' failed: " + error.what());
      Recycle(key, copy);
      return;
    }
    if (!accepted || !engine::IsAlive(copy)) return;
    inUse_.Add(key, engine::Ref<engine::GameObject>(copy), false, true);
    std::erase(idle_, key);
  }

  bool IsIdle(const std::string& key) const { return std::find(idle_.begin(), idle_.end(), key) != idle_.end(); }

  std::int32_t capacity_ = 0;
  Copies parked_;
  MultiMap<std::string, engine::Ref<engine::GameObject>> inUse_;
  std::vector<std::string> idle_;
};

}  // namespace club
