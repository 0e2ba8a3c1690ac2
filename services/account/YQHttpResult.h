#pragma once

#include <optional>
#include <tuple>

#include "services/account/YQResult.h"

namespace club {

// What the account-service helper makes of a JSON reply: the service's code and message, and its
// deciphered "data" object (absent when there is none or it does not decode).
class YQHttpResult : public YQRecord<YQHttpResult, YQResult> {
 public:
  YQHttpResult() = default;
  YQHttpResult(std::int32_t code, std::optional<std::string> message) : YQRecord(code, std::move(message)) {}

  std::optional<Dictionary> Data;

  static constexpr auto Properties() { return std::tuple{Property<&YQHttpResult::Data>("Data")}; }
};

}  // namespace club
