/*
 * Exposes the game manager to Lua as a class derived from MonoBehaviour. Entries made between
 * BeginClass and EndClass belong to that class, and the small lambdas forward to the live C++
 * object.
 */
#include "bindings/framework/FrameworkWraps.h"
#include "startup/GameManager.h"

namespace club::bindings {

void ClubFramework_GameManagerWrap::Register(bridge::LuaState& L) {
  using ClubFramework::GameManager;
  L.BeginClass<GameManager, engine::MonoBehaviour>("GameManager");
  L.Function("OnApplicationQuit", bridge::Fixed<[](GameManager* manager) { manager->OnApplicationQuit(); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("initialize", bridge::Field<&GameManager::initialize>);
  L.Variable("isDebug", bridge::Get<[](GameManager& m) { return m.isDebug; }>,
             bridge::Set<[](GameManager& m, bool on) { m.isDebug = on; }>);
  L.Variable("m_notchFit", bridge::Get<[](GameManager& m) { return m.m_notchFit; }>,
             bridge::Set<[](GameManager& m, std::shared_ptr<club::NotchFit> fit) {
               // The script and the manager share ownership of the new fit; the manager's hold on
               // the previous one ends here.
               m.m_notchFit = std::move(fit);
             }>);
  // No setter is given: the rate is a result that Tick computes.
  L.Variable("FPS", bridge::Get<[](GameManager& m) { return m.GetFPS(); }>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
