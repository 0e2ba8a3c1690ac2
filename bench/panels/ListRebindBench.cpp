// The scroll path of a recycling list: scrolling a grid of 200 rows by a whole window rebinds 100
// item objects, each calling its Lua table's ".Create" and the script's item callback, against
// 100 bare call-adapter calls of the same ".Create" with the same arguments, in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ScriptHost.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "script/LuaCallAdapter.h"
#include "ui/lists/UIWarpContent.h"

namespace {

using ClubFramework::PanelManager;

constexpr int kWindow = 100;

const char* const kScript = R"(
function Main() end
created = 0
called = 0
Row = {}
function Row.Create(panel, id, data) created = created + data end
function OnRow(id, data) called = called + id end
)";

// A started Lua manager and one panel (id 0) whose entry 0 is a vertical grid of 100-high rows,
// 100 alive, started from Lua with the table "Row" and the callback OnRow.
struct ListHost {
  ListHost() : script(kScript) {
    manager = script.Start();
    PanelManager::callLuaFuncAdapter = manager;
    PanelManager::Instance()->Initialize();
    engine::GameObject* panel = engine::GameObject::Create("p_listPanel");
    panel->AddComponent<engine::RectTransform>();
    auto* behaviour = panel->AddComponent<ClubFramework::LuaBehaviour>();
    engine::GameObject* view = engine::GameObject::Create("grid", panel);
    auto* viewRect = view->AddComponent<engine::RectTransform>();
    viewRect->SetSizeDelta({600, 1000});
    viewRect->SetPivot({0, 1});
    scroll = view->AddComponent<engine::UI::ScrollRect>();
    engine::GameObject* contentObject = engine::GameObject::Create("Content", view);
    content = contentObject->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    scroll->SetContent(content);
    row = engine::GameObject::CreateTemplate("Row");
    row->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 100});
    auto* grid = view->AddComponent<club::UIWarpContent>();
    grid->arrangement = club::UIWarpContent::Arrangement::Vertical;
    grid->cellHeight = 100;
    grid->viewCount = kWindow;
    grid->scrollRect = scroll;
    grid->content = content;
    grid->goItemPrefab = row.get();
    behaviour->AddBehaviour(grid);
    manager->GetState()->DoString("ClubFramework.PanelManager.InitWarpContent(0, 0, 'Row', 200, true, OnRow)");
  }
  // Scrolls by one window: 100 items go to the queue and come back for the entering rows.
  void ScrollWindow() {
    atEnd = !atEnd;
    content->SetAnchoredPosition({0, atEnd ? 100.0f * kWindow : 0.0f});
    scroll->GetOnValueChanged().Invoke({0, 0.5f});
  }

  club::bench::ScriptHost script;
  ClubFramework::LuaManager* manager = nullptr;
  std::shared_ptr<engine::GameObject> row;
  engine::UI::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  bool atEnd = false;
};

ListHost& TheListHost() {
  static ListHost host;
  return host;
}

void BM_ListRebind100_Bound(benchmark::State& state) {
  ListHost& host = TheListHost();
  for (auto _ : state) host.ScrollWindow();
  state.SetItemsProcessed(state.iterations() * kWindow);
}

void BM_ListRebind100_BareCreateCalls(benchmark::State& state) {
  ListHost& host = TheListHost();
  club::LuaCallAdapter* adapter = host.manager;
  int first = 0;
  for (auto _ : state) {
    first = first == 0 ? kWindow : 0;
    for (int i = 0; i < kWindow; ++i) adapter->CallLuaFunc("Row.Create", 0, 1 + i, first + i);
  }
  state.SetItemsProcessed(state.iterations() * kWindow);
}

BENCHMARK(BM_ListRebind100_Bound);
BENCHMARK(BM_ListRebind100_BareCreateCalls);

}  // namespace
