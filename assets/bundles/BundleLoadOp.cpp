/*
 * Carries one bundle load from request to completion and recycles itself through a pool shared by
 * the whole program. Callbacks queue until Complete runs them in the order they were added; later
 * ones run at once, because Done is set first.
 */
#include "assets/bundles/BundleLoadOp.h"

#include <exception>

#include "assets/pools/RecyclePool.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

RecyclePool<BundleLoadOp>& Pool() {
  static RecyclePool<BundleLoadOp> pool;
  return pool;
}

}  // namespace

std::shared_ptr<BundleLoadOp> BundleLoadOp::Get() {
  return Pool().Get();
}

void BundleLoadOp::OnComplete(Callback callback) {
  if (Done) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void BundleLoadOp::Complete(engine::AssetBundle* bundle) {
  if (Done) return;
  Done = true;
  if (entry) entry->bundle = bundle;
  if (bundle == nullptr) engine::Console::LogError("load asset bundle failed:" + name);
  // Keeps the op alive while its callbacks run (one of them may let its last waiter go).
  const std::shared_ptr<BundleLoadOp> self = shared_from_this();
  // Swapped into a local list, so a callback that lets the op be reset cannot disturb this loop.
  // One that throws is logged and the rest still run.
  std::vector<Callback> callbacks;
  callbacks.swap(callbacks_);
  for (Callback& callback : callbacks) {
    try {
      callback(*this);
    } catch (const std::exception& error) {
      engine::Console::LogException(error);
    }
  }
}

void BundleLoadOp::ReleaseWaiter() {
  --Waiters;
  if (Waiters <= 0) Pool().Release(shared_from_this());
}

void BundleLoadOp::Reset() {
  name.clear();
  entry.reset();
  request.reset();
  Done = false;
  Waiters = 0;
  callbacks_.clear();
  ++generation;
}

}  // namespace club
