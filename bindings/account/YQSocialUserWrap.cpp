#include "bindings/account/AccountWraps.h"
#include "services/account/YQSocialUser.h"

namespace club::bindings {

void YQSocialUserWrap::Register(bridge::LuaState& L) {
  // Scripts meet the platform of a social user only as the values of its Type.
  L.RegisterEnum<SocialType>("YQSocialType", kSocialTypeNames);
  L.BeginClass<YQSocialUser, YQKVObject>("YQSocialUser", "YQSocialUser");
  L.Function("New", bridge::New<YQSocialUser>);
  L.Function("__tostring", &bridge::ObjectToString);
  BindProperties<YQSocialUser>(L);
  L.EndClass();
}

}  // namespace club::bindings
