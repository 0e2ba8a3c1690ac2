#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace club {

// The scripts' way to the two analytics managers. Each call reaches the manager's single instance
// (made when needed); once the manager has been released (after quit) the call is dropped with a
// warning. Main thread only.
class AnalyticsFacade {
 public:
  // A JSON object of texts, numbers and booleans, in order.
  using Parameters = nlohmann::ordered_json;
  static void LogFirebaseEvent(const std::string& name, const Parameters& parameters);
  static void TraceTDEvent(const std::string& name, const Parameters& parameters);
  static void TraceTDUserSet(const Parameters& properties);
};

}  // namespace club
