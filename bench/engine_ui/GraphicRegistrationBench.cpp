// Disabling and enabling every graphic of a panel tree (each one leaves the UI's graphic list and
// joins it again), at 1,000, 10,000 and 100,000 graphics. The cost per graphic is reported against
// the cost per graphic at 1,000 (`per_graphic_vs_1000`): it stays near 1 when the work grows
// linearly with the graphics. Also a frame in which nothing changes over the same trees, whose
// cost per graphic is reported against that at 1,000 (`per_graphic_vs_1000` too).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/Baseline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

namespace {

void BM_DisableEnableGraphics(benchmark::State& state) {
  engine::Console::SetEcho(false);
  const auto count = static_cast<int>(state.range(0));
  engine::Player player;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
  std::vector<engine::UI::Image*> images;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Image", canvas->GetGameObject());
    object->AddComponent<engine::RectTransform>();
    images.push_back(object->AddComponent<engine::UI::Image>());
  }
  player.Tick(1);
  const double seconds = club::bench::TimedLoop(state, [&] {
    for (engine::UI::Image* image : images) image->SetEnabled(false);
    for (engine::UI::Image* image : images) image->SetEnabled(true);
  });
  club::bench::ReportPerItemRatio(state, "graphic", seconds, count, 1000, "per_graphic_vs_1000");
}
BENCHMARK(BM_DisableEnableGraphics)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IdleFrameOverGraphics(benchmark::State& state) {
  engine::Console::SetEcho(false);
  const auto count = static_cast<int>(state.range(0));
  engine::Player player;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* object = engine::GameObject::Create("Image", canvas->GetGameObject());
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::UI::Image>();
  }
  player.Tick(1);
  const double seconds = club::bench::TimedLoop(state, [&] { player.Tick(1); });
  club::bench::ReportPerItemRatio(state, "idle frame", seconds, count, 1000, "per_graphic_vs_1000");
}
BENCHMARK(BM_IdleFrameOverGraphics)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
