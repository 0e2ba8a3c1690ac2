#include "core/log/LogUploadRecord.h"

#include <fmt/format.h>

#include <cstdint>
#include <random>

#include <nlohmann/json.hpp>

#include "core/time/DateTime.h"
#include "core/log/LogHelper.h"
#include "core/time/TimeSource.h"
#include "platform/engine/Application.h"

namespace club {

std::string LogUploadRecord::Make(const std::string& appId, const std::string& deviceName,
                                  const std::string& deviceId, const std::string& type,
                                  const std::vector<std::pair<std::string, std::string>>& pairs) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : pairs) values[key] = value;
  const std::int64_t milliseconds = TimeSource::UnixMilliseconds();
  const nlohmann::ordered_json record = {
      {"guid", NewGuid()},    {"appid", appId}, {"device_name", deviceName}, {"device_id", deviceId},
      {"time", milliseconds}, {"type", type},   {"pairs", std::move(values)}};
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string LogUploadRecord::FormBody(const std::string& record) {
  return "data=" + LogHelper::UrlEncode(record, false);
}

std::string LogUploadRecord::TrimUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string LogUploadRecord::NewGuid() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::uint64_t high = random();
  const std::uint64_t low = random();
  // Version 4, variant 10xx.
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:x}{:03x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF,
                     high & 0xFFF, 8 | ((low >> 60) & 0x3), (low >> 48) & 0xFFF, low & 0xFFFFFFFFFFFFULL);
}

void LogUploadRecord::MarkNoBackup(const std::filesystem::path& folder,
                                   const std::function<void(const std::filesystem::path&)>& callback) {
  const engine::RuntimePlatform platform = engine::Application::GetPlatform();
  if (platform != engine::RuntimePlatform::IPhonePlayer) return;
  if (callback) {
    callback(folder);
  } else {
    LogHelper::Error(LogHelper::Format("LogClient RuntimePlatform is {0}, but iOSSetNoBackupFlag is null ",
                                       std::string(engine::RuntimePlatformName(platform))));
  }
}

}  // namespace club
