#include "platform/engine/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/DeviceState.h"
#include "platform/engine/Guard.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string HostName() {
  std::array<char, 256> name{};
  if (::gethostname(name.data(), name.size() - 1) != 0) return "localhost";
  return name.data();
}

int HostMemoryMB() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kilobytes = 0;
  while (in >> key >> kilobytes) {
    if (key == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    in.ignore(256, '\n');
  }
  return 4096;
}

// FNV-1a: stable across runs and builds (std::hash is not).
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
  std::uint64_t hash = seed;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string StableHostId() {
  std::string source = ReadFirstLine("/etc/machine-id");
  if (source.empty()) source = HostName();
  std::ostringstream id;
  id << std::hex;
  id.width(16);
  id.fill('0');
  id << Fnv1a(source, 14695981039346656037ull);
  id.width(16);
  id << Fnv1a(source, 0x84222325cbf29ce4ull);
  return id.str();
}

// What the machine tells of its processors (read once: it does not change while the app runs).
struct ProcessorFacts {
  int count = 1;
  int frequencyMHz = 0;
  std::string type;
};

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

ProcessorFacts ReadProcessorFacts() {
  ProcessorFacts facts;
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  facts.count = online > 0 && online < 1 << 20 ? static_cast<int>(online) : 1;
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    if (facts.type.empty() && (key == "model name" || key == "Hardware" || key == "cpu model")) facts.type = value;
    if (facts.frequencyMHz == 0 && key == "cpu MHz") {
      try {
        const double mhz = std::stod(value);
        if (mhz > 0 && mhz < 1e6) facts.frequencyMHz = static_cast<int>(std::lround(mhz));
      } catch (const std::exception&) {
      }
    }
  }
  if (facts.frequencyMHz == 0) {
    // kHz, where the kernel has a frequency driver.
    const std::string khz = ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    try {
      const long long value = khz.empty() ? 0 : std::stoll(khz);
      if (value > 0 && value < 1000000000LL) facts.frequencyMHz = static_cast<int>(value / 1000);
    } catch (const std::exception&) {
    }
  }
  if (facts.type.empty()) {
    struct utsname name {};
    facts.type = ::uname(&name) == 0 ? name.machine : "unknown";
  }
  return facts;
}

const ProcessorFacts& Processor() {
  static const ProcessorFacts facts = ReadProcessorFacts();
  return facts;
}

template <class T>
T Setting(const char* name, T fallback) {
  return LaunchSettings::Get<T>(name, std::move(fallback));
}

// An enumeration from the number its setting holds.
template <class E>
E EnumSetting(const char* name, E fallback) {
  return static_cast<E>(LaunchSettings::Get<int>(name, static_cast<int>(fallback)));
}

detail::AppFacts& Facts() {
  return detail::CurrentDevice().app;
}

std::filesystem::path OrUnderDataDir(const std::filesystem::path& set, const char* folder) {
  return set.empty() ? LaunchSettings::GetDataDir() / folder : set;
}

}  // namespace

namespace detail {

AppFacts::AppFacts()
#ifdef NDEBUG
    : debugBuild(false),
#else
    : debugBuild(true),
#endif
      systemMemoryMB(HostMemoryMB()),
      deviceName(HostName()),
      deviceUniqueId(StableHostId()) {
}

DeviceState& CurrentDevice() {
  if (World* world = World::Current()) return world->device;
  static DeviceState fallback;
  return fallback;
}

}  // namespace detail

void Application::Quit() {
  if (detail::World* world = detail::World::Current()) world->quitRequested.store(true);
}

bool Application::IsQuitting() {
  detail::World* world = detail::World::Current();
  return world != nullptr && world->quitRequested.load();
}

int Application::GetTargetFrameRate() {
  detail::World* world = detail::World::Current();
  return world != nullptr ? world->targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  if (detail::World* world = detail::World::Current()) world->targetFrameRate = framesPerSecond;
}

bool Application::IsPlaying() { return detail::World::Current() != nullptr; }

RuntimePlatform Application::GetPlatform() {
  return Facts().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
  Facts().platform = platform;
}
bool Application::IsEditor() {
  const RuntimePlatform platform = Facts().platform;
  return platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::WindowsEditor ||
         platform == RuntimePlatform::LinuxEditor;
}
bool Application::IsDebugBuild() {
  return Facts().debugBuild;
}
void Application::SetDebugBuild(bool debug) {
  Facts().debugBuild = debug;
}
bool Application::GetRunInBackground() {
  return Facts().runInBackground;
}
void Application::SetRunInBackground(bool run) {
  Facts().runInBackground = run;
}

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::OSXEditor: return "OSXEditor";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
  }
  return "Unknown";
}

std::filesystem::path Application::GetDataPath() {
  return OrUnderDataDir(Facts().dataPath, "data");
}
void Application::SetDataPath(std::filesystem::path path) {
  Facts().dataPath = std::move(path);
}
// The persistent data folder is the data folder itself (--data-dir): what earlier runs wrote is there.
std::filesystem::path Application::GetPersistentDataPath() {
  const std::filesystem::path& set = Facts().persistentDataPath;
  return set.empty() ? LaunchSettings::GetDataDir() : set;
}
void Application::SetPersistentDataPath(std::filesystem::path path) {
  Facts().persistentDataPath = std::move(path);
}
std::filesystem::path Application::GetStreamingAssetsPath() {
  return OrUnderDataDir(Facts().streamingAssetsPath, "streaming");
}
void Application::SetStreamingAssetsPath(std::filesystem::path path) {
  Facts().streamingAssetsPath = std::move(path);
}

