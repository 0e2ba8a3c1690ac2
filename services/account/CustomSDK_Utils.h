#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/bridge/Containers.h"
#include "services/account/AccountCallbacks.h"
#include "services/account/AccountTypes.h"

namespace club {

class CustomSDK;

// What a permission query asks about.
enum class AuthorizationKind : std::int32_t { Notification = 0 };
// What an authorization request asks for; the SDK names no values.
enum class AuthorizationType : std::int32_t {};

// The account SDK's utility face: store pages, the web view, help pages, authorizations and device
// events. This system has none of them: every operation takes the facade first and reads nothing
// of it, keeps nothing it is given, shows nothing and calls no callback.
class CustomSDK_Utils {
 public:
  using Dictionary = bridge::ObjectDictionary;
  using Text = bridge::NullableString;

  static void AddDeepLinkHandler(CustomSDK* /*sdk*/, const System::Action_string& /*callback*/) {}
  static void StoreReview(CustomSDK* /*sdk*/) {}
  static void StoreDetails(CustomSDK* /*sdk*/) {}
  // Shows nothing; tests see the request through WebViewShown.
  static void ShowWebView(CustomSDK* sdk, const Text& link, bool flag = false, const Text& colour = "#FFFFFF",
                          const System::Action_YQResult& callback = {});
  static void SetHelpshiftConfig(CustomSDK* /*sdk*/, const std::shared_ptr<Dictionary>& /*config*/) {}
  static void ShowFAQs(CustomSDK* /*sdk*/, AccountSdkEnum /*section*/) {}
  static void ShowSurvey(CustomSDK* /*sdk*/, const Text& /*survey*/, const std::shared_ptr<Dictionary>& /*parameters*/,
                         const System::Action_YQResult& /*callback*/) {}
  static void HasGranted(CustomSDK* /*sdk*/, AuthorizationKind /*kind*/, const System::Action_bool& /*callback*/) {}
  static void RequestAuthorization(CustomSDK* /*sdk*/, AuthorizationType /*type*/,
                                   const System::Action_bool& /*callback*/) {}
  static void Authorized(CustomSDK* /*sdk*/, AuthorizationType /*type*/, const System::Action_bool& /*callback*/) {}
  static void AddHeadsetConnectHandler(CustomSDK* /*sdk*/, const System::Action_bool& /*callback*/) {}
  static void AddScreenChangeHandler(CustomSDK* /*sdk*/, const System::Action_YQSize& /*callback*/) {}
  static void AddSilentModeHandler(CustomSDK* /*sdk*/, const System::Action_bool& /*callback*/) {}

  // What a web-view request carried (whether a facade and a callback came, not the objects).
  struct WebViewRequest {
    bool hasSdk = false;
    Text link;
    bool flag = false;
    Text colour;
    bool hasCallback = false;
  };
  // Tests: told of every web-view request (unset in the app).
  static inline std::function<void(const WebViewRequest&)> WebViewShown;
};

inline void CustomSDK_Utils::ShowWebView(CustomSDK* sdk, const Text& link, bool flag, const Text& colour,
                                         const System::Action_YQResult& callback) {
  if (WebViewShown) WebViewShown({sdk != nullptr, link, flag, colour, static_cast<bool>(callback)});
}

}  // namespace club
