#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/account/AccountTypes.h"
#include "services/account/YQPassportResult.h"

namespace club {

class CustomSDK;
class YQPlayer;

// The sign-in face of the account SDK. Sign-in results reach the one registered passport handler.
// The guest road answers at once (its account id is the device id); the Facebook and Apple roads
// keep the handler they start with and answer later, when their outside SDK does, with the action
// Login (a bind too). Every other operation is inert. Main thread only.
class CustomSDK_Passport {
 public:
  using PassportHandler = std::function<void(PassportAction action, const std::shared_ptr<YQPassportResult>& result)>;

  // Replaces the handler; an empty one empties the slot.
  static void AddPassportHandler(CustomSDK& sdk, PassportHandler handler);
  // Logs "login---->" and the type; a guest's result is handed to the handler before this returns.
  static void Login(CustomSDK& sdk, LoginType type);
  static void Login(CustomSDK& /*sdk*/, const std::string& /*token*/) {}
  static void Logout(CustomSDK& /*sdk*/) {}
  // A guest sign-in answered with the action Reset: the reset account is the device's.
  static void ResetAccount(CustomSDK& sdk);
  // No result is delivered.
  static void ResetAccount(CustomSDK& /*sdk*/, const std::string& /*text*/) {}
  static void SwitchAccount(CustomSDK& /*sdk*/, SocialType /*type*/, bool /*flag*/) {}
  // Links the account to Facebook (the Facebook sign-in in bind mode) whatever the type and flag.
  static void BindAccount(CustomSDK& sdk, SocialType type, bool flag);
  static void UnbindAccount(CustomSDK& /*sdk*/, SocialType /*type*/) {}
  static void UpdateBindAccount(CustomSDK& /*sdk*/, SocialType /*type*/) {}
  // The SDK is not told which player entered the game.
  static void EnterGame(CustomSDK& /*sdk*/, const std::shared_ptr<YQPlayer>& /*player*/) {}
  // No offline user is known to this SDK.
  static std::shared_ptr<YQUser> OfflineUser(CustomSDK& /*sdk*/) { return nullptr; }
  static bool IsBound(CustomSDK& /*sdk*/, SocialType /*type*/) { return false; }
  static bool IsConnected(CustomSDK& /*sdk*/, SocialType /*type*/) { return true; }
  static void Disconnect(CustomSDK& /*sdk*/, SocialType /*type*/) {}

  // The handler slot is emptied (tests).
  static void ResetForTests();

 private:
  static PassportHandler& Handler();
  static void GuestSignIn(PassportAction action);
};

}  // namespace club
