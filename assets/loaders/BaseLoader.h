#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/loaders/LoaderTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
class AudioClip;
class Texture2D;
}  // namespace engine

namespace club {

class LoaderManager;

// One source of assets (a bundle file, a built-in resource or a URL), fetched once by a step-wise
// task that the loader manager runs, then offered through typed views. Loaders are reference
// counted: they go back to the manager and are reset once nothing holds them and their kind lets
// them go. Only the loader manager makes them. Main thread only.
class BaseLoader : public std::enable_shared_from_this<BaseLoader> {
 public:
  BaseLoader(const BaseLoader&) = delete;
  BaseLoader& operator=(const BaseLoader&) = delete;
  // Frees memory only: Reset is what gives the loaded objects back.
  virtual ~BaseLoader() = default;

  // The load step finished, with or without a result.
  bool IsDone = false;
  // Empty when the load worked.
  std::string Error;
  // Set by the load routine once the loader may be released.
  bool AutoRelease = false;
  // A reset also unloads the objects taken from the loader's bundle.
  bool UnloadAllOnRelease = false;
  // Relative bundle path, resource path or URL.
  std::string Path;
  // Stamped by the manager on every request of the path.
  std::int64_t Sequence = 0;
  club::AssetType AssetType = AssetType_Default;
  club::LoadSourceType LoadSource = Type_Default;

  std::int32_t RefCount() const noexcept { return refCount_; }
  // Stores a changed count; a count below 1 then tries the release.
  void SetRefCount(std::int32_t count);
  void Retain();
  void Release();
  // Releases the loader (out of the manager's finished list, then Reset) when the count is below 1
  // and AutoRelease is set.
  void TryRelease();

  void AddCallback(LoaderCallback callback);
  void RemoveCallback(const LoaderCallback& callback);
  // Calls every callback once, in order, each guarded: a failing one is logged and the others
  // still run. The list is emptied, since a load finishes once.
  void InvokeCallbacks();

  // Ends a load that has not finished with the error (its callbacks run); nothing once done.
  void Abort(std::string error) {
    if (!IsDone) Finish(std::move(error));
  }

  // A step-wise task that ends at the first step finding IsDone.
  engine::Task WaitUntilDone();

  // The load, as a step-wise task on the manager's object (it keeps the loader alive while it runs).
  virtual engine::Task LoadRoutine() = 0;
  // Also unload the objects taken from the bundle, with the flag; the base does nothing.
  virtual void Unload(bool unloadAllLoadedObjects);
  virtual engine::Texture2D* Texture() = 0;
  virtual engine::Object* MainAsset() = 0;
  virtual float Progress() = 0;
  virtual std::string Text() = 0;
  // A copy of the main asset (textures and video clips of a resource are handed out as they are).
  virtual engine::Object* InstantiateMainAsset() = 0;
  virtual std::vector<engine::Object*> GetAllAssets() = 0;
  virtual engine::AudioClip* Audio() = 0;
  // Back to the state of a new loader, except IsDone and UnloadAllOnRelease.
  virtual void Reset();
  virtual engine::Object* LoadAsset(std::string_view name) = 0;
  // The asset of that name and type; the base takes the untyped result when it is of the type.
  virtual engine::Object* LoadAsset(std::string_view name, const engine::TypeInfo* type);

  template <class T>
  T* LoadAsset(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name, engine::TypeRegistry::Instance().Of<T>()));
  }
  // The InstantiateMainAsset result when it is a T. A copy of another kind is destroyed again.
  template <class T>
  T* GetAsset() {
    engine::Object* made = InstantiateMainAsset();
    if (auto* typed = dynamic_cast<T*>(made)) return typed;
    DiscardCopy(made);
    return nullptr;
  }

  // Destroys a copy that InstantiateMainAsset made (a shared asset handed out as it is stays).
  void DiscardCopy(engine::Object* made);

  // Set by the manager when it makes the loader.
  void SetManager(LoaderManager* manager);

 protected:
  BaseLoader() = default;
  // The common end of every load routine: IsDone, the error text and the callbacks.
  void Finish(std::string error);

 private:
  static engine::Task WaitRoutine(std::shared_ptr<BaseLoader> self);

  std::int32_t refCount_ = 0;
  std::vector<LoaderCallback> callbacks_;
  engine::Ref<LoaderManager> manager_;
};

using LoaderPtr = std::shared_ptr<BaseLoader>;

}  // namespace club
