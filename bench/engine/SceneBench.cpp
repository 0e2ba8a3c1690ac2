// Unloading a scene of 1,000, 10,000 and 100,000 root objects, each with a behaviour, destroys
// them one after another in their order. The cost per root is reported against the cost per root
// at 1,000 (`per_root_vs_1000`): it stays near 1 when unloading grows linearly with the roots.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/Baseline.h"
#include "platform/engine/Engine.h"

namespace {

class Watched : public engine::MonoBehaviour {
 public:
  void OnDestroy() override { benchmark::DoNotOptimize(this); }
};

void BM_UnloadSceneOfRoots(benchmark::State& state) {
  engine::Console::SetEcho(false);
  const auto count = static_cast<int>(state.range(0));
  engine::Player player;
  engine::SceneManager& scenes = player.GetScenes();
  engine::Scene* main = scenes.GetActiveScene();
  double unloading = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Scene* scene = scenes.CreateScene("Roots");
    scenes.SetActiveScene(scene);
    for (int i = 0; i < count; ++i) engine::GameObject::Create("root")->AddComponent<Watched>();
    scenes.SetActiveScene(main);
    player.Tick(1);  // every Start done
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    scenes.UnloadScene(scene);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    unloading += took.count();
    state.PauseTiming();
    player.Tick(1);  // frees what the unload destroyed
    state.ResumeTiming();
  }
  const double seconds = state.iterations() > 0 ? unloading / static_cast<double>(state.iterations()) : 0.0;
  club::bench::ReportPerItemRatio(state, "unload root", seconds, count, 1000, "per_root_vs_1000");
}
BENCHMARK(BM_UnloadSceneOfRoots)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
