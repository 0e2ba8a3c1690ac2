#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/assets/Geometry.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/media/Renderer.h"

namespace engine {

// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float startLifetime = 0;
  float remainingLifetime = 0;  // 0 or less: dies at the next step
  float startSize = 1;
  Color startColor = Color{1, 1, 1, 1};
};

enum class ParticleSystemSimulationSpace { Local, World };
// What the system does once it has stopped and its last particle died.
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// Components on the system's object that want the Callback stop action implement this.
class ParticleSystemStoppedReceiver {
 public:
  virtual void OnParticleSystemStopped() = 0;

 protected:
  ~ParticleSystemStoppedReceiver() = default;
};

// Draws a particle system (sorting order and material are the renderer's).
class ParticleSystemRenderer : public Renderer {
 public:
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

// A particle emitter simulated in the frame's Animation phase by game time (or unscaled time).
// Each step ages the live particles (dead ones go), moves them by their velocity, then emits: a
// steady rate plus bursts at set times of the cycle. A cycle lasts `duration`; a looping system
// starts the next, a one-shot system stops emitting and stops playing once its last particle died.
// Nothing is drawn; the particles are observable and settable (GetParticles/SetParticles).
class ParticleSystem : public MonoBehaviour {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color{1, 1, 1, 1};
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 0;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<Burst> bursts;
  };
  // Particles start at a random point within `radius` of the emitter, flying outwards; with the
  // shape off they start at the emitter and fly along its forward axis.
  struct ShapeModule {
    bool enabled = true;
    float radius = 1;
  };

  ParticleSystem() = default;
  // Copies the settings only; the copy starts without particles, not playing.
  ParticleSystem(const ParticleSystem& other)
      : MonoBehaviour(other), main_(other.main_), emission_(other.emission_), shape_(other.shape_) {}

  MainModule& GetMain() noexcept { return main_; }
  const MainModule& GetMain() const noexcept { return main_; }
  EmissionModule& GetEmission() noexcept { return emission_; }
  ShapeModule& GetShape() noexcept { return shape_; }
  // The renderer on the same object (added when missing).
  ParticleSystemRenderer* GetRenderer();

  // Play, Stop, Pause and Clear act on the systems of the whole subtree unless told otherwise
  // (inactive ones included; they simulate once active).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Runs `seconds` of simulation at once (from the start when `restart`), then holds the system
  // paused; Play goes on from there.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  // Emits `count` particles now (within the count limit).
  void Emit(int count);

  // Playing: from Play until stopped, or until a one-shot cycle ended and its particles died.
  bool IsPlaying() const noexcept { return playing_ && !paused_; }
  bool IsEmitting() const noexcept { return playing_ && emitting_ && !paused_; }
  bool IsPaused() const noexcept { return paused_; }
  // Not playing and no particle left.
  bool IsStopped() const noexcept { return !playing_ && !paused_ && particles_.empty(); }
  // Seconds into the current cycle.
  float GetTime() const noexcept { return time_; }
  int GetParticleCount() const noexcept { return static_cast<int>(particles_.size()); }

  // Copies up to out.size() live particles into `out`; returns how many.
  int GetParticles(std::span<Particle> out) const;
  const std::vector<Particle>& GetParticles() const noexcept { return particles_; }
  // Replaces the live particles with the first `count` of `particles` (all when count < 0),
  // within the count limit. Particles without remaining lifetime die at the next step.
  void SetParticles(std::span<const Particle> particles, int count = -1);

  // The systems below this one (not itself), inactive ones included.
  std::vector<ParticleSystem*> GetChildSystems() const;

  // One step of `deltaTime` seconds of game time (the Animation phase's call).
  void StepFrame(float deltaTime);

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForTree(bool withChildren, F&& action);
  void PlaySelf();
  void Advance(float seconds);
  void EmitOne();
  void FinishIfDone();

  MainModule main_;
  EmissionModule emission_;
  ShapeModule shape_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool stopPending_ = false;  // stopped playing; the stop action waits for the last particle
  float time_ = 0;            // into the current cycle (delay excluded)
  float delayLeft_ = 0;
  float emitCarry_ = 0;
};

}  // namespace engine
