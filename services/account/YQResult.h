#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/account/YQKVObject.h"

namespace club {

// The result of an account SDK operation: a code (0 is success) and a message (absent when none).
class YQResult : public YQKVObject {
 public:
  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t NetError = 10000;
  static constexpr std::int32_t UnknownError = 10005;

  YQResult() = default;
  YQResult(std::int32_t code, std::optional<std::string> message) : Code(code), Message(std::move(message)) {}

  std::int32_t Code = 0;
  std::optional<std::string> Message;

 protected:
  void AppendKeyValues(Dictionary& values) const override {
    values["code"] = Code;
    Put(values, "message", Message);
    YQKVObject::AppendKeyValues(values);
  }
};

}  // namespace club
