// 10,000 create-and-recycle cycles of one effect key through the particle manager in a steady
// state (the instance object comes from the pool, the effect copy from the particle cache's parked
// list), against copying and destroying the same effect template with the engine's own calls. Both
// run one frame per cycle, which is when the pool takes recycled objects back.
#include <benchmark/benchmark.h>

#include "assets/caches/ParticleCache.h"
#include "assets/objects/ParticleManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/media/ParticleSystem.h"

namespace {

constexpr int kCycles = 10000;

// An effect like the game's: a main system with two child systems.
engine::GameObject* MakeEffect() {
  engine::GameObject* root = engine::GameObject::Create("fx");
  root->AddComponent<engine::ParticleSystem>()->GetMain().playOnAwake = false;
  for (const char* name : {"spark", "smoke"}) {
    engine::GameObject* child = engine::GameObject::Create(name, root);
    child->AddComponent<engine::ParticleSystem>()->GetMain().playOnAwake = false;
  }
  return root;
}

void ResetSingletons() {
  club::ParticleManager::ResetForTests();
  club::ParticleCache::ResetForTests();
}

void ParticleManagerCycle(benchmark::State& state) {
  for (auto _ : state) {
    ResetSingletons();
    engine::Player player;
    club::ParticleManager* manager = club::ParticleManager::Instance();
    club::ParticleCache::Instance()->Recycle("fx", MakeEffect());
    // Warm-up: one instance in the pool.
    manager->Recycle(manager->Create("fx", club::ParticleType::BombEffect, 0));
    player.Tick(1, 0.125);
    for (int i = 0; i < kCycles; ++i) {
      club::ParticleInstance* instance = manager->Create("fx", club::ParticleType::BombEffect, 0);
      if (instance == nullptr || instance->EffectObject() == nullptr) {
        state.SkipWithError("the parked copy was not reused");
        break;
      }
      instance->Play();
      manager->Recycle(instance);
      player.Tick(1, 0.125);
    }
    club::ParticleManager::ReleaseSingle();
    club::ParticleCache::ReleaseSingle();
  }
  ResetSingletons();
  state.counters["per_cycle"] = benchmark::Counter(kCycles, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(ParticleManagerCycle)->Unit(benchmark::kMillisecond)->UseRealTime();

void EngineInstantiateDestroy(benchmark::State& state) {
  for (auto _ : state) {
    engine::Player player;
    engine::GameObject* effect = MakeEffect();
    effect->SetActive(false);
    for (int i = 0; i < kCycles; ++i) {
      engine::GameObject* copy = engine::Instantiate(effect);
      copy->SetActive(true);
      copy->GetComponent<engine::ParticleSystem>()->Play(true);
      engine::DestroyImmediate(copy);
      player.Tick(1, 0.125);
    }
  }
  state.counters["per_cycle"] = benchmark::Counter(kCycles, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}
BENCHMARK(EngineInstantiateDestroy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
