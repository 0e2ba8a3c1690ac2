#include "services/UnityPluginTools.h"

#include <array>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

#include "platform/java/DesktopDevice.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaRuntime.h"

namespace com::Tarvos::plugin::tools {

namespace {

struct JavaSide {
  java::JavaObject nativeTools;
  java::JavaObject videoTools;
  java::JavaObject activity;
};

std::unique_ptr<JavaSide>& Slot() {
  static std::unique_ptr<JavaSide> side;
  return side;
}

// Made in this order on first use; a failure leaves nothing made, so the next use tries again.
const JavaSide& Java() {
  if (Slot() == nullptr) {
    auto side = std::make_unique<JavaSide>();
    side->nativeTools = java::JavaObject(java::classes::NativeTools);
    side->videoTools = java::JavaObject(java::classes::VideoCommonTools);
    side->activity = java::JavaRuntime::GetCurrentActivity();
    Slot() = std::move(side);
  }
  return *Slot();
}

std::array<unsigned char, 16> Md5Of(const std::string& text) {
  std::array<unsigned char, 16> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 || length != 16) {
    throw std::runtime_error("MD5 digest failed");
  }
  return digest;
}

std::string Hex(const std::array<unsigned char, 16>& bytes, const char* digits) {
  std::string text;
  for (const unsigned char byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

}  // namespace

std::string UnityPluginTools::getDeviceId() {
  return Java().videoTools.CallStatic<std::string>("getDeviceId", Java().activity);
}

std::string UnityPluginTools::GetPhoneIdentifier(bool /*flag*/) {
  return java::DesktopDevice::GetDeviceId();
}

void UnityPluginTools::CopyToClipboard(const std::string& text) {
  Java().nativeTools.Call<bool>("copyToClipboard", Java().activity, text);
}

bool UnityPluginTools::AssetFileExist(const std::string& path) {
  return Java().nativeTools.Call<bool>("checkAssetsFileExist", Java().activity, path);
}

void UnityPluginTools::CopyAssetsFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return;
  Java().nativeTools.Call("copyAssetsFile", Java().activity, source, destination);
}

std::int32_t UnityPluginTools::GetNetState() {
  return Java().nativeTools.Call<std::int32_t>("getNetState", Java().activity);
}

bool UnityPluginTools::IsNotchScreen() {
  return Java().nativeTools.Call<bool>("hasNotchInScreen", Java().activity);
}

std::int32_t UnityPluginTools::GetOffsetSafeArea() {
  return Java().nativeTools.Call<std::int32_t>("getOffsetSafeArea", Java().activity);
}

std::int64_t UnityPluginTools::FreeDiskSize() {
  return Java().nativeTools.Call<std::int64_t>("getFreeDiskSpace");
}

bool UnityPluginTools::StatusBarHidden(bool hide) {
  TryHideStatusBar(hide);
  return IsNotchScreen();
}

std::string UnityPluginTools::MD5(const std::string& text) {
  return Hex(Md5Of(text), "0123456789abcdef");
}

std::string UnityPluginTools::GetMd5HashFromFilePath(const std::string& text) {
  return Hex(Md5Of(text), "0123456789ABCDEF").substr(0, 16);
}

void UnityPluginTools::ResetForTests() {
  Slot().reset();
}

}  // namespace com::Tarvos::plugin::tools
