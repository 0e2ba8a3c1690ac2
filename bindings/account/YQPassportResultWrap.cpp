#include "bindings/account/AccountWraps.h"
#include "services/account/YQPassportResult.h"

namespace club::bindings {

void YQPassportResultWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQPassportResult, YQResult>("YQPassportResult", "YQPassportResult");
  L.Function("New", bridge::New<YQPassportResult>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("User", bridge::Field<&YQPassportResult::User>);
  L.EndClass();
}

}  // namespace club::bindings
