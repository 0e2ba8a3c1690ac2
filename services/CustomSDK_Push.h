#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace club {

// A local notification as the push service takes it.
struct LocalPushMessage {
  enum class Kind { System = 0, Custom = 1 };
  std::string title;
  std::string subtitle;
  std::string body;
  std::string data;
  std::string sound;
  std::int32_t delay = 0;
  Kind kind = Kind::System;
};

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
