#include "services/account/AccountTypes.h"

namespace club {

std::string LoginTypeName(LoginType type) {
  switch (type) {
    case LoginType::Auto: return "Auto";
    case LoginType::Guest: return "Guest";
    case LoginType::FB: return "FB";
    case LoginType::VK: return "VK";
    case LoginType::GSI: return "GSI";
    case LoginType::GC: return "GC";
    case LoginType::TWTR: return "TWTR";
    case LoginType::SIWA: return "SIWA";
    case LoginType::HW: return "HW";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string PassportActionName(PassportAction action) {
  switch (action) {
    case PassportAction::Login: return "Login";
    case PassportAction::Reset: return "Reset";
    case PassportAction::Switch: return "Switch";
    case PassportAction::Bind: return "Bind";
    case PassportAction::Logout: return "Logout";
    case PassportAction::Unbind: return "Unbind";
  }
  return std::to_string(static_cast<std::int32_t>(action));
}

}  // namespace club
