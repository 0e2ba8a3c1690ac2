/*
 * Handles the quit by raising the flag before logging it.
 */
#include "core/GameManager.h"

#include "core/LogHelper.h"

namespace ClubFramework {

void GameManager::OnApplicationQuit() {
  quitting_ = true;
  club::LogHelper::Log("OnApplicationQuit");
}

}  // namespace ClubFramework
