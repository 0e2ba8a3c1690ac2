#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "services/account/AccountCallbacks.h"

namespace club {

class SdkContext;

// The account SDK's result codes and texts, in declaration order.
inline constexpr std::array<std::int32_t, 21> YQResultCode{0,     10000, 10003, 10004, 10005, 10006, 20000,
                                                           20018, 21001, 41001, 41002, 41003, 41004, 51001,
                                                           51002, 51003, 51004, 51005, 51006, 51007, 51008};
inline constexpr std::array<std::string_view, 11> YQResultMessage{
    "Success",       "Net error",       "Missing init SDK",
    "Editor disable", "Unknown error",  "ConfigId error",
    "[PASSPORT] Offline mode success", "[Passport] User not loggedin", "[FB] User cancelled",
    "[FB] Get user data failed", "[FB] Missing init"};

// The platform-services facade of the account SDK. It holds no state: the faces (the passport and
// the others) take it as their first argument and read nothing of it, and none of its own members
// keeps what it is given or calls back. Main thread only, except the creation of the shared
// instance.
class CustomSDK {
 public:
  // Further facades (scripts' New) behave as the shared one.
  CustomSDK() = default;

  // The shared facade, made on first use (a function-local static is made once under the
  // runtime's lock).
  static CustomSDK& Instance() {
    static CustomSDK instance;
    return instance;
  }

  void Init(const std::shared_ptr<YQSettings>& /*settings*/ = nullptr,
            const System::Action_YQResult& /*callback*/ = {}) {}
  // The SDK takes no game information in this build.
  void SetGameInfo(const SdkContext* /*context*/) {}
  std::string Version() const { return {}; }
  void initDeviceFinger(const std::string& /*text*/, const System::Action_YQResult& /*callback*/) {}
  void Exit() {}
  void AddExitHandler(const System::Action_YQResult& /*callback*/) {}
  void RestoreAccount(const std::string& /*first*/, const std::string& /*second*/,
                      const System::Action_string& /*callback*/) {}
  void OpenAccountDelete(const std::string& /*first*/, const std::string& /*second*/,
                         const System::Action_string& /*callback*/) {}
};

}  // namespace club
