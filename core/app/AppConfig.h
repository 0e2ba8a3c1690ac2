#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/crypto/CryptoSettings.h"

namespace club {

// The app's static configuration: build switches, the default service and socket endpoints (the
// service configuration and the scripts replace them at run time), the store link, the game id and
// two slots scripts keep here. `LoadSettings` reads the `--config FILE` object, whose keys are the
// member names below, over the defaults. Main thread only.
class AppConfig {
 public:
  // Lua code bundles from the 64-bit or 32-bit variant folder (true) or the common one.
  static inline bool LuaBundlesByBitness = true;
  // Whether this build is a 64-bit one (it then reads the 64-bit variant).
  static constexpr bool Is64BitBuild = sizeof(void*) == 8;
  // Lua code from code bundles (true) or from script files.
  static inline bool LuaBundleMode = true;
  // Asset bundle files carry an enciphered first byte.
  static inline bool BundleEncrypted = true;
  // The one-byte keys of that first byte: bundle files on disk, and bundle bytes downloaded.
  static inline std::uint8_t BundleFileKey = 0x5B;
  static inline std::uint8_t BundleMemoryKey = 0xC3;

  // The HTTPS service of the remote configuration; replaced from the server-address reply.
  static inline std::string ServiceHost = "127.0.0.1";
  static inline std::int32_t ServicePort = 443;
  // The same two values under the names of the update road, which sets them as the HTTP services'
  // address.
  static inline std::string& HttpHost = ServiceHost;
  static inline std::int32_t& HttpPort = ServicePort;
  // The game server's socket.
  static inline std::string SocketHost = "127.0.0.1";
  static inline std::int32_t SocketPort = 8101;
  // The server-address service.
  static inline std::string ServerAddrUrl = "https://127.0.0.1/api/v2/get-server-addr";
  // The upgrade link when the update control gives none.
  static inline std::string StoreUrl = "https://play.google.com/store/apps/details?id=com.merivox.cardclub";
  static inline std::int32_t GameId = 9999;
  // Milliseconds since 1970 of the server's time at the last sync (scripts set it); 0: none known.
  static inline std::int64_t Ticks = 0;
  static inline std::string GameToken;

  // The log server that "trace" records are posted to, and the app id they carry; empty: no
  // upload.
  static inline std::string LogServerUrl;
  static inline std::string LogServerAppId;

  // The analytics service: its app id and receiver address (development values: nothing leaves
  // this machine).
  static inline std::string AnalyticsAppId = "e8c4b2a7d9f1c3e6b8a2d5f7c1e4b9a3";
  static inline std::string AnalyticsReceiverUrl = "https://127.0.0.1/analytics";

  // The social network sign-in's login nonce, and the content link that invites and feed posts
  // share.
  static inline std::string FacebookLoginNonce = "wavel907";
  static inline std::string FacebookContentUrl = "https://127.0.0.1/club/invite";

  // The voice and video call service's app id (32 hexadecimal characters). A credential: never logged.
  static inline std::string CallAppId = "c0d3a9e8b7f2d4c1a6e9b3f8d2c7a5e4";
  // The rewarded advert unit: the advert SDK's app-publisher prefix, a 16-digit publisher number, a
  // slash and a 10-digit unit number.
  static inline std::string AdUnitId = "desk-app-pub-8647093318274406/7396814058";
  // The host under which the attribution-link service issues this app's deep links (a reserved
  // test name in development: no real link carries it).
  static inline std::string AppLinkHost = "links.example.test";

  // The packet and file cipher's key and IV as base64 texts. Secrets: never logged.
  static inline std::string CryptoKey = CryptoSettings::Development().Key;
  static inline std::string CryptoIV = CryptoSettings::Development().IV;

  // Debug logging (DebugLog) is off in this system.
  static constexpr bool IsDebug = false;
  static std::string AFConversionData() { return {}; }
  static std::string ServerId() { return {}; }
  static std::string DeleteAccountUrl() { return {}; }

  // "https://{host}{:port}/client/config?keys=bod_ndefz_diluno"; no port part for port 80.
  static std::string RemoteConfigUrl();

  static void SetSocketHost(std::string host) { SocketHost = std::move(host); }
  static void SetSocketPort(std::int32_t port) { SocketPort = port; }

  static CryptoSettings Crypto() { return {CryptoKey, CryptoIV}; }

  // Reads the members named in the settings object; others keys belong to other layers and are
  // left alone. Throws std::invalid_argument naming the key (never its value) for a value of the
  // wrong type or a port outside 1..65535; the members read before the bad one keep their values.
  static void LoadSettings(const nlohmann::json& settings);
  // The names LoadSettings reads, in its order.
  static const std::vector<std::string>& SettingNames();
  // The built-in defaults again (tests).
  static void ResetToDefaults();
};

}  // namespace club
