// Loads through the engine's asynchronous queue with 1,000, 10,000 and 100,000 operations pending
// at once, each finishing in one step. The cost per load is reported against the cost per load at
// 1,000 (`per_load_vs_1000`): it stays near 1 when a step does not look at every pending operation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Baseline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/assets/AsyncOperation.h"

namespace {

class OneStepLoad : public engine::AsyncOperation {
 public:
  static std::shared_ptr<OneStepLoad> Begin(int priority) {
    std::shared_ptr<OneStepLoad> load(new OneStepLoad());
    load->SetPriority(priority);
    load->Start();
    return load;
  }

 protected:
  bool Step() override { return true; }
};

void BM_PendingLoads(benchmark::State& state) {
  engine::Console::SetEcho(false);
  const auto count = static_cast<int>(state.range(0));
  engine::Player player;
  engine::AsyncLoadQueue::Instance().SetStepsPerFrame(1000);
  std::vector<std::shared_ptr<OneStepLoad>> loads;
  loads.reserve(static_cast<std::size_t>(count));
  const double seconds = club::bench::TimedLoop(state, [&] {
    loads.clear();
    // A few priorities, as bundles, assets and scenes ask for them.
    for (int i = 0; i < count; ++i) loads.push_back(OneStepLoad::Begin(i % 3));
    while (engine::AsyncLoadQueue::Instance().GetPendingCount() > 0) player.Tick(1);
  });
  engine::AsyncLoadQueue::Instance().SetStepsPerFrame(16);
  club::bench::ReportPerItemRatio(state, "load", seconds, count, 1000, "per_load_vs_1000");
}
BENCHMARK(BM_PendingLoads)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
