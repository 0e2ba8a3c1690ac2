// The bridge's hot paths against bare Lua C API code doing the same work, measured in one run:
//  - a bound member call with two number arguments (obj:Sum(i, 2)) against a plain lua_CFunction
//    called the same way on a plain userdata whose metatable's __index is a table of functions
//    (`vs_plain`), and against a bare function in the bridge's class table, which shares the
//    bridge's member lookup; the same for a static call;
//  - pushing an object that already has a proxy, against pushing a number from the same binding;
//  - a host-to-Lua callback with two arguments against a bare lua_pcall of the same function.
// Each ratio is printed in its benchmark's row (baselines run first).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/Baseline.h"
#include "platform/bridge/Bridge.h"

namespace {

constexpr int kLoop = 1000;

class Calculator {
 public:
  double Sum(double a, double b) const { return a + b + bias; }
  double bias = 0;
};

struct PairDelegate : bridge::Callback<void(int, int)> {
  using Callback::Callback;
};

// Hand-written stack code: self from the proxy, two checked numbers, the call, the push.
int BareSum(lua_State* L) {
  auto* state = static_cast<bridge::LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
  bridge::ObjectSlot* slot = state->SlotAt(L, 1);
  if (slot == nullptr) return luaL_error(L, "no object");
  const auto* calculator = static_cast<const Calculator*>(slot->ptr);
  double a = luaL_checknumber(L, 2);
  double b = luaL_checknumber(L, 3);
  lua_pushnumber(L, calculator->Sum(a, b));
  return 1;
}

// The textbook C API member: a userdata checked by its metatable, its functions in a table.
constexpr const char* kPlainCalculator = "bench.PlainCalculator";

int PlainSum(lua_State* L) {
  const auto* calculator = *static_cast<Calculator**>(luaL_checkudata(L, 1, kPlainCalculator));
  double a = luaL_checknumber(L, 2);
  double b = luaL_checknumber(L, 3);
  lua_pushnumber(L, calculator->Sum(a, b));
  return 1;
}

void PushPlainCalculator(lua_State* L, Calculator* calculator) {
  *static_cast<Calculator**>(lua_newuserdata(L, sizeof(Calculator*))) = calculator;
  if (luaL_newmetatable(L, kPlainCalculator) != 0) {
    lua_newtable(L);
    lua_pushcfunction(L, &PlainSum);
    lua_setfield(L, -2, "Sum");
    lua_setfield(L, -2, "__index");
  }
  lua_setmetatable(L, -2);
}

int BareAdd(lua_State* L) {
  double a = luaL_checknumber(L, 1);
  double b = luaL_checknumber(L, 2);
  lua_pushnumber(L, a + b);
  return 1;
}

class Fixture {
 public:
  Fixture() {
    lua.BeginModule("");
    lua.BeginClass<Calculator>("Calculator");
    lua.Function("Sum", bridge::Fixed<&Calculator::Sum>);
    lua.Function("BareSum", &BareSum);
    lua.Function("Add", bridge::Fixed<[](double a, double b) { return a + b; }>);
    lua.Function("BareAdd", &BareAdd);
    lua.Function("Self", bridge::Fixed<[](Calculator* c) { return c; }>);
    lua.Function("Number", bridge::Fixed<[](Calculator* c) { return c->bias; }>);
    lua.Function("New", bridge::New<Calculator>);
    lua.EndClass();
    lua.RegisterDelegate<PairDelegate>("PairDelegate");
    lua.EndModule();
    lua.DoString("calc = Calculator.New() sink = 0 function onPair(a, b) sink = a + b end");
    PushPlainCalculator(lua.GetMain(), &plain);
    lua_setglobal(lua.GetMain(), "plainCalc");
    Define("plain_member", "local c = plainCalc for i = 1, N do c:Sum(i, 2) end");
    Define("bound_member", "local c = calc for i = 1, N do c:Sum(i, 2) end");
    Define("bare_member", "local c = calc for i = 1, N do c:BareSum(i, 2) end");
    Define("bound_static", "local f = Calculator.Add for i = 1, N do f(i, 2) end");
    Define("bare_static", "local f = Calculator.BareAdd for i = 1, N do f(i, 2) end");
    Define("proxy_push", "local c = calc for i = 1, N do c:Self() end");
    Define("number_push", "local c = calc for i = 1, N do c:Number() end");
  }

