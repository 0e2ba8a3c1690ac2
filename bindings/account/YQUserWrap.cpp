#include "bindings/account/AccountWraps.h"
#include "services/account/YQUser.h"

namespace club::bindings {

void YQUserWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQUser, YQKVObject>("YQUser", "YQUser");
  L.Function("New", bridge::New<YQUser>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("ClientId", bridge::Field<&YQUser::ClientId>);
  L.Variable("KelmId", bridge::Field<&YQUser::KelmId>);
  L.Variable("SessionKey", bridge::Field<&YQUser::SessionKey>);
  L.Variable("CreateTime", bridge::Field<&YQUser::CreateTime>);
  L.Variable("IsNew", bridge::Field<&YQUser::IsNew>);
  L.Variable("Facebook", bridge::Field<&YQUser::Facebook>);
  L.Variable("Vk", bridge::Field<&YQUser::Vk>);
  L.Variable("Google", bridge::Field<&YQUser::Google>);
  L.Variable("Gamecenter", bridge::Field<&YQUser::Gamecenter>);
  L.Variable("Twitter", bridge::Field<&YQUser::Twitter>);
  L.Variable("Siwa", bridge::Field<&YQUser::Siwa>);
  L.Variable("Other", bridge::Field<&YQUser::Other>);
  L.EndClass();
}

}  // namespace club::bindings
