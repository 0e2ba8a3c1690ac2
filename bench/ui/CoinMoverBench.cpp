// One frame's steering of 20 coin bursts (3 movers of 80 particles each), against a bare read
// and write of the same particle buffers: the steering adds one division per particle, so the
// ratio to the baseline shows what the aiming costs on top of moving the particles in and out.
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/media/ParticleSystem.h"
#include "ui/motion/OrvanePtcMoveScript.h"

namespace {

constexpr int kBursts = 20;
constexpr int kMoversPerBurst = 3;
constexpr int kParticles = 80;

// The movers of 20 bursts, each system full of particles already past the steering delay.
std::vector<club::OrvanePtcMoveScript*> MakeMovers() {
  std::vector<club::OrvanePtcMoveScript*> movers;
  for (int burst = 0; burst < kBursts; ++burst) {
    for (int m = 0; m < kMoversPerBurst; ++m) {
      engine::GameObject* object = engine::GameObject::Create("mover");
      auto* system = object->AddComponent<engine::ParticleSystem>();
      system->GetMain().simulationSpace = engine::ParticleSystemSimulationSpace::World;
      system->GetEmission().enabled = false;
      auto* mover = object->AddComponent<club::OrvanePtcMoveScript>();
      mover->Setup(kParticles, 0.4f);
      mover->targetPosition = {-300, 500, 0};
      system->Play();
      std::vector<engine::Particle> particles(kParticles);
      for (int i = 0; i < kParticles; ++i) {
        particles[static_cast<std::size_t>(i)].position = {static_cast<float>(i), static_cast<float>(burst), 0};
        particles[static_cast<std::size_t>(i)].velocity = {1, 2, 0};
        particles[static_cast<std::size_t>(i)].startLifetime = 3;
        particles[static_cast<std::size_t>(i)].remainingLifetime = 1 + 0.01f * static_cast<float>(i);
      }
      system->SetParticles(particles);
      movers.push_back(mover);
    }
  }
  return movers;
}

void BM_CoinMoversSteer(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::Player player;
  const std::vector<club::OrvanePtcMoveScript*> movers = MakeMovers();
  for (auto _ : state) {
    for (club::OrvanePtcMoveScript* mover : movers) mover->Steer();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBursts * kMoversPerBurst * kParticles);
}
BENCHMARK(BM_CoinMoversSteer)->Unit(benchmark::kMicrosecond);

void BM_BareParticleReadWrite(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::Player player;
  const std::vector<club::OrvanePtcMoveScript*> movers = MakeMovers();
  std::vector<engine::ParticleSystem*> systems;
  std::vector<std::vector<engine::Particle>> buffers(movers.size());
  for (club::OrvanePtcMoveScript* mover : movers) systems.push_back(mover->GetParticleSystem());
  for (auto _ : state) {
    for (std::size_t s = 0; s < systems.size(); ++s) {
      engine::ParticleSystem* system = systems[s];
      std::vector<engine::Particle>& buffer = buffers[s];
      const auto limit = static_cast<std::size_t>(system->GetMain().maxParticles);
      if (buffer.size() < limit) buffer.resize(limit);
      const int count = system->GetParticles(std::span<engine::Particle>(buffer));
      system->SetParticles(std::span<const engine::Particle>(buffer.data(), static_cast<std::size_t>(count)));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBursts * kMoversPerBurst * kParticles);
}
BENCHMARK(BM_BareParticleReadWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
