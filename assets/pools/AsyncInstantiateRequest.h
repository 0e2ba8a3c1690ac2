#pragma once

#include <memory>
#include <vector>

#include "assets/pools/IRecyclable.h"
#include "core/events/Delegate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace club {

class AsyncInstantiateQueue;

// One queued copy of a template: made by AsyncInstantiateQueue.Instantiate from a shared pool,
// completed with its copy by the queue's drain. Main thread only.
class AsyncInstantiateRequest : public IRecyclable, public std::enable_shared_from_this<AsyncInstantiateRequest> {
 public:
  using Callback = Delegate<void(AsyncInstantiateRequest*)>;

  // Valid, and not waiting for a parent that has been destroyed since.
  bool IsValid() const noexcept { return valid_ && !(hasParent_ && !parent_); }
  // Marks a valid request invalid. One still waiting in the queue goes back to the pool when the
  // drain reaches it (so that a reuse cannot be served by its stale queue entry); any other goes
  // back at once.
  void Cancel();
  // Sets done and the copy, calls the callbacks with the request, then drops them.
  void Complete(engine::GameObject* instance);
  void AddCallback(Callback callback);
  void RemoveCallback(const Callback& callback);

  engine::GameObject* GetTemplate() const { return template_.Get(); }
  engine::Transform* GetParent() const { return parent_.Get(); }
  engine::GameObject* GetInstance() const { return instance_.Get(); }
  bool IsDone() const noexcept { return done_; }
  void SetDone(bool done) noexcept { done_ = done; }

  void Reset() override;

 private:
  friend class AsyncInstantiateQueue;

  engine::Ref<engine::GameObject> template_;
  engine::Ref<engine::GameObject> instance_;
  std::vector<Callback> callbacks_;
  bool done_ = false;
  bool valid_ = true;
  engine::Ref<engine::Transform> parent_;
  bool hasParent_ = false;
  bool queued_ = false;
};

}  // namespace club
