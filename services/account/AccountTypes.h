#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace club {

// How the player signs in to the account service.
enum class LoginType : std::int32_t { Auto = 0, Guest = 1, FB = 10, VK = 12, GSI = 13, GC = 14, TWTR = 15, SIWA = 16, HW = 21 };

// What a passport result answers.
enum class PassportAction : std::int32_t { Login = 0, Reset = 1, Switch = 2, Bind = 3, Logout = 4, Unbind = 5 };

// The outside accounts a player can link.
enum class SocialType : std::int32_t {
  FB = 10, VK = 12, GSI = 13, GC = 14, TWTR = 15, SIWA = 16, INS = 17, YT = 18, LINE = 19, HW = 21
};

// The account SDK's own selector (of its help pages); it has no named values.
enum class AccountSdkEnum : std::int32_t {};

// The named values in declaration order (the account SDK's conversions read names through these).
inline constexpr std::array<std::pair<std::string_view, PassportAction>, 6> kPassportActionNames{{
    {"Login", PassportAction::Login}, {"Reset", PassportAction::Reset}, {"Switch", PassportAction::Switch},
    {"Bind", PassportAction::Bind}, {"Logout", PassportAction::Logout}, {"Unbind", PassportAction::Unbind}}};
inline constexpr std::array<std::pair<std::string_view, SocialType>, 10> kSocialTypeNames{{
    {"FB", SocialType::FB}, {"VK", SocialType::VK}, {"GSI", SocialType::GSI}, {"GC", SocialType::GC},
    {"TWTR", SocialType::TWTR}, {"SIWA", SocialType::SIWA}, {"INS", SocialType::INS}, {"YT", SocialType::YT},
    {"LINE", SocialType::LINE}, {"HW", SocialType::HW}}};
constexpr const auto& EnumNames(PassportAction) { return kPassportActionNames; }
constexpr const auto& EnumNames(SocialType) { return kSocialTypeNames; }

// The value's name, or its decimal number when it has none.
std::string LoginTypeName(LoginType type);
std::string PassportActionName(PassportAction action);

}  // namespace club
