#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "services/account/YQRecord.h"

namespace club {

// The game's information for the account SDK: filled by the game manager once it has started.
class SdkContext : public YQRecord<SdkContext> {
 public:
  static SdkContext& Instance() {
    // A function-local static is made once under the runtime's lock.
    static SdkContext instance;
    return instance;
  }

  std::optional<std::string> AppVersion;
  std::optional<std::string> ResVersion;
  std::optional<std::string> Language;

  static constexpr auto Properties() {
    return std::tuple{Property<&SdkContext::AppVersion>("AppVersion"), Property<&SdkContext::ResVersion>("ResVersion"),
                      Property<&SdkContext::Language>("Language")};
  }
};

}  // namespace club
