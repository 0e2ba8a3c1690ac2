#include "assets/bundles/BundleLoadGroup.h"

#include <algorithm>

namespace club {

void BundleLoadGroup::Add(const std::shared_ptr<BundleLoadOp>& op) {
  if (!op || std::find(ops_.begin(), ops_.end(), op) != ops_.end()) return;
  op->AddWaiter();
  ops_.push_back(op);
  const std::uint64_t generation = generation_;
  op->OnComplete([weak = weak_from_this(), generation](BundleLoadOp& done) {
    // A group gone or reused since it asked is no longer waiting for this op.
    const std::shared_ptr<BundleLoadGroup> group = weak.lock();
    if (!group || generation != group->generation_) return;
    group->doneOps_.push_back(&done);
    if (group->armed_) group->Check();
  });
}

void BundleLoadGroup::Arm(std::function<void()> onAllDone) {
  onAllDone_ = std::move(onAllDone);
  armed_ = true;
  Check();
}

void BundleLoadGroup::Check() {
  if (fired_ || doneOps_.size() < ops_.size()) return;
  fired_ = true;
  // The action may finish and recycle this group.
  std::function<void()> action = std::move(onAllDone_);
  if (action) action();
}

void BundleLoadGroup::Finish() {
  std::vector<std::shared_ptr<BundleLoadOp>> ops;
  ops.swap(ops_);
  for (const auto& op : ops) op->ReleaseWaiter();
}

void BundleLoadGroup::Reset() {
  ops_.clear();
  doneOps_.clear();
  onAllDone_ = nullptr;
  armed_ = false;
  fired_ = false;
  ++generation_;
}

}  // namespace club
