#include "services/account/CustomSDK_Passport.h"

#include "platform/engine/Console.h"
#include "services/UnityPluginTools.h"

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
  if (type != LoginType::Guest) {
    // The Facebook and Apple roads come with their own SDKs; other types deliver nothing.
    return;
  }
  auto result = std::make_shared<YQPassportResult>(YQResult::Success, std::nullopt);
  result->User = std::make_shared<YQUser>();
  result->User->KelmId = com::Tarvos::plugin::tools::UnityPluginTools::getDeviceId();
  // A copy: the handler may replace itself while it runs.
  if (PassportHandler handler = Handler()) handler(PassportAction::Login, result);
}

void CustomSDK_Passport::BindAccount(CustomSDK& /*sdk*/, SocialType /*type*/, bool /*flag*/) {
  // The Facebook road (in bind mode) is not in this build: nothing is delivered.
}

void CustomSDK_Passport::ResetForTests() { Handler() = nullptr; }

}  // namespace club