NetworkReachability Application::GetInternetReachability() {
  return Facts().reachability;
}
void Application::SetInternetReachability(NetworkReachability reachability) {
  Facts().reachability = reachability;
}
int Application::GetProcessId() {
  return static_cast<int>(::getpid());
}
SystemLanguage Application::GetSystemLanguage() {
  return Facts().language;
}
void Application::SetSystemLanguage(SystemLanguage language) {
  Facts().language = language;
}
std::string Application::GetRegionName() {
  return Facts().regionName;
}
void Application::SetRegionName(std::string region) {
  Facts().regionName = std::move(region);
}

std::string Application::GetAbsoluteURL() {
  const std::optional<std::string>& set = Facts().absoluteURL;
  return set ? *set : LaunchSettings::Get<std::string>("LaunchURL", "");
}
void Application::SetAbsoluteURL(std::string url) {
  Facts().absoluteURL = std::move(url);
}

int Application::AddDeepLinkActivatedListener(DeepLinkListener listener) {
  detail::AppFacts& facts = Facts();
  const int id = facts.nextDeepLinkListener++;
  facts.deepLinkListeners.push_back({id, std::move(listener)});
  return id;
}
void Application::RemoveDeepLinkActivatedListener(int id) {
  std::erase_if(Facts().deepLinkListeners, [id](const detail::AppFacts::DeepLinkListener& l) { return l.id == id; });
}
bool Application::ActivateDeepLink(std::string url) {
  detail::World* world = detail::World::Current();
  if (world == nullptr) return false;
  return world->completions->Post([url = std::move(url)] {
    // A copy: a listener may add or remove listeners; a removed one is not called.
    const std::vector<detail::AppFacts::DeepLinkListener> listeners = Facts().deepLinkListeners;
    for (const auto& listener : listeners) {
      const auto& current = Facts().deepLinkListeners;
      const bool stillThere = std::any_of(current.begin(), current.end(), [&](const auto& l) { return l.id == listener.id; });
      if (stillThere) Guarded(nullptr, [&] { listener.call(url); });
    }
  });
}

int SystemInfo::GetSystemMemorySize() {
  return Facts().systemMemoryMB;
}
void SystemInfo::SetSystemMemorySize(int megabytes) {
  Facts().systemMemoryMB = megabytes;
}
std::string SystemInfo::GetDeviceName() {
  return Facts().deviceName;
}
void SystemInfo::SetDeviceName(std::string name) {
  Facts().deviceName = std::move(name);
}
std::string SystemInfo::GetDeviceModel() {
  return Facts().deviceModel;
}
void SystemInfo::SetDeviceModel(std::string model) {
  Facts().deviceModel = std::move(model);
}
std::string SystemInfo::GetDeviceUniqueIdentifier() {
  return Facts().deviceUniqueId;
}
void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
  Facts().deviceUniqueId = std::move(id);
}
std::string SystemInfo::GetOperatingSystem() {
  return Facts().operatingSystem;
}
void SystemInfo::SetOperatingSystem(std::string text) {
  Facts().operatingSystem = std::move(text);
}

// The headless renderer draws in software: no graphics memory, no shaders of levels, no shadows.
int SystemInfo::GetGraphicsDeviceID() { return Setting("GraphicsDeviceID", 0); }
std::string SystemInfo::GetGraphicsDeviceName() {
  return Setting<std::string>("GraphicsDeviceName", "club-client software renderer");
}
GraphicsDeviceType SystemInfo::GetGraphicsDeviceType() {
  return EnumSetting("GraphicsDeviceType", GraphicsDeviceType::Null);
}
std::string SystemInfo::GetGraphicsDeviceVendor() { return Setting<std::string>("GraphicsDeviceVendor", "club-client"); }
int SystemInfo::GetGraphicsDeviceVendorID() { return Setting("GraphicsDeviceVendorID", 0); }
std::string SystemInfo::GetGraphicsDeviceVersion() {
  return Setting<std::string>("GraphicsDeviceVersion", "Software 1.0");
}
int SystemInfo::GetGraphicsMemorySize() { return Setting("GraphicsMemorySize", 0); }
bool SystemInfo::GetGraphicsMultiThreaded() { return Setting("GraphicsMultiThreaded", false); }
int SystemInfo::GetGraphicsShaderLevel() { return Setting("GraphicsShaderLevel", 0); }
// The largest side the texture decoders accept.
int SystemInfo::GetMaxTextureSize() { return Setting("MaxTextureSize", 16384); }
NPOTSupport SystemInfo::GetNpotSupport() { return EnumSetting("NpotSupport", NPOTSupport::Full); }
int SystemInfo::GetProcessorCount() { return Setting("ProcessorCount", Processor().count); }
int SystemInfo::GetProcessorFrequency() { return Setting("ProcessorFrequency", Processor().frequencyMHz); }
std::string SystemInfo::GetProcessorType() { return Setting("ProcessorType", Processor().type); }
bool SystemInfo::GetSupportsImageEffects() { return Setting("SupportsImageEffects", false); }
bool SystemInfo::GetSupportsInstancing() { return Setting("SupportsInstancing", false); }
bool SystemInfo::GetSupportsRawShadowDepthSampling() { return Setting("SupportsRawShadowDepthSampling", false); }
bool SystemInfo::GetSupportsRenderTextures() { return Setting("SupportsRenderTextures", true); }
bool SystemInfo::GetSupportsShadows() { return Setting("SupportsShadows", false); }
float SystemInfo::GetBatteryLevel() {
  const double level = Setting("BatteryLevel", -1.0);
  // Outside 0 ... 1 reads as unknown.
  return level >= 0 && level <= 1 ? static_cast<float>(level) : -1.0f;
}
BatteryStatus SystemInfo::GetBatteryStatus() { return EnumSetting("BatteryStatus", BatteryStatus::Unknown); }

}  // namespace engine
