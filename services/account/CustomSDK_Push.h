#pragma once

#include <memory>

#include "platform/bridge/Containers.h"
#include "services/account/AccountCallbacks.h"
#include "services/account/LocalPushMessage.h"

namespace club {

class CustomSDK;

// The account SDK's push and local-notification face. This system has no push service: every
// operation takes the facade first and reads nothing of it, keeps nothing it is given and calls no
// callback (so a registration that waits for an answer never happens); PushDeviceAttrs gives a
// new, empty dictionary at every call.
class CustomSDK_Push {
 public:
  using Dictionary = bridge::ObjectDictionary;

  static void AddPushDeviceTokenHandler(CustomSDK* /*sdk*/, const System::Action_string& /*callback*/) {}
  static void AddRecvNotificationHandler(CustomSDK* /*sdk*/, const System::Action_string& /*callback*/) {}
  static void RegistNotifications(CustomSDK* /*sdk*/, const System::Action_bool& /*callback*/) {}
  static void ClearAllNotifications(CustomSDK* /*sdk*/) {}
  static void CancelAllNotifications(CustomSDK* /*sdk*/) {}
  static void SendLocalNotification(CustomSDK* /*sdk*/, const std::shared_ptr<LocalPushMessage>& /*message*/) {}
  static std::shared_ptr<Dictionary> PushDeviceAttrs(CustomSDK* /*sdk*/) { return std::make_shared<Dictionary>(); }
};

}  // namespace club
