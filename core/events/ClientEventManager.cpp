/*
 * Delivers numbered events to the listeners of their id. A raised event takes a record from the
 * free list, or a new one, and is either delivered inside the call or left in the delayed queue
 * until Update has counted its delay down. Deliver hands the record back only after the handlers
 * have run, so an event raised by a handler gets a different record.
 */
#include "core/events/ClientEventManager.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "core/log/LogHelper.h"
#include "core/app/TypeNames.h"

namespace TessorEngine::ClientEvents {

// Makes the list on first request, even for a count or a removal, so callers need no null check.
// The reference stays valid when handlers add lists for other ids.
club::ListenerList<ClientEventManager::EventDelegate>& ClientEventManager::ListenersOf(std::int32_t id) {
  auto& list = listeners_[id];
  if (list == nullptr) list = std::make_unique<club::ListenerList<EventDelegate>>();
  return *list;
}

std::int32_t ClientEventManager::ListenerCount(std::int32_t id) {
  return ListenersOf(id).Count();
}

void ClientEventManager::AddListener(std::int32_t id, const EventDelegate& handler) {
  if (!handler) return;
  auto& list = ListenersOf(id);
  if (!list.Contains(handler)) list.Add(handler);
}

void ClientEventManager::RemoveListener(std::int32_t id, const EventDelegate& handler, bool /*flag*/) {
  if (!handler) return;
  ListenersOf(id).Remove(handler);
}

ClientEvent* ClientEventManager::Take() {
  if (!free_.empty()) {
    ClientEvent* event = free_.front();
    free_.pop_front();
    return event;
  }
  records_.push_back(std::make_unique<ClientEvent>());
  return records_.back().get();
}

void ClientEventManager::Recycle(ClientEvent* event) {
  event->Reset();
  // A record listed twice would be handed to two events at once.
  if (std::find(free_.begin(), free_.end(), event) == free_.end()) free_.push_back(event);
}

void ClientEventManager::PushEvent(std::int32_t id, bool immediate, float delay,
                                   std::optional<ClientEvent::Args> args) {
  ClientEvent* event = Take();
  event->Set(id, delay, std::move(args));
  if (immediate) {
    Deliver(event);
  } else {
    delayed_.push_back(event);
  }
}

void ClientEventManager::PushImmediateEvent(std::optional<std::int32_t> id,
                                            std::optional<ClientEvent::Args> args) {
  if (!id) {
    if (OutLog) club::LogHelper::Warning("ClientEventManager.PushImmediateEvent eventId has no value ");
    return;
  }
  PushEvent(*id, true, 0.0f, std::move(args));
}

void ClientEventManager::Deliver(ClientEvent* event) {
  // Read before the handlers run, as they may change the record and the log line needs the id that
  // was raised.
  const std::int32_t id = event->eventId();
  auto& list = ListenersOf(id);
  if (list.Count() > 0) {
    list.ForEach([&](const EventDelegate& handler) {
      try {
        handler(*event);
      } catch (const std::exception& error) {
        // Handlers carry no reflection data: the target is its address, the method name unknown.
        std::ostringstream target;
        const void* object = handler.Target();
        if (object != nullptr) {
          target << object;
        } else {
          target << "NULL";
        }
        club::LogHelper::Exception(std::to_string(id) + " --- " + target.str() + " --- NULL --- " +
                                   club::SimpleTypeName(typeid(error)) + ": " + error.what());
      }
    });
  }
  Recycle(event);
}

void ClientEventManager::Update(float deltaSeconds) {
  if (delayed_.empty()) return;
  // Walks by index because a handler's push may reallocate the vector and leave iterators
  // dangling.
  std::size_t index = 0;
  while (index < delayed_.size()) {
    ClientEvent* event = delayed_[index];
    if (event == nullptr) {
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(index));
      continue;
    }
    // A delay of 0.05 at 0.02 per tick leaves 0.03, then 0.01, and is delivered on the third tick.
    // An event raised during this walk also loses this tick's time.
    event->SetDelay(event->GetDelay() - deltaSeconds);
    if (event->GetDelay() > 0.0f) {
      ++index;
      continue;
    }
    // A handler may raise delayed events; they are appended and reached in this same walk.
    Deliver(event);
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

}  // namespace TessorEngine::ClientEvents
