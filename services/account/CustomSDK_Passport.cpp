#include "services/account/CustomSDK_Passport.h"

#include "platform/engine/Console.h"
#include "services/account/AppleSignInManager.h"
#include "services/account/CustomSDK_facebook.h"
#include "core/native/UnityPluginTools.h"

namespace club {

CustomSDK_Passport::PassportHandler& CustomSDK_Passport::Handler() {
  static PassportHandler handler;
  return handler;
}

void CustomSDK_Passport::AddPassportHandler(CustomSDK& /*sdk*/, PassportHandler handler) {
  Handler() = std::move(handler);
}

void CustomSDK_Passport::Login(CustomSDK& /*sdk*/, LoginType type) {
  engine::Console::Log("login---->" + LoginTypeName(type));
  switch (type) {
    case LoginType::Guest:
      GuestSignIn(PassportAction::Login);
      return;
    case LoginType::SIWA:
      // Null once the component was released.
      if (AppleSignInManager* apple = AppleSignInManager::Instance()) apple->SignIn(Handler());
      return;
    case LoginType::FB:
      CustomSDK_facebook::LoginWithFacebook(false, Handler());
      return;
    default:
      // No other outside account signs in in this build: nothing is delivered.
      return;
  }
}

void CustomSDK_Passport::ResetAccount(CustomSDK& /*sdk*/) { GuestSignIn(PassportAction::Reset); }

void CustomSDK_Passport::GuestSignIn(PassportAction action) {
  auto result = std::make_shared<YQPassportResult>(YQResult::Success, std::nullopt);
  result->User = std::make_shared<YQUser>();
  result->User->KelmId = com::Tarvos::plugin::tools::UnityPluginTools::getDeviceId();
  // A copy: the handler may replace itself while it runs.
  if (PassportHandler handler = Handler()) handler(action, result);
}

void CustomSDK_Passport::BindAccount(CustomSDK& /*sdk*/, SocialType /*type*/, bool /*flag*/) {
  CustomSDK_facebook::LoginWithFacebook(true, Handler());
}

void CustomSDK_Passport::ResetForTests() { Handler() = nullptr; }

}  // namespace club
