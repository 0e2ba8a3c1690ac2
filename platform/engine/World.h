#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/DeviceState.h"
#include "platform/engine/FramePhase.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TaskScheduler.h"

namespace engine {

class GameObject;
class MonoBehaviour;
class Object;

namespace detail {

struct Clock {
  int frameCount = 0;
  double time = 0;          // game time at the start of the frame
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtime = 0;      // deterministic mode: advanced by the ticks
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // bounds the fixed steps caught up in one frame
  bool inFixedStep = false;
  bool deterministic = true;
  std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
  std::chrono::system_clock::time_point wallStart;

  double Realtime() const;
  std::chrono::system_clock::time_point Wall() const;
};

// The state of one running player: scenes, behaviours, tasks, clocks, queues. Internal; the
// public faces are Player, Time, SceneManager and the object classes.
class World {
 public:
  World(bool deterministic, std::chrono::system_clock::time_point wallStart);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  static World* Current() noexcept;

  void RunFrame(double dt);
  // Destroys every object and stops every task.
  void Shutdown();

  // Behaviours that have awoken, in the order they did.
  void Register(MonoBehaviour* behaviour);
  void Unregister(MonoBehaviour* behaviour);
  // After OnEnable, OnDisable or Start: whether the passes call the behaviour from now on.
  void RunnableChanged(MonoBehaviour* behaviour);
  void QueueStart(MonoBehaviour* behaviour);
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();

  void QueueDestroy(Object* object);
  // Keeps the memory of objects destroyed at once until the frame ends, so that callers still
  // inside their own callbacks stay valid.
  void Bury(std::shared_ptr<Object> object);
  // After an object's activity in the hierarchy changed: life-cycle steps of its subtree.
  void ActivityChanged(GameObject& root, bool nowActive);

  void AddInvoke(MonoBehaviour* owner, const std::string& name, double delay, double rate,
                 std::function<void()> call);
  void CancelInvokes(const MonoBehaviour* owner, const std::string* name);
  bool IsInvoking(const MonoBehaviour* owner, const std::string* name) const;

  int AddPhaseHandler(FramePhase phase, std::function<void()> handler);
  void RemovePhaseHandler(int id);

  Clock clock;
  DeviceState device;
  SceneManager scenes;
  TaskScheduler tasks;
  std::shared_ptr<MainThreadQueue> completions = std::make_shared<MainThreadQueue>();
  FramePhase phase = FramePhase::None;
  bool inFrame = false;
  int targetFrameRate = 60;
  std::atomic<bool> quitRequested{false};

 private:
  enum class Pass { FixedUpdate, Update, LateUpdate, Gui };
  static constexpr std::size_t kPasses = 4;
  struct Invoke {
    MonoBehaviour* owner;
    std::string name;
    double due;
    double rate;  // < 0: once
    std::function<void()> call;
    bool cancelled = false;
  };
  struct PhaseHandler {
    int id;
    FramePhase phase;
    std::function<void()> handler;
  };

  void ForEachEnabledBehaviour(const std::function<void(MonoBehaviour&)>& call);
  template <Pass pass>
  void RunPass();
  // The behaviour's entry in each pass it takes part in: itself while enabled and started, else null.
  void SetPassCalls(std::size_t place, MonoBehaviour* call);
  void RunPendingStarts();
  void RunInvokes();
  void RunPhaseHandlers(FramePhase phase);
  void RunDestroys();
  void CompactBehaviours();

  World* previous_ = nullptr;
  std::vector<MonoBehaviour*> behaviours_;
  std::size_t deadBehaviours_ = 0;
  // By pass, the places in behaviours_ of those whose class has its own step for the pass, in
  // registration order: a pass calls no empty step of the base class. With the passes each
  // behaviour takes part in (a bit per pass), to renumber the places when behaviours_ closes up.
  std::vector<std::size_t> passMembers_[kPasses];
  std::vector<std::uint8_t> passBits_;
  // Beside passMembers_, what a pass calls: the behaviour itself while it is enabled and started,
  // null otherwise. A pass reads one list of pointers and nothing of a behaviour but the call, so
  // skipped and dead behaviours cost no visit to their memory.
  std::vector<MonoBehaviour*> passCalls_[kPasses];
  std::vector<MonoBehaviour*> pendingStarts_;
  std::vector<std::weak_ptr<Object>> pendingDestroys_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  std::vector<Invoke> invokes_;
  std::vector<PhaseHandler> phaseHandlers_;
  int nextPhaseHandlerId_ = 1;
  bool shutDown_ = false;
};

}  // namespace detail
}  // namespace engine
