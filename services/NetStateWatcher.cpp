/*
 * Reads the Android side's network type once at construction and keeps a mutex-guarded list of
 * state handlers beside it; the static reachability query asks the engine instead and shares
 * nothing with that stored value.
 */
#include "services/NetStateWatcher.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "core/native/AndroidNativeToolsBridge.h"

namespace club {

NetStateWatcher::NetStateWatcher() : state_(ReadNetState()) {}

std::int32_t NetStateWatcher::ReadNetState() {
  switch (AndroidNativeToolsBridge::Instance().GetNetState()) {
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}

void NetStateWatcher::AddStateChanged(StateChangedHandler handler) {
  const std::lock_guard lock(listenersMutex_);
  listeners_.push_back(std::move(handler));
}

void NetStateWatcher::RemoveStateChanged(const StateChangedHandler& handler) {
  const std::lock_guard lock(listenersMutex_);
  // Erases just the first equal handler, so one added twice needs two removals; an unknown handler
  // changes nothing.
  auto it = std::find(listeners_.begin(), listeners_.end(), handler);
  if (it != listeners_.end()) listeners_.erase(it);
}

std::size_t NetStateWatcher::StateChangedCount() const {
  const std::lock_guard lock(listenersMutex_);
  return listeners_.size();
}

std::int32_t NetworkCheck::Reachability() {
  return static_cast<std::int32_t>(engine::Application::GetInternetReachability());
}

}  // namespace club
