/*
 * Lets Lua scripts sign in and out, switch and bind accounts, and listen for passport results. A
 * call arrives with the facade as its first argument, Facade turns a nil one into the shared
 * instance, and CustomSDK_Passport does the work. Script callbacks are wrapped by
 * PassportHandlerOf so that the service can call them later. LoginText lets the overloads of Login
 * tell a text from a login type object.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/YQPlayer.h"

namespace club::bindings {
namespace {
// The login's text: a Lua string or number (its Lua text), nil for no text. The plain string
// argument refuses numbers when overloads are chosen, so the login's own kind takes them.
struct LoginText {
  std::string text;
};
}  // namespace
}  // namespace club::bindings

// The specialization has to sit in a namespace that encloses bridge, so club::bindings is closed
// above and opened again below. It must also come before Register, whose bindings instantiate it.
template <>
struct bridge::Stack<club::bindings::LoginText> {
  // Looks at the type without converting the value. An absent argument has type LUA_TNONE and is
  // refused, while an explicit nil is accepted; a login type object fails here and so falls to the
  // second Login overload.
  static bool Test(lua_State* L, LuaState&, int idx) noexcept {
    const int type = lua_type(L, idx);
    return type == LUA_TSTRING || type == LUA_TNUMBER || type == LUA_TNIL;
  }
  // Reading is left to the plain string's Get, which therefore has to cope with numbers and nil
  // too; just the test differs.
  static club::bindings::LoginText Get(lua_State* L, LuaState& state, int idx) {
    return {Stack<std::string>::Get(L, state, idx)};
  }
};

namespace club::bindings {

namespace {

using Text = bridge::NullableString;
using System::Action_YQPassportHandlerType_YQPassportResult;

// The faces read nothing of the facade, so a script's nil stands for the shared one.
CustomSDK& Facade(CustomSDK* sdk) { return sdk != nullptr ? *sdk : CustomSDK::Instance(); }

}  // namespace

// Kept out of the unnamed namespace because the Facebook binding uses it too, for
// LoginWithFacebook.
CustomSDK_Passport::PassportHandler PassportHandlerOf(Action_YQPassportHandlerType_YQPassportResult callback) {
  // The lambda below would make a non-empty handler even around an empty callback, so that case
  // has to be answered first.
  if (!callback) return {};
  // The handler owns the moved callback and keeps it alive for as long as the handler itself is
  // stored.
  return [callback = std::move(callback)](PassportAction action, const std::shared_ptr<YQPassportResult>& result) {
    callback(action, result);
  };
}

void CustomSDK_PassportWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  // Scripts cannot make login types: they sign in through the sign-in manager.
  L.RegisterEnum<LoginType>("LoginType", {{"Auto", LoginType::Auto},
                                          {"Guest", LoginType::Guest},
                                          {"FB", LoginType::FB},
                                          {"VK", LoginType::VK},
                                          {"GSI", LoginType::GSI},
                                          {"GC", LoginType::GC},
                                          {"TWTR", LoginType::TWTR},
                                          {"SIWA", LoginType::SIWA},
                                          {"HW", LoginType::HW}});
  L.BeginStaticLibrary("CustomSDK_Passport");
  L.Function("AddPassportHandler",
             Fixed<[](CustomSDK* sdk, Action_YQPassportHandlerType_YQPassportResult callback) {
               CustomSDK_Passport::AddPassportHandler(Facade(sdk), PassportHandlerOf(std::move(callback)));
             }>);
  // A text (string, number or nil), else a login type object.
  L.Function(
      "Login",
      bridge::Overloads<
          Case<[](CustomSDK* sdk, LoginText token) { CustomSDK_Passport::Login(Facade(sdk), token.text); },
               2>,
          Case<[](CustomSDK* sdk, LoginType type) { CustomSDK_Passport::Login(Facade(sdk), type); }, 2>>);
  L.Function("Logout", Fixed<[](CustomSDK* sdk) { CustomSDK_Passport::Logout(Facade(sdk)); }>);
  // Chosen by argument count: ResetAccount(sdk) takes the first form and ResetAccount(sdk, text)
  // the second, where the text may be nil.
  L.Function("ResetAccount",
             bridge::Overloads<Case<[](CustomSDK* sdk) { CustomSDK_Passport::ResetAccount(Facade(sdk)); }>,
                               Case<[](CustomSDK* sdk, Text text) {
                                 CustomSDK_Passport::ResetAccount(Facade(sdk), text.value_or(""));
                               }>>);
  L.Function("SwitchAccount", Fixed<[](CustomSDK* sdk, SocialType type, bool flag) {
               CustomSDK_Passport::SwitchAccount(Facade(sdk), type, flag);
             }>);
  L.Function("BindAccount", Fixed<[](CustomSDK* sdk, SocialType type, bool flag) {
               CustomSDK_Passport::BindAccount(Facade(sdk), type, flag);
             }>);
  L.Function("UnbindAccount",
             Fixed<[](CustomSDK* sdk, SocialType type) { CustomSDK_Passport::UnbindAccount(Facade(sdk), type); }>);
  L.Function("UpdateBindAccount",
             Fixed<[](CustomSDK* sdk, SocialType type) { CustomSDK_Passport::UpdateBindAccount(Facade(sdk), type); }>);
  L.Function("EnterGame", Fixed<[](CustomSDK* sdk, std::shared_ptr<YQPlayer> player) {
               CustomSDK_Passport::EnterGame(Facade(sdk), player);
             }>);
  L.Function("OfflineUser", Fixed<[](CustomSDK* sdk) { return CustomSDK_Passport::OfflineUser(Facade(sdk)); }>);
  L.Function("IsBound",
             Fixed<[](CustomSDK* sdk, SocialType type) { return CustomSDK_Passport::IsBound(Facade(sdk), type); }>);
  L.Function("IsConnected",
             Fixed<[](CustomSDK* sdk, SocialType type) { return CustomSDK_Passport::IsConnected(Facade(sdk), type); }>);
  L.Function("Disconnect",
             Fixed<[](CustomSDK* sdk, SocialType type) { CustomSDK_Passport::Disconnect(Facade(sdk), type); }>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
