#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/SystemLanguage.h"

namespace engine {

// The platform the app believes it runs on; the headless host plays Android unless told otherwise.
// The numbers are the ones scripts know.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17
};

// The platform's name as scripts and logs print it ("Android", "LinuxPlayer").
const char* RuntimePlatformName(RuntimePlatform platform);

// How the internet can be reached: 0 not at all, 1 through the carrier's data network, 2 through a
// local area network.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

// Facts and requests about the running app and its device. The facts belong to the current player
// (a new player starts from the defaults) and are all settable, for the launcher and for tests;
// without a player the getters give the defaults and the setters do nothing.
class Application {
 public:
  // Asks the player to stop after the current frame; OnApplicationQuit follows.
  static void Quit();
  static bool IsQuitting();
  // Frames per second the real-time player aims at; -1 or 0 means the player's default.
  static int GetTargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static bool IsPlaying();

  static RuntimePlatform GetPlatform();
  static void SetPlatform(RuntimePlatform platform);
  static bool IsEditor();
  // Debug build: true in the dev preset's debug builds unless set.
  static bool IsDebugBuild();
  static void SetDebugBuild(bool debug);
  static bool GetRunInBackground();
  static void SetRunInBackground(bool run);

  // Folders, under the launch data folder unless set: "<data-dir>/data" (the app's own files),
  // "<data-dir>/persistent" (written by the app, kept between runs) and "<data-dir>/streaming"
  // (read-only files shipped with the app).
  static std::filesystem::path GetDataPath();
  static void SetDataPath(std::filesystem::path path);
  static std::filesystem::path GetPersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  static std::filesystem::path GetStreamingAssetsPath();
  static void SetStreamingAssetsPath(std::filesystem::path path);

  static NetworkReachability GetInternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  static int GetProcessId();
  static SystemLanguage GetSystemLanguage();
  static void SetSystemLanguage(SystemLanguage language);
  // Two-letter region code ("US" unless set).
  static std::string GetRegionName();
  static void SetRegionName(std::string region);

  // The URL (a deep link) that launched the app: the `LaunchURL` setting unless set; "" when the
  // app was started without one.
  static std::string GetAbsoluteURL();
  static void SetAbsoluteURL(std::string url);
  // The deep-link-activated notice: each link that opens the running app reaches the listeners in
  // the completion phase of a later frame, in the order they were added, each inside the guard.
  using DeepLinkListener = std::function<void(const std::string& url)>;
  static int AddDeepLinkActivatedListener(DeepLinkListener listener);
  static void RemoveDeepLinkActivatedListener(int id);
  // A link opens the running app (the system's link handler, tests). False when no player runs.
  static bool ActivateDeepLink(std::string url);
};

// What kind of graphics interface draws; the headless renderer draws in software, as Null.
enum class GraphicsDeviceType { OpenGL2 = 0, Direct3D9 = 1, Direct3D11 = 2, Null = 4, OpenGLES2 = 8, OpenGLES3 = 11,
                                Metal = 16, OpenGLCore = 17, Vulkan = 21 };
// How textures whose sides are not powers of two are supported.
enum class NPOTSupport { None = 0, Restricted = 1, Full = 2 };
enum class BatteryStatus { Unknown = 0, Charging = 1, Discharging = 2, NotCharging = 3, Full = 4 };

// Facts about the device. The graphics, processor and battery facts come from the machine where it
// has them (processor count, type and frequency), otherwise they are the fixed answers of the
// headless renderer (battery: unknown, level -1); each is overridden by the launch setting of its
// name (GraphicsDeviceName, ProcessorCount, BatteryLevel ...; enumerations by their number).
class SystemInfo {
 public:
  static int GetGraphicsDeviceID();
  static std::string GetGraphicsDeviceName();
  static GraphicsDeviceType GetGraphicsDeviceType();
  static std::string GetGraphicsDeviceVendor();
  static int GetGraphicsDeviceVendorID();
  static std::string GetGraphicsDeviceVersion();
  // Megabytes.
  static int GetGraphicsMemorySize();
  static bool GetGraphicsMultiThreaded();
  static int GetGraphicsShaderLevel();
  static int GetMaxTextureSize();
  static NPOTSupport GetNpotSupport();
  static int GetProcessorCount();
  // Megahertz; 0 when the machine does not say.
  static int GetProcessorFrequency();
  static std::string GetProcessorType();
  static bool GetSupportsImageEffects();
  static bool GetSupportsInstancing();
  static bool GetSupportsRawShadowDepthSampling();
  static bool GetSupportsRenderTextures();
  static bool GetSupportsShadows();
  // 0 ... 1, or -1 when unknown.
  static float GetBatteryLevel();
  static BatteryStatus GetBatteryStatus();

  // Megabytes of memory (from the host unless set).
  static int GetSystemMemorySize();
  static void SetSystemMemorySize(int megabytes);
  static std::string GetDeviceName();
  static void SetDeviceName(std::string name);
  static std::string GetDeviceModel();
  static void SetDeviceModel(std::string model);
  // Stable for the host (derived from its machine id) unless set.
  static std::string GetDeviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string id);
  // The operating system's description ("Android OS 11 / API-30 (...)" unless set).
  static std::string GetOperatingSystem();
  static void SetOperatingSystem(std::string text);
};

}  // namespace engine
