// The scripts' send road: NetManager:SendBuffer(id, bytes) and NetManagertoLua:SendFromLua(id,
// bytes) called from Lua through the app's bindings, against a bare lua_CFunction that reads the
// same Lua string and calls NetManager::SendBuffer. All three send to the same connected loopback
// echo; each iteration is 16 sends from one Lua loop, and the echoed replies are drained with the
// clock stopped. Compare items_per_second (the ratio of a bound call to the bare function).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/net/LoopbackEcho.h"
#include "bindings/net/NetManagertoLua.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetManager.h"
#include "net/socket/NetMsgID.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "startup/LuaBinder.h"

namespace {

using QVNetwork::NetManager;

constexpr std::int32_t kRequest = 10486272;
constexpr int kBatch = 16;  // below the send pool's 20 packets

// The baseline: (id, bytes) read without checks, then the host call.
int BareSend(lua_State* L) {
  auto* net = static_cast<NetManager*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 2, &length);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  net->SendBuffer(static_cast<int>(lua_tonumber(L, 1)), std::vector<std::uint8_t>(bytes, bytes + length), true);
  return 0;
}

struct Road {
  engine::Player player;
  bench_net::TcpEchoServer echo;
  NetManager* net = NetManager::GetInstance();
  std::shared_ptr<club::NetManagertoLua> toLua = std::make_shared<club::NetManagertoLua>();
  bridge::LuaState lua;
  std::int64_t received = 0;
  bool connected = false;

  Road() {
    Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(&club::NetEnvelope::LocalNotice);
    ClubFramework::LuaBinder::Bind(lua);
    lua_State* L = lua.GetMain();
    bridge::Stack<NetManager*>::Push(L, lua, net);
    lua_setglobal(L, "net");
    bridge::Stack<std::shared_ptr<club::NetManagertoLua>>::Push(L, lua, toLua);
    lua_setglobal(L, "toLua");
    lua_pushlightuserdata(L, net);
    lua_pushcclosure(L, &BareSend, 1);
    lua_setglobal(L, "bare");
    lua.DoString("payload = string.rep('x', 1024)\n"
                 "function viaManager() for i = 1, 16 do net:SendBuffer(10486272, payload) end end\n"
                 "function viaBridge() for i = 1, 16 do toLua:SendFromLua(10486272, payload) end end\n"
                 "function viaBare() for i = 1, 16 do bare(10486272, payload) end end");
    net->Register(club::NetMsgID::MSG_SocketConnect,
                  NetManager::MsgStreamCallbackDelegate([this](int, int, club::BitMemStream*) { connected = true; }));
    net->Register(kRequest, NetManager::MsgStreamCallbackDelegate([this](int, int, club::BitMemStream*) { ++received; }));
    net->ConnectServer("127.0.0.1", echo.Port());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!connected && std::chrono::steady_clock::now() < deadline) net->UpdateNetwork(0.0f);
  }
  ~Road() { net->DisconnectServer(); }

  void Run(benchmark::State& state, const char* function) {
    if (!connected) {
      state.SkipWithError("no connection");
      return;
    }
    for (auto _ : state) {
      lua.CallGlobal<void>(function);
      state.PauseTiming();
      const std::int64_t want = received + kBatch;
      while (received < want) net->UpdateNetwork(0.0f);
      net->ClearUnRspMsgList();
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
  }
};

Road& TheRoad() {
  static Road road;
  return road;
}

void LuaSendBuffer(benchmark::State& state) { TheRoad().Run(state, "viaManager"); }
void LuaSendFromLua(benchmark::State& state) { TheRoad().Run(state, "viaBridge"); }
void BareCFunctionSend(benchmark::State& state) { TheRoad().Run(state, "viaBare"); }

}  // namespace

BENCHMARK(BareCFunctionSend)->UseRealTime()->MinTime(1.0);
BENCHMARK(LuaSendBuffer)->UseRealTime()->MinTime(1.0);
BENCHMARK(LuaSendFromLua)->UseRealTime()->MinTime(1.0);
