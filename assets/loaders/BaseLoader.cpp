/*
 * Carries a loader from load to release: Finish marks the load as ended and runs the waiting
 * callbacks, and TryRelease later takes the loader out of the manager and resets it. SetRefCount,
 * Retain and Release all lead to TryRelease, which needs both a count below 1 and AutoRelease.
 * Setting AutoRelease is a plain field write that starts nothing, so a count that had already
 * dropped needs another TryRelease.
 */
#include "assets/loaders/BaseLoader.h"

#include <algorithm>
#include <exception>

#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/LoaderManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AssetTypes.h"

namespace club {

void BaseLoader::SetRefCount(std::int32_t count) {
  if (count == refCount_) return;
  refCount_ = count;
  if (refCount_ < 1) TryRelease();
}

void BaseLoader::Retain() {
  ++refCount_;
  if (refCount_ < 1) TryRelease();
}

void BaseLoader::Release() {
  --refCount_;
  if (refCount_ < 1) TryRelease();
}

void BaseLoader::TryRelease() {
  // Reset clears AutoRelease, so a further call on a released loader stops here until a load sets
  // the flag again.
  if (refCount_ >= 1 || !AutoRelease) return;
  // The manager may drop its last reference; this loader must outlive the reset.
  const LoaderPtr keep = shared_from_this();
  if (LoaderManager* manager = manager_.Get()) manager->RemoveFinished(keep);
  Reset();
}

void BaseLoader::AddCallback(LoaderCallback callback) {
  if (callback) callbacks_.push_back(std::move(callback));
}

void BaseLoader::RemoveCallback(const LoaderCallback& callback) {
  const auto found = std::find(callbacks_.begin(), callbacks_.end(), callback);
  if (found != callbacks_.end()) callbacks_.erase(found);
}

void BaseLoader::InvokeCallbacks() {
  const LoaderPtr keep = shared_from_this();
  // Moving the list out first means a callback added during the walk lands in the emptied member
  // and is not run by this walk; removing one meanwhile does not stop it either.
  std::vector<LoaderCallback> callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (const LoaderCallback& callback : callbacks) {
    GuardedCall(
        engine::LogType::Warning, [this] { return "Loader callback of \"" + Path + "\" failed"; },
        [&] { callback(this); });
  }
}

engine::Task BaseLoader::WaitUntilDone() {
  return WaitRoutine(shared_from_this());
}

engine::Task BaseLoader::WaitRoutine(std::shared_ptr<BaseLoader> self) {
  while (!self->IsDone) co_await engine::NextFrame{};
}

void BaseLoader::Unload(bool) {}

void BaseLoader::Reset() {
  refCount_ = 0;
  Error.clear();
  AutoRelease = false;
  LoadSource = Type_RunAssets;
  callbacks_.clear();
  Path.clear();
  Sequence = 0;
  AssetType = AssetType_Default;
}

engine::Object* BaseLoader::LoadAsset(std::string_view name, const engine::TypeInfo* type) {
  engine::Object* asset = LoadAsset(name);
  if (asset == nullptr || type == nullptr) return asset;
  return engine::IsA(asset, type) ? asset : nullptr;
}

void BaseLoader::SetManager(LoaderManager* manager) {
  manager_ = manager;
}

void BaseLoader::Finish(std::string error) {
  // IsDone and Error must be set before the callbacks run, because LoaderGroup tests IsDone of its
  // loaders from inside its callback.
  IsDone = true;
  Error = std::move(error);
  InvokeCallbacks();
}

void BaseLoader::DiscardCopy(engine::Object* made) {
  // A shared asset handed out without a copy stays; only a copy made for this call goes.
  if (made == nullptr || made == MainAsset()) return;
  if (auto* component = dynamic_cast<engine::Component*>(made)) {
    // Destroying the component alone would leave the copied game object behind.
    engine::Destroy(component->GetGameObject());
    return;
  }
  engine::Destroy(made);
}

}  // namespace club
