#pragma once

#include <cstdint>
#include <optional>

#include "core/events/ClientEventManager.h"

namespace TessorEngine::ClientEvents {

// The scripts' door to the event hub: it reaches the hub's instance (made on first use) and does
// nothing once the hub has been released.
class ClientEventHelper {
 public:
  static void RegisterEvent(std::int32_t id, const ClientEventManager::EventDelegate& handler);
  static void UnRegisterEvent(std::int32_t id, const ClientEventManager::EventDelegate& handler);
  // Raised at once, never queued.
  static void PushEvent(std::int32_t id, std::optional<ClientEvent::Args> args);
};

}  // namespace TessorEngine::ClientEvents
