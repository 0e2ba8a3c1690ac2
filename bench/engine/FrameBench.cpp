// One frame over 10,000 components with an empty Update, against a plain loop of virtual calls
// over the same objects. A frame makes three passes over them (Update, LateUpdate, the interface
// pass), so about 3x the baseline is the floor; on top of that, 1/60 s frames against the default
// 0.02 s fixed step run a fixed step in five frames out of six (0.83 fixed steps a frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"

namespace {

constexpr int kComponents = 10000;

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
  engine::Player player;
  for (int i = 0; i < kComponents; ++i) AddOne(i);
  player.Tick(1);  // every Start done
  for (auto _ : state) player.Tick(1, 1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameOverComponents)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::Player player;
  std::vector<Callable*> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(AddOne(i));
  benchmark::DoNotOptimize(objects.data());
  for (auto _ : state) {
    for (Callable* object : objects) object->Call();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
