#pragma once

#include "platform/bridge/Bridge.h"

namespace club::bindings {

// The purchase manager, with the store package's enumerations that it converts and pushes.
struct IAPManagerWrap {
  static void Register(bridge::LuaState& L);
};

// The store package's product as scripts read it (module "sdk"): its definition and metadata.
struct ProductWrap {
  static void Register(bridge::LuaState& L);
};

// The local key-value store (static members only).
struct LocalDatabaseManagerWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
