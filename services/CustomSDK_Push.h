#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/account/LocalPushMessage.h"

namespace club {

// The push service. This build has none: every operation is empty and calls no callback.
class CustomSDK_Push {
 public:
  static void RegistNotifications(const std::function<void(bool)>& /*callback*/) {}
  static void SendLocalNotification(const LocalPushMessage& /*message*/) {}
  static void CancelAllNotifications() {}
};

// The permission queries of the platform services. Empty in this build (the callback is not called).
class CustomSDK_Utils {
 public:
  enum class PermissionKind { Notification = 0 };
  static void HasGranted(PermissionKind /*kind*/, const std::function<void(bool)>& /*callback*/) {}
};

}  // namespace club
