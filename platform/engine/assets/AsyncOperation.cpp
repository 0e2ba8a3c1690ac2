#include "platform/engine/assets/AsyncOperation.h"

#include <algorithm>

#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"

namespace engine {

AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::AddCompletedHandler(CompletedHandler handler) {
  if (!handler) return;
  if (done_) {
    Guarded(nullptr, [&] { handler(*this); });
    return;
  }
  handlers_.push_back(std::move(handler));
}

void AsyncOperation::SetPriority(int priority) {
  if (queued_) {
    AsyncLoadQueue::Instance().Reprioritise(this, priority);
  } else {
    priority_ = priority;
  }
}

void AsyncOperation::Start() {
  if (done_ || queued_) return;
  queued_ = true;
  AsyncLoadQueue::Instance().Add(shared_from_this());
}

void AsyncOperation::CompleteNow() {
  if (done_) return;
  // Keep this alive while the queue lets go of it.
  auto keep = shared_from_this();
  for (;;) {
    bool finished = false;
    if (!Guarded(nullptr, [&] { finished = Step(); }) || finished) break;
  }
  Finish();
}

void AsyncOperation::Finish() {
  if (done_) return;
  done_ = true;
  progress_ = 1;
  if (queued_) {
    queued_ = false;
    AsyncLoadQueue::Instance().Remove(this);
  }
  auto handlers = std::move(handlers_);
  handlers_.clear();
  for (auto& handler : handlers) {
    Guarded(nullptr, [&] { handler(*this); });
  }
}

AsyncLoadQueue& AsyncLoadQueue::Instance() {
  static auto* queue = new AsyncLoadQueue();
  return *queue;
}

void AsyncLoadQueue::Add(std::shared_ptr<AsyncOperation> operation) {
  AttachToPlayer();
  operation->sequence_ = nextSequence_++;
  const Key key{operation->priority_, operation->sequence_};
  pending_.emplace(key, std::move(operation));
}

void AsyncLoadQueue::Remove(const AsyncOperation* operation) {
  const auto it = pending_.find(Key{operation->priority_, operation->sequence_});
  if (it != pending_.end() && it->second.get() == operation) pending_.erase(it);
}

void AsyncLoadQueue::Reprioritise(AsyncOperation* operation, int priority) {
  const auto it = pending_.find(Key{operation->priority_, operation->sequence_});
  operation->priority_ = priority;
  if (it == pending_.end() || it->second.get() != operation) return;
  std::shared_ptr<AsyncOperation> keep = std::move(it->second);
  pending_.erase(it);
  pending_.emplace(Key{priority, operation->sequence_}, std::move(keep));
}

void AsyncLoadQueue::AttachToPlayer() {
  if (!attachment_.expired()) return;
  Player* player = Player::Current();
  if (player == nullptr) return;
  // Operations of a player that is gone never complete; a new player starts afresh.
  for (auto& [key, op] : pending_) op->queued_ = false;
  pending_.clear();
  auto token = std::make_shared<int>(0);
  attachment_ = token;
  player->AddPhaseHandler(FramePhase::Completions, [token] { AsyncLoadQueue::Instance().RunFrame(); });
}

void AsyncLoadQueue::RunFrame() {
  // Only what was queued before this frame's pass; operations started now wait for the next one.
  const std::uint64_t limit = nextSequence_;
  int budget = stepsPerFrame_;
  while (budget > 0) {
    // The first in step order that may step now; held ones and those started in this pass wait.
    std::shared_ptr<AsyncOperation> best;
    for (const auto& [key, op] : pending_) {
      if (op->sequence_ >= limit || op->done_ || op->IsHeld()) continue;
      best = op;
      break;
    }
    if (!best) break;
    --budget;
    bool finished = false;
    // A step that throws ends its operation (without a result).
    if (!Guarded(nullptr, [&] { finished = best->Step(); }) || finished) best->Finish();
  }
}

}  // namespace engine
