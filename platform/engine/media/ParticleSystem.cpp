/*
 * Simulates particle emitters. StepFrame turns the frame's time into simulation seconds and passes
 * them to Advance, which ages and moves the live particles, emits new ones and lets FinishIfDone
 * settle the end of play. The public controls mostly just set flags or clear particles, so a stop
 * action waits in stopPending_ until an advance finds no particle left. Enabling registers the
 * system with the media runtime for stepping; disabling removes it and discards its state.
 */
#include "platform/engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {
namespace {

// Bounds on one advance, so that a huge or tiny cycle cannot stall the frame.
constexpr float kShortestCycle = 0.01f;
// With the shortest cycle, one advance emits for at most 10000 * 0.01 = 100 seconds; emission time
// beyond the cap is dropped, not carried over.
constexpr int kMostCyclesPerAdvance = 10000;

// Draws points in a cube and keeps those inside the unit ball, since normalising every cube point
// would favour the corners. Very short vectors are rejected because dividing by their length is
// imprecise. After 16 misses it falls back to forward.
Vector3 RandomDirection() {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const Vector3 v{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 1e-3f && length <= 1) return v / length;
  }
  return Vector3{0, 0, 1};
}

}  // namespace

ParticleSystemRenderer* ParticleSystem::GetRenderer() {
  GameObject* object = GetGameObject();
  return object == nullptr ? nullptr : object->GetOrAddComponent<ParticleSystemRenderer>();
}

// The child list already spans the whole subtree, so an action must touch one system only
// (PlaySelf, not Play), or deeper systems would be handled repeatedly.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& action) {
  action(*this);
  if (!withChildren) return;
  for (ParticleSystem* child : GetChildSystems()) action(*child);
}

