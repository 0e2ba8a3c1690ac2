#include "bindings/account/AccountWraps.h"
#include "services/account/YQPassportResult.h"

namespace club::bindings {

void YQPassportResultWrap::Register(bridge::LuaState& L) {
  // Scripts meet what a sign-in answers only as the passport handler's first argument.
  L.RegisterEnum<PassportAction>("YQPassportHandlerType", kPassportActionNames);
  L.BeginClass<YQPassportResult, YQResult>("YQPassportResult", "YQPassportResult");
  L.Function("New", bridge::New<YQPassportResult>);
  L.Function("__tostring", &bridge::ObjectToString);
  BindProperties<YQPassportResult>(L);
  L.EndClass();
}

}  // namespace club::bindings
