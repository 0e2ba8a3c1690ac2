#pragma once

#include <string>

namespace java {

// The engine's Android permission query ("android.permission.CAMERA" ...). On the desktop the
// permissions named by the `GrantedPermissions` setting (an array of names) are granted from the
// start, and the permission granter grants more when its answer is "PERMISSION_GRANTED".
// Main thread only.
class AndroidPermissions {
 public:
  static constexpr const char* Camera = "android.permission.CAMERA";
  static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";
  static constexpr const char* SendSms = "android.permission.SEND_SMS";

  static bool HasUserAuthorizedPermission(const std::string& name);
  static void Grant(const std::string& name);
  static void Revoke(const std::string& name);
  // Forgets grants made since the start (the setting applies again).
  static void Reset();
};

}  // namespace java