std::vector<ParticleSystem*> ParticleSystem::GetChildSystems() const {
  std::vector<ParticleSystem*> result;
  GameObject* object = GetGameObject();
  if (object == nullptr) return result;
  for (ParticleSystem* system : object->GetComponentsInChildren<ParticleSystem>(true)) {
    if (system != this) result.push_back(system);
  }
  return result;
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the cycle time, remaining delay and carry; only a fresh start resets them.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  // Playing again before the last particle died cancels the waiting stop action. The old particles
  // stay alive.
  stopPending_ = false;
  time_ = 0;
  delayLeft_ = std::max(0.0f, main_.startDelay);
  emitCarry_ = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForTree(withChildren, [behavior](ParticleSystem& system) {
    // Read before the flags are cleared: stopping an idle system must not trigger its stop action.
    // Even with an immediate clear, the action runs at the next advance, not here.
    if (system.playing_ || system.paused_) system.stopPending_ = true;
    system.playing_ = false;
    system.emitting_ = false;
    system.paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.particles_.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& system) {
    if (system.playing_) system.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForTree(withChildren, [seconds, restart](ParticleSystem& system) {
    if (restart) {
      system.particles_.clear();
      system.playing_ = false;
      system.paused_ = false;
    }
    if (!system.playing_ || system.paused_) {
      // PlaySelf returns early on a paused system, so the flag is cleared first to let a stopped
      // one really start.
      system.paused_ = false;
      system.PlaySelf();
    }
    // Takes the seconds as given; simulationSpeed is applied in StepFrame only.
    system.Advance(seconds);
    // A one-shot system that finished within the advance is left stopped, not paused.
    if (system.playing_) system.paused_ = true;
  });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit new particles are silently dropped; a negative limit counts as zero.
  if (static_cast<int>(particles_.size()) >= std::max(0, main_.maxParticles)) return;
  Vector3 direction{0, 0, 1};
  Vector3 offset{};
  if (shape_.enabled) {
    direction = RandomDirection();
    offset = direction * (shape_.radius * Random::Value());
  }
  Particle particle;
  particle.position = offset;
  particle.velocity = direction * main_.startSpeed;
  // World particles take the emitter's pose once, at birth, so later movement of the emitter does
  // not drag them along. Local ones stay relative to it.
  if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
    if (Transform* transform = GetTransform()) {
      const Quaternion rotation = transform->GetRotation();
      particle.position = transform->GetPosition() + rotation * offset;
      particle.velocity = rotation * particle.velocity;
    }
  }
  particle.startLifetime = main_.startLifetime;
  particle.remainingLifetime = main_.startLifetime;
  particle.startSize = main_.startSize;
  particle.startColor = main_.startColor;
  particles_.push_back(particle);
}

void ParticleSystem::StepFrame(float deltaTime) {
  if (paused_) return;
  float seconds = main_.useUnscaledTime ? Time::GetUnscaledDeltaTime() : deltaTime;
  seconds *= main_.simulationSpeed;
  Advance(seconds);
}

void ParticleSystem::Advance(float seconds) {
  // Written as a negation so that NaN is caught as well. A pending stop is still settled when no
  // time passes.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    FinishIfDone();
    return;
  }
  // Ageing precedes emission, so particles born in this advance keep their full lifetime and start
  // position until the next one.
  for (Particle& particle : particles_) {
    particle.remainingLifetime -= seconds;
    particle.position += particle.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& particle) { return !(particle.remainingLifetime > 0); });

  float left = seconds;
  // With 0.05 of delay left and a 0.2 second advance, 0.05 is waited and the remaining 0.15 emits.
  if (playing_ && emitting_ && delayLeft_ > 0) {
    const float waited = std::min(delayLeft_, left);
    delayLeft_ -= waited;
    left -= waited;
  }
  const float duration = std::max(kShortestCycle, main_.duration);
  for (int cycles = 0; playing_ && emitting_ && left > 0 && cycles < kMostCyclesPerAdvance;) {
    // Each pass ends at the cycle boundary at the latest. With a duration of 5, a time of 4.9 and
    // 0.2 seconds left, the first pass covers 4.9 to 5 and the second 0 to 0.1.
    const float step = std::min(left, duration - time_);
    const float from = time_;
    const float to = time_ + step;
    if (emission_.enabled) {
      // Fractions carry over: at 10 per second and steps of 0.016, each step adds 0.16, so the
      // seventh reaches 1.12, emits one particle and keeps 0.12. The cap below keeps the
      // conversion to int in range.
      emitCarry_ += std::max(0.0f, emission_.rateOverTime) * step;
      const int steady = static_cast<int>(std::floor(std::min(emitCarry_, 1e6f)));
      emitCarry_ -= static_cast<float>(steady);
      Emit(steady);
      for (const Burst& burst : emission_.bursts) {
        // The interval is half-open, so a burst on a boundary between two steps fires once. A
        // burst at 0 fires as each cycle starts; one at or past the duration never fires.
        if (burst.time >= from && burst.time < to) Emit(burst.count);
      }
    }
    time_ = to;
    left -= step;
    if (time_ >= duration) {
      ++cycles;
      if (main_.loop) {
        time_ = 0;
      } else {
        time_ = duration;
        // Only emission ends here; playing_ holds until FinishIfDone sees the last particle gone.
        emitting_ = false;
      }
    }
  }
  FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
  // A one-shot system that ran out joins the path that Stop uses: it becomes stopped with its
  // action pending.
  if (playing_ && !emitting_ && particles_.empty()) {
    playing_ = false;
    paused_ = false;
    stopPending_ = true;
  }
  if (!stopPending_ || playing_ || !particles_.empty()) return;
  // Cleared before the action runs, so a receiver that plays or steps the system again cannot
  // trigger the same stop twice.
  stopPending_ = false;
  GameObject* object = GetGameObject();
  if (object == nullptr) return;
  switch (main_.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      object->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(object);
      break;
    case ParticleSystemStopAction::Callback:
      for (Component* component : object->GetComponents<Component>()) {
        // The receiver interface is not a Component, hence the cross-cast over all components.
        // Each call is guarded separately.
        if (auto* receiver = dynamic_cast<ParticleSystemStoppedReceiver*>(component)) {
          Guarded(component, [receiver] { receiver->OnParticleSystemStopped(); });
        }
      }
      break;
  }
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
  const std::size_t count = std::min(out.size(), particles_.size());
  std::copy_n(particles_.begin(), count, out.begin());
  return static_cast<int>(count);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int count) {
  std::size_t take =
      count < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(count));
  take = std::min(take, static_cast<std::size_t>(std::max(0, main_.maxParticles)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(take));
}

void ParticleSystem::Awake() {
  GetRenderer();
}

void ParticleSystem::OnEnable() {
  detail::MediaRuntime::Get().Add(this);
  // Applies on every enable, not just the first.
  if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  detail::MediaRuntime::Get().Remove(this);
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  // Dropping the pending stop means that disabling a system never leads to its stop action later.
  stopPending_ = false;
  particles_.clear();
}

void ParticleSystem::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["isPlaying"] = IsPlaying();
  fields["particleCount"] = GetParticleCount();
  fields["duration"] = main_.duration;
  fields["loop"] = main_.loop;
  fields["maxParticles"] = main_.maxParticles;
}

}  // namespace engine
