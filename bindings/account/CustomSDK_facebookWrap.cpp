/*
 * Lets Lua scripts log in, share, invite and fetch friends or app links through
 * CustomSDK_facebook. Login callbacks are converted with PassportHandlerOf, and the text callbacks
 * of GetApplink and Friends with TextCallbackOf. Invite, ShareLink and Request are bound by
 * address and need no conversion here.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/CustomSDK_facebook.h"

namespace club::bindings {

namespace {

// A script's text callback as the Facebook face takes it (empty for no callback).
CustomSDK_facebook::Callback TextCallbackOf(System::Action_string callback) {
  // No callback has to be answered here, since the lambda below would count as one even with
  // nothing inside to call.
  if (!callback) return {};
  return [callback = std::move(callback)](const std::string& text) { callback(text); };
}

}  // namespace

void CustomSDK_facebookWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  // Every member is called with a dot: none takes an instance.
  L.BeginClass<CustomSDK_facebook>("CustomSDK_facebook", "CustomSDK_facebook");
  L.Function("LoginWithFacebook",
             Fixed<[](bool bind, System::Action_YQPassportHandlerType_YQPassportResult callback) {
               CustomSDK_facebook::LoginWithFacebook(bind, PassportHandlerOf(std::move(callback)));
             }>);
  L.Function("GetApplink", Fixed<[](System::Action_string callback) {
               CustomSDK_facebook::GetApplink(TextCallbackOf(std::move(callback)));
             }>);
  L.Function("appLinkCallback", Fixed<&CustomSDK_facebook::appLinkCallback>);
  L.Function("Invite", Fixed<&CustomSDK_facebook::Invite>);
  L.Function("ShareLink", Fixed<&CustomSDK_facebook::ShareLink>);
  L.Function("Request", Fixed<&CustomSDK_facebook::Request>);
  L.Function("Friends", Fixed<[](System::Action_string callback) {
               CustomSDK_facebook::Friends(TextCallbackOf(std::move(callback)));
             }>);
  L.Function("New", bridge::New<CustomSDK_facebook>);
  L.Function("__tostring", &bridge::ObjectToString);
  // deeplinkURL is one name for both reader and writer, so its address would be ambiguous; the
  // lambdas choose by the arguments they pass.
  L.Variable("deeplinkURL", bridge::Get<[] { return CustomSDK_facebook::deeplinkURL(); }>,
             bridge::Set<[](std::string url) { CustomSDK_facebook::deeplinkURL(std::move(url)); }>);
  L.EndClass();
}

}  // namespace club::bindings
