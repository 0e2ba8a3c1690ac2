#pragma once

#include <cstdint>

#include "panels/LuaBehaviour.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace ClubFramework {

// The leading integers through which scripts name a behaviour: a panel id (which converts), then up
// to two child indices, each selecting a child behaviour registered in the list of the behaviour
// before it.
// Nothing is kept between calls: every use resolves anew.
struct BehaviourAddress {
  BehaviourAddress(std::int32_t panel) : panelId(panel), depth(1) {}
  BehaviourAddress(std::int32_t panel, std::int32_t child) : panelId(panel), childId(child), depth(2) {}
  BehaviourAddress(std::int32_t panel, std::int32_t child, std::int32_t grandChild)
      : panelId(panel), childId(child), grandChildId(grandChild), depth(3) {}

  // Child levels taken as any LuaBehaviour (a control behaviour is one); null when a step finds
  // nothing.
  LuaBehaviour* Behaviour() const;
  // Every child level must be a ControlLuaBehaviour (a plain LuaBehaviour there fails the look-up
  // with the type warning).
  LuaBehaviour* ControlBehaviour() const;

  std::int32_t panelId;
  std::int32_t childId = -1;
  std::int32_t grandChildId = -1;
  // How many integers the script passed (1, 2 or 3).
  int depth;
};

// A widget: a behaviour address and a component index into that behaviour's list,
// (panel id, component index), (panel id, child index, component index) or (panel id, child
// index 1, child index 2, component index). Each widget operation of the panel manager is written
// once on this address; its three script forms are the three constructors, and the binding's rows
// are made from the same operation (bindings/framework/AddressForms.h).
struct WidgetAddress {
  WidgetAddress(std::int32_t panel, std::int32_t widget) : owner(panel), widgetId(widget) {}
  WidgetAddress(std::int32_t panel, std::int32_t child, std::int32_t widget) : owner(panel, child), widgetId(widget) {}
  WidgetAddress(std::int32_t panel, std::int32_t child, std::int32_t grandChild, std::int32_t widget)
      : owner(panel, child, grandChild), widgetId(widget) {}

  LuaBehaviour* Behaviour() const { return owner.Behaviour(); }
  // The entry at the component index when it is a T (or derives from it), else null.
  template <class T>
  T* Get() const {
    LuaBehaviour* behaviour = Behaviour();
    return behaviour != nullptr ? behaviour->GetBehaviour<T>(widgetId) : nullptr;
  }
  // The entry of any kind, or null.
  engine::Component* Entry() const;
  // The scene object of the entry of any kind, or null.
  engine::GameObject* EntryObject() const;
  // How many integers the script passed (2, 3 or 4).
  int Depth() const { return owner.depth + 1; }

  BehaviourAddress owner;
  std::int32_t widgetId;
};

}  // namespace ClubFramework
