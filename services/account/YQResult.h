#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "services/account/YQRecord.h"

namespace club {

// The result of an account SDK operation: a code (0 is success) and a message (absent when none).
class YQResult : public YQRecord<YQResult> {
 public:
  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t NetError = 10000;
  static constexpr std::int32_t UnknownError = 10005;

  YQResult() = default;
  YQResult(std::int32_t code, std::optional<std::string> message) : Code(code), Message(std::move(message)) {}

  std::int32_t Code = 0;
  std::optional<std::string> Message;

  static constexpr auto Properties() {
    return std::tuple{Property<&YQResult::Code>("Code"), Property<&YQResult::Message>("Message")};
  }
};

}  // namespace club
