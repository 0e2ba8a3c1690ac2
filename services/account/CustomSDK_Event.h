#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/bridge/Containers.h"
#include "services/account/AccountCallbacks.h"

namespace club {

class CustomSDK;

// The analytics services an event is traced to.
enum class EventChannel : std::int32_t { FB = 1, FIR = 2, MBI = 6, SKAN = 8 };

// The account SDK's analytics and tracking face. This system has no tracker behind it: every
// operation takes the facade first and reads nothing of it, keeps nothing it is given and calls no
// callback; the attribute operations give a new, empty dictionary at every call.
class CustomSDK_Event {
 public:
  // Text keys and any values (parameters and results).
  using Dictionary = bridge::ObjectDictionary;
  using TextDictionary = bridge::HostDictionary<std::string, std::string>;
  using Text = bridge::NullableString;

  static void TraceEvent(CustomSDK* /*sdk*/, EventChannel /*channel*/, const Text& /*name*/,
                         const std::shared_ptr<Dictionary>& /*parameters*/) {}
  static void TraceCompleteTutorial(CustomSDK* /*sdk*/) {}
  static void SetMBIProperty(CustomSDK* /*sdk*/, const Text& /*key*/, const Text& /*value*/) {}
  static void SetUserProperties(CustomSDK* /*sdk*/, const std::shared_ptr<TextDictionary>& /*properties*/) {}
  static void SetSessionTimeout(CustomSDK* /*sdk*/, std::int64_t /*timeout*/) {}
  static void SetTracerUserId(CustomSDK* /*sdk*/, const Text& /*userId*/) {}
  static void SetCrashlyticsProperties(CustomSDK* /*sdk*/, const std::shared_ptr<Dictionary>& /*properties*/) {}
  static void TraceRTBIEvent(CustomSDK* /*sdk*/, const Text& /*name*/, bool /*flag*/,
                             const std::shared_ptr<Dictionary>& /*parameters*/,
                             const System::Action_YQResult& /*callback*/) {}
  // The device attributes of BI events ("device_id", "android_id"): none in this system.
  static std::shared_ptr<Dictionary> BIAttrs(CustomSDK* /*sdk*/) { return std::make_shared<Dictionary>(); }
  static std::shared_ptr<Dictionary> MBIBasics(CustomSDK* /*sdk*/) { return std::make_shared<Dictionary>(); }
  static std::shared_ptr<Dictionary> MBIProperties(CustomSDK* /*sdk*/) { return std::make_shared<Dictionary>(); }
  static std::shared_ptr<Dictionary> ADJAttribution(CustomSDK* /*sdk*/) { return std::make_shared<Dictionary>(); }
  static std::shared_ptr<Dictionary> AFAttrs(CustomSDK* /*sdk*/) { return std::make_shared<Dictionary>(); }
};

}  // namespace club
