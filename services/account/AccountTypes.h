#pragma once

#include <cstdint>
#include <string>

namespace club {

// How the player signs in to the account service.
enum class LoginType : std::int32_t { Auto = 0, Guest = 1, FB = 10, VK = 12, GSI = 13, GC = 14, TWTR = 15, SIWA = 16, HW = 21 };

// What a passport result answers.
enum class PassportAction : std::int32_t { Login = 0, Reset = 1, Switch = 2, Bind = 3, Logout = 4, Unbind = 5 };

// The outside accounts a player can link.
enum class SocialType : std::int32_t {
  FB = 10, VK = 12, GSI = 13, GC = 14, TWTR = 15, SIWA = 16, INS = 17, YT = 18, LINE = 19, HW = 21
};

// The value's name, or its decimal number when it has none.
std::string LoginTypeName(LoginType type);
std::string PassportActionName(PassportAction action);

}  // namespace club
