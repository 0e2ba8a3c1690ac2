/*
 * Runs a player's frames: it advances the clocks, then walks a fixed sequence of phases, calling
 * phase handlers, behaviour steps, delayed calls and tasks, and finally destroys what was queued.
 * Callbacks may add, disable or destroy things at nearly any point, so the lists are walked by
 * index up to a count taken beforehand, and removed entries are blanked or marked. The real
 * removal waits for a point where the list is not being walked, for most lists the end of the
 * frame.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/MonoBehaviour.h"

namespace engine::detail {
namespace {

// Innermost live world. Worlds nest through previous_, so they must be destroyed in the reverse
// order of their creation.
World* currentWorld = nullptr;

// Pre-order list of the objects whose activity follows `root` (children inactive by themselves
// keep their own state and are left out with their subtrees).
void CollectFollowing(const std::shared_ptr<GameObject>& root, std::vector<std::shared_ptr<GameObject>>& out) {
  // The list holds shared pointers, so the objects outlive callbacks that destroy them while the
  // list is being walked.
  out.push_back(root);
  for (std::size_t i = 0; i < root->GetChildCount(); ++i) {
    GameObject* child = root->GetChild(i);
    if (child != nullptr && child->ActiveSelf()) {
      CollectFollowing(std::static_pointer_cast<GameObject>(child->shared_from_this()), out);
    }
  }
}

}  // namespace

// Deterministic worlds return the stored value, which stands still between ticks; others measure
// the time since realStart on the steady clock, which changes of the system time do not affect.
double Clock::Realtime() const {
  if (deterministic) return realtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
}

std::chrono::system_clock::time_point Clock::Wall() const {
  if (!deterministic) return std::chrono::system_clock::now();
  // Deterministic wall time follows realtime: at realtime 90.0 it is wallStart plus a minute and a
  // half.
  return wallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(realtime));
}

World::World(bool deterministic, std::chrono::system_clock::time_point wallStart)
    : scenes("Untitled") {
  clock.deterministic = deterministic;
  clock.wallStart = wallStart;
  // Deterministic players repeat their random numbers from run to run.
  if (!deterministic) device.random.seed(std::random_device{}());
  previous_ = currentWorld;
  currentWorld = this;
}

World::~World() {
  // Shut down before the previous world is restored, so that callbacks run by the teardown still
  // find this one through Current().
  Shutdown();
  if (currentWorld == this) currentWorld = previous_;
}

World* World::Current() noexcept { return currentWorld; }

void World::Shutdown() {
  if (shutDown_) return;
  // Set before any work, so that a callback calling Shutdown again returns at once.
  shutDown_ = true;
  completions->Close();
  scenes.DestroyEverything();
  // Destroys queued by callbacks of the step above. The graveyard is emptied after this, as
  // objects destroyed here may still be in use by their own callbacks.
  RunDestroys();
  tasks.StopEverything();
  invokes_.clear();
  graveyard_.clear();
  pendingStarts_.clear();
  behaviours_.clear();
  passBits_.clear();
  for (auto& members : passMembers_) members.clear();
  for (auto& calls : passCalls_) calls.clear();
}

// Places are handed out in rising order, so appending keeps each passMembers_ list sorted, which
// the binary search in SetPassCalls relies on. Bits follow the order of Pass: 0b0101 enters the
// behaviour for FixedUpdate and LateUpdate.
void World::Register(MonoBehaviour* behaviour) {
  const std::size_t place = behaviours_.size();
  behaviour->registryIndex_ = place;
  behaviours_.push_back(behaviour);
  const std::uint8_t bits = behaviour->ownSteps_;
  passBits_.push_back(bits);
  MonoBehaviour* call = behaviour->enableCalled_ && behaviour->started_ ? behaviour : nullptr;
  for (std::size_t pass = 0; pass < kPasses; ++pass) {
    if ((bits & (1u << pass)) == 0) continue;
    passMembers_[pass].push_back(place);
    passCalls_[pass].push_back(call);
  }
}

void World::SetPassCalls(std::size_t place, MonoBehaviour* call) {
  const std::uint8_t bits = passBits_[place];
  for (std::size_t pass = 0; pass < kPasses; ++pass) {
    if ((bits & (1u << pass)) == 0) continue;
    const std::vector<std::size_t>& members = passMembers_[pass];
    // With members {2, 5, 9}, place 5 is found at index 1, and entry 1 of passCalls_ is the one to
    // change. Both lists must therefore keep the same length and order.
    const auto at = std::lower_bound(members.begin(), members.end(), place);
    if (at != members.end() && *at == place) passCalls_[pass][static_cast<std::size_t>(at - members.begin())] = call;
  }
}

void World::RunnableChanged(MonoBehaviour* behaviour) {
  const std::size_t place = behaviour->registryIndex_;
  // The stored index counts only if the slot still holds this behaviour; one that is not
  // registered is ignored.
  if (place >= behaviours_.size() || behaviours_[place] != behaviour) return;
  SetPassCalls(place, behaviour->enableCalled_ && behaviour->started_ ? behaviour : nullptr);
}

void World::Unregister(MonoBehaviour* behaviour) {
  const std::size_t index = behaviour->registryIndex_;
  if (index < behaviours_.size() && behaviours_[index] == behaviour) {
    // The slots are blanked, not erased: erasing would shift later places under a pass that is
    // running. CompactBehaviours closes the gaps at the end of the frame.
    SetPassCalls(index, nullptr);
    behaviours_[index] = nullptr;
    ++deadBehaviours_;
  }
  if (behaviour->pendingStart_) {
    behaviour->pendingStart_ = false;
    // Found by its slot, so that destroying many behaviours before their start stays linear. One
    // whose batch is already running is not in the list: the batch skips it, as it is disabled.
    const std::size_t slot = behaviour->pendingStartSlot_;
    if (slot < pendingStarts_.size() && pendingStarts_[slot] == behaviour) pendingStarts_[slot] = nullptr;
  }
  // A null name cancels the owner's calls under every name.
  CancelInvokes(behaviour, nullptr);
}

// Repeated calls are harmless: a behaviour that is waiting or has started is not queued again. The
// slot is stored for Unregister.
void World::QueueStart(MonoBehaviour* behaviour) {
  if (behaviour->pendingStart_ || behaviour->started_) return;
  behaviour->pendingStart_ = true;
  behaviour->pendingStartSlot_ = pendingStarts_.size();
  pendingStarts_.push_back(behaviour);
}

void World::ForEachEnabledBehaviour(const std::function<void(MonoBehaviour&)>& call) {
  // Behaviours registered by a callback lie past this count and miss the current message. Entries
  // are read by index, since registering may move the vector's storage.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    MonoBehaviour* behaviour = behaviours_[i];
    if (behaviour != nullptr && behaviour->enableCalled_) call(*behaviour);
  }
}

void World::SendPause(bool paused) {
  ForEachEnabledBehaviour([paused](MonoBehaviour& b) { Guarded(&b, [&] { b.OnApplicationPause(paused); }); });
}

void World::SendFocus(bool focused) {
  ForEachEnabledBehaviour([focused](MonoBehaviour& b) { Guarded(&b, [&] { b.OnApplicationFocus(focused); }); });
}

void World::SendQuit() {
  ForEachEnabledBehaviour([](MonoBehaviour& b) { Guarded(&b, [&] { b.OnApplicationQuit(); }); });
}

void World::RunPendingStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<MonoBehaviour*> batch;
  // Taking the list away leaves an empty one for behaviours queued by a Start; they wait for the
  // next call, which comes with the next pass.
  batch.swap(pendingStarts_);
  for (MonoBehaviour* behaviour : batch) {
    if (behaviour == nullptr) continue;
    behaviour->pendingStart_ = false;
    // A component disabled before its start waits for its next OnEnable.
    if (behaviour->started_ || !behaviour->enableCalled_) continue;
    // Marked before Start runs, so a Start that throws is not repeated. RunnableChanged then fills
    // the pass entries, so the pass that called for the starts already includes this behaviour.
    behaviour->started_ = true;
    RunnableChanged(behaviour);
    Guarded(behaviour, [behaviour] { behaviour->Start(); });
  }
}

// A null entry is a behaviour that is disabled, not started or dead, perhaps through an earlier
// step of this same pass.
template <World::Pass pass>
void World::RunPass() {
  // Only components registered before the pass take part; Start runs first for those not started.
  // The list is read anew each time: a step may add behaviours and so move it.
  const std::vector<MonoBehaviour*>& calls = passCalls_[static_cast<std::size_t>(pass)];
  // Taken before the starts: with 3 entries and a Start that registers a fourth, this pass still
  // ends after the third.
  const std::size_t count = calls.size();
  RunPendingStarts();
  for (std::size_t i = 0; i < count; ++i) {
    MonoBehaviour* behaviour = calls[i];
    if (behaviour == nullptr) continue;
    // The try block is inside the loop, so a std::exception from one behaviour is logged and the
    // next still gets its step. Anything else is logged too, but ends the pass and the frame.
    try {
      if constexpr (pass == Pass::FixedUpdate)
        behaviour->FixedUpdate();
      else if constexpr (pass == Pass::Update)
        behaviour->Update();
      else if constexpr (pass == Pass::LateUpdate)
        behaviour->LateUpdate();
      else
        behaviour->OnGUI();
    } catch (const std::exception& error) {
      Console::LogException(error, behaviour);
    } catch (...) {
      Console::Write(LogType::Exception, "unknown exception", behaviour, "exception");
      throw;
    }
  }
}

void World::RunFrame(double dt) {
  if (inFrame) {
    // A frame inside a frame would reorder the passes under the outer one's feet.
    Console::LogError("Player: a frame cannot be run from inside a frame");
    return;
  }
  // The negated test also catches NaN, for which every comparison is false. Such a frame runs with
  // a zero step, so that the clocks are not spoiled for good.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  ++clock.frameCount;
  inFrame = true;
  // Also when an exception that is not a std::exception leaves the frame.
  struct FrameEnd {
    World& world;
    ~FrameEnd() {
      world.phase = FramePhase::None;
      world.inFrame = false;
      world.clock.inFixedStep = false;
    }
  } frameEnd{*this};
  // With dt 0.02 and timeScale 0.5, time grows by 0.01 and unscaledTime by 0.02. The sums are
  // doubles, so rounding to float affects the deltas alone.
  const double scaled = dt * clock.timeScale;
  clock.unscaledDeltaTime = static_cast<float>(dt);
  clock.deltaTime = static_cast<float>(scaled);
  clock.unscaledTime += dt;
  clock.time += scaled;

  phase = FramePhase::Input;
  device.input.BeginFrame();
  RunPhaseHandlers(FramePhase::Input);

  phase = FramePhase::Completions;
  RunPhaseHandlers(FramePhase::Completions);
  Console::DeliverQueued();
  completions->Drain();

  phase = FramePhase::FixedUpdate;
  RunPhaseHandlers(FramePhase::FixedUpdate);
  if (clock.fixedDeltaTime > 0) {
    // By default 1/3 over 0.02 is about 16.7, so 17 steps. At least one is allowed, even when
    // maximumDeltaTime is zero.
    const int maxSteps =
        std::max(1, static_cast<int>(std::ceil(clock.maximumDeltaTime / clock.fixedDeltaTime)));
    int steps = 0;
    // Fixed time catches up with game time in whole steps: from 0 to 0.05 it takes two steps of
    // 0.02 and leaves the rest for later frames. The small tolerance keeps rounding from delaying
    // a step that is just due.
    while (clock.fixedTime + clock.fixedDeltaTime <= clock.time + 1e-9) {
      if (steps == maxSteps) {
        // A one-second frame at the defaults runs 17 steps; the time left is skipped, or it would
        // burden the following frames too.
        clock.fixedTime = clock.time;  // drop what cannot be caught up
        break;
      }
      clock.fixedTime += clock.fixedDeltaTime;
      ++steps;
      clock.inFixedStep = true;
      RunPass<Pass::FixedUpdate>();
      clock.inFixedStep = false;
    }
  }

  phase = FramePhase::Update;
  RunPhaseHandlers(FramePhase::Update);
  RunPass<Pass::Update>();

  phase = FramePhase::Tasks;
  RunPhaseHandlers(FramePhase::Tasks);
  // Delayed calls run before the waits, so a task resumed in this frame sees their effects.
  RunInvokes();
  tasks.RunWaits(false);

  phase = FramePhase::Animation;
  RunPhaseHandlers(FramePhase::Animation);

  phase = FramePhase::LateUpdate;
  RunPhaseHandlers(FramePhase::LateUpdate);
  RunPass<Pass::LateUpdate>();

  phase = FramePhase::ImmediateGui;
  RunPhaseHandlers(FramePhase::ImmediateGui);
  {
    GuiState& gui = device.gui;
    // Takes the presses gathered so far; those added to pendingPresses during the pass stay for
    // the next frame. The clear is needed because a moved-from container has unspecified contents.
    gui.presses = std::move(gui.pendingPresses);
    gui.pendingPresses.clear();
    gui.drawing.clear();
    gui.inPass = true;
    // A destructor does this so that the pass is closed even when an exception leaves it. The
    // finished drawing replaces the last one as a whole, and presses nobody used are dropped.
    struct PassEnd {
      GuiState& gui;
      ~PassEnd() {
        gui.inPass = false;
        gui.drawn = std::move(gui.drawing);
        gui.drawing.clear();
        gui.presses.clear();
      }
    } passEnd{gui};
    RunPass<Pass::Gui>();
  }

  phase = FramePhase::UiLayout;
  RunPhaseHandlers(FramePhase::UiLayout);

  phase = FramePhase::EndOfFrame;
  RunPhaseHandlers(FramePhase::EndOfFrame);
  tasks.RunWaits(true);

  phase = FramePhase::Destroy;
  RunPhaseHandlers(FramePhase::Destroy);
  RunDestroys();
  // Memory is released after the destroys, whose callbacks may still use buried objects.
  // Compaction comes last, when no pass holds places in behaviours_.
  graveyard_.clear();
  tasks.Compact();
  CompactBehaviours();
}

void World::QueueDestroy(Object* object) {
  if (!IsAlive(object)) return;
  // A weak reference does not keep the object alive; if it is gone by the time of RunDestroys, the
  // entry is skipped.
  pendingDestroys_.push_back(object->weak_from_this());
}

void World::RunDestroys() {
  // Destroys requested by OnDestroy run in the same loop.
  while (!pendingDestroys_.empty()) {
    std::vector<std::weak_ptr<Object>> batch;
    // OnDestroy may queue more, so the batch is detached first and the loop walks a vector that
    // does not change.
    batch.swap(pendingDestroys_);
    for (const auto& weak : batch) {
      if (auto object = weak.lock()) DestroyImmediate(object.get());
    }
  }
}

void World::Bury(std::shared_ptr<Object> object) {
  if (object) graveyard_.push_back(std::move(object));
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's place changes
// from 2 to 1. Since kept never exceeds i, no unread entry is overwritten.
void World::CompactBehaviours() {
  if (deadBehaviours_ == 0) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (behaviours_[i] == nullptr) continue;
    behaviours_[kept] = behaviours_[i];
    passBits_[kept] = passBits_[i];
    behaviours_[kept]->registryIndex_ = kept;
    ++kept;
  }
  behaviours_.resize(kept);
  passBits_.resize(kept);
  // The pass lists hold places that have just changed, so they are rebuilt from passBits_, again
  // in rising order.
  for (std::size_t pass = 0; pass < kPasses; ++pass) {
    passMembers_[pass].clear();
    passCalls_[pass].clear();
    for (std::size_t i = 0; i < kept; ++i) {
      if ((passBits_[i] & (1u << pass)) == 0) continue;
      MonoBehaviour* behaviour = behaviours_[i];
      passMembers_[pass].push_back(i);
      passCalls_[pass].push_back(behaviour->enableCalled_ && behaviour->started_ ? behaviour : nullptr);
    }
  }
  deadBehaviours_ = 0;
}

void World::ActivityChanged(GameObject& root, bool nowActive) {
  std::vector<std::shared_ptr<GameObject>> objects;
  CollectFollowing(std::static_pointer_cast<GameObject>(root.shared_from_this()), objects);
  for (const auto& object : objects) {
    // Callbacks may change the hierarchy again; act only on what still holds.
    if (object->destroying_ || object->ActiveInHierarchy() != nowActive) continue;
    // A copy, as callbacks may add or remove components while the loop runs.
    std::vector<std::shared_ptr<Component>> components = object->components_;
    for (const auto& component : components) {
      MonoBehaviour* behaviour = component->AsMonoBehaviour();
      if (behaviour == nullptr || component->IsDestroyed()) continue;
      // Checked again for each component: once a callback has switched the object back, the
      // remaining ones must not get the outdated step.
      if (object->ActiveInHierarchy() != nowActive) break;
      if (nowActive) {
        behaviour->Activate();
      } else {
        behaviour->Deactivate();
      }
    }
  }
}

void World::AddInvoke(MonoBehaviour* owner, const std::string& name, double delay, double rate,
                      std::function<void()> call) {
  // Due in game time, so a timeScale of 0 holds the call back. A negative delay counts as 0.
  invokes_.push_back(Invoke{owner, name, clock.time + std::max(0.0, delay), rate, std::move(call)});
}

// Only marks the entries, as a running call may cancel itself or others; RunInvokes erases them
// after its loop.
void World::CancelInvokes(const MonoBehaviour* owner, const std::string* name) {
  for (Invoke& invoke : invokes_) {
    if (invoke.owner == owner && (name == nullptr || invoke.name == *name)) invoke.cancelled = true;
  }
}

bool World::IsInvoking(const MonoBehaviour* owner, const std::string* name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& invoke) {
    return !invoke.cancelled && invoke.owner == owner && (name == nullptr || invoke.name == *name);
  });
}

void World::RunInvokes() {
  const std::size_t count = invokes_.size();
  // The second bound matters when a call shuts the world down and so empties the list. Calls added
  // meanwhile lie past count and wait for the next frame.
  for (std::size_t i = 0; i < count && i < invokes_.size(); ++i) {
    if (invokes_[i].cancelled || clock.time < invokes_[i].due) continue;
    MonoBehaviour* owner = invokes_[i].owner;
    // Copied out, because the call may add invokes and move the vector under a reference.
    std::string name = invokes_[i].name;
    std::function<void()> call = invokes_[i].call;
    // The entry is settled before the call, so a one-time call no longer counts as pending while
    // it runs, and a repeating one can cancel itself.
    if (invokes_[i].rate < 0) {
      invokes_[i].cancelled = true;
    } else {
      // With rate 0.5 and due 2.0, a frame at 2.1 sets 2.5 and keeps the rhythm; a frame at 3.2
      // finds 2.5 already past and sets 3.7. A rate of 0 means once per frame.
      invokes_[i].due += invokes_[i].rate;
      // At most one call per frame; a long frame does not queue up a burst.
      if (invokes_[i].due <= clock.time) invokes_[i].due = clock.time + invokes_[i].rate;
    }
    if (!IsAlive(owner)) continue;
    Guarded(owner, [&] {
      if (call) {
        // Without a stored function the owner gets the call by name.
        call();
      } else {
        owner->OnInvoke(name);
      }
    });
  }
  std::erase_if(invokes_, [](const Invoke& invoke) { return invoke.cancelled; });
}

int World::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
  const int id = nextPhaseHandlerId_++;
  phaseHandlers_.push_back(PhaseHandler{id, phase, std::move(handler)});
  return id;
}

void World::RemovePhaseHandler(int id) {
  for (PhaseHandler& handler : phaseHandlers_) {
    // Emptied rather than erased, so that a handler can remove itself or others during the loop.
    if (handler.id == id) handler.handler = nullptr;
  }
}

void World::RunPhaseHandlers(FramePhase which) {
  if (phaseHandlers_.empty()) return;
  const std::size_t count = phaseHandlers_.size();
  for (std::size_t i = 0; i < count && i < phaseHandlers_.size(); ++i) {
    if (phaseHandlers_[i].phase != which || !phaseHandlers_[i].handler) continue;
    // A copy, so the function survives being removed or moved by its own call. Handlers added
    // meanwhile wait for the phase's next run.
    std::function<void()> handler = phaseHandlers_[i].handler;
    Guarded(nullptr, handler);
  }
  // Emptied handlers are swept out once per frame, after the loop of the last phase.
  if (which == FramePhase::Destroy) {
    std::erase_if(phaseHandlers_, [](const PhaseHandler& handler) { return !handler.handler; });
  }
}

}  // namespace engine::detail
