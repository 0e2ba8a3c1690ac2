// Scrolling long recycling lists through 1,000 positions by their scroll view, one frame per
// position, against the same scroll view moving the same content with no list attached. The
// ratio to the baseline is what the list's window bookkeeping adds per scroll event. The
// multi-template list looks up its first index by a walk over the entries on every event; its
// ratio tells whether that walk needs prefix sums.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpMultiContent.h"

namespace {

constexpr int kItems = 10000;
constexpr int kPositions = 1000;

enum class Attached { None, Grid, Multi };

// A 600 x 1200 vertical scroll view over a content of the grid's length (3 per line, 200-high
// cells, 6 lines alive) or of the multi list's (templates of 100 and 300 alternating, a gap of
// 10), with the list when one is attached.
struct ScrolledList {
  explicit ScrolledList(Attached attached) {
    engine::Console::SetEcho(false);
    engine::GameObject* object = engine::GameObject::Create("Scroll");
    auto* view = object->AddComponent<engine::RectTransform>();
    view->SetSizeDelta({600, 1200});
    view->SetPivot({0, 1});
    scroll = object->AddComponent<engine::UI::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    engine::GameObject* contentObject = engine::GameObject::Create("Content", object);
    content = contentObject->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    scroll->SetContent(content);
    prefab = engine::GameObject::CreateTemplate("Item");
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    std::vector<int> templates;
    for (int i = 0; i < kItems; ++i) templates.push_back(i % 2);
    const float multiLength =
        static_cast<float>(kItems / 2) * (100 + 300) + static_cast<float>(kItems - 1) * 10;
    content->SetSizeDelta({600, attached == Attached::Multi ? multiLength : 200.0f * ((kItems + 2) / 3)});
    if (attached == Attached::Grid) {
      auto* grid = object->AddComponent<club::UIWarpContent>();
      grid->arrangement = club::UIWarpContent::Arrangement::Vertical;
      grid->maxPerLine = 3;
      grid->viewCount = 6;
      grid->scrollRect = scroll;
      grid->content = content;
      grid->goItemPrefab = prefab.get();
      grid->Init(kItems, true);
    } else if (attached == Attached::Multi) {
      object->SetActive(false);
      auto* multi = object->AddComponent<club::UIWarpMultiContent>();
      multi->arrangement = club::UIWarpMultiContent::Arrangement::Vertical;
      multi->cellSpace = 10;
      multi->scrollRect = scroll;
      multi->content = content;
      for (float height : {100.0f, 300.0f}) {
        engine::GameObject* templ = engine::GameObject::Create("Template", contentObject);
        auto* rect = templ->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({600, height});
        multi->itemTemplates.emplace_back(rect);
      }
      object->SetActive(true);
      player.Tick(1);
      multi->Init(templates);
    }
    player.Tick(1);
  }

  void ScrollThrough() {
    for (int p = 0; p < kPositions; ++p) {
      scroll->SetVerticalNormalizedPosition(1.0f -
                                            static_cast<float>(p) / static_cast<float>(kPositions - 1));
      player.Tick(1);
    }
  }

  engine::Player player;
  engine::UI::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  std::shared_ptr<engine::GameObject> prefab;
};

void ScrollBench(benchmark::State& state, Attached attached) {
  ScrolledList list(attached);
  for (auto _ : state) {
    list.ScrollThrough();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPositions);
}

void BM_ScrollViewAlone(benchmark::State& state) {
  ScrollBench(state, Attached::None);
}
void BM_GridListScrolled(benchmark::State& state) {
  ScrollBench(state, Attached::Grid);
}
void BM_MultiTemplateListScrolled(benchmark::State& state) {
  ScrollBench(state, Attached::Multi);
}

BENCHMARK(BM_ScrollViewAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridListScrolled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiTemplateListScrolled)->Unit(benchmark::kMillisecond);

}  // namespace
