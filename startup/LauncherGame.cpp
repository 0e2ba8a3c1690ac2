/*
 * Awaits the facade's whole sequence before asking for the sign-in, then holds its caller one more
 * frame.
 */
#include "startup/LauncherGame.h"

#include "startup/AppFacade.h"
#include "script/CsToLuaCaller.h"

namespace club {

engine::Task LauncherGame::Run() {
  co_await AppFacade::Instance().ShutdownAllAsync();
  co_await StartCoroutine(AutoLogin());
}

engine::Task LauncherGame::AutoLogin() {
  CsToLuaCaller::GetInstance()->AutoLogin();
  co_await engine::NextFrame{};
}

}  // namespace club
