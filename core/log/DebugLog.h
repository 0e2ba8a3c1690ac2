#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/app/AppConfig.h"
#include "core/log/LogHelper.h"
#include "platform/engine/Console.h"

namespace club {

// Diagnostics of host code that reach the console only while the debug switch of the app
// configuration is on (it is off in this system, so they write nothing).
class DebugLog {
 public:
  static constexpr bool Enabled() { return AppConfig::IsDebug; }

  static void Log(std::string_view text) {
    if constexpr (Enabled()) engine::Console::Log(text);
  }
  static void LogWarning(std::string_view text) {
    if constexpr (Enabled()) engine::Console::LogWarning(text);
  }
  static void Warning(std::string_view text) { LogWarning(text); }
  template <class... Args>
  static void LogWarningFormat(std::string_view format, const Args&... args) {
    if constexpr (Enabled()) engine::Console::LogWarning(LogHelper::Format(format, args...));
  }
  template <class... Args>
  static void WarningFormat(std::string_view format, const Args&... args) {
    LogWarningFormat(format, args...);
  }
  static void LogException(std::string_view text) {
    if constexpr (Enabled()) engine::Console::LogException(std::runtime_error(std::string(text)));
  }
};

}  // namespace club
