/*
 * Turns the integers a script passes into live behaviours, components and scene objects through
 * PanelManager. The widget look-ups build on one another: EntryObject asks Entry, which asks
 * Behaviour, and a null met on the way is handed on as null.
 */
#include "panels/WidgetAddress.h"

#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/Component.h"

namespace ClubFramework {

LuaBehaviour* BehaviourAddress::Behaviour() const {
  // The stored depth decides, not the ids: an explicit child index of -1 still takes the two-id
  // look-up.
  switch (depth) {
    case 1: return PanelManager::GetLuaBehaviourByID(panelId);
    case 2: return PanelManager::GetLuaBehaviourByID2(panelId, childId);
    default: return PanelManager::GetLuaBehaviourByID3(panelId, childId, grandChildId);
  }
}

LuaBehaviour* BehaviourAddress::ControlBehaviour() const {
  LuaBehaviour* behaviour = PanelManager::GetLuaBehaviourByID(panelId);
  // Each level searches the behaviour found before it, so a miss ends the walk with null.
  if (behaviour != nullptr && depth >= 2) behaviour = behaviour->GetBehaviour<ControlLuaBehaviour>(childId);
  if (behaviour != nullptr && depth >= 3) behaviour = behaviour->GetBehaviour<ControlLuaBehaviour>(grandChildId);
  return behaviour;
}

engine::Component* WidgetAddress::Entry() const {
  LuaBehaviour* behaviour = Behaviour();
  return behaviour != nullptr ? behaviour->GetBehaviour(widgetId) : nullptr;
}

engine::GameObject* WidgetAddress::EntryObject() const {
  engine::Component* entry = Entry();
  return entry != nullptr ? entry->GetGameObject() : nullptr;
}

}  // namespace ClubFramework
