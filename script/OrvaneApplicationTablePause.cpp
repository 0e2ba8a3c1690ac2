/*
 * Passes the engine's pause and resume notices to a Lua function that is looked up again at each
 * notice, so the function current at that moment is the one called.
 */
#include "script/OrvaneApplicationTablePause.h"

#include "core/app/AppContainer.h"
#include "core/app/ManagerNames.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/ComponentFields.h"
#include "script/LuaManager.h"

namespace club {

void OrvaneApplicationTablePause::RegisterType() {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  if (types.Of<OrvaneApplicationTablePause>() != nullptr) return;
  types.Register<OrvaneApplicationTablePause, engine::MonoBehaviour>("OrvaneApplicationTablePause");
  engine::ComponentFields::Register<OrvaneApplicationTablePause>("OrvaneApplicationTablePause", nullptr, nullptr);
}

void OrvaneApplicationTablePause::OnApplicationPause(bool paused) {
  // A notice may come before the container or its Lua manager exists; either case ends without an
  // error.
  if (!AppContainerExists()) return;
  auto* lua = AppContainer().CachedManager<ClubFramework::LuaManager>(ManagerNames::Lua);
  if (lua == nullptr) return;
  if (bridge::FunctionHolder function = lua->GetFunction("p_PokerDeskCtrl.OnApplicationPause")) {
    function->Call(paused);
  }
}

}  // namespace club
