#include "services/TdManager.h"

#include <exception>

#include "core/app/AppConfig.h"
#include "platform/engine/Console.h"
#include "core/native/UnityPluginTools.h"

namespace club {

namespace {

// The device id from the Java side; an SDK problem never stops the app, so a missing Java side
// leaves the id empty.
std::string DeviceId() {
  try {
    return com::Tarvos::plugin::tools::UnityPluginTools::getDeviceId();
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("TdManager: no device id: ") + error.what());
    return {};
  }
}

}  // namespace

void TdManager::OnInit() {
  if (!IsRegisteredInstance()) return;
  sdk::AnalyticsSdk::Init(AppConfig::AnalyticsAppId, AppConfig::AnalyticsReceiverUrl, "");
  const std::string deviceId = DeviceId();
  Properties first = Properties::object();
  first["first_check_id"] = deviceId;
  first["device_activate_time"] = ZeroDateTime;
  sdk::AnalyticsSdk::TrackFirst("device_activiate", first, "");
  sdk::AnalyticsSdk::Track("first_launch", Properties::object(), "");
  sdk::AnalyticsSdk::Login(deviceId, "");
  sdk::AnalyticsSdk::EnableAutoTrack(AutoTrackAll, Properties::object(), "");
}

// Every call goes to the SDK's default instance (empty selector).
void TdManager::Track(const std::string& eventName, const Properties& properties) {
  sdk::AnalyticsSdk::Track(eventName, properties, "");
}

void TdManager::UserSetProperties(const Properties& properties) {
  sdk::AnalyticsSdk::UserSet(properties, "");
}

void TdManager::UserSet(const std::string& key, const std::string& value) {
  UserSetProperties(Properties{{key, value}});
}

void TdManager::UserSetOnce(const std::string& key, const std::string& value) {
  sdk::AnalyticsSdk::UserSetOnce(Properties{{key, value}}, "");
}

}  // namespace club
