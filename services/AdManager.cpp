#include "services/AdManager.h"

#include "platform/engine/Console.h"

namespace club {

bool AdManager::IsRewardedVideoReady() {
  const bool ready = false;
  engine::Console::Log(ready ? "IsRewardedVideoReady true" : "IsRewardedVideoReady false");
  return ready;
}

}  // namespace club
