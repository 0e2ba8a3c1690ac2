/*
 * Makes YQUser known to Lua scripts as a class over YQKVObject, with its fields added by
 * BindProperties.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/YQUser.h"

namespace club::bindings {

void YQUserWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQUser, YQKVObject>("YQUser", "YQUser");
  L.Function("New", bridge::New<YQUser>);
  L.Function("__tostring", &bridge::ObjectToString);
  BindProperties<YQUser>(L);
  L.EndClass();
}

}  // namespace club::bindings
