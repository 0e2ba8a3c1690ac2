#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the networking classes (one registration per class, called by the binder
// while the class's module is open).
namespace club::bindings {

// "NetManagertoLua" in the global module.
struct NetManagertoLuaWrap {
  static void Register(bridge::LuaState& L);
};
// "QVNetwork.NetManager".
struct QVNetwork_NetManagerWrap {
  static void Register(bridge::LuaState& L);
  // The delegate constructors, in the class table opened again as a library.
  static void RegisterDelegates(bridge::LuaState& L);
};
// "Tessor.Engine.QVNetwork.GameSocketClient".
struct Tessor_Engine_QVNetwork_GameSocketClientWrap {
  static void Register(bridge::LuaState& L);
};

// "TessorEngine.Http.HttpAccessorManager".
struct TessorEngine_Http_HttpAccessorManagerWrap {
  static void Register(bridge::LuaState& L);
  // The sub-table "HttpAccessor" of the module with the response delegate's constructor.
  static void RegisterDelegates(bridge::LuaState& L);
};

}  // namespace club::bindings
