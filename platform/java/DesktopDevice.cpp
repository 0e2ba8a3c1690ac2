/*
 * Answers questions about the device from the launch settings first. Disk space and the device id
 * can also come from the machine, the id through a chain of sources in which an empty result
 * passes on to the next. Nothing is kept here but the id handed in at run time.
 */
#include "platform/java/DesktopDevice.h"

#include <sys/statvfs.h>

#include <fstream>

#include <openssl/evp.h>

#include "platform/engine/LaunchSettings.h"

namespace java {
namespace {

std::string& GivenDeviceId() {
  static std::string id;
  return id;
}

// Two lowercase digits per byte, high half first: 0xAF gives "af", so a 16-byte MD5 digest gives
// 32 characters. Empty when the digest fails, which GetDeviceId takes as no id.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr) != 1) return {};
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace

std::int32_t DesktopDevice::GetNetState() {
  return engine::LaunchSettings::Get<std::int32_t>("NetState", 1);
}

bool DesktopDevice::HasNotch() {
  return engine::LaunchSettings::Get<bool>("HasNotch", false);
}

std::int32_t DesktopDevice::GetNotchHeight() {
  return HasNotch() ? engine::LaunchSettings::Get<std::int32_t>("NotchHeight", 0) : 0;
}

std::int32_t DesktopDevice::GetSafeAreaOffset() {
  return engine::LaunchSettings::Get<std::int32_t>("SafeAreaOffset", 0);
}

std::int64_t DesktopDevice::GetFreeDiskMegabytes() {
  const auto override = engine::LaunchSettings::Get<std::int64_t>("FreeDiskMegabytes", -1);
  // Zero counts as an override; a negative number, like the default -1, leads to the measurement.
  if (override >= 0) return override;
  // The data folder may not exist yet: measure the nearest folder that does.
  std::filesystem::path folder = engine::LaunchSettings::GetDataDir();
  std::error_code error;
  while (!folder.empty() && !std::filesystem::exists(folder, error) && folder != folder.root_path()) {
    folder = folder.parent_path();
  }
  struct statvfs info {};
  if (folder.empty() || ::statvfs(folder.c_str(), &info) != 0) return 0;
  // Multiplied in 64 bits before dividing: 2,621,440 free blocks of 4096 bytes are 10,737,418,240
  // bytes, so 10240.
  const unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return static_cast<std::int64_t>(bytes / (1024ULL * 1024ULL));
}

std::string DesktopDevice::GetDeviceId() {
  if (auto id = engine::LaunchSettings::Get<std::string>("DeviceId", ""); !id.empty()) return id;
  if (!GivenDeviceId().empty()) return GivenDeviceId();
  std::ifstream in("/etc/machine-id");
  std::string machine;
  if (std::getline(in, machine) && !machine.empty()) {
    // The prefix is part of the hashed text: changing it changes the id of every machine that gets
    // this far.
    if (std::string id = Md5Hex("club-client:" + machine); !id.empty()) return id;
  }
  return "desktop";
}

void DesktopDevice::SetDeviceId(std::string id) {
  GivenDeviceId() = std::move(id);
}

}  // namespace java
