// Widget setters called from Lua through their binding rows, each against a bare lua_CFunction
// that reads the same arguments and calls the same host operation, in the same run:
//  - SetTextValue and SetImageColor (the packed code) at the shortest and the longest address;
//  - the type-tested 7-argument form of SetDOTweenAnimationPlayMove (a start flag after a
//    two-integer address), which also builds and plays a tween on every call.
//  - SetObjPosition and GetAnchoredPosition (two result slots) at the shortest and longest address.
// Every iteration runs a Lua loop of 1000 calls.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/ScriptHost.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/bridge/LuaApi.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/tween/TweenAnimation.h"

namespace {

using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;

// Neither reader raises a Lua error: an argument that is not convertible to a number reads as 0,
// so a wrong call in a chunk goes to widget 0 instead of failing.
std::int32_t IntAt(lua_State* L, int index) { return static_cast<std::int32_t>(lua_tointeger(L, index)); }
float FloatAt(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }

// The bare baselines: the same reads and the same host operation, no checks or dispatch.
int BareSetText2(lua_State* L) {
  // Needs a string or a number at index 3: for other types lua_tostring returns null, from which a
  // std::string must not be built.
  PanelManager::SetTextValue({IntAt(L, 1), IntAt(L, 2)}, std::string(lua_tostring(L, 3)));
  return 0;
}
int BareSetText4(lua_State* L) {
  PanelManager::SetTextValue({IntAt(L, 1), IntAt(L, 2), IntAt(L, 3), IntAt(L, 4)}, std::string(lua_tostring(L, 5)));
  return 0;
}
int BareSetColor2(lua_State* L) {
  // Read as a double, not through IntAt: the benchmarks pass 0xFF000080, which is 4278190208,
  // above the signed 32-bit maximum of 2147483647. A double holds it exactly.
  PanelManager::SetImageColor({IntAt(L, 1), IntAt(L, 2)}, static_cast<std::uint64_t>(lua_tonumber(L, 3)));
  return 0;
}
int BareSetColor4(lua_State* L) {
  PanelManager::SetImageColor({IntAt(L, 1), IntAt(L, 2), IntAt(L, 3), IntAt(L, 4)},
                              static_cast<std::uint64_t>(lua_tonumber(L, 5)));
  return 0;
}
int BareSetPosition2(lua_State* L) {
  PanelManager::SetObjPosition({IntAt(L, 1), IntAt(L, 2)}, FloatAt(L, 3), FloatAt(L, 4));
  return 0;
}
int BareSetPosition4(lua_State* L) {
  PanelManager::SetObjPosition({IntAt(L, 1), IntAt(L, 2), IntAt(L, 3), IntAt(L, 4)}, FloatAt(L, 5), FloatAt(L, 6));
  return 0;
}
// Lua takes the returned count from the top of the stack in push order, so x must be pushed first
// to become the first result.
int PushPair(lua_State* L, float x, float y) {
  lua_pushnumber(L, x);
  lua_pushnumber(L, y);
  return 2;
}
int BareGetAnchored2(lua_State* L) {
  float x = 0;
  float y = 0;
  PanelManager::GetAnchoredPosition({IntAt(L, 1), IntAt(L, 2)}, x, y);
  return PushPair(L, x, y);
}
int BareGetAnchored4(lua_State* L) {
  float x = 0;
  float y = 0;
  PanelManager::GetAnchoredPosition({IntAt(L, 1), IntAt(L, 2), IntAt(L, 3), IntAt(L, 4)}, x, y);
  return PushPair(L, x, y);
}
int BareMove7(lua_State* L) {
  // The address takes indexes 1 and 2, the flag 3 and the four floats 4 to 7. lua_toboolean treats
  // just nil and false as false, so a 0 passed as the flag would count as true.
  PanelManager::SetDOTweenAnimationPlayMove({IntAt(L, 1), IntAt(L, 2)}, lua_toboolean(L, 3) != 0, FloatAt(L, 4),
                                            FloatAt(L, 5), FloatAt(L, 6), FloatAt(L, 7));
  return 0;
}

// A started Lua manager and one panel (id 0): label 1, image 2, a move tween 3 and its own
// transform 4 in its list; a row (0) whose cell (0) holds a label (0), an image (1) and its
// transform (2).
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
    // The order of these AddBehaviour calls sets the entry numbers that the benchmark chunks
    // address: row 0, label 1, image 2, tween 3, transform 4. Insert a new widget at the end, or
    // the numbers in the chunks must change with it.
    behaviour->AddBehaviour(rowBehaviour);
    behaviour->AddBehaviour(Make("label", panel)->AddComponent<engine::UI::Text>());
    behaviour->AddBehaviour(Make("image", panel)->AddComponent<engine::UI::Image>());
    engine::GameObject* mover = Make("mover", panel);
    auto* move = mover->AddComponent<tween::TweenAnimation>();
    move->animationType = tween::TweenAnimationKind::LocalMove;
    move->target = mover;
    behaviour->AddBehaviour(move);
    behaviour->AddBehaviour(panel->GetTransform());
    // A four-integer address walks down these lists: (0, 0, 0, 1) is panel 0, its entry 0 (the
    // row), the row's entry 0 (the cell), and the cell's entry 1 (the image).
    rowBehaviour->AddBehaviour(cellBehaviour);
    cellBehaviour->AddBehaviour(Make("label", cell)->AddComponent<engine::UI::Text>());
    cellBehaviour->AddBehaviour(Make("image", cell)->AddComponent<engine::UI::Image>());
    cellBehaviour->AddBehaviour(cell->GetTransform());