  void Define(const std::string& name, const std::string& body) {
    lua.DoString("function " + name + "(N) " + body + " end");
  }
  void RunLoop(const char* name) { lua.CallGlobal(name, kLoop); }

  Calculator plain;
  bridge::LuaState lua;
};

// Runs the script loop `name`; records its time under `name`, and reports it over `baseline`'s.
void Loop(benchmark::State& state, const char* name, const char* baseline = nullptr,
          const char* counter = nullptr) {
  Fixture fixture;
  const double seconds = club::bench::TimedLoop(state, [&] { fixture.RunLoop(name); });
  club::bench::RecordBaseline(name, seconds);
  if (baseline != nullptr) club::bench::ReportRatio(state, baseline, seconds, counter);
  state.SetItemsProcessed(state.iterations() * kLoop);
}

void BM_PlainMemberCall(benchmark::State& state) {
  Loop(state, "plain_member");
}
void BM_BoundMemberCall(benchmark::State& state) {
  Loop(state, "bound_member", "plain_member", "vs_plain");
}
void BM_BareMemberCall(benchmark::State& state) {
  Loop(state, "bare_member", "plain_member", "vs_plain");
}
void BM_BoundStaticCall(benchmark::State& state) {
  Loop(state, "bound_static", "bare_static", "vs_bare");
}
void BM_BareStaticCall(benchmark::State& state) {
  Loop(state, "bare_static");
}
void BM_CachedProxyPush(benchmark::State& state) {
  Loop(state, "proxy_push", "number_push", "vs_number");
}
void BM_NumberPush(benchmark::State& state) {
  Loop(state, "number_push");
}

void BM_CallbackTwoArguments(benchmark::State& state) {
  Fixture fixture;
  lua_State* L = fixture.lua.GetMain();
  lua_getglobal(L, "onPair");
  PairDelegate callback = bridge::Stack<PairDelegate>::Get(L, fixture.lua, lua_gettop(L));
  lua_pop(L, 1);
  const double seconds = club::bench::TimedLoop(state, [&] {
    for (int i = 0; i < kLoop; ++i) callback(i, 2);
  });
  club::bench::ReportRatio(state, "bare_pcall", seconds, "vs_pcall");
  state.SetItemsProcessed(state.iterations() * kLoop);
}

void BM_BarePcallTwoArguments(benchmark::State& state) {
  Fixture fixture;
  lua_State* L = fixture.lua.GetMain();
  lua_getglobal(L, "onPair");
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  // The handler made once, as the bridge does: pushing a C function makes a closure each time.
  lua_pushcfunction(L, &bridge::TracebackHandler);
  int handlerRef = luaL_ref(L, LUA_REGISTRYINDEX);
  bool failed = false;
  const double seconds = club::bench::TimedLoop(state, [&] {
    for (int i = 0; i < kLoop; ++i) {
      int top = lua_gettop(L);
      lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef);
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pushnumber(L, i);
      lua_pushnumber(L, 2);
      if (lua_pcall(L, 2, 0, top + 1) != 0) failed = true;
      lua_settop(L, top);
    }
  });
  if (failed) state.SkipWithError("pcall failed");
  club::bench::RecordBaseline("bare_pcall", seconds);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  luaL_unref(L, LUA_REGISTRYINDEX, handlerRef);
  state.SetItemsProcessed(state.iterations() * kLoop);
}

BENCHMARK(BM_PlainMemberCall);
BENCHMARK(BM_BareMemberCall);
BENCHMARK(BM_BoundMemberCall);
BENCHMARK(BM_BareStaticCall);
BENCHMARK(BM_BoundStaticCall);
BENCHMARK(BM_NumberPush);
BENCHMARK(BM_CachedProxyPush);
BENCHMARK(BM_BarePcallTwoArguments);
BENCHMARK(BM_CallbackTwoArguments);

}  // namespace
