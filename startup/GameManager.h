#pragma once

#include <memory>

#include "core/app/IManager.h"
#include "core/scene/NotchFit.h"
#include "platform/engine/MonoBehaviour.h"

namespace ClubFramework {

// The component that keeps the app's heart beating. Registered by the app facade as "GameManager"
// on its persistent scene object: its start-up runs the game script; every frame it counts frames,
// lets the network manager drain and dispatch and ticks the client event hub; it forwards pause
// notices to the scripts and, at quit, closes the connection and releases the manager singletons.
class GameManager : public engine::MonoBehaviour, public club::IManager {
 public:
  // Seconds over which FPS is measured.
  static constexpr float FrameInterval = 1.0f;
  static constexpr int TargetFrameRate = 60;

  // True once the game script's start function has run (or failed); false again when destroyed.
  static inline bool initialize = false;
  // Shows the debug button.
  bool isDebug = false;
  std::shared_ptr<club::NotchFit> m_notchFit = std::make_shared<club::NotchFit>();

  // Frames per second of the last measuring interval; 0 until the first has passed.
  float GetFPS() const { return fps_; }
  bool IsQuitting() const { return quitting_; }

  // One step: the game script's start.
  engine::Task StartUp() override;
  void Shutdown() override {}

  // Requires "Logic/Game", calls "Game.OnInitOK" when present, switches the log levels off and
  // hands the game information to the account SDK. A failure on the way is logged as a warning and
  // ends the rest; initialize is set either way.
  void OnInitOK();
  // The quit handling; the engine calls it at quit and scripts may call it too.
  void OnApplicationQuit() override;
  // Releases the manager singletons in their fixed order. A type that was never made is only
  // marked released (nothing is set up at quit); one already released is left alone.
  static void ReleaseSingletons();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Tick(float deltaSeconds);

  float accumulated_ = 0;
  int frameCount_ = 0;
  float fps_ = 0;
  bool quitting_ = false;
};

}  // namespace ClubFramework
