/*
 * Compares the loaded update control's version with a wanted one: an equal or newer control
 * returns false silently, an older one is logged.
 */
#include "update/ResVersionWarner.h"

#include "core/log/DebugLog.h"
#include "update/ServiceManager.h"

namespace club {

bool ResVersionWarner::CheckResVersion(std::int32_t version) const {
  if (ServiceManager::GetInstance()->UpdateControlVersion() >= version) return false;
  DebugLog::Log(
      "Prompt that the resource version number is too low, please update the resource, it is recommended to "
      "update; ");
  return true;
}

}  // namespace club