    lua_State* L = State();
    // The bare functions become plain globals, so a call looks up one name, as a bound call looks
    // up one field of the local PM.
    lua_register(L, "BareSetText2", &BareSetText2);
    lua_register(L, "BareSetText4", &BareSetText4);
    lua_register(L, "BareSetColor2", &BareSetColor2);
    lua_register(L, "BareSetColor4", &BareSetColor4);
    lua_register(L, "BareMove7", &BareMove7);
    lua_register(L, "BareSetPosition2", &BareSetPosition2);
    lua_register(L, "BareSetPosition4", &BareSetPosition4);
    lua_register(L, "BareGetAnchored2", &BareGetAnchored2);
    lua_register(L, "BareGetAnchored4", &BareGetAnchored4);
  }
  // A null parent makes a root object, as for the panel.
  static engine::GameObject* Make(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object;
  }
  lua_State* State() const { return manager->GetState()->GetMain(); }

  club::bench::ScriptHost script;
  ClubFramework::LuaManager* manager = nullptr;
};

// Built on the first call and then shared by all the benchmarks here, so widget state and the Lua
// stack carry over from one to the next. RunLoop calls it before its timed loop, which keeps the
// set-up out of the times.
Host& TheHost() {
  static Host host;
  return host;
}

// Runs `call` 1000 times per iteration inside one compiled Lua loop.
void RunLoop(benchmark::State& state, const std::string& call) {
  lua_State* L = TheHost().State();
  // PM is fetched once per chunk run, outside the Lua loop, so its two global and field lookups
  // are spread over 1000 calls.
  const std::string chunk = "local PM = ClubFramework.PanelManager for i = 1, 1000 do " + call + " end";
  // Compiled once, before timing. On success the function stays on the stack for the whole run; on
  // failure an error message takes its place, and is read before the pop because Lua may collect
  // it afterwards.
  if (luaL_loadstring(L, chunk.c_str()) != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
    return;
  }
  for (auto _ : state) {
    // lua_pcall consumes the function it calls, so a copy is pushed and the compiled original
    // stays below for the next iteration.
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      // SkipWithError does not leave the loop by itself. Breaking, rather than returning, still
      // reaches the pop of the compiled chunk.
      break;
    }
    // Ticks inside the timed region, once per 1000 calls, for bound and bare runs alike, so its
    // cost is part of both figures.
    TheHost().script.player->Tick(1);
  }
  lua_pop(L, 1);
  // Must match the loop count written in the chunk: one item is one widget call.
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
// Address (0, 3) is the tween, true the start flag, and the remaining four numbers are the floats
// that BareMove7 reads from index 4 on.
void BM_SetDOTweenAnimationPlayMove_7_Bound(benchmark::State& s) {
  RunLoop(s, "PM.SetDOTweenAnimationPlayMove(0, 3, true, 0, 0, 10, 10)");
}
void BM_SetDOTweenAnimationPlayMove_7_Bare(benchmark::State& s) { RunLoop(s, "BareMove7(0, 3, true, 0, 0, 10, 10)"); }

void BM_SetObjPosition_A2_Bound(benchmark::State& s) { RunLoop(s, "PM.SetObjPosition(0, 4, 1, 2)"); }
void BM_SetObjPosition_A2_Bare(benchmark::State& s) { RunLoop(s, "BareSetPosition2(0, 4, 1, 2)"); }
// The first four integers address the cell's transform; the last two, 1 and 2, are the position,
// read by the bare form at indexes 5 and 6.
void BM_SetObjPosition_A4_Bound(benchmark::State& s) { RunLoop(s, "PM.SetObjPosition(0, 0, 0, 2, 1, 2)"); }
void BM_SetObjPosition_A4_Bare(benchmark::State& s) { RunLoop(s, "BareSetPosition4(0, 0, 0, 2, 1, 2)"); }
// The bound form takes two nils in the places of the host call's x and y, which the bare form
// leaves out, so the bound call also passes two more arguments.
void BM_GetAnchoredPosition_A2_Bound(benchmark::State& s) { RunLoop(s, "local x, y = PM.GetAnchoredPosition(0, 4, nil, nil)"); }
void BM_GetAnchoredPosition_A2_Bare(benchmark::State& s) { RunLoop(s, "local x, y = BareGetAnchored2(0, 4)"); }
void BM_GetAnchoredPosition_A4_Bound(benchmark::State& s) {
  RunLoop(s, "local x, y = PM.GetAnchoredPosition(0, 0, 0, 2, nil, nil)");
}
void BM_GetAnchoredPosition_A4_Bare(benchmark::State& s) { RunLoop(s, "local x, y = BareGetAnchored4(0, 0, 0, 2)"); }

// Each bound benchmark is registered just before its bare partner, and they run in this order, so
// the two figures to compare are measured and printed next to each other.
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
BENCHMARK(BM_SetObjPosition_A2_Bound);
BENCHMARK(BM_SetObjPosition_A2_Bare);
BENCHMARK(BM_SetObjPosition_A4_Bound);
BENCHMARK(BM_SetObjPosition_A4_Bare);
BENCHMARK(BM_GetAnchoredPosition_A2_Bound);
BENCHMARK(BM_GetAnchoredPosition_A2_Bare);
BENCHMARK(BM_GetAnchoredPosition_A4_Bound);
BENCHMARK(BM_GetAnchoredPosition_A4_Bare);

}  // namespace
