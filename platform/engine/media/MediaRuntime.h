#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Animation;
class Animator;
class Camera;
class ParticleSystem;

namespace detail {

// The media layer's per-player state: the components that the Animation phase steps (animators,
// clip animations, particle systems, in that order), the enabled cameras, and the audio clock.
// Made for the current player on first use; a new player starts afresh.
class MediaRuntime {
 public:
  // The runtime of the current player (made and hooked into its frame on first use).
  static MediaRuntime& Get();

  // Components register while enabled (the lists hold weak references).
  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(Animation* animation);
  void Remove(Animation* animation);
  void Add(ParticleSystem* system);
  void Remove(ParticleSystem* system);
  void Add(Camera* camera);
  void Remove(Camera* camera);

  // Enabled cameras on active objects, in the order they were enabled.
  std::vector<Camera*> GetCameras() const;

  // The audio clock: game time that passes while the listener is not paused.
  bool IsAudioPaused() const noexcept { return audioPaused_; }
  void SetAudioPaused(bool paused);
  double GetAudioTime() const;
  float listenerVolume = 1;

  // What draws a camera's view (see Camera::AddRenderHandler).
  std::vector<std::pair<int, std::function<void(Camera&)>>> renderHandlers;
  // Clip event names already warned about for having no receiver.
  std::set<std::string> warnedClipEvents;
  int nextRenderHandlerId = 1;

  // One Animation phase: every registered animator, animation and particle system, by the
  // frame's game time.
  void Step();

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animation>> animations_;
  std::vector<Ref<ParticleSystem>> particleSystems_;
  std::vector<Ref<Camera>> cameras_;
  bool audioPaused_ = false;
  double pausedSince_ = 0;
  double pausedTotal_ = 0;
};

}  // namespace detail
}  // namespace engine
