#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/account/LocalPushMessage.h"

namespace club {

class YQResult;

// The push service. This build has none: every operation is empty and calls no callback.
class CustomSDK_Push {
 public:
  static void RegistNotifications(const std::function<void(bool)>& /*callback*/) {}
  static void SendLocalNotification(const LocalPushMessage& /*message*/) {}
  static void CancelAllNotifications() {}
};

// The permission queries and the web view of the platform services. Empty in this build (no
// callback is called, no page is shown).
class CustomSDK_Utils {
 public:
  enum class PermissionKind { Notification = 0 };
  static void HasGranted(PermissionKind /*kind*/, const std::function<void(bool)>& /*callback*/) {}

  // What a web-view request carried.
  struct WebViewRequest {
    std::string link;
    bool flag = false;
    std::string colour;
    bool hasCallback = false;
  };
  // Shows nothing; the callback is never called.
  static void ShowWebView(const std::string& link, bool flag = false, const std::string& colour = "#FFFFFF",
                          const std::function<void(const YQResult&)>& callback = {}) {
    if (WebViewShown) WebViewShown({link, flag, colour, static_cast<bool>(callback)});
  }
  // Tests: told of every web-view request (unset in the app).
  static inline std::function<void(const WebViewRequest&)> WebViewShown;
};

}  // namespace club
