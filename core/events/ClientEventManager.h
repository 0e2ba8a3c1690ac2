#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/events/ClientEvent.h"
#include "core/events/Delegate.h"
#include "core/containers/ListenerList.h"
#include "core/app/MonoBehaviourSingle.h"

namespace TessorEngine::ClientEvents {

// The client event hub: numbered events with arguments, delivered at once inside the raising call
// or after a delay counted down by the game manager's frame tick (Update). Each handler runs
// guarded: a failure is logged and the other handlers still run. Main thread only.
class ClientEventManager : public Utility::MonoBehaviourSingle<ClientEventManager> {
 public:
  using EventDelegate = club::Delegate<void(ClientEvent&)>;

  // Allows the warning for an optional id without a value.
  static inline bool OutLog = true;

  void AddListener(std::int32_t id, const EventDelegate& handler);
  // The flag is accepted and not used.
  void RemoveListener(std::int32_t id, const EventDelegate& handler, bool flag = false);

  void PushEvent(std::int32_t id, bool immediate, float delay, std::optional<ClientEvent::Args> args);
  void PushImmediateEvent(std::int32_t id, std::optional<ClientEvent::Args> args) {
    PushEvent(id, true, 0.0f, std::move(args));
  }
  void PushImmediateEvent(std::optional<std::int32_t> id, std::optional<ClientEvent::Args> args);

  // The countdown of the delayed events; called once per frame by the game manager.
  void Update(float deltaSeconds);

  std::size_t DelayedCount() const { return delayed_.size(); }
  std::size_t FreeCount() const { return free_.size(); }
  std::int32_t ListenerCount(std::int32_t id);

 private:
  club::ListenerList<EventDelegate>& ListenersOf(std::int32_t id);
  ClientEvent* Take();
  void Deliver(ClientEvent* event);
  void Recycle(ClientEvent* event);

  // Every record ever made; the free list and the delayed queue point into it.
  std::vector<std::unique_ptr<ClientEvent>> records_;
  std::deque<ClientEvent*> free_;
  std::vector<ClientEvent*> delayed_;
  std::unordered_map<std::int32_t, std::unique_ptr<club::ListenerList<EventDelegate>>> listeners_;
};

}  // namespace TessorEngine::ClientEvents
