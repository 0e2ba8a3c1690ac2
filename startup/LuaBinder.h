#pragma once

#include "platform/bridge/Bridge.h"

namespace ClubFramework {

// Makes the host's classes visible to Lua: opens the modules in a fixed order and registers, in
// each, the binding tables of its classes and the constructors of its callback types. The list is
// explicit and ordered (LuaBinder.cpp); a new binding table joins it there.
class LuaBinder {
 public:
  static void Bind(bridge::LuaState& L);
};

}  // namespace ClubFramework
