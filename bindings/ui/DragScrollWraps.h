#pragma once

#include "platform/bridge/Bridge.h"

// The drag relays, the jump-to-child scroll helper and the object lookup (registered by the
// binder in the global module), and the callback constructors of the recycling lists, each in
// the top-level module named after its list.
namespace club::bindings {

struct OrvanePressAndDragScriptWrap {
  static void Register(bridge::LuaState& L);
  // The delegate constructor once more, in the class's own table.
  static void RegisterDelegates(bridge::LuaState& L);
};
struct OrvaneScrollViewHasJunpScriptWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneUIDragerScriptWrap {
  static void Register(bridge::LuaState& L);
};
struct OrvaneUIGameObjectHandlerWrap {
  static void Register(bridge::LuaState& L);
};
// Modules "UIWarpContent", "UIWarpMultiContent" and "UIWarpLoopContent".
struct WarpContentDelegatesWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
