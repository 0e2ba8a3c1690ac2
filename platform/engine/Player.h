#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/engine/FramePhase.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/SceneManager.h"

namespace engine {

namespace detail {
class World;
}

struct PlayerOptions {
  // Deterministic: real-time and wall clocks advance only with the ticks, from wallClockStart.
  bool deterministic = true;
  int targetFrameRate = 60;
  // 2024-01-01T00:00:00Z
  std::chrono::system_clock::time_point wallClockStart =
      std::chrono::system_clock::time_point(std::chrono::seconds(1704067200));
};

// Runs the frame loop. One player at a time is current (the newest); everything in the engine
// (objects, tasks, clocks, completions) belongs to it, and its destruction destroys every object
// (OnDisable/OnDestroy) and stops every task.
class Player {
 public:
  explicit Player(PlayerOptions options = {});
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  ~Player();

  static Player* Current() noexcept;

  // Runs `frames` frames of `dt` seconds each (tests). Stops early once a quit was requested,
  // after sending OnApplicationQuit. Returns the number of frames run.
  int Tick(int frames = 1, double dt = 1.0 / 60.0);

  struct RunLimits {
    long long frames = -1;  // < 0: no limit
    double seconds = -1;    // < 0: no limit
  };
  // Real time: frames at the target frame rate, sleeping between them, until a limit is reached
  // or a quit is requested; then OnApplicationQuit.
  void Run(RunLimits limits);

  void RequestQuit();
  // Async-signal-safe: only sets a flag that the running loop polls.
  static void RequestQuitFromSignal() noexcept;
  bool IsQuitRequested() const;
  // Sends OnApplicationQuit to every enabled behaviour, once.
  void Quit();
  bool HasQuit() const noexcept { return quitSent_; }

  // Pause and focus notices (OnApplicationPause / OnApplicationFocus), sent on change only.
  void SetPaused(bool paused);
  bool IsPaused() const noexcept { return paused_; }
  void SetFocused(bool focused);
  bool IsFocused() const noexcept { return focused_; }

  void SetWallClockStart(std::chrono::system_clock::time_point start);

  // Work of later layers that runs every frame at the start of the given phase, in the order added
  // (input polling, web transfers, tweens, UI layout ...). Guarded like component calls.
  int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
  void RemovePhaseHandler(int id);

  MainThreadQueue& GetCompletions();
  // For workers: keep this, never a player or engine object.
  std::shared_ptr<MainThreadQueue> GetCompletionQueue();
  SceneManager& GetScenes();
  FramePhase GetPhase() const;
  bool IsInFrame() const;
  std::size_t GetRunningTaskCount() const;

 private:
  std::unique_ptr<detail::World> world_;
  Player* previous_ = nullptr;
  bool quitSent_ = false;
  bool paused_ = false;
  bool focused_ = true;
};

}  // namespace engine
