/*
 * Drives a World frame by frame, either in fixed steps through Tick or against the steady clock
 * through Run. Both loops poll the same two quit flags and finish through Quit, which notifies the
 * behaviours once and then saves changed preferences. Constructing a player makes it the current
 * one and remembers its predecessor, which the destructor puts back. Most of the remaining methods
 * forward to the World, whose state is valid from construction until the destructor resets it.
 */
#include "platform/engine/Player.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

Player* currentPlayer = nullptr;
// Static rather than per player, because a signal handler has no player to work on. It must be
// lock-free: a handler that waited for a lock held by the code it interrupted would hang.
std::atomic<bool> signalQuit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");

}  // namespace

Player::Player(PlayerOptions options) {
  SetMainThread();
  RegisterEngineTypes();
  // Clears a request left by an earlier player, which would otherwise stop this one before its
  // first frame.
  signalQuit.store(false);
  world_ = std::make_unique<detail::World>(options.deterministic, options.wallClockStart);
  world_->targetFrameRate = options.targetFrameRate;
  previous_ = currentPlayer;
  currentPlayer = this;
}

Player::~Player() {
  // Tear the world down while it is still reachable: OnDestroy handlers may call the player.
  world_->Shutdown();
  world_.reset();
  // If a newer player has become current, the pointer is left to it.
  if (currentPlayer == this) currentPlayer = previous_;
}

Player* Player::Current() noexcept { return currentPlayer; }

int Player::Tick(int frames, double dt) {
  // Called from inside a frame, for instance by a behaviour, this runs no nested frames and
  // returns 0.
  if (world_->inFrame) {
    world_->RunFrame(dt);  // refused and logged
    return 0;
  }
  int ran = 0;
  for (int i = 0; i < frames; ++i) {
    if (IsQuitRequested()) break;
    // The clock moves before the frame, so code in the frame already reads the new time.
    if (world_->clock.deterministic && dt > 0) world_->clock.realtime += dt;
    world_->RunFrame(dt);
    ++ran;
  }
  // Also reached when frames is 0 or less, so a pending quit is still delivered.
  if (IsQuitRequested()) Quit();
  return ran;
}

void Player::Run(RunLimits limits) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  Clock::time_point next = start;
  long long frames = 0;
  while (!IsQuitRequested()) {
    if (limits.frames >= 0 && frames >= limits.frames) break;
    Clock::time_point now = Clock::now();
    if (limits.seconds >= 0 && std::chrono::duration<double>(now - start).count() >= limits.seconds) break;
    const int fps = world_->targetFrameRate > 0 ? world_->targetFrameRate : 60;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // The first frame has no predecessor to measure from, so it gets the nominal step, 1/60 s at
    // 60 fps. Later ones get the measured time between frame starts.
    const double dt = frames == 0 ? 1.0 / fps : std::chrono::duration<double>(now - last).count();
    last = now;
    if (world_->clock.deterministic) world_->clock.realtime += dt;
    world_->RunFrame(dt);
    ++frames;
    next += period;
    now = Clock::now();
    // At 60 fps the period is about 16.7 ms. After a 20 ms frame the schedule stands and the next
    // frame starts at once, regaining the delay; after a 50 ms frame the schedule restarts from
    // now.
    if (next + period < now) next = now;  // fell behind: no burst of frames to catch up
    // Sleep in slices so that a quit signal is seen soon.
    while (!IsQuitRequested()) {
      now = Clock::now();
      if (now >= next) break;
      std::this_thread::sleep_for(std::min<Clock::duration>(next - now, std::chrono::milliseconds(20)));
    }
  }
  Quit();
}

void Player::RequestQuit() { world_->quitRequested.store(true); }

void Player::RequestQuitFromSignal() noexcept { signalQuit.store(true); }

bool Player::IsQuitRequested() const { return world_->quitRequested.load() || signalQuit.load(); }

void Player::Quit() {
  if (quitSent_) return;
  // Set before the handlers run, so that a handler calling Quit returns at once instead of sending
  // the notice again.
  quitSent_ = true;
  // Quit may be called without a prior request; setting the flag here makes a running loop stop as
  // well.
  world_->quitRequested.store(true);
  world_->SendQuit();
  // After OnApplicationQuit, so that what the behaviours store on their way out is kept too.
  PlayerPrefs::SaveIfChanged();
}

void Player::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->SendPause(paused);
}

void Player::SetFocused(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  world_->SendFocus(focused);
}

void Player::SetWallClockStart(std::chrono::system_clock::time_point start) { world_->clock.wallStart = start; }

int Player::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  return world_->AddPhaseHandler(phase, std::move(handler));
}

void Player::RemovePhaseHandler(int id) { world_->RemovePhaseHandler(id); }

MainThreadQueue& Player::GetCompletions() { return *world_->completions; }

std::shared_ptr<MainThreadQueue> Player::GetCompletionQueue() { return world_->completions; }

SceneManager& Player::GetScenes() { return world_->scenes; }

FramePhase Player::GetPhase() const { return world_->phase; }

bool Player::IsInFrame() const { return world_->inFrame; }

std::size_t Player::GetRunningTaskCount() const { return world_->tasks.GetRunningCount(); }

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::None: return "None";
    case FramePhase::Input: return "Input";
    case FramePhase::Completions: return "Completions";
    case FramePhase::FixedUpdate: return "FixedUpdate";
    case FramePhase::Update: return "Update";
    case FramePhase::Tasks: return "Tasks";
    case FramePhase::Animation: return "Animation";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::ImmediateGui: return "ImmediateGui";
    case FramePhase::UiLayout: return "UiLayout";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::Destroy: return "Destroy";
  }
  // Reached for a value outside the enumerators. Having no default case lets compilers warn when a
  // new phase lacks a name.
  return "None";
}

}  // namespace engine
