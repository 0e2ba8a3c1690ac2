#include "core/native/UnityPluginTools.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "core/crypto/Md5.h"
#include "platform/engine/Application.h"
#include "platform/engine/Utf8.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaRuntime.h"
#include "platform/java/JavaValue.h"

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

}  // namespace

std::string UnityPluginTools::getDeviceId() {
  return Java().videoTools.CallStatic<std::string>("getDeviceId", Java().activity);
}

// The engine's device id, the same one the test-server login and the log uploads send; the flag
// is accepted for the scripts' sake and not used.
std::string UnityPluginTools::GetPhoneIdentifier(bool /*flag*/) {
  return engine::SystemInfo::GetDeviceUniqueIdentifier();
}

void UnityPluginTools::CopyToClipboard(const std::string& text) {
  Java().nativeTools.Call<bool>("copyToClipboard", Java().activity, text);
}

bool UnityPluginTools::AssetFileExist(const std::string& path) {
  return Java().nativeTools.Call<bool>("checkAssetsFileExist", Java().activity, path);
}

void UnityPluginTools::CopyAssetsFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return;
  try {
    Java().nativeTools.Call("copyAssetsFile", Java().activity, source, destination);
  } catch (const java::JavaException& error) {
    // The Java side's text starts with its exception class: the script author learns the member.
    throw std::runtime_error("UnityPluginTools.CopyAssetsFile: cannot copy '" + engine::Excerpt(source) + "' to '" +
                             engine::Excerpt(destination) + "': " + error.what());
  }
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
  return club::Md5::Hex(text);
}

std::string UnityPluginTools::GetMd5HashFromFilePath(const std::string& text) {
  return club::Md5::Hex(text, true).substr(0, 16);
}

void UnityPluginTools::ResetForTests() {
  Slot().reset();
}

}  // namespace com::Tarvos::plugin::tools
