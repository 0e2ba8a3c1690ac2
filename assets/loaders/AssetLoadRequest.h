#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assets/loaders/AssetLoadResult.h"
#include "assets/loaders/CallbackList.h"
#include "assets/pools/IRecyclable.h"
#include "core/events/Delegate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"

namespace club {

class AssetLoadRequest;
using AssetLoadRequestPtr = std::shared_ptr<AssetLoadRequest>;
using AssetLoadCallback = Delegate<void(AssetLoadRequest*)>;

// One ask for an asset and its answer: path, wanted type, priority, optional owner, parameters,
// callbacks and finally the result. Pooled: Get takes one, Release hands it back (it returns to
// the pool a frame later, and never while the loader's queue or an asynchronous load still holds
// it). Also a step-wise wait: not done while unfinished and valid. Main thread only.
class AssetLoadRequest : public IRecyclable, public std::enable_shared_from_this<AssetLoadRequest> {
 public:
  AssetLoadRequest() = default;
  AssetLoadRequest(const AssetLoadRequest&) = delete;
  AssetLoadRequest& operator=(const AssetLoadRequest&) = delete;

  static AssetLoadRequestPtr Get();
  // Spare requests in the pool.
  static std::size_t PooledCount();

  void Release();
  void Reset() override;

  void SetParam(const std::string& key, std::any value);
  // The stored value, or an empty any.
  std::any GetParam(const std::string& key) const;
  template <class T>
  std::optional<T> GetParamAs(const std::string& key) const {
    const std::any value = GetParam(key);
    if (const T* typed = std::any_cast<T>(&value)) return *typed;
    return std::nullopt;
  }
  bool HasParam(const std::string& key) const { return params_ && params_->count(key) != 0; }
  // The fallback when the key was never set. A value of another type (or an empty one) under the
  // key is the caller's mistake: std::bad_any_cast rather than a silently wrong default.
  template <class T>
  T GetParamOr(const std::string& key, T fallback) const {
    if (!HasParam(key)) return fallback;
    return std::any_cast<T>(params_->at(key));
  }

  void SetOwner(engine::GameObject* owner);
  engine::GameObject* Owner() const { return owner_.Get(); }
  bool HasOwner() const { return hasOwner_; }
  void SetUrl(std::string url);
  // The path when this is a web request, else empty.
  std::string Url() const { return web_ ? path_ : std::string(); }
  bool IsWeb() const { return web_; }
  // In use, and no owner given or the owner still alive.
  bool IsValid() const;
  // Called at once when already finished; else appended (duplicates allowed).
  void AddCallback(const AssetLoadCallback& callback);
  // The first equal callback is taken off.
  void RemoveCallback(const AssetLoadCallback& callback);
  // The result's object when the result is valid.
  engine::Object* Asset() const;
  // Sets the result, reports the finish to the loader and calls the callbacks; once only.
  void Finish();
  bool KeepWaiting() const { return !finished_ && IsValid(); }

  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  const AssetLoadResult& Result() const { return result_; }
  void SetResult(AssetLoadResult result) { result_ = std::move(result); }
  const engine::TypeInfo* Type() const { return type_; }
  void SetType(const engine::TypeInfo* type) { type_ = type; }
  std::int32_t Priority() const { return priority_; }
  void SetPriority(std::int32_t priority) { priority_ = priority; }
  bool IsFinished() const { return finished_; }
  bool InUse() const { return inUse_; }
  std::int32_t CallbackCount() const { return callbacks_ ? callbacks_->Count() : 0; }

  // Holds of the loader's queue and of loads in flight; a held request stays out of the pool.
  void AddHold() { ++holds_; }
  void DropHold() {
    if (holds_ > 0) --holds_;
  }
  bool IsHeld() const { return holds_ > 0; }
  // Bumped every time the record is reset, so a stale holder can tell it was reissued.
  std::uint64_t Generation() const { return generation_; }

  // Puts a released record back into the pool (the loader's recycling does this).
  static void ReturnToPool(AssetLoadRequestPtr request);
  // Drops every pooled request (tests).
  static void ClearPoolForTests();

 private:
  void InvokeCallbacks();

  std::string path_;
  AssetLoadResult result_;
  const engine::TypeInfo* type_ = nullptr;
  bool finished_ = false;
  std::int32_t priority_ = 1000;
  engine::Ref<engine::GameObject> owner_;
  bool hasOwner_ = false;
  bool web_ = false;
  bool inUse_ = true;
  std::unique_ptr<CallbackList<AssetLoadRequest*, AssetLoadCallback>> callbacks_;
  std::unique_ptr<std::map<std::string, std::any>> params_;
  std::int32_t holds_ = 0;
  std::uint64_t generation_ = 0;
  // Frame of the last Release, so recycling waits at least one frame.
  std::int32_t releasedFrame_ = 0;

 public:
  std::int32_t ReleasedFrame() const { return releasedFrame_; }
};

}  // namespace club
