#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the loaded-object instances and their manager, registered by the binder
// while module "Tessor.Common" is open.
namespace club::bindings {

// "Tessor.Common.ObjectInstance".
struct Tessor_Common_ObjectInstanceWrap {
  static void Register(bridge::LuaState& L);
  // The load callback's constructor once more, in the class table opened again as a library.
  static void RegisterDelegates(bridge::LuaState& L);
};
// "Tessor.Common.ObjectManager", on its single-instance family table; also the live list view
// that GetObjectList hands out.
struct Tessor_Common_ObjectManagerWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
