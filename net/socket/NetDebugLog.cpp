/*
 * Passes each diagnostic line to the matching LogHook level while Enabled is set and drops it
 * otherwise; nothing is queued for later.
 */
#include "net/socket/NetDebugLog.h"

#include "core/log/LogHook.h"

namespace club {

void NetDebugLog::Log(std::string_view text) {
  if (Enabled.load(std::memory_order_relaxed)) LogHook::Info(text);
}

void NetDebugLog::Warning(std::string_view text) {
  if (Enabled.load(std::memory_order_relaxed)) LogHook::Warning(text);
}

void NetDebugLog::Exception(std::string_view text) {
  if (Enabled.load(std::memory_order_relaxed)) LogHook::Exception(text);
}

}  // namespace club
