/*
 * Keeps one media runtime bound to the current player and replaces it when that player changes.
 * Get builds the runtime and hooks a handler into the player's Animation phase; the handler calls
 * Step, which advances animators, then animations, then particle systems. Components enter and
 * leave the lists through Add and Remove. The audio clock is derived from game time by subtracting
 * the paused spans, so nothing has to tick it.
 */
#include "platform/engine/media/MediaRuntime.h"

#include <memory>

#include "platform/engine/FramePhase.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/media/Animation.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/media/ParticleSystem.h"

namespace engine::detail {
namespace {

// The player pointer is only compared, never dereferenced, so it may outlive the player it names.
struct Binding {
  std::unique_ptr<MediaRuntime> runtime;
  Player* player = nullptr;
  // Lives in the player's phase handler: expired once that player is gone, even when a later
  // player takes the same address.
  std::weak_ptr<int> alive;
};

Binding& CurrentBinding() {
  static Binding binding;
  return binding;
}

// Steps a copy of the list: a step may enable or disable other components.
template <class T>
void StepAll(const std::vector<Ref<T>>& list, float deltaTime) {
  const std::vector<Ref<T>> copy = list;
  for (const Ref<T>& item : copy) {
    // A component destroyed earlier in this pass reads as null and is skipped; one that was merely
    // disabled is still in the copy and gets this last step.
    if (T* live = item.Get()) Guarded(live, [live, deltaTime] { live->StepFrame(deltaTime); });
  }
}

template <class T>
void AddTo(std::vector<Ref<T>>& list, T* item) {
  // A second Add of the same component is ignored, which keeps it to one step per frame.
  for (const Ref<T>& at : list) {
    if (at.Get() == item) return;
  }
  list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  // Dead entries are swept along with the item. For cameras this is the only cleanup, as Step
  // prunes just the other three lists.
  std::erase_if(list, [item](const Ref<T>& at) { return at.Get() == nullptr || at.Get() == item; });
}

}  // namespace

void MediaRuntime::Add(Animator* animator) {
  AddTo(animators_, animator);
}
void MediaRuntime::Remove(Animator* animator) {
  RemoveFrom(animators_, animator);
}
void MediaRuntime::Add(Animation* animation) {
  AddTo(animations_, animation);
}
void MediaRuntime::Remove(Animation* animation) {
  RemoveFrom(animations_, animation);
}
void MediaRuntime::Add(ParticleSystem* system) {
  AddTo(particleSystems_, system);
}
void MediaRuntime::Remove(ParticleSystem* system) {
  RemoveFrom(particleSystems_, system);
}
void MediaRuntime::Add(Camera* camera) {
  AddTo(cameras_, camera);
}
void MediaRuntime::Remove(Camera* camera) {
  RemoveFrom(cameras_, camera);
}

MediaRuntime& MediaRuntime::Get() {
  Binding& binding = CurrentBinding();
  Player* player = Player::Current();
  // Without a player the token is always expired, so it is consulted only when there is a player.
  if (binding.runtime && binding.player == player && (player == nullptr || !binding.alive.expired()))
    return *binding.runtime;
  RegisterMediaTypes();
  // The old runtime is held until the new one is bound: code that runs during its destruction and
  // calls Get then finds the new runtime.
  std::unique_ptr<MediaRuntime> old = std::move(binding.runtime);
  binding.runtime = std::make_unique<MediaRuntime>();
  binding.player = player;
  binding.alive.reset();
  if (player != nullptr) {
    auto alive = std::make_shared<int>(0);
    binding.alive = alive;
    MediaRuntime* runtime = binding.runtime.get();
    // The captured token is what keeps the binding valid, as the handler holds its only lasting
    // strong reference. The pointer comparison stops the handler from stepping a runtime that has
    // been replaced.
    player->AddPhaseHandler(FramePhase::Animation, [alive, runtime] {
      Binding& current = CurrentBinding();
      if (current.runtime.get() == runtime) runtime->Step();
    });
  }
  old.reset();
  return *binding.runtime;
}

std::vector<Camera*> MediaRuntime::GetCameras() const {
  std::vector<Camera*> result;
  for (const Ref<Camera>& camera : cameras_) {
    if (Camera* live = camera.Get(); live != nullptr && live->IsActiveAndEnabled()) result.push_back(live);
  }
  return result;
}

void MediaRuntime::SetAudioPaused(bool paused) {
  // A repeated pause must not move pausedSince_, or the time already spent paused would count as
  // played.
  if (paused == audioPaused_) return;
  const double now = Time::GetTime();
  if (paused) {
    pausedSince_ = now;
  } else {
    // Paused at 10 and resumed at 14 adds 4, so at game time 20 the audio clock reads 16.
    pausedTotal_ += now - pausedSince_;
  }
  audioPaused_ = paused;
}

double MediaRuntime::GetAudioTime() const {
  const double now = audioPaused_ ? pausedSince_ : Time::GetTime();
  return now - pausedTotal_;
}

void MediaRuntime::Step() {
  const float deltaTime = Time::GetDeltaTime();
  StepAll(animators_, deltaTime);
  StepAll(animations_, deltaTime);
  StepAll(particleSystems_, deltaTime);
  // Pruning comes after all stepping, so components destroyed by this frame's steps are dropped
  // too.
  std::erase_if(animators_, [](const Ref<Animator>& at) { return !at; });
  std::erase_if(animations_, [](const Ref<Animation>& at) { return !at; });
  std::erase_if(particleSystems_, [](const Ref<ParticleSystem>& at) { return !at; });
}

}  // namespace engine::detail
