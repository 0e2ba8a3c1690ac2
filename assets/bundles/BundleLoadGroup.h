#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "assets/bundles/BundleLoadOp.h"
#include "assets/pools/IRecyclable.h"

namespace club {

// Waits for a set of bundle loads (a bundle and its dependencies). Main thread only.
class BundleLoadGroup : public IRecyclable, public std::enable_shared_from_this<BundleLoadGroup> {
 public:
  // Once per op: one waiter on it, and its completion counted.
  void Add(const std::shared_ptr<BundleLoadOp>& op);
  // Stores the action and runs it as soon as every op is done (at once when they already are).
  void Arm(std::function<void()> onAllDone);
  // Lets go of every op.
  void Finish();
  void Reset() override;

 private:
  void Check();

  std::vector<std::shared_ptr<BundleLoadOp>> ops_;
  std::vector<BundleLoadOp*> doneOps_;
  std::function<void()> onAllDone_;
  bool armed_ = false;
  bool fired_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace club
