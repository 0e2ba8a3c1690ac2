#pragma once

#include <cstdint>
#include <string>

#include "platform/java/JavaObject.h"

namespace club {

// The host's door to the app's Java helper "AndroidNativeTools": packaged-file checks and copies,
// copies that decipher with the file cipher's key and IV, the network state and the clipboard. The
// Java helper is made (and initialised) on first use and kept. Java failures reach the caller,
// except where noted. Main thread only.
class AndroidNativeToolsBridge {
 public:
  // The one bridge; the first use makes the Java helper and calls its "Init" (a failure there is
  // logged, and the next call tries again).
  static AndroidNativeToolsBridge& Instance();

  bool FileExist(const std::string& path);
  // Each does nothing when either path is empty.
  void CopyAFile(const std::string& source, const std::string& destination);
  void CopyAndDecryptFile(const std::string& source, const std::string& destination);
  void DecryptAndWriteFile(const std::string& source, const std::string& destination);
  // 1 Wi-Fi, 2 mobile data, anything else offline; -1 (logged) when the Java call fails.
  std::int32_t GetNetState();
  // Nothing for an empty text; a failure is logged, not raised.
  void CopyTextToClipboard(const std::string& text);
  bool AppIsExist(const std::string& /*appName*/) { return true; }

  // A fresh bridge on next use (tests).
  static void ResetForTests();

 private:
  AndroidNativeToolsBridge() = default;
  const java::JavaObject& Tools();

  java::JavaObject tools_;
};

}  // namespace club
