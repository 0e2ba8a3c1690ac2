/*
 * Makes YQPlayer known to Lua scripts as a class over YQKVObject, and registers the separate
 * AccountSdkEnum type.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/AccountTypes.h"
#include "services/account/YQPlayer.h"

namespace club::bindings {

void YQPlayerWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQPlayer, YQKVObject>("YQPlayer", "YQPlayer");
  L.Function("New", bridge::New<YQPlayer>);
  L.Function("__tostring", &bridge::ObjectToString);
  BindProperties<YQPlayer>(L);
  // The getter asks for the instance at each read; with no setter, scripts cannot replace it.
  L.Variable("Instance", bridge::Get<[] { return YQPlayer::Instance(); }>, nullptr);
  L.EndClass();
}

void AccountSdkEnumWrap::Register(bridge::LuaState& L) {
  // No named values: IntToEnum is the only way to make one.
  L.BeginEnum<AccountSdkEnum>("AccountSdkEnum", "AccountSdkEnum");
  L.Function("IntToEnum", &bridge::IntToEnum);
  L.EndEnum();
}

}  // namespace club::bindings
