#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the panel classes (one registration per class, called by the binder while
// the class's module is open).
namespace club::bindings {

// "ClubFramework.LuaBehaviour".
struct ClubFramework_LuaBehaviourWrap {
  static void Register(bridge::LuaState& L);
};
// "ClubFramework.PanelManager", whose base is its family table of MonoBehaviourSingleWrap.h.
struct ClubFramework_PanelManagerWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
