#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the rewarded-advert and voice-call managers (global module). Each names its
// singleton family table as its base.
namespace club::bindings {

struct AdManagerWrap {
  static void Register(bridge::LuaState& L);
};
struct AgoraManagerWrap {
  static void Register(bridge::LuaState& L);
  // The call SDK's values that scripts are handed (no script table of their own).
  static void RegisterSdkTypes(bridge::LuaState& L);
};

}  // namespace club::bindings
