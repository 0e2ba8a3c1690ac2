#pragma once

#include <cstdint>
#include <string>

namespace com::Tarvos::plugin::tools {

// Static helpers over the app's Java side for the account SDK, analytics, the sign-in, the first
// install and the screen adaptation: the device id, the clipboard, packaged assets, the network
// state, the screen notch and safe area, the free disk space, and two MD5 texts. The Java objects
// (a native tools helper, the video tools, the current activity) are made on first use. Java
// failures reach the caller. Main thread only.
class UnityPluginTools {
 public:
  static std::string getDeviceId();
  // The device's unique id; the flag is not used.
  static std::string GetPhoneIdentifier(bool flag = false);
  static void CopyToClipboard(const std::string& text);
  static bool AssetFileExist(const std::string& path);
  // Nothing when either path is empty.
  static void CopyAssetsFile(const std::string& source, const std::string& destination);
  static std::int32_t GetNetState();
  static bool IsNotchScreen();
  // Height in pixels of the top band to keep clear.
  static std::int32_t GetOffsetSafeArea();
  static std::int64_t FreeDiskSize();
  // The status bar is left alone on Android.
  static void TryHideStatusBar(bool /*hide*/) {}
  // The notch answer, whatever `hide` is.
  static bool StatusBarHidden(bool hide);
  // MD5 of the UTF-8 text: 32 lower-case hex digits.
  static std::string MD5(const std::string& text);
  // MD5 of the UTF-8 text itself (not of a file): the first 16 upper-case hex digits.
  static std::string GetMd5HashFromFilePath(const std::string& text);

  // The Java objects are made again on next use (tests).
  static void ResetForTests();
};

}  // namespace com::Tarvos::plugin::tools
