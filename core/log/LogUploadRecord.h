#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace club {

// What both forms of the log upload client send: one JSON record per log record, posted as the
// form field "data".
class LogUploadRecord {
 public:
  static constexpr const char* ContentType = "application/x-www-form-urlencoded";

  // {"guid", "appid", "device_name", "device_id", "time" (UTC milliseconds since 1970), "type",
  // "pairs" (an object, in the pairs' order)}; a new GUID every call. Invalid UTF-8 is replaced.
  static std::string Make(const std::string& appId, const std::string& deviceName,
                          const std::string& deviceId, const std::string& type,
                          const std::vector<std::pair<std::string, std::string>>& pairs);
  // "data=" and the URL-encoded record.
  static std::string FormBody(const std::string& record);
  // The address without trailing "/".
  static std::string TrimUrl(std::string url);
  // A new random GUID text ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
  static std::string NewGuid();
  // On iOS the folder must not be backed up: the callback marks it; without one an error is logged.
  static void MarkNoBackup(const std::filesystem::path& folder,
                           const std::function<void(const std::filesystem::path&)>& callback);
};

}  // namespace club
