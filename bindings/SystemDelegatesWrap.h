#pragma once

#include "platform/bridge/Bridge.h"

namespace club::bindings {

// The constructors of the general callback types, in the module "System".
struct SystemDelegatesWrap {
  static void Register(bridge::LuaState& L);
};
// The dictionary types of the host's collections that scripts meet (submodule Collections.Generic).
struct SystemCollectionsWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
