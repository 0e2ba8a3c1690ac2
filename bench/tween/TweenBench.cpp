// One package update over 10,000 playing float tweens (eases 1-35 in turn, endless loops so
// none ends), against a plain loop that evaluates the same eases for the same values and stores
// them. The difference is the package's own cost per tween: time keeping, loops, the setter call.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Shortcuts.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kStep = 1.0f / 60.0f;

tween::Ease EaseFor(int i) {
  return static_cast<tween::Ease>(1 + i % 35);
}

void BM_PackageUpdate(benchmark::State& state) {
  engine::Player player;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    tween::ToValue(values[static_cast<std::size_t>(i)], 100.0f, 1.0f + static_cast<float>(i % 7))
        ->SetEase(EaseFor(i))
        .SetLoops(-1, tween::LoopType::Yoyo);
  }
  tween::TweenManager& package = tween::TweenManager::Get();
  package.Update(kStep, kStep);  // every tween takes its start values
  for (auto _ : state) {
    package.Update(kStep, kStep);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["active"] = static_cast<double>(package.GetActiveCount());
}
BENCHMARK(BM_PackageUpdate)->Unit(benchmark::kMicrosecond);

void BM_PlainEaseLoop(benchmark::State& state) {
  struct Plain {
    float position, duration;
    tween::EaseParams ease;
  };
  std::vector<Plain> plain;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i)
    plain.push_back({0, 1.0f + static_cast<float>(i % 7), {EaseFor(i), tween::kDefaultOvershoot, 0}});
  for (auto _ : state) {
    for (std::size_t i = 0; i < plain.size(); ++i) {
      Plain& p = plain[i];
      p.position += kStep;
      if (p.position > p.duration) p.position -= p.duration;
      values[i] = 100.0f * tween::EvaluateEase(p.ease, p.position / p.duration);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainEaseLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
