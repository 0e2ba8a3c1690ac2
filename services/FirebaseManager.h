#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/MonoBehaviourSingle.h"

namespace club {

// The analytics and push-messaging manager (single instance): starts the messaging SDK when it is
// made, switches analytics collection on once the SDK's dependencies are available, keeps the
// newest push token and logs analytics events.
class FirebaseManager : public TessorEngine::Utility::MonoBehaviourSingle<FirebaseManager> {
 public:
  // Event parameters: a JSON object whose values are texts, numbers or booleans, in order.
  using Parameters = nlohmann::ordered_json;

  // The newest push-messaging registration token (empty until one arrives).
  static inline std::string MsgToken;
  // The SDK's dependency check result (0 Available ... 7 UnavailableOther); 7 until it answers.
  static inline std::int32_t dependencyStatus = 7;

  // One event with a parameter per entry, in order, each value as its text (12 gives "12", a
  // boolean "True" or "False"). Sent whatever the dependency check said; an SDK failure is logged
  // and dropped.
  void LogEvent(const std::string& eventName, const Parameters& parameters);

  // The text form of a parameter value; culture-independent.
  static std::string ValueText(const nlohmann::ordered_json& value);
  // The token as the log may show it: its last four characters, the whole only in debug builds.
  static std::string TokenForLog(const std::string& token);

  static void ResetForTests();

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  static void OnDependencies(std::int32_t status);

  static inline int tokenHandler_ = 0;
  static inline int messageHandler_ = 0;
};

}  // namespace club
