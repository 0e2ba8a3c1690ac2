#pragma once

#include <vector>

#include "platform/java/JavaRuntime.h"

namespace java {

// Names of the app's Java classes that the system calls.
namespace classes {
inline constexpr const char* NativeTools = "com.Tarvos.Vellicor.tools.AndroidNativeTools";
inline constexpr const char* VideoCommonTools = "com.Tarvos.Vellicor.tools.VideoCommonTools";
inline constexpr const char* NotchLibrary = "com.merivox.notchlib.NotchLibMain";
inline constexpr const char* PermissionGranter =
    "com.Tarvos.Vellicor.permission.WembrelVideoPermissionGranter";
inline constexpr const char* SystemShare = "com.Tarvos.Vellicor.share.VideoAndroidSystemShare";
}  // namespace classes

// The desktop implementations of those classes and of the engine's player class:
//  - native tools: packaged-file checks and copies (the `PackagedFilesDir` folder), copy with
//    deciphering by the key and IV passed in, decipher-and-write of a data-folder file, network
//    state, clipboard, notch and safe-area answers, free disk space (DesktopDevice);
//  - video tools: the device id; the notch library: init and height;
//  - the permission granter: each request is answered later, in a frame's completion phase, by a
//    message to the object named by `PermissionAnswerTarget` (no default: unset, the answer is
//    only logged), method
//    "PermissionRequestCallbackInternal", with the text of `PermissionAnswer` (default
//    "PERMISSION_GRANTED"; an object {"camera": .., "audio": .., "sms": ..} answers per kind);
//    a granted answer also grants the permission;
//  - the share class: the share sheet and the SMS composer, recorded only.
class DesktopJavaClasses {
 public:
  static std::vector<JavaClassDefinition> Definitions();
  static void Reset();
};

}  // namespace java
