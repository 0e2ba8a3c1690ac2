#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Asynchronous asset work (bundle, asset, resource and scene loads, unloading unused assets). The
// work runs on the main thread in the frames' completion phases, a few steps per frame in priority
// order (lower numbers first, then first come first served); it never runs inside the call that
// starts it. Completion handlers run when the operation finishes, in that completion phase.
// Taking a result early (GetAsset, GetAssetBundle ...) does the remaining work at once and
// completes the operation inside that call. Tasks can await an operation (KeepWaiting).
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  using CompletedHandler = std::function<void(AsyncOperation&)>;

  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;
  virtual ~AsyncOperation();

  bool IsDone() const noexcept { return done_; }
  // 0..1; scene loads stop at 0.9 while their activation is held back.
  float GetProgress() const noexcept { return done_ ? 1.0f : progress_; }
  int GetPriority() const noexcept { return priority_; }
  void SetPriority(int priority);
  bool GetAllowSceneActivation() const noexcept { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) noexcept { allowSceneActivation_ = allow; }
  // Runs at once (guarded) when already done, else at completion.
  void AddCompletedHandler(CompletedHandler handler);
  bool KeepWaiting() const noexcept { return !done_; }

 protected:
  AsyncOperation();
  // One unit of work; true when the operation is finished.
  virtual bool Step() = 0;
  // Held operations take no steps (a scene load waiting for its activation).
  virtual bool IsHeld() const { return false; }
  void SetProgress(float progress) noexcept { progress_ = progress; }
  // Queues the operation; call once at the end of the creating function.
  void Start();
  // Runs the remaining work now and completes the operation; nothing when already done.
  void CompleteNow();

 private:
  friend class AsyncLoadQueue;
  void Finish();

  bool done_ = false;
  bool queued_ = false;
  float progress_ = 0;
  int priority_ = 0;
  bool allowSceneActivation_ = true;
  std::uint64_t sequence_ = 0;
  std::vector<CompletedHandler> handlers_;
};

// The operations waiting for steps, advanced by the current player's completion phase.
class AsyncLoadQueue {
 public:
  static AsyncLoadQueue& Instance();

  // Steps run per frame over all operations (default 16).
  void SetStepsPerFrame(int steps) noexcept { stepsPerFrame_ = steps < 1 ? 1 : steps; }
  int GetStepsPerFrame() const noexcept { return stepsPerFrame_; }
  std::size_t GetPendingCount() const noexcept { return pending_.size(); }

 private:
  friend class AsyncOperation;
  // The order in which operations get their steps: priority, then first come first served.
  using Key = std::pair<int, std::uint64_t>;

  AsyncLoadQueue() = default;
  void Add(std::shared_ptr<AsyncOperation> operation);
  void Remove(const AsyncOperation* operation);
  void Reprioritise(AsyncOperation* operation, int priority);
  void AttachToPlayer();
  void RunFrame();

  // Kept in step order, so that a step finds its operation without looking at every other one.
  std::map<Key, std::shared_ptr<AsyncOperation>> pending_;
  std::uint64_t nextSequence_ = 1;
  int stepsPerFrame_ = 16;
  std::weak_ptr<int> attachment_;
};

}  // namespace engine
