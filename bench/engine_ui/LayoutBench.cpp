#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/Baseline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/engine/ui/text/Text.h"

namespace {

using namespace engine::UI;

// A vertical group of `items` children, each with a layout element (controlled heights).
engine::RectTransform* BuildColumn(int items) {
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<Canvas>();
  engine::GameObject* column = engine::GameObject::Create("Column", canvas->GetGameObject());
  auto* rect = column->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({400, 20000});
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(4);
  group->SetChildForceExpandHeight(false);
  for (int i = 0; i < items; ++i) {
    engine::GameObject* item = engine::GameObject::Create("Item" + std::to_string(i), column);
    item->AddComponent<engine::RectTransform>();
    item->AddComponent<LayoutElement>()->SetPreferredHeight(static_cast<float>(20 + i % 7));
  }
  return rect;
}

// Baseline: walking the same children and writing their placement by hand.
void BM_HandPlacedColumn500(benchmark::State& state) {
  engine::Player player;
  engine::RectTransform* column = BuildColumn(500);
  for (auto _ : state) {
    float y = 0;
    for (std::size_t i = 0; i < column->GetChildCount(); ++i) {
      auto* child = dynamic_cast<engine::RectTransform*>(column->GetChild(i));
      child->SetAnchoredPosition({200, -y - 10});
      child->SetSizeDelta({400, 20});
      y += 24;
    }
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_HandPlacedColumn500);

void BM_LayoutPassVerticalGroup500(benchmark::State& state) {
  engine::Player player;
  engine::RectTransform* column = BuildColumn(500);
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
}
BENCHMARK(BM_LayoutPassVerticalGroup500);

// Whole frames. The baseline is a frame with a canvas and nothing under it; the 500-row column
// (plus a text heading it) then runs frames with nothing changed, and frames that change the
// text each time (the column is laid out again: the text's height feeds it).
void BM_EmptyFrame(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::Player player;
  engine::GameObject::Create("Canvas")->AddComponent<Canvas>();
  player.Tick(2);
  const double seconds = club::bench::TimedLoop(state, [&] { player.Tick(1); });
  club::bench::RecordBaseline("empty_frame", seconds);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The column of BuildColumn with a text above its rows.
Text* BuildHeadedColumn(int items) {
  engine::RectTransform* column = BuildColumn(items);
  Text* heading = engine::GameObject::Create("Heading", column->GetGameObject())->AddComponent<Text>();
  heading->GetTransform()->SetAsFirstSibling();
  heading->SetText("Tables");
  return heading;
}

void BM_IdleFrameOverColumn500(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::Player player;
  BuildHeadedColumn(500);
  player.Tick(2);
  const double seconds = club::bench::TimedLoop(state, [&] { player.Tick(1); });
  club::bench::ReportRatio(state, "empty_frame", seconds, "vs_empty");
}
BENCHMARK(BM_IdleFrameOverColumn500)->Unit(benchmark::kMicrosecond);

void BM_TextChangedFrameOverColumn500(benchmark::State& state) {
  engine::Console::SetEcho(false);
  engine::Player player;
  Text* heading = BuildHeadedColumn(500);
  player.Tick(2);
  int frame = 0;
  const double seconds = club::bench::TimedLoop(state, [&] {
    heading->SetText((++frame % 2) != 0 ? "Tables and seats\nfor tonight" : "Tables");
    player.Tick(1);
  });
  club::bench::ReportRatio(state, "empty_frame", seconds, "vs_empty");
}
BENCHMARK(BM_TextChangedFrameOverColumn500)->Unit(benchmark::kMicrosecond);

}  // namespace
