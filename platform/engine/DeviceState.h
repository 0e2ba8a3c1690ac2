#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/math/Rect.h"

namespace engine::detail {

// App and device facts of one player (internal; the faces are Application and SystemInfo).
struct AppFacts {
  AppFacts();

  RuntimePlatform platform = RuntimePlatform::Android;
  bool debugBuild;
  bool runInBackground = false;
  std::filesystem::path dataPath;  // empty: under the launch data folder
  std::filesystem::path persistentDataPath;
  std::filesystem::path streamingAssetsPath;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  SystemLanguage language = SystemLanguage::English;
  std::string regionName = "US";
  int systemMemoryMB;
  std::string deviceName;
  std::string deviceModel = "club-client headless";
  std::string deviceUniqueId;
  std::string operatingSystem = "Android OS 11 / API-30 (club-client headless)";
  std::optional<std::string> absoluteURL;  // none: the launch setting
  struct DeepLinkListener {
    int id;
    std::function<void(const std::string&)> call;
  };
  std::vector<DeepLinkListener> deepLinkListeners;
  int nextDeepLinkListener = 1;
};

struct ScreenState {
  int width = 1280;
  int height = 720;
  std::optional<Rect> safeArea;  // none: the whole screen
  int sleepTimeout = -2;         // the system's setting
  float dpi = 320;
};

// Input as the frame sees it, and what tests fed since the last input phase.
struct InputState {
  struct Event {
    enum class Kind { MousePosition, MouseButton, Key, Touch, Acceleration } kind;
    Vector2 position;
    int code = 0;  // button, key code or finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector3 acceleration;
  };

  // At the input phase: this frame's down/up flags and touches from the fed events.
  void BeginFrame();

  Vector3 mousePosition;
  std::vector<int> buttonsHeld, buttonsDown, buttonsUp;
  std::vector<int> keysHeld, keysDown, keysUp;
  std::vector<Touch> touches;
  Vector3 acceleration;
  bool multiTouch = true;
  std::vector<Event> pending;
};

struct GuiState {
  bool inPass = false;
  std::vector<std::string> pendingPresses;  // labels pressed by tests, for the next pass
  std::vector<std::string> presses;         // this pass
  std::vector<GuiControl> drawing;          // this pass
  std::vector<GuiControl> drawn;            // the last finished pass
};

struct DeviceState {
  AppFacts app;
  ScreenState screen;
  InputState input;
  GuiState gui;
  std::mt19937 random{0x5eed};
  bool hasVibrator = true;
  std::vector<int> vibrations;
};

// The current player's state, or a shared default one when no player runs.
DeviceState& CurrentDevice();

}  // namespace engine::detail
