/*
 * Turns queued requests into copies of their templates, a few per frame. Instantiate fills a
 * pooled request, enqueues it and starts the drain if none is active; the drain makes each copy
 * and completes its request, which runs the callbacks. The queued_ flag decides who returns a
 * cancelled request to the pool: the drain while it is queued, Cancel itself otherwise.
 */
#include "assets/pools/AsyncInstantiateQueue.h"

#include <algorithm>
#include <stdexcept>

#include "assets/loaders/AssetLoader.h"
#include "assets/pools/AsyncInstantiateWorker.h"
#include "platform/engine/Console.h"

namespace club {

void AsyncInstantiateRequest::Cancel() {
  if (!valid_) return;
  valid_ = false;
  // The drain does not pool a completed request, so this is how its holder gives it back. Drop the
  // handle afterwards, since the pool may hand the same object out again.
  if (!queued_) AsyncInstantiateQueue::Pool().Release(shared_from_this());
}

void AsyncInstantiateRequest::Complete(engine::GameObject* instance) {
  done_ = true;
  instance_ = instance;
  std::vector<Callback> callbacks;
  // Swapped out so that a callback may add or remove others without disturbing the loop.
  callbacks.swap(callbacks_);
  for (const Callback& callback : callbacks) {
    if (callback) callback(this);
  }
}

void AsyncInstantiateRequest::AddCallback(Callback callback) {
  if (callback) callbacks_.push_back(std::move(callback));
}

void AsyncInstantiateRequest::RemoveCallback(const Callback& callback) {
  const auto it = std::find(callbacks_.begin(), callbacks_.end(), callback);
  if (it != callbacks_.end()) callbacks_.erase(it);
}

void AsyncInstantiateRequest::Reset() {
  callbacks_.clear();
  valid_ = true;
  parent_ = nullptr;
  // Left true, this would make a reused request without a parent count as invalid.
  hasParent_ = false;
  instance_ = nullptr;
  template_ = nullptr;
  done_ = false;
  queued_ = false;
}

RecyclePool<AsyncInstantiateRequest>& AsyncInstantiateQueue::Pool() {
  static RecyclePool<AsyncInstantiateRequest> pool;
  return pool;
}

std::shared_ptr<AsyncInstantiateRequest> AsyncInstantiateQueue::Instantiate(engine::GameObject* templateObject,
                                                                             engine::Transform* parent,
                                                                             std::int32_t priority,
                                                                             AsyncInstantiateRequest::Callback callback) {
  if (!engine::IsAlive(templateObject)) {
    throw std::invalid_argument("AsyncInstantiateQueue.Instantiate: the template is missing");
  }
  std::shared_ptr<AsyncInstantiateRequest> request = Pool().Get();
  request->template_ = templateObject;
  request->parent_ = parent;
  // A destroyed parent reads as null, just like no parent; the flag keeps such a request from
  // being copied to the top level of the scene.
  request->hasParent_ = parent != nullptr;
  request->queued_ = true;
  request->AddCallback(std::move(callback));
  queue_.Enqueue(priority, request);
  // The drain can serve the request right here, so the callback may run before the caller has the
  // returned request.
  if (!IsDraining()) StartDrain();
  return request;
}

bool AsyncInstantiateQueue::IsDraining() { return starting_ || running_.IsRunning(); }

void AsyncInstantiateQueue::StartDrain() {
  // The drain's first steps run inside Run: a callback there that queues more must not start a
  // second drain.
  starting_ = true;
  std::optional<engine::Task> started;
  try {
    started = AsyncInstantiateWorker::Run(Drain());
  } catch (...) {
    starting_ = false;
    throw;
  }
  starting_ = false;
  running_ = started ? std::move(*started) : engine::Task();
}

engine::Task AsyncInstantiateQueue::Drain() {
  std::int32_t made = 0;
  for (;;) {
    if (queue_.IsEmpty()) co_return;
    if (made >= MaxPerFrame) {
      co_await engine::NextFrame{};
      // ResetForTests may have emptied the queue during the wait.
      if (queue_.IsEmpty()) co_return;
    }
    std::shared_ptr<AsyncInstantiateRequest> request = queue_.Dequeue();
    // Cleared before the callbacks run, so a Cancel from one of them pools the request at once.
    request->queued_ = false;
    if (!request->IsValid() || request->GetTemplate() == nullptr) {
      // Cancelled, or its parent or template is gone: nothing is made and no callback runs.
      request->valid_ = false;
      Pool().Release(std::move(request));
      continue;
    }
    engine::GameObject* copy = AssetLoader::InstantiateTracked(request->GetTemplate(), request->GetParent());
    try {
      request->Complete(copy);
    } catch (const std::exception& error) {
      // One caller's failing callback must not strand the requests behind it.
      engine::Console::LogException(error);
    }
    ++made;
    // With MaxPerFrame 8 and a long queue, the check at the top of the loop waits after eight
    // copies; the ninth brings the count to 9, which waits here and restarts it at 0.
    if (made > MaxPerFrame) {
      co_await engine::NextFrame{};
      made = 0;
    }
  }
}

void AsyncInstantiateQueue::ResetForTests() {
  queue_.Clear();
  running_ = engine::Task();
  MaxPerFrame = 8;
}

}  // namespace club
