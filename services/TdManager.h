#pragma once

#include <string>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace club {

// The analytics manager (single instance) over the analytics SDK's default instance. Made at
// start-up, it starts the SDK, sends the first-start events and switches automatic tracking on.
class TdManager : public TessorEngine::Utility::MonoBehaviourSingle<TdManager> {
 public:
  // A JSON object: values keep their kinds (a decimal price, a flag) and their order.
  using Properties = sdk::AnalyticsSdk::Properties;

  // Every automatic event kind: app start, end, crash, install, scene load and unload.
  static constexpr int AutoTrackAll = sdk::AnalyticsSdk::All;
  // The "device_activate_time" of the first event: the zero date-time, as the service reads dates.
  static constexpr const char* ZeroDateTime = "0001-01-01 00:00:00.000";

  void Track(const std::string& eventName, const Properties& properties);
  void UserSetProperties(const Properties& properties);
  // One property, set every time.
  void UserSet(const std::string& key, const std::string& value);
  // One property, kept by the service only the first time it is set.
  void UserSetOnce(const std::string& key, const std::string& value);

 protected:
  void OnInit() override;
};

}  // namespace club
