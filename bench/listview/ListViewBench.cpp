// One frame of a 100,000-item list during a continuous scroll (about a dozen items shown: a
// 400-long viewport, 110 per item, the tuned distances), with a host item factory and with a
// script's factory through the list's binding table, against moving the same number of rectangle
// transforms by hand. The differences are the list's own cost per frame (the edge checks, the
// recycling through the pools and the content length) and what the script calls add to it.
//
// Also: a frame that scrolls a list of 200 and of 20,000 rows by 100 rows (back and forth, so that
// every frame moves as far), its time over the 200-row list's as `vs_200_rows` (near 1 while the
// frame's cost does not grow with the rows); and the resident memory after 1,000 such scroll frames
// over that after the first ten (`grown_KiB`, near 0 while nothing grows per frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/Baseline.h"
#include "bench/support/ResidentMemory.h"
#include "bench/support/ScriptHost.h"
#include "platform/bridge/Stack.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/OrvaneListViewTwo.h"

namespace {

using RecycleScrollView::OrvaneListViewTwo;
using RecycleScrollView::OrvanelistVItem2;

constexpr int kItems = 100000;
constexpr float kScrollPerFrame = 37;

// The list's scene objects; the engine player is the caller's.
struct Scene {
  std::shared_ptr<engine::GameObject> prefab = engine::GameObject::CreateTemplate("Row");
  engine::RectTransform* content = nullptr;
  OrvaneListViewTwo* list = nullptr;

  Scene() {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::UI::Canvas>();
    engine::GameObject* object = engine::GameObject::Create("List", root);
    object->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 400});
    auto* scroll = object->AddComponent<engine::UI::ScrollRect>();
    scroll->SetMovementType(engine::UI::ScrollRect::MovementType::Unrestricted);
    content = engine::GameObject::Create("Content", object)->AddComponent<engine::RectTransform>();
    scroll->SetContent(content);
    prefab->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 100});
    list = object->AddComponent<OrvaneListViewTwo>();
    list->AddItemPrefab({prefab.get(), 10, 0, 0});
  }
};

// Scrolls the content a little further each frame and runs the list's frame.
void ScrollFrames(benchmark::State& state, Scene& scene) {
  scene.list->Update();
  const float end = static_cast<float>(kItems) * 110 - 2000;
  float scrolled = 0;
  for (auto _ : state) {
    scrolled += kScrollPerFrame;
    if (scrolled > end) scrolled = 0;
    scene.content->SetAnchoredPosition({0, scrolled});
    scene.list->Update();
  }
  state.counters["shown"] = static_cast<double>(scene.list->GetShownItemCount());
}

void BM_ListFrameWhileScrolling(benchmark::State& state) {
  engine::Player player;
  Scene scene;
  RecycleScrollView::OrvaneLVInitParam tuning;
  tuning.mItemDefaultWithPaddingSize = 110;
  scene.list->InitListView(kItems,
                           RecycleScrollView::ItemFactory([](OrvaneListViewTwo* list, int index) -> OrvanelistVItem2* {
                             OrvanelistVItem2* item = list->NewListViewItem("Row");
                             item->SetUserIntData1(index);
                             return item;
                           }),
                           &tuning);
  ScrollFrames(state, scene);
}
BENCHMARK(BM_ListFrameWhileScrolling)->Unit(benchmark::kMicrosecond);

constexpr float kRowSize = 110;
constexpr int kRowsPerFrame = 100;

// A list of `rows` rows with the host factory, and a scroll that moves it by 100 rows a frame,
// turning back at either end.
class JumpingScroll {
 public:
  explicit JumpingScroll(int rows) : end_(static_cast<float>(rows) * kRowSize - 2000) {
    RecycleScrollView::OrvaneLVInitParam tuning;
    tuning.mItemDefaultWithPaddingSize = kRowSize;
    scene_.list->InitListView(
        rows,
        RecycleScrollView::ItemFactory([](OrvaneListViewTwo* list, int index) -> OrvanelistVItem2* {
          OrvanelistVItem2* item = list->NewListViewItem("Row");
          item->SetUserIntData1(index);
          return item;
        }),
        &tuning);
    scene_.list->Update();
  }

  void Frame() {
    const float step = kRowSize * kRowsPerFrame;
    if (scrolled_ + step * direction_ > end_ || scrolled_ + step * direction_ < 0) direction_ = -direction_;
    scrolled_ += step * direction_;
    scene_.content->SetAnchoredPosition({0, scrolled_});
    scene_.list->Update();
  }

 private:
  Scene scene_;
  float end_;
  float scrolled_ = 0;
  float direction_ = 1;
};

void BM_ListFrameScrolling100Rows(benchmark::State& state) {
  engine::Player player;
  JumpingScroll scroll(static_cast<int>(state.range(0)));
  const double seconds = club::bench::TimedLoop(state, [&] { scroll.Frame(); });
  if (state.range(0) == 200) club::bench::RecordBaseline("jump/200", seconds);
  club::bench::ReportRatio(state, "jump/200", seconds, "vs_200_rows");
}
BENCHMARK(BM_ListFrameScrolling100Rows)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One iteration: 1,000 scroll frames of a 20,000-row list on a fresh list.
void BM_ListScrollsResidentGrowth(benchmark::State& state) {
  double grown = 0;
  for (auto _ : state) {
    engine::Player player;
    JumpingScroll scroll(20000);
    grown = club::bench::ResidentGrowthKiB(10, 1000, [&] { scroll.Frame(); });
  }
  state.counters["grown_KiB"] = grown;
}
BENCHMARK(BM_ListScrollsResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListFrameWhileScrollingLuaFactory(benchmark::State& state) {
  club::bench::ScriptHost host(R"(
    function Main() end
    function Factory(list, index)
      local item = list:NewListViewItem("Row")
      item.UserIntData1 = index
      return item
    end
  )");
  ClubFramework::LuaManager* manager = host.Start();
  Scene scene;
  bridge::LuaState& lua = *manager->GetState();
  bridge::Stack<OrvaneListViewTwo*>::Push(lua.GetMain(), lua, scene.list);
  lua_setglobal(lua.GetMain(), "list");
  lua.DoString(R"(
    local tuning = RecycleScrollView.OrvaneLVInitParam.New()
    tuning.mItemDefaultWithPaddingSize = 110
    list:InitListView()" + std::to_string(kItems) + R"(, Factory, tuning)
  )");
  ScrollFrames(state, scene);
}
BENCHMARK(BM_ListFrameWhileScrollingLuaFactory)->Unit(benchmark::kMicrosecond);

void BM_MoveRectsByHand(benchmark::State& state) {
  engine::Player player;
  Scene scene;
  std::vector<engine::RectTransform*> rects;
  for (int i = 0; i < 12; ++i) {
    rects.push_back(engine::GameObject::Create("Row", scene.content->GetGameObject())
                        ->AddComponent<engine::RectTransform>());
  }
  float scrolled = 0;
  for (auto _ : state) {
    scrolled += kScrollPerFrame;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      rects[i]->SetAnchoredPosition({0, scrolled - 110 * static_cast<float>(i)});
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MoveRectsByHand)->Unit(benchmark::kMicrosecond);

}  // namespace
