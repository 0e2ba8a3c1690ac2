#include "bindings/account/AccountWraps.h"
#include "services/account/YQSocialUser.h"

namespace club::bindings {

void YQSocialUserWrap::Register(bridge::LuaState& L) {
  L.BeginClass<YQSocialUser, YQKVObject>("YQSocialUser", "YQSocialUser");
  L.Function("New", bridge::New<YQSocialUser>);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("OpenId", bridge::Field<&YQSocialUser::OpenId>);
  L.Variable("Token", bridge::Field<&YQSocialUser::Token>);
  L.Variable("Nickname", bridge::Field<&YQSocialUser::Nickname>);
  L.Variable("AvatarUrl", bridge::Field<&YQSocialUser::AvatarUrl>);
  L.Variable("Email", bridge::Field<&YQSocialUser::Email>);
  L.EndClass();
}

}  // namespace club::bindings
