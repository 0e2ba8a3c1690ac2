#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/events/Delegate.h"
#include "core/app/SingletonBase.h"

namespace club {

// The network state that the scripts read: the reachability value (0 none, 1 carrier data, 2 local
// network) asked of the Android side once, when the watcher is made. Nothing re-reads it, so the
// state-changed event is never raised by the system itself.
class NetStateWatcher : public SingletonBase<NetStateWatcher> {
 public:
  using StateChangedHandler = Delegate<void(std::int32_t curState, std::int32_t oldState)>;

  static constexpr float IntervalSeconds = 3.0f;

  NetStateWatcher();

  // The Android side's answer mapped to reachability: 1 (Wi-Fi) gives 2, 2 (mobile data) gives 1,
  // anything else (-1 for a failed call) gives 0.
  static std::int32_t ReadNetState();
  std::int32_t State() const noexcept { return state_; }

  // From any thread.
  void AddStateChanged(StateChangedHandler handler);
  void RemoveStateChanged(const StateChangedHandler& handler);
  std::size_t StateChangedCount() const;

 private:
  std::int32_t state_;
  mutable std::mutex listenersMutex_;
  std::vector<StateChangedHandler> listeners_;
};

// The engine's own reachability value.
class NetworkCheck {
 public:
  static std::int32_t Reachability();
  static bool IsOffline() { return Reachability() == 0; }
};

}  // namespace club
