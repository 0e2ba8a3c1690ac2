#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/bundles/BundleEntry.h"
#include "assets/pools/IRecyclable.h"

namespace club {

// One bundle load in progress (or already complete), shared by everyone who asked for the bundle
// meanwhile. Goes back to the shared pool when its last waiter lets go. Main thread only.
class BundleLoadOp : public IRecyclable, public std::enable_shared_from_this<BundleLoadOp> {
 public:
  using Callback = std::function<void(BundleLoadOp&)>;

  static std::shared_ptr<BundleLoadOp> Get();

  // At once when done, else at completion.
  void OnComplete(Callback callback);
  // Stores the bundle (none: logged as a failed load), marks done, runs the callbacks once.
  void Complete(engine::AssetBundle* bundle);
  void AddWaiter() { ++Waiters; }
  // At no waiters left the op returns to the pool.
  void ReleaseWaiter();
  void Reset() override;

  std::string name;
  std::shared_ptr<BundleEntry> entry;
  std::shared_ptr<engine::AssetBundleCreateRequest> request;
  bool Done = false;
  std::int32_t Waiters = 0;
  // Bumped by every reset: a completion of a stale engine request checks it.
  std::uint64_t generation = 0;

 private:
  std::vector<Callback> callbacks_;
};

}  // namespace club
