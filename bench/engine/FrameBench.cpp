// One frame over 1,000, 10,000 and 100,000 components with an empty Update, against a plain loop
// of virtual calls over the same objects (`vs_plain`, the plain loop of the same size run just
// before). A pass only calls the steps a component's class has of its own, so of the frame's
// passes (0.83 fixed steps a frame: 1/60 s frames against the default 0.02 s fixed step, then
// Update, LateUpdate and the interface pass) only Update reaches these components.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/Baseline.h"
#include "platform/engine/Engine.h"

namespace {

// The baseline calls through this interface. Two classes alternate so that neither loop can be
// turned into direct calls by guessing the one implementation.
class Callable {
 public:
  virtual ~Callable() = default;
  virtual void Call() = 0;
};

class EmptyUpdate : public engine::MonoBehaviour, public Callable {
 public:
  void Update() override {}
  void Call() override {}
};

class OtherEmptyUpdate : public engine::MonoBehaviour, public Callable {
 public:
  void Update() override {}
  void Call() override {}
};

Callable* AddOne(int i) {
  engine::GameObject* object = engine::GameObject::Create("o");
  if (i % 2 == 0) return object->AddComponent<EmptyUpdate>();
  return object->AddComponent<OtherEmptyUpdate>();
}

void BM_FrameOverComponents(benchmark::State& state) {
  engine::Console::SetEcho(false);
  const auto count = static_cast<int>(state.range(0));
  engine::Player player;
  for (int i = 0; i < count; ++i) AddOne(i);
  player.Tick(1);  // every Start done
  const double seconds = club::bench::TimedLoop(state, [&] { player.Tick(1, 1.0 / 60.0); });
  club::bench::ReportRatio(state, "plain/" + std::to_string(count), seconds, "vs_plain");
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  engine::Console::SetEcho(false);
  const auto count = static_cast<int>(state.range(0));
  engine::Player player;
  std::vector<Callable*> objects;
  for (int i = 0; i < count; ++i) objects.push_back(AddOne(i));
  benchmark::DoNotOptimize(objects.data());
  const double seconds = club::bench::TimedLoop(state, [&] {
    for (Callable* object : objects) object->Call();
    benchmark::ClobberMemory();
  });
  club::bench::RecordBaseline("plain/" + std::to_string(count), seconds);
  state.SetItemsProcessed(state.iterations() * count);
}

void RegisterFrames() {
  for (const std::int64_t count : {1'000, 10'000, 100'000}) {
    benchmark::RegisterBenchmark("BM_PlainVirtualLoop", BM_PlainVirtualLoop)
        ->Arg(count)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FrameOverComponents", BM_FrameOverComponents)
        ->Arg(count)
        ->Unit(benchmark::kMicrosecond);
  }
}
const bool registered = (RegisterFrames(), true);

}  // namespace
