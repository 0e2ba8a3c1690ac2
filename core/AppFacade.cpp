/*
 * Keeps the one facade in a function-local static pointer, which lets it be made on demand, looked
 * for without being made, and dropped again. The two manager getters search by name and remember
 * what they find, and StartLua reaches its manager through the Lua getter.
 */
#include "core/AppFacade.h"

#include "core/LocalDatabaseManager.h"
#include "script/LuaManager.h"

namespace club {

namespace {
std::unique_ptr<AppFacade>& Holder() {
  static std::unique_ptr<AppFacade> facade;
  return facade;
}
}  // namespace

AppFacade& AppFacade::Instance() {
  std::unique_ptr<AppFacade>& facade = Holder();
  if (!facade) facade.reset(new AppFacade());
  return *facade;
}

bool AppFacade::Exists() {
  return Holder() != nullptr;
}

void AppFacade::ResetForTests() {
  Holder().reset();
}

engine::Component* AppFacade::FindManagerComponent(const std::string& name) const {
  // Asking first keeps a missing name from reaching GetManager.
  if (!IsRegistered(name)) return nullptr;
  return GetManager<engine::Component>(name);
}

ClubFramework::LuaManager* AppFacade::LuaManager() {
  // An empty reference is looked up again on the next call, so a manager registered later is still
  // found.
  if (!luaManager_)
    luaManager_ = dynamic_cast<ClubFramework::LuaManager*>(FindManagerComponent("LuaManager"));
  return luaManager_.Get();
}

club::LocalDatabaseManager* AppFacade::LocalDatabaseManager() {
  if (!localDatabaseManager_) {
    localDatabaseManager_ =
        dynamic_cast<club::LocalDatabaseManager*>(FindManagerComponent("LocalDatabaseManager"));
  }
  return localDatabaseManager_.Get();
}

engine::Task AppFacade::StartLua() {
  if (ClubFramework::LuaManager* lua = LuaManager()) co_await lua->InitStart(1);
}

}  // namespace club
