#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sdk {

// The analytics service's SDK as the app sees it: tracked events and user properties. No service
// is reached from this machine; every call is kept, in order, so that the app (and its tests) can
// see what would have been sent. Main thread only.
class AnalyticsSdk {
 public:
  using Properties = std::map<std::string, std::string>;

  enum class CallKind { Track, UserSet, UserSetOnce };

  struct Call {
    CallKind kind = CallKind::Track;
    // The event name of a track call; empty for user properties.
    std::string eventName;
    Properties properties;
    // The SDK instance the call selects (empty: the default one).
    std::string instance;
  };

  // Calls beyond this many drop the oldest, so a long run does not grow without bound.
  static constexpr std::size_t MaxKeptCalls = 4096;

  static void Track(const std::string& eventName, const Properties& properties, const std::string& instance = {});
  static void UserSet(const Properties& properties, const std::string& instance = {});
  static void UserSetOnce(const Properties& properties, const std::string& instance = {});

  static std::vector<Call> Calls();
  static void Clear();
};

}  // namespace sdk
