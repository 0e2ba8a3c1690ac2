/*
 * Holds the app's settings, with built-in defaults that a JSON object can override. LoadSettings
 * hands each key to the Read overload that fits its field, which checks kind and range before
 * assigning. A key that is absent keeps the field's current value, so several objects can be
 * loaded one over another. A new setting has to be added in LoadSettings, SettingNames and
 * ResetToDefaults alike.
 */
#include "core/app/AppConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>


namespace club {

namespace {

// Only a JSON true or false is taken; 1, "true" and null all throw. The message names the key, so
// a bad settings file can be traced to its entry.
void Read(const nlohmann::json& settings, const char* key, bool& target) {
  const auto found = settings.find(key);
  if (found == settings.end()) return;
  if (!found->is_boolean())
    throw std::invalid_argument(std::string("setting ") + key + " must be true or false");
  target = found->get<bool>();
}

void Read(const nlohmann::json& settings, const char* key, std::string& target) {
  const auto found = settings.find(key);
  if (found == settings.end()) return;
  if (!found->is_string()) throw std::invalid_argument(std::string("setting ") + key + " must be a text");
  target = found->get<std::string>();
}

// Whole numbers of any width share this overload; the caller gives the inclusive range, which must
// fit the target type. A number written with a fraction, such as 443.0, is refused.
template <class Integer>
void Read(const nlohmann::json& settings, const char* key, Integer& target, std::int64_t min,
          std::int64_t max) {
  const auto found = settings.find(key);
  if (found == settings.end()) return;
  if (!found->is_number_integer()) {
    throw std::invalid_argument(std::string("setting ") + key + " must be a whole number");
  }
  const std::int64_t value = found->get<std::int64_t>();
  // Numbers above the signed 64-bit range are caught here, because the conversion above wraps
  // them: 18446744073709551615 becomes -1, which would pass the range check for Ticks.
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
    throw std::invalid_argument(std::string("setting ") + key + " is out of range");
  }
  if (value < min || value > max)
    throw std::invalid_argument(std::string("setting ") + key + " is out of range");
  // The range check has passed, so narrowing loses nothing: 255 fits a byte, and 256 has already
  // thrown.
  target = static_cast<Integer>(value);
}

constexpr std::int64_t Int32Min = INT32_MIN;
constexpr std::int64_t Int32Max = INT32_MAX;

}  // namespace

std::string AppConfig::RemoteConfigUrl() {
  const std::string port = ServicePort == 80 ? std::string() : ":" + std::to_string(ServicePort);
  return "https://" + ServiceHost + port + "/client/config?keys=bod_ndefz_diluno";
}

// Settings are applied one by one in this order. If one throws, those before it are already
// changed and those after it are not. Keys that are not read here are ignored without an error.
void AppConfig::LoadSettings(const nlohmann::json& settings) {
  if (!settings.is_object()) throw std::invalid_argument("the settings must be one JSON object");
  Read(settings, "LuaBundlesByBitness", LuaBundlesByBitness);
  Read(settings, "LuaBundleMode", LuaBundleMode);
  Read(settings, "BundleEncrypted", BundleEncrypted);
  Read(settings, "BundleFileKey", BundleFileKey, 0, 255);
  Read(settings, "BundleMemoryKey", BundleMemoryKey, 0, 255);
  Read(settings, "ServiceHost", ServiceHost);
  // Port 0 is refused, as no service can be reached on it.
  Read(settings, "ServicePort", ServicePort, 1, 65535);
  Read(settings, "SocketHost", SocketHost);
  Read(settings, "SocketPort", SocketPort, 1, 65535);
  Read(settings, "ServerAddrUrl", ServerAddrUrl);
  Read(settings, "StoreUrl", StoreUrl);
  Read(settings, "GameId", GameId, Int32Min, Int32Max);
  Read(settings, "Ticks", Ticks, INT64_MIN, INT64_MAX);
  Read(settings, "GameToken", GameToken);
  Read(settings, "LogServerUrl", LogServerUrl);
  Read(settings, "LogServerAppId", LogServerAppId);
  Read(settings, "AnalyticsAppId", AnalyticsAppId);
  Read(settings, "AnalyticsReceiverUrl", AnalyticsReceiverUrl);
  Read(settings, "CryptoKey", CryptoKey);
  Read(settings, "CryptoIV", CryptoIV);
  Read(settings, "FacebookLoginNonce", FacebookLoginNonce);
  Read(settings, "FacebookContentUrl", FacebookContentUrl);
  Read(settings, "CallAppId", CallAppId);
  Read(settings, "AdUnitId", AdUnitId);
  Read(settings, "AppLinkHost", AppLinkHost);
}

// Names the same keys that LoadSettings reads, in a different order. The list is built on the
// first call and lives until the program ends, so callers may keep the reference.
const std::vector<std::string>& AppConfig::SettingNames() {
  static const std::vector<std::string> names = {
      "LuaBundlesByBitness", "LuaBundleMode", "BundleEncrypted", "BundleFileKey", "BundleMemoryKey",
      "ServiceHost",         "ServicePort",   "SocketHost",      "SocketPort",    "ServerAddrUrl",
      "StoreUrl",            "GameId",        "Ticks",           "GameToken",     "CryptoKey",
      "CryptoIV",            "FacebookLoginNonce", "FacebookContentUrl", "CallAppId", "AdUnitId",
      "AppLinkHost",         "LogServerUrl",  "LogServerAppId",  "AnalyticsAppId", "AnalyticsReceiverUrl"};
  return names;
}

// Sets every field that LoadSettings can change, so nothing from an earlier load remains. The
// values are assigned directly and do not pass the checks in Read.
void AppConfig::ResetToDefaults() {
  LuaBundlesByBitness = true;
  LuaBundleMode = true;
  BundleEncrypted = true;
  BundleFileKey = 0x5B;
  BundleMemoryKey = 0xC3;
  ServiceHost = "127.0.0.1";
  ServicePort = 443;
  SocketHost = "127.0.0.1";
  SocketPort = 8101;
  ServerAddrUrl = "https://127.0.0.1/api/v2/get-server-addr";
  StoreUrl = "https://play.google.com/store/apps/details?id=com.merivox.cardclub";
  GameId = 9999;
  Ticks = 0;
  GameToken.clear();
  LogServerUrl.clear();
  LogServerAppId.clear();
  AnalyticsAppId = "e8c4b2a7d9f1c3e6b8a2d5f7c1e4b9a3";
  AnalyticsReceiverUrl = "https://127.0.0.1/analytics";
  // Key and IV are taken from the same settings object, which keeps them a matching pair.
  CryptoKey = CryptoSettings::Development().Key;
  CryptoIV = CryptoSettings::Development().IV;
  FacebookLoginNonce = "wavel907";
  FacebookContentUrl = "https://127.0.0.1/club/invite";
  CallAppId = "c0d3a9e8b7f2d4c1a6e9b3f8d2c7a5e4";
  AdUnitId = "desk-app-pub-8647093318274406/7396814058";
  AppLinkHost = "links.example.test";
}

}  // namespace club
