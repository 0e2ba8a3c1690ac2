#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// The analytics service's SDK as the app sees it: start-up, automatic tracking, tracked events,
// the account and user properties. No service is reached from this machine; every call is kept, in
// order, so that the app (and its tests) can see what would have been sent. Main thread only.
class AnalyticsSdk {
 public:
  // A JSON object: properties keep their kinds (texts, numbers, booleans) and their order.
  using Properties = nlohmann::ordered_json;

  enum class CallKind { Init, EnableAutoTrack, TrackFirst, Track, Login, UserSet, UserSetOnce };

  struct Call {
    CallKind kind = CallKind::Track;
    // The event name of a track call, the app id of Init, the account id of Login; else empty.
    std::string eventName;
    Properties properties = Properties::object();
    // The SDK instance the call selects (empty: the default one).
    std::string instance;
    // The receiver address of Init.
    std::string serverUrl;
    // The automatic event kinds of EnableAutoTrack.
    int autoTrackFlags = 0;
  };

  // Automatic event kinds (bits of EnableAutoTrack's flags).
  static constexpr int AppStart = 1;
  static constexpr int AppEnd = 2;
  static constexpr int AppCrash = 16;
  static constexpr int AppInstall = 32;
  static constexpr int SceneLoad = 64;
  static constexpr int SceneUnload = 128;
  static constexpr int All = AppStart | AppEnd | AppCrash | AppInstall | SceneLoad | SceneUnload;

  // Calls beyond this many drop the oldest, so a long run does not grow without bound.
  static constexpr std::size_t MaxKeptCalls = 4096;

  static void Init(const std::string& appId, const std::string& serverUrl, const std::string& instance = {});
  static void EnableAutoTrack(int flags, const Properties& properties, const std::string& instance = {});
  // The first-event model: the service keeps only the first of each name per device.
  static void TrackFirst(const std::string& eventName, const Properties& properties,
                         const std::string& instance = {});
  static void Track(const std::string& eventName, const Properties& properties,
                    const std::string& instance = {});
  static void Login(const std::string& accountId, const std::string& instance = {});
  static void UserSet(const Properties& properties, const std::string& instance = {});
  static void UserSetOnce(const Properties& properties, const std::string& instance = {});

  static std::vector<Call> Calls();
  static void Clear();
};

}  // namespace sdk
