#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the framework classes (one registration per class, called by the binder
// while the class's module is open).
namespace club::bindings {

// Class "Util" in the global module (base: the root object class).
struct UtilWrap {
  static void Register(bridge::LuaState& L);
};
// Static library "Lua2CsBridge" in the global module.
struct Lua2CsBridgeWrap {
  static void Register(bridge::LuaState& L);
};
// Static library "LogUtils" in the global module.
struct LogUtilsWrap {
  static void Register(bridge::LuaState& L);
};
// "ClubFramework.GameManager".
struct ClubFramework_GameManagerWrap {
  static void Register(bridge::LuaState& L);
};
// "ClubFramework.LuaManager".
struct ClubFramework_LuaManagerWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
