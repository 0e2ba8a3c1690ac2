#include "bindings/framework/FrameworkWraps.h"
#include "script/LuaManager.h"

namespace club::bindings {

namespace {
using ClubFramework::LuaManager;

std::shared_ptr<engine::Task> Start(LuaManager* manager, std::int32_t mode) {
  return std::make_shared<engine::Task>(manager->InitStart(mode));
}
}  // namespace

void ClubFramework_LuaManagerWrap::Register(bridge::LuaState& L) {
  L.BeginClass<LuaManager, engine::MonoBehaviour>("LuaManager");
  // Scripts pass the read-the-list-from-file flag as a boolean only.
  L.Function("InitStart",
             bridge::Fixed<[](LuaManager* m, bool fromFile) { return Start(m, fromFile ? 1 : 0); }>);
  L.Function("InitDebugLib", bridge::Fixed<&LuaManager::InitDebugLib>);
  L.Function("OpenZbsDebugger",
             bridge::Overloads<bridge::Case<[](LuaManager* m) { m->OpenZbsDebugger("localhost"); }>,
                               bridge::Case<[](LuaManager* m, std::string ip) { m->OpenZbsDebugger(ip); }>>);
  L.Function("DoFile", bridge::Fixed<&LuaManager::DoFile>);
  L.Function("RequireFile", bridge::Fixed<&LuaManager::RequireFile>);
  L.Function("GetTable", bridge::Fixed<&LuaManager::GetTable>);
  L.Function("LuaGC", bridge::Fixed<&LuaManager::LuaGC>);
  // From a script the state is still running the caller: it is released once the call is over.
  L.Function("Close", bridge::Fixed<&LuaManager::CloseFromScript>);
  L.Function("CallLuaFunc", bridge::Fixed<[](LuaManager* m, std::string name) { m->CallLuaFunc(name); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("OutLog", bridge::Field<&LuaManager::OutLog>);
  L.EndClass();
}

}  // namespace club::bindings
