/*
 * Runs the core's start-up first, then registers the Lua manager from a coroutine, so Start does
 * not wait for Lua to be ready.
 */
#include "startup/ScriptHostStartUp.h"

#include <memory>

#include "startup/AppFacade.h"
#include "startup/CoreStartUp.h"
#include "core/app/CoroutineHost.h"
#include "script/LuaManager.h"

namespace club {

namespace {
engine::Task StartLua() {
  co_await AppFacade::Instance().StartLua();
}

engine::Task RegisterLuaManager() {
  auto wrapper = std::make_shared<ManagerWrapper>(&StartLua, nullptr);
  co_await AppFacade::Instance().AddManager<ClubFramework::LuaManager>("LuaManager", wrapper, nullptr);
}
}  // namespace

void ScriptHostStartUp::Start() {
  CoreStartUp::Run();
  // This class is no component, so a separate host object has to run the coroutine.
  CoroutineHost::Create("ScriptHostStartUp")->StartCoroutine(RegisterLuaManager());
}

}  // namespace club
