#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutRebuilder.h"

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

}  // namespace
