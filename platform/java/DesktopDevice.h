#pragma once

#include <cstdint>
#include <string>

namespace java {

// What the desktop Java side answers about the device. Each answer comes from a `--config`
// setting when present (names below), else from the machine or a fixed default.
class DesktopDevice {
 public:
  // "GetNetState" code: 1 local network (Wi-Fi), 2 mobile data, anything else offline.
  // Setting `NetState`; default 1.
  static std::int32_t GetNetState();
  // Setting `HasNotch`; default false.
  static bool HasNotch();
  // Height in pixels of the notch. Setting `NotchHeight`; default 0; 0 without a notch.
  static std::int32_t GetNotchHeight();
  // Top band to keep clear, in pixels. Setting `SafeAreaOffset`; default 0.
  static std::int32_t GetSafeAreaOffset();
  // Free space in megabytes of the file system that holds the data folder. Setting
  // `FreeDiskMegabytes` overrides the measurement.
  static std::int64_t GetFreeDiskMegabytes();
  // Setting `DeviceId`, else the one given to SetDeviceId, else a stable id derived from the
  // machine id (an MD5 hex digest, so the machine id itself is not handed out), else "desktop".
  static std::string GetDeviceId();
  // Until the app's facts provide the id.
  static void SetDeviceId(std::string id);
};

}  // namespace java
