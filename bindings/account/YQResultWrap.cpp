/*
 * Makes YQResult known to Lua scripts as a class over YQKVObject; YQPassportResult in turn names
 * it as base.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/YQResult.h"

namespace club::bindings {

void YQResultWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQResult, YQKVObject>("YQResult", "YQResult");
  L.Function("New", bridge::New<YQResult>);
  L.Function("__tostring", &bridge::ObjectToString);
  BindProperties<YQResult>(L);
  L.EndClass();
}

}  // namespace club::bindings
