#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the content update's classes (one registration per class, called by the
// binder while the class's module is open).
namespace club::bindings {

// "ServiceManager" in the global module.
struct ServiceManagerWrap {
  static void Register(bridge::LuaState& L);
  // The delegate constructor in the top-level module named after the class (its class table).
  static void RegisterDelegates(bridge::LuaState& L);
};

}  // namespace club::bindings
