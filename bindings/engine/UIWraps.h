#pragma once

#include "platform/bridge/Bridge.h"

// The UI toolkit's classes that scripts use, registered by the binder inside the module
// "engine.UI"; only the members scripts read and write.
namespace club::bindings {

struct engine_UI_GraphicWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_MaskableGraphicWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_TextWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_ImageWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_RawImageWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_SelectableWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_ButtonWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_ToggleWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_UI_CanvasGroupWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
