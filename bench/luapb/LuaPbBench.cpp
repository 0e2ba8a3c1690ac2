// pb.decode of a 1 KB, 20-field message into a Lua table, against libprotobuf's generated parse
// of the same bytes into a fresh message (the baseline); pb.encode against SerializeToString the
// same way. The ratio of the two times is what to read.

#include "bench_message.pb.h"
#include "platform/luapb/LuaPb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

bench::Player SamplePlayer() {
  bench::Player player;
  player.set_id(9007199254740993);
  player.set_name("Lucky Dragon of the Eastern Table");
  player.set_level(87);
  player.set_vip(6);
  player.set_coins(123456789012);
  player.set_diamonds(45678);
  player.set_win_rate(0.5734);
  player.set_score(1987.5f);
  player.set_online(true);
  player.set_avatar_url(
      "https://cdn.example.invalid/avatars/2026/12/30/9007199254740993/large-portrait-v3.png");
  player.set_signature(std::string(400, 's'));
  for (int i = 0; i < 20; ++i) player.add_titles(100 + i * 7);
  for (int i = 0; i < 10; ++i) player.add_friends("friend_number_" + std::to_string(i));
  player.mutable_created()->set_seconds(1767052800);
  player.mutable_created()->set_nanos(123000000);
  player.mutable_last_login()->set_seconds(1767139200);
  player.mutable_last_login()->set_nanos(456000000);
  player.set_rank_delta(-12);
  player.set_region(86);
  player.set_token(std::string(96, '\x5a'));
  player.set_status(bench::PLAYING);
  const char* stats[] = {"wins", "losses", "draws", "streak", "best_streak", "tournaments", "cups", "rank"};
  int value = 1;
  for (const char* stat : stats) (*player.mutable_stats())[stat] = value *= 3;
  return player;
}

const std::string& SampleBytes() {
  static const std::string bytes = SamplePlayer().SerializeAsString();
  return bytes;
}

// A Lua state with pb loaded, and the call's function and arguments kept in the registry.
class LuaBench {
 public:
  LuaBench() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    luaopen_pb(L_);
    lua_settop(L_, 0);
    const std::string setup = std::string("local pb = require 'pb'; assert(pb.loadfile('") +
                              LUAPB_BENCH_DESCRIPTORS + "')); return pb.decode, pb.encode";
    if (luaL_dostring(L_, setup.c_str()) != 0) throw std::runtime_error(lua_tostring(L_, -1));
    encode_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    decode_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_pushliteral(L_, "bench.Player");
    type_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_pushlstring(L_, SampleBytes().data(), SampleBytes().size());
    bytes_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  }
  ~LuaBench() { lua_close(L_); }
  LuaBench(const LuaBench&) = delete;
  LuaBench& operator=(const LuaBench&) = delete;

  // Leaves pb.decode(type, bytes) on the stack.
  void Decode() {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, decode_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, type_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, bytes_);
    if (lua_pcall(L_, 2, 1, 0) != 0) throw std::runtime_error(lua_tostring(L_, -1));
  }
  // pb.encode(type, table at the top); leaves the bytes on the stack.
  void Encode() {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, encode_);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, type_);
    lua_pushvalue(L_, -3);
    if (lua_pcall(L_, 2, 1, 0) != 0) throw std::runtime_error(lua_tostring(L_, -1));
  }
  lua_State* get() const { return L_; }

 private:
  lua_State* L_;
  int decode_ = LUA_NOREF;
  int encode_ = LUA_NOREF;
  int type_ = LUA_NOREF;
  int bytes_ = LUA_NOREF;
};

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SampleBytes().size()));
  state.SetLabel(std::to_string(SampleBytes().size()) + " bytes");
}

void BM_CppParse(benchmark::State& state) {
  const std::string& bytes = SampleBytes();
  for (auto _ : state) {
    bench::Player player;
    if (!player.ParseFromString(bytes)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(player);
  }
  SetBytes(state);
}
BENCHMARK(BM_CppParse);

void BM_LuaDecode(benchmark::State& state) {
  LuaBench lua;
  for (auto _ : state) {
    lua.Decode();
    lua_pop(lua.get(), 1);
  }
  SetBytes(state);
}
BENCHMARK(BM_LuaDecode);

// Both decoders in turn within each iteration, so that a busy machine slows both alike: the
// counter lua_over_cpp is the ratio of their times.
void BM_DecodeRatio(benchmark::State& state) {
  constexpr int kBatch = 32;
  LuaBench lua;
  const std::string& bytes = SampleBytes();
  using Clock = std::chrono::steady_clock;
  Clock::duration cpp{};
  Clock::duration luaTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      bench::Player player;
      player.ParseFromString(bytes);
      benchmark::DoNotOptimize(player);
    }
    const auto middle = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      lua.Decode();
      lua_pop(lua.get(), 1);
    }
    const auto end = Clock::now();
    cpp += middle - start;
    luaTime += end - middle;
  }
  state.counters["lua_over_cpp"] = static_cast<double>(luaTime.count()) / static_cast<double>(cpp.count());
  state.counters["cpp_ns"] =
      std::chrono::duration<double, std::nano>(cpp).count() / (state.iterations() * kBatch);
  state.counters["lua_ns"] =
      std::chrono::duration<double, std::nano>(luaTime).count() / (state.iterations() * kBatch);
}
BENCHMARK(BM_DecodeRatio);

void BM_CppSerialize(benchmark::State& state) {
  const bench::Player player = SamplePlayer();
  for (auto _ : state) {
    std::string bytes = player.SerializeAsString();
    benchmark::DoNotOptimize(bytes);
  }
  SetBytes(state);
}
BENCHMARK(BM_CppSerialize);

void BM_LuaEncode(benchmark::State& state) {
  LuaBench lua;
  lua.Decode();
  for (auto _ : state) {
    lua.Encode();
    lua_pop(lua.get(), 1);
  }
  SetBytes(state);
}
BENCHMARK(BM_LuaEncode);

}  // namespace
