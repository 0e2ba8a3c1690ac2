// The script host's hot paths, each against a plain baseline measured in the same run:
//  - the start-up to "Main" (state, native modules, every binding table, Lua-side start-up, a
//    one-line Main.lua read from the file-mode folder) against a bare state that runs the same
//    chunk; the binder's own "Register lua type cost time" figure is reported as a counter;
//  - a host call of a Lua global function by dotted name with one argument through the call
//    adapter, against a bare lua_getglobal + lua_pcall of the same function;
//  - the binder registering every binding table on a fresh state, against creating that state
//    (the bridge's state with its standard libraries) alone; the binder's own figure again as a
//    counter.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/Baseline.h"
#include "bench/support/ScriptHost.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "startup/LuaBinder.h"
#include "script/LuaManager.h"

namespace {

const char* kMain = "function Main() started = (started or 0) + 1 end function OnTick(n) total = (total or 0) + n end";

// Parses the binder's figure out of the console line.
class CostCapture {
 public:
  CostCapture() {
    id_ = engine::Console::AddMainThreadHandler([this](const engine::LogMessage& message) {
      const std::string prefix = "Register lua type cost time: ";
      if (message.text.rfind(prefix, 0) == 0) seconds = std::stod(message.text.substr(prefix.size()));
    });
  }
  ~CostCapture() { engine::Console::RemoveHandler(id_); }
  double seconds = 0;

 private:
  int id_ = 0;
};

void BM_StartUpToMain(benchmark::State& state) {
  // The binder times itself with the player's real-time clock, which must run for the figure to
  // be more than 0.
  club::bench::ScriptHost host(kMain, engine::PlayerOptions{.deterministic = false});
  CostCapture cost;
  double total = 0;
  for (auto _ : state) {
    ClubFramework::LuaManager* manager = host.Start();
    benchmark::DoNotOptimize(manager->GetState());
    total += cost.seconds;
    state.PauseTiming();
    engine::DestroyImmediate(manager);
    host.player->Tick(1);
    state.ResumeTiming();
  }
  state.counters["register_ms"] = benchmark::Counter(total * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartUpToMain)->Unit(benchmark::kMillisecond);

void BM_BareStateRunsMain(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_loadstring(L, kMain);
    lua_pcall(L, 0, 0, 0);
    lua_getglobal(L, "Main");
    lua_pcall(L, 0, 0, 0);
    lua_close(L);
  }
}
BENCHMARK(BM_BareStateRunsMain)->Unit(benchmark::kMillisecond);

void BM_CallLuaFuncOneArgument(benchmark::State& state) {
  club::bench::ScriptHost host(kMain);
  ClubFramework::LuaManager* manager = host.Start();
  club::LuaCallAdapter& adapter = *manager;
  for (auto _ : state) adapter.CallLuaFunc("OnTick", 1);
}
BENCHMARK(BM_CallLuaFuncOneArgument);

void BM_BareGetGlobalPCall(benchmark::State& state) {
  club::bench::ScriptHost host(kMain);
  ClubFramework::LuaManager* manager = host.Start();
  lua_State* L = manager->GetState()->GetMain();
  for (auto _ : state) {
    lua_getglobal(L, "OnTick");
    lua_pushinteger(L, 1);
    if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  }
}
BENCHMARK(BM_BareGetGlobalPCall);

void BM_BareBridgeState(benchmark::State& state) {
  engine::Player player(engine::PlayerOptions{.deterministic = false});
  const double seconds = club::bench::TimedLoop(state, [] {
    bridge::LuaState lua;
    benchmark::DoNotOptimize(lua.GetMain());
  });
  club::bench::RecordBaseline("bare_bridge_state", seconds);
}
BENCHMARK(BM_BareBridgeState)->Unit(benchmark::kMillisecond);

// A fresh state and every binding table on it; "ratio" is over the bare state's creation.
void BM_BindEveryTable(benchmark::State& state) {
  engine::Player player(engine::PlayerOptions{.deterministic = false});
  CostCapture cost;
  double total = 0;
  const double seconds = club::bench::TimedLoop(state, [&] {
    bridge::LuaState lua;
    ClubFramework::LuaBinder::Bind(lua);
    total += cost.seconds;
  });
  club::bench::ReportRatio(state, "bare_bridge_state", seconds, "ratio");
  state.counters["register_ms"] = benchmark::Counter(total * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BindEveryTable)->Unit(benchmark::kMillisecond);

}  // namespace
