/*
 * Carries one load from the pool to its callbacks and back. The usual path is Get, the setters,
 * the loader's Enqueue, then SetResult and Finish, which reports to the loader and runs the
 * callbacks. Release only marks the record free and hands it to the loader's recycling; the fields
 * are cleared later, in Reset. Anyone who keeps a pointer past Release must compare Generation
 * before trusting the contents.
 */
#include "assets/loaders/AssetLoadRequest.h"

#include <exception>

#include "assets/loaders/AssetLoader.h"
#include "assets/pools/RecyclePool.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"

namespace club {

namespace {

RecyclePool<AssetLoadRequest>& Pool() {
  static RecyclePool<AssetLoadRequest> pool;
  return pool;
}

}  // namespace

AssetLoadRequestPtr AssetLoadRequest::Get() {
  AssetLoadRequestPtr request = Pool().Get();
  request->inUse_ = true;
  return request;
}

std::size_t AssetLoadRequest::PooledCount() {
  return Pool().ParkedCount();
}

void AssetLoadRequest::ReturnToPool(AssetLoadRequestPtr request) {
  if (request && !request->inUse_) Pool().Release(std::move(request));
}

void AssetLoadRequest::ClearPoolForTests() {
  Pool() = RecyclePool<AssetLoadRequest>();
}

void AssetLoadRequest::Release() {
  if (!inUse_) return;
  inUse_ = false;
  releasedFrame_ = engine::Time::GetFrameCount();
  if (callbacks_) callbacks_->Clear();
  // With no loader to recycle it, the record is not pooled and simply ends with its last shared
  // pointer.
  if (AssetLoader::IsAlive() && AssetLoader::HasInstance()) {
    AssetLoader::Instance()->Recycle(shared_from_this());
  }
}

// Called by the pool when the record comes back; the pool hands it out again later.
void AssetLoadRequest::Reset() {
  path_.clear();
  result_ = AssetLoadResult::Invalid();
  type_ = nullptr;
  finished_ = false;
  priority_ = 1000;
  owner_.Reset();
  hasOwner_ = false;
  web_ = false;
  inUse_ = false;
  if (callbacks_) callbacks_->Clear();
  params_.reset();
  holds_ = 0;
  ++generation_;
}

void AssetLoadRequest::SetParam(const std::string& key, std::any value) {
  if (!params_) params_ = std::make_unique<std::map<std::string, std::any>>();
  (*params_)[key] = std::move(value);
}

std::any AssetLoadRequest::GetParam(const std::string& key) const {
  if (!params_) return {};
  const auto found = params_->find(key);
  return found == params_->end() ? std::any() : found->second;
}

void AssetLoadRequest::SetOwner(engine::GameObject* owner) {
  owner_ = owner;
  // Remembers that a live owner was given, even after it dies. That is how IsValid tells a request
  // without an owner, which stays valid, from one whose owner is gone.
  hasOwner_ = engine::IsAlive(owner);
}

void AssetLoadRequest::SetUrl(std::string url) {
  path_ = std::move(url);
  web_ = true;
}

bool AssetLoadRequest::IsValid() const {
  return inUse_ && (!hasOwner_ || owner_);
}

void AssetLoadRequest::AddCallback(const AssetLoadCallback& callback) {
  if (finished_) {
    callback(this);
    return;
  }
  if (!callbacks_) callbacks_ = std::make_unique<CallbackList<AssetLoadRequest*, AssetLoadCallback>>();
  callbacks_->Add(callback);
}

void AssetLoadRequest::RemoveCallback(const AssetLoadCallback& callback) {
  if (callbacks_) callbacks_->Remove(callback);
}

engine::Object* AssetLoadRequest::Asset() const {
  return result_.IsValid() ? result_.Asset() : nullptr;
}

void AssetLoadRequest::Finish() {
  if (finished_) return;
  finished_ = true;
  if (AssetLoader::IsReleased()) return;
  // Keeps the record alive while its callbacks run, whoever drops it meanwhile.
  const AssetLoadRequestPtr self = shared_from_this();
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  if (loader->LogLoadFailures) {
    if (result_.Status() == AssetLoadStatus::NotExist) {
      engine::Console::LogError("AssetLoadRequest failed, asset not exist:" + path_);
    } else if (result_.Status() == AssetLoadStatus::WaitDownload) {
      engine::Console::LogError("AssetLoadRequest failed, asset is waiting download:" + path_);
    }
  }
  // The loader comes first: it records the asset by instance ID, so a callback that instantiates
  // the asset already finds its reference.
  loader->OnRequestFinished(*this);
  InvokeCallbacks();
}

void AssetLoadRequest::InvokeCallbacks() {
  // Released meanwhile, or the owner died: the callbacks are dropped without being called.
  if (!IsValid()) {
    if (callbacks_) callbacks_->Clear();
    return;
  }
  // The owner takes its hold before the callbacks run. AddInstanceRef throws when the owner is
  // itself a loaded asset; catching that here lets the callbacks run all the same.
  if (result_.IsValid() && hasOwner_ && owner_) {
    try {
      AssetLoader::Instance()->AddInstanceRef(owner_.Get(), result_.Ref());
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
  if (callbacks_) {
    callbacks_->Invoke(this);
    callbacks_->Clear();
  }
}

}  // namespace club
