#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/account/YQHttpResult.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Task.h"

namespace club {

enum class NetworkType : std::int32_t { None = 0, Wifi = 1, WWAN = 2 };

// The account SDK family's small HTTP client, on the scene object "YQNetwork": JSON POSTs whose
// reply {code, msg, data} carries its data as base64 of enciphered JSON, downloads into a file, and
// a once-a-second report of the network type. Callbacks run on the main thread. Main thread only.
class YQNetwork : public engine::MonoBehaviour {
 public:
  using HttpCallback = std::function<void(const YQHttpResult&)>;
  using ResultCallback = std::function<void(const YQResult&)>;
  using NetworkTypeCallback = std::function<void(NetworkType)>;

  static constexpr const char* ObjectName = "YQNetwork";
  static constexpr int PostTimeoutSeconds = 3;
  static constexpr int DownloadTimeoutSeconds = 10;
  // A service reply (the server addresses, the account services) is a small JSON object: a longer
  // body fails the request, a declared length above it before the body is read.
  static constexpr std::uint64_t MaxReplyBytes = 1024 * 1024;

  static YQNetwork* Instance();

  // Posts the dictionary as one JSON object (no dictionary: an empty body) and calls back once;
  // offline it calls back at once with 10000 "Net error" and sends nothing.
  void PostJson(const std::string& url, const std::optional<nlohmann::ordered_json>& dictionary,
                HttpCallback callback);
  // Downloads the URL into the file (replaced whole, never torn) and calls back once: 0 "Success",
  // the service's own code for a JSON reply with one, 10000 for a failed request, 10005 for an empty
  // body or a file that could not be written.
  void GetToFile(const std::string& url, const std::filesystem::path& path, ResultCallback callback);
  // Reports the network type every second while this component lives.
  void WatchNetworkType(NetworkTypeCallback callback);

  // Carrier data gives WWAN, a local network Wifi, else None.
  static NetworkType GetNetworkType();

  // The result of a reply body: code and msg as given (10000 and "Net error" when missing), data
  // deciphered when it is a JSON object. A body that is not a JSON object, or whose code is not an
  // integer, gives 10000 "Net error" and no data.
  static YQHttpResult ReadReply(std::string_view body);

 protected:
  void Awake() override;

 private:
  engine::Task PostTask(std::string url, std::string body, HttpCallback callback);
  engine::Task GetToFileTask(std::string url, std::filesystem::path path, ResultCallback callback);
  engine::Task WatchTask(NetworkTypeCallback callback);
};

}  // namespace club
