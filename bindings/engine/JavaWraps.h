#pragma once

#include "platform/bridge/Bridge.h"

// The engine's Java bridge handles as scripts hold them (class and object handles), registered by
// the binder inside the module "engine": the frame's __gc and __tostring only, so that values of
// these kinds convert and are named in errors.
namespace club::bindings {

struct engine_JavaClassWrap {
  static void Register(bridge::LuaState& L);
};
struct engine_JavaObjectWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
