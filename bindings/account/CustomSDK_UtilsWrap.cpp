/*
 * Gives Lua scripts the helpers of CustomSDK_Utils: deep links, store pages, web views, help and
 * survey screens, authorizations and device change handlers. The two authorization enums are
 * registered before the library is opened. ShowWebView alone goes through lambdas, since it can be
 * called with two to five arguments; the other functions are bound by address.
 */
#include "bindings/account/AccountWraps.h"
#include "services/account/CustomSDK.h"
#include "services/account/CustomSDK_Utils.h"

namespace club::bindings {

namespace {
using Text = CustomSDK_Utils::Text;
using System::Action_YQResult;
}  // namespace

void CustomSDK_UtilsWrap::Register(bridge::LuaState& L) {
  using bridge::Case;
  using bridge::Fixed;
  // Neither has a table: scripts ask for authorizations through the sign-in manager.
  L.RegisterEnum<AuthorizationKind>("AuthorizationKind", {{"Notification", AuthorizationKind::Notification}});
  // Registered with no values: the bridge learns the type, but scripts get no name for a value of
  // it.
  L.RegisterEnum<AuthorizationType>("AuthorizationType", {});
  L.BeginStaticLibrary("CustomSDK_Utils");
  L.Function("AddDeepLinkHandler", Fixed<&CustomSDK_Utils::AddDeepLinkHandler>);
  L.Function("StoreReview", Fixed<&CustomSDK_Utils::StoreReview>);
  L.Function("StoreDetails", Fixed<&CustomSDK_Utils::StoreDetails>);
  // The link, then optionally the flag, the colour and the callback, in this order.
  L.Function("ShowWebView",
             bridge::Overloads<Case<[](CustomSDK* sdk, Text link) { CustomSDK_Utils::ShowWebView(sdk, link); }>,
                               Case<[](CustomSDK* sdk, Text link, bool flag) {
                                 // Each form passes on just what the script gave, so the values
                                 // for omitted arguments are settled in CustomSDK_Utils and not
                                 // here.
                                 CustomSDK_Utils::ShowWebView(sdk, link, flag);
                               }>,
                               Case<[](CustomSDK* sdk, Text link, bool flag, Text colour) {
                                 CustomSDK_Utils::ShowWebView(sdk, link, flag, colour);
                               }>,
                               Case<[](CustomSDK* sdk, Text link, bool flag, Text colour, Action_YQResult callback) {
                                 // The callback is accepted only as the fifth argument, so a
                                 // script that wants one must also pass the flag and the colour.
                                 CustomSDK_Utils::ShowWebView(sdk, link, flag, colour, callback);
                               }>>);
  L.Function("SetHelpshiftConfig", Fixed<&CustomSDK_Utils::SetHelpshiftConfig>);
  L.Function("ShowFAQs", Fixed<&CustomSDK_Utils::ShowFAQs>);
  L.Function("ShowSurvey", Fixed<&CustomSDK_Utils::ShowSurvey>);
  L.Function("HasGranted", Fixed<&CustomSDK_Utils::HasGranted>);
  L.Function("RequestAuthorization", Fixed<&CustomSDK_Utils::RequestAuthorization>);
  L.Function("Authorized", Fixed<&CustomSDK_Utils::Authorized>);
  L.Function("AddHeadsetConnectHandler", Fixed<&CustomSDK_Utils::AddHeadsetConnectHandler>);
  L.Function("AddScreenChangeHandler", Fixed<&CustomSDK_Utils::AddScreenChangeHandler>);
  L.Function("AddSilentModeHandler", Fixed<&CustomSDK_Utils::AddSilentModeHandler>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
