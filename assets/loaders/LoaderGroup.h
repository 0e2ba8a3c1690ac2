#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/loaders/BaseLoader.h"
#include "assets/loaders/LoaderTypes.h"
#include "platform/engine/Task.h"

namespace club {

// The loaders of several paths bound to one completion callback, one set of extra arguments and
// one reference count. The group holds one reference on each of its loaders until it is done and
// its own count is below 1; it gives each back once. Main thread only.
class LoaderGroup : public std::enable_shared_from_this<LoaderGroup> {
 public:
  // Loads every non-empty path through LoaderManager::Instance. The callback runs once, guarded,
  // when the last loader has finished; a group of no usable path (no manager, say) calls it one
  // frame later.
  static std::shared_ptr<LoaderGroup> Create(const std::vector<std::string>& paths,
                                             LoaderGroupCallback callback, bool unloadAllOnRelease,
                                             club::AssetType assetType, LoadSourceType loadSource,
                                             bool fromWeb,
                                             std::optional<std::vector<std::any>> args = std::nullopt);

  LoaderGroup(const LoaderGroup&) = delete;
  LoaderGroup& operator=(const LoaderGroup&) = delete;

  // Every loader is done (an empty group is done).
  bool IsDone() const;
  // Some loader has an error text.
  bool HasError() const;
  std::int32_t Count() const noexcept { return static_cast<std::int32_t>(loaders_.size()); }
  std::int32_t DoneCount() const;
  // DoneCount / Count; 0 when either is below 1.
  float Progress() const;
  // Null outside 0 .. Count - 1.
  BaseLoader* GetLoader(std::int32_t index) const;
  // Null when no extra arguments were given.
  const std::vector<std::any>* Args() const { return args_ ? &*args_ : nullptr; }
  // The extra argument at the index when it is a T, else T's default.
  template <class T>
  T GetArg(std::int32_t index) const {
    if (!args_ || index < 0 || index >= static_cast<std::int32_t>(args_->size())) return T{};
    const std::any& value = (*args_)[static_cast<std::size_t>(index)];
    if (const T* typed = std::any_cast<T>(&value)) return *typed;
    return T{};
  }

  std::int32_t RefCount() const noexcept { return refCount_; }
  void SetRefCount(std::int32_t count);
  void Retain();
  void Release();

  // GetAllAssets of every finished loader, from the last to the first.
  void LoadAllAssets();
  // The same for every loader but the first (the main asset; the others are its dependencies).
  void LoadDependencyAssets();
  // The first loader unloads all its objects when it is released, and its count drops to 0.
  void ReleaseMainLoader();
  // Each step waits one frame; once a step finds the group done, one last frame, then the end.
  engine::Task WaitRoutine();

  // True once the group callback has run (or has been scheduled, for an empty group).
  bool HasFired() const noexcept { return fired_; }

 private:
  LoaderGroup() = default;
  void OnLoaderDone(BaseLoader* loader);
  void Fire();
  void CheckRelease();
  void LoadAssetsFrom(std::size_t first);
  static engine::Task Wait(std::shared_ptr<LoaderGroup> self);
  static engine::Task FireNextFrame(std::shared_ptr<LoaderGroup> self);

  std::optional<std::vector<std::any>> args_;
  std::vector<LoaderPtr> loaders_;
  std::int32_t refCount_ = 0;
  std::vector<LoaderGroupCallback> callbacks_;
  bool fired_ = false;
  // The references on the loaders were given back (never twice).
  bool loadersReleased_ = false;
};

}  // namespace club
