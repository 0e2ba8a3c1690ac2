#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/loaders/AssetLoadRequest.h"

namespace club {

// Requests submitted together, reported once when every one has finished. While the batch runs it
// holds what is already loaded, so nothing is unloaded before the rest arrives. Also a step-wise
// wait: not done while requests are pending. Main thread only.
class AssetLoadBatch {
 public:
  using CompletedCallback = Delegate<void(AssetLoadBatch*)>;

  AssetLoadBatch() = default;
  AssetLoadBatch(const AssetLoadBatch&) = delete;
  AssetLoadBatch& operator=(const AssetLoadBatch&) = delete;
  // A batch that goes before it completed takes itself off its unfinished requests and drops the
  // holds it took on the finished ones.
  virtual ~AssetLoadBatch();

  AssetLoadRequestPtr Add(const std::string& path, const engine::TypeInfo* type, engine::GameObject* owner);
  template <class T>
  AssetLoadRequestPtr Add(const std::string& path, engine::GameObject* owner) {
    return Add(path, engine::TypeRegistry::Instance().Of<T>(), owner);
  }
  void Add(const AssetLoadRequestPtr& request);
  void Submit(CompletedCallback completed);
  AssetLoadRequestPtr Find(const std::string& path) const;
  const std::vector<AssetLoadRequestPtr>& Requests() const { return requests_; }
  std::int32_t Pending() const { return pending_; }
  bool KeepWaiting() const { return pending_ > 0; }
  void Reset();

 protected:
  // Drops the batch's holds, then reports.
  virtual void Complete();

 private:
  void OnRequestDone(AssetLoadRequest* request);

  std::vector<AssetLoadRequestPtr> requests_;
  std::int32_t pending_ = 0;
  CompletedCallback completed_;
};

}  // namespace club
