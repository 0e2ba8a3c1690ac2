#pragma once

#include "platform/bridge/Bridge.h"

// The engine classes that scripts use, as binding tables of the platform (one registration per
// class, called by the binder inside the module "engine"); only the members scripts call.
namespace club::bindings {

struct engine_ObjectWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_GameObjectWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_ComponentWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_TransformWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_RectTransformWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_BehaviourWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_MonoBehaviourWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_TimeWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_ApplicationWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_ScreenWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_DebugWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_LogTypeWrap {
  static void Register(bridge::LuaState& L);
};
// The nine-value text anchor (upper left 0 ... lower right 8).
struct engine_TextAnchorWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_PlayerPrefsWrap {
  static void Register(bridge::LuaState& L);
};
// The web form, as far as scripts build one for the HTTP accessor manager.
struct engine_WebFormWrap {
  static void Register(bridge::LuaState& L);
};
// The vibration package's static library, in the global module: HasVibrator(), Vibrate() (one
// vibration of the default length, when the device has a vibrator) and Vibrate(milliseconds).
struct VibrationWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
