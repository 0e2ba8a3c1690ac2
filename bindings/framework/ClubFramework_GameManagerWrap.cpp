/*
 * Exposes GameManager to Lua as a class on top of MonoBehaviour, with the quit handler, the
 * bridge's equality and string metamethods, three fields bound directly and FPS, which has a
 * getter but a null setter.
 */
#include "bindings/framework/FrameworkWraps.h"
#include "core/GameManager.h"

namespace club::bindings {

void ClubFramework_GameManagerWrap::Register(bridge::LuaState& L) {
  using ClubFramework::GameManager;
  L.BeginClass<GameManager, engine::MonoBehaviour>("GameManager");
  L.Function("OnApplicationQuit", bridge::Fixed<[](GameManager* manager) { manager->OnApplicationQuit(); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("initialize", bridge::Field<&GameManager::initialize>);
  L.Variable("isDebug", bridge::Field<&GameManager::isDebug>);
  L.Variable("m_notchFit", bridge::Field<&GameManager::m_notchFit>);
  L.Variable("FPS", bridge::Get<&GameManager::GetFPS>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
