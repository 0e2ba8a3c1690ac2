#pragma once

#include <optional>

#include "services/account/YQResult.h"

namespace club {

// What the account-service helper makes of a JSON reply: the service's code and message, and its
// deciphered "data" object (absent when there is none or it does not decode).
class YQHttpResult : public YQResult {
 public:
  YQHttpResult() = default;
  YQHttpResult(std::int32_t code, std::optional<std::string> message) : YQResult(code, std::move(message)) {}

  std::optional<Dictionary> Data;

 protected:
  void AppendKeyValues(Dictionary& values) const override {
    Put(values, "data", Data);
    YQResult::AppendKeyValues(values);
  }
};

}  // namespace club
