// Widget setters called from Lua through their binding rows, each against a bare lua_CFunction
// that reads the same arguments and calls the same host operation, in the same run:
//  - SetTextValue and SetImageColor (the packed code) at the shortest and the longest address;
//  - the type-tested 7-argument form of SetDOTweenAnimationPlayMove (a start flag after a
//    two-integer address), which also builds and plays a tween on every call.
// Every iteration runs a Lua loop of 1000 calls.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ScriptHost.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/bridge/LuaApi.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAnimation.h"

namespace {

using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;

std::int32_t IntAt(lua_State* L, int index) { return static_cast<std::int32_t>(lua_tointeger(L, index)); }
float FloatAt(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }

// The bare baselines: the same reads and the same host operation, no checks or dispatch.
int BareSetText2(lua_State* L) {
  PanelManager::SetTextValue({IntAt(L, 1), IntAt(L, 2)}, std::string(lua_tostring(L, 3)));
  return 0;
}
int BareSetText4(lua_State* L) {
  PanelManager::SetTextValue({IntAt(L, 1), IntAt(L, 2), IntAt(L, 3), IntAt(L, 4)}, std::string(lua_tostring(L, 5)));
  return 0;
}
int BareSetColor2(lua_State* L) {
  PanelManager::SetImageColor({IntAt(L, 1), IntAt(L, 2)}, static_cast<std::uint64_t>(lua_tonumber(L, 3)));
  return 0;
}
int BareSetColor4(lua_State* L) {
  PanelManager::SetImageColor({IntAt(L, 1), IntAt(L, 2), IntAt(L, 3), IntAt(L, 4)},
                              static_cast<std::uint64_t>(lua_tonumber(L, 5)));
  return 0;
}
int BareMove7(lua_State* L) {
  PanelManager::SetDOTweenAnimationPlayMove({IntAt(L, 1), IntAt(L, 2)}, lua_toboolean(L, 3) != 0, FloatAt(L, 4),
                                            FloatAt(L, 5), FloatAt(L, 6), FloatAt(L, 7));
  return 0;
}

// A started Lua manager and one panel (id 0): label 1, image 2 and a move tween 3 in its list;
// a row (0) whose cell (0) holds a label (0) and an image (1).
struct Host {
  Host() : script("function Main() end") {
    manager = script.Start();
    PanelManager::callLuaFuncAdapter = manager;
    PanelManager::Instance()->Initialize();

    engine::GameObject* panel = Make("p_benchPanel", nullptr);
    auto* behaviour = panel->AddComponent<ClubFramework::LuaBehaviour>();
    engine::GameObject* row = Make("row", panel);
    auto* rowBehaviour = row->AddComponent<ClubFramework::ControlLuaBehaviour>();
    engine::GameObject* cell = Make("cell", row);
    auto* cellBehaviour = cell->AddComponent<ClubFramework::ControlLuaBehaviour>();
    behaviour->AddBehaviour(rowBehaviour);
    behaviour->AddBehaviour(Make("label", panel)->AddComponent<engine::UI::Text>());
    behaviour->AddBehaviour(Make("image", panel)->AddComponent<engine::UI::Image>());
    engine::GameObject* mover = Make("mover", panel);
    auto* move = mover->AddComponent<tween::TweenAnimation>();
    move->animationType = tween::TweenAnimationKind::LocalMove;
    move->target = mover;
    behaviour->AddBehaviour(move);
    rowBehaviour->AddBehaviour(cellBehaviour);
    cellBehaviour->AddBehaviour(Make("label", cell)->AddComponent<engine::UI::Text>());
    cellBehaviour->AddBehaviour(Make("image", cell)->AddComponent<engine::UI::Image>());

    lua_State* L = State();
    lua_register(L, "BareSetText2", &BareSetText2);
    lua_register(L, "BareSetText4", &BareSetText4);
    lua_register(L, "BareSetColor2", &BareSetColor2);
    lua_register(L, "BareSetColor4", &BareSetColor4);
    lua_register(L, "BareMove7", &BareMove7);
  }
  static engine::GameObject* Make(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
  }
  lua_State* State() const { return manager->GetState()->GetMain(); }

  club::bench::ScriptHost script;
  ClubFramework::LuaManager* manager = nullptr;
};

Host& TheHost() {
  static Host host;
  return host;
}

// Runs `call` 1000 times per iteration inside one compiled Lua loop.
void RunLoop(benchmark::State& state, const std::string& call) {
  lua_State* L = TheHost().State();
  const std::string chunk = "local PM = ClubFramework.PanelManager for i = 1, 1000 do " + call + " end";
  if (luaL_loadstring(L, chunk.c_str()) != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
    return;
  }
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      break;
    }
    TheHost().script.player->Tick(1);
  }
  lua_pop(L, 1);
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_SetTextValue_A2_Bound(benchmark::State& s) { RunLoop(s, "PM.SetTextValue(0, 1, 'gold')"); }
void BM_SetTextValue_A2_Bare(benchmark::State& s) { RunLoop(s, "BareSetText2(0, 1, 'gold')"); }
void BM_SetTextValue_A4_Bound(benchmark::State& s) { RunLoop(s, "PM.SetTextValue(0, 0, 0, 0, 'gold')"); }
void BM_SetTextValue_A4_Bare(benchmark::State& s) { RunLoop(s, "BareSetText4(0, 0, 0, 0, 'gold')"); }
void BM_SetImageColor_A2_Bound(benchmark::State& s) { RunLoop(s, "PM.SetImageColor(0, 2, 0xFF000080)"); }
void BM_SetImageColor_A2_Bare(benchmark::State& s) { RunLoop(s, "BareSetColor2(0, 2, 0xFF000080)"); }
void BM_SetImageColor_A4_Bound(benchmark::State& s) { RunLoop(s, "PM.SetImageColor(0, 0, 0, 1, 0xFF000080)"); }
void BM_SetImageColor_A4_Bare(benchmark::State& s) { RunLoop(s, "BareSetColor4(0, 0, 0, 1, 0xFF000080)"); }
void BM_SetDOTweenAnimationPlayMove_7_Bound(benchmark::State& s) {
  RunLoop(s, "PM.SetDOTweenAnimationPlayMove(0, 3, true, 0, 0, 10, 10)");
}
void BM_SetDOTweenAnimationPlayMove_7_Bare(benchmark::State& s) { RunLoop(s, "BareMove7(0, 3, true, 0, 0, 10, 10)"); }

BENCHMARK(BM_SetTextValue_A2_Bound);
BENCHMARK(BM_SetTextValue_A2_Bare);
BENCHMARK(BM_SetTextValue_A4_Bound);
BENCHMARK(BM_SetTextValue_A4_Bare);
BENCHMARK(BM_SetImageColor_A2_Bound);
BENCHMARK(BM_SetImageColor_A2_Bare);
BENCHMARK(BM_SetImageColor_A4_Bound);
BENCHMARK(BM_SetImageColor_A4_Bare);
BENCHMARK(BM_SetDOTweenAnimationPlayMove_7_Bound);
BENCHMARK(BM_SetDOTweenAnimationPlayMove_7_Bare);

}  // namespace
