/*
 * Turns the numeric address a script holds into a scene object: each overload has PanelManager
 * resolve the behaviour one, two or three levels deep and passes it to the shared EntryObject
 * step, which reads one component entry. The first number is a slot in the panel registry, while
 * the later ones are indexes into component lists.
 */
#include "panels/OrvaneUIGameObjectHandler.h"

#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

engine::GameObject* EntryObject(const ClubFramework::LuaBehaviour* behaviour, std::int32_t index) {
  if (behaviour == nullptr) return nullptr;
  engine::Component* entry = behaviour->GetBehaviour(index);
  if (entry == nullptr) {
    engine::Console::LogWarning("UIGameObjectHelper GetGameObject faild");
    return nullptr;
  }
  return entry->GetGameObject();
}

}  // namespace

engine::GameObject* OrvaneUIGameObjectHandler::GetGameObject(std::int32_t panelId, std::int32_t index) {
  return EntryObject(ClubFramework::PanelManager::GetLuaBehaviourByID(panelId), index);
}

engine::GameObject* OrvaneUIGameObjectHandler::GetGameObject(std::int32_t panelId, std::int32_t childId,
                                                             std::int32_t index) {
  // childId must name an entry that is itself a LuaBehaviour; GetLuaBehaviourByID2 gives null for
  // one of another kind.
  return EntryObject(ClubFramework::PanelManager::GetLuaBehaviourByID2(panelId, childId), index);
}

engine::GameObject* OrvaneUIGameObjectHandler::GetGameObject(std::int32_t panelId, std::int32_t childId,
                                                             std::int32_t grandChildId, std::int32_t index) {
  return EntryObject(ClubFramework::PanelManager::GetLuaBehaviourByID3(panelId, childId, grandChildId),
                     index);
}

}  // namespace club
