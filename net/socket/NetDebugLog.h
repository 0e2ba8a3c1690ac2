#pragma once

#include <atomic>
#include <string_view>

namespace club {

// The networking layer's diagnostic lines: written through the log hook only while the debug
// switch is on (off in a shipped configuration). The app configuration's debug switch sets it at
// start-up. Lines that must always appear go to LogHook directly. Callable from any thread.
class NetDebugLog {
 public:
  static inline std::atomic<bool> Enabled{false};

  static void Log(std::string_view text);
  static void Warning(std::string_view text);
  static void Exception(std::string_view text);
};

}  // namespace club
