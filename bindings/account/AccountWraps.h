#pragma once

#include "platform/bridge/Bridge.h"

// The binding tables of the account SDK's records (global module).
namespace club::bindings {

struct YQPassportResultWrap {
  static void Register(bridge::LuaState& L);
};
struct YQUserWrap {
  static void Register(bridge::LuaState& L);
};
struct YQSocialUserWrap {
  static void Register(bridge::LuaState& L);
};
struct YQKVObjectWrap {
  static void Register(bridge::LuaState& L);
};
struct YQResultWrap {
  static void Register(bridge::LuaState& L);
};

}  // namespace club::bindings
