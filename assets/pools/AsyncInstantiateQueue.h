#pragma once

#include <cstdint>
#include <memory>

#include "assets/pools/PriorityQueue.h"
#include "assets/pools/RecyclePool.h"
#include "assets/pools/AsyncInstantiateRequest.h"
#include "platform/engine/Task.h"

namespace club {

// Copies of templates spread over frames: requests are served lowest priority number first (first
// in, first out within a number) by a drain task on the worker object, at most MaxPerFrame copies
// before it waits a frame. Requests whose parent is gone, or that were cancelled, make nothing and
// go back to the pool. Process-wide; main thread only.
class AsyncInstantiateQueue {
 public:
  static inline std::int32_t MaxPerFrame = 8;

  // Queues a copy of the template under the parent (none: the top level of the scene) and starts
  // the drain when none runs. Throws std::invalid_argument for a missing template.
  static std::shared_ptr<AsyncInstantiateRequest> Instantiate(engine::GameObject* templateObject,
                                                              engine::Transform* parent, std::int32_t priority,
                                                              AsyncInstantiateRequest::Callback callback = {});
  static bool IsDraining();
  static RecyclePool<AsyncInstantiateRequest>& Pool();

  // Empties the queue and the pool (tests).
  static void ResetForTests();

 private:
  static engine::Task Drain();
  static void StartDrain();

  static inline PriorityQueue<std::shared_ptr<AsyncInstantiateRequest>> queue_;
  static inline engine::Task running_;
  static inline bool starting_ = false;
};

}  // namespace club
