#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace club {

// A one-member detail of a login-process event (the downloaded resource version, as text).
struct BISingleValuePayload {
  std::string value;
  std::string ToJson() const { return nlohmann::ordered_json{{"value", value}}.dump(); }
};

}  // namespace club
