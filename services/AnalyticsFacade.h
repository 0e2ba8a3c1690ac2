#pragma once

#include <map>
#include <string>

namespace club {

// The analytics services' event calls. No analytics SDK is linked in this build: the calls are
// accepted and dropped.
class AnalyticsFacade {
 public:
  using Parameters = std::map<std::string, std::string>;
  static void LogFirebaseEvent(const std::string& /*name*/, const Parameters& /*parameters*/) {}
  static void TraceTDEvent(const std::string& /*name*/, const Parameters& /*parameters*/) {}
  static void TraceTDUserSet(const Parameters& /*properties*/) {}
};

// The deep-link receiver's cache: the text of the last deferred deep link, or empty.
class OrvaneAppLinkObject {
 public:
  static inline std::string CachedSingularDDLMessage;
};

}  // namespace club
