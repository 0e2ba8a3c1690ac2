/*
 * Passes the calls of scripts on to the event hub, looking the hub up afresh each time and
 * dropping the call when there is none.
 */
#include "core/events/ClientEventHelper.h"

namespace TessorEngine::ClientEvents {

namespace {

// Asks about the release first, so that a late call, such as an unregistration at shutdown, does
// not request the instance again.
ClientEventManager* Hub() {
  return ClientEventManager::IsReleased() ? nullptr : ClientEventManager::GetInstance();
}

}  // namespace

void ClientEventHelper::RegisterEvent(std::int32_t id, const ClientEventManager::EventDelegate& handler) {
  if (ClientEventManager* hub = Hub()) hub->AddListener(id, handler);
}

void ClientEventHelper::UnRegisterEvent(std::int32_t id, const ClientEventManager::EventDelegate& handler) {
  if (ClientEventManager* hub = Hub()) hub->RemoveListener(id, handler);
}

void ClientEventHelper::PushEvent(std::int32_t id, std::optional<ClientEvent::Args> args) {
  if (ClientEventManager* hub = Hub()) hub->PushEvent(id, true, 0.0f, std::move(args));
}

}  // namespace TessorEngine::ClientEvents
