#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// A host task that scripts wait for.
class Job {
 public:
  bool IsDone() const { return done; }
  bool done = false;
};

// A component whose host task ends after two frames.
class Worker : public engine::MonoBehaviour {
 public:
  static engine::Task Work() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  }
  engine::Task Begin() { return StartCoroutine(Work()); }
};

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    engine::Time::SetFixedDeltaTime(0.125f);
    lua = std::make_unique<bridge::LuaState>();
    lua->BeginModule("");
    lua->BeginClass<Job>("Job");
    lua->Function("IsDone", bridge::Fixed<&Job::IsDone>);
    lua->EndClass();
    lua->BeginStaticLibrary("Host");
    lua->Function("GetJob", bridge::Fixed<[]() { return job.get(); }>);
    lua->Function("Begin", bridge::Fixed<[]() { return worker->Begin(); }>);
    lua->EndStaticLibrary();
    lua->EndModule();
    bridge::RegisterCoroutineSupport(*lua);
    lua->Start();
    auto* go = engine::GameObject::Create("LuaManager");
    looper = go->AddComponent<bridge::LuaLooper>();
    looper->SetLuaState(lua.get());
    lua->DoString("log = {} function note(x) log[#log + 1] = tostring(x) end");
  }

  std::string Log() {
    lua->DoString("__log = table.concat(log, ' ') log = {}");
    lua_State* L = lua->GetMain();
    lua_getglobal(L, "__log");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  static inline std::unique_ptr<Job> job;
  static inline Worker* worker = nullptr;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::unique_ptr<bridge::LuaState> lua;
  bridge::LuaLooper* looper = nullptr;
};

// Waits for frames, game seconds, real seconds and host tasks, driven by the player's ticks; a
// coroutine runs at once up to its first wait.
TEST_F(StartupTest, WaitsFollowThePlayersTicks) {
  job = std::make_unique<Job>();
  lua->DoString(R"(
    coroutine.start(function()
      note("a0") coroutine.step() note("a1") coroutine.step(2) note("a3")
    end)
    coroutine.start(function() coroutine.wait(0.5) note("s0.5") end)
    coroutine.start(function() coroutine.waitrealtime(0.25) note("r0.25") end)
    coroutine.start(function() coroutine.waitfor(Host.GetJob()) note("job") end)
    local flag = false
    coroutine.start(function() coroutine.waitfor(function() return flag end) note("flag") end)
    function raise() flag = true end
  )");
  EXPECT_EQ(Log(), "a0");
  engine::Time::SetTimeScale(0.5f);  // game time runs at half speed: 0.5 s take 8 frames of 0.125 s
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "a1");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "r0.25");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "a3");
  job->done = true;
  lua->DoString("raise()");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "job flag");
  player.Tick(3, 0.125);
  EXPECT_EQ(Log(), "");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "s0.5");
  engine::Time::SetTimeScale(1);
}

// Scripts wait for an engine task that a binding returns.
TEST_F(StartupTest, WaitForAHostTask) {
  worker = engine::GameObject::Create("Worker")->AddComponent<Worker>();
  lua->DoString(R"(
    coroutine.start(function()
      local task = Host.Begin()
      note(task:GetStatus()) coroutine.waitfor(task) note(task:IsDone())
    end)
  )");
  EXPECT_EQ(Log(), "2");  // Running
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "");
  player.Tick(2, 0.125);
  EXPECT_EQ(Log(), "true");
}

// Waits inside a protected call work on both VMs (PUC Lua 5.1 cannot yield across pcall itself);
// an error after the wait is caught by the protected call.
TEST_F(StartupTest, WaitsInsideAProtectedCall) {
  lua->DoString(R"(
    coroutine.start(function()
      local ok, a, b = coroutine.pcall(function(x)
        note("in") coroutine.step() note("waited") coroutine.wait(0.25) return x, "r"
      end, 7)
      note(tostring(ok) .. ":" .. a .. ":" .. b)
      local ok2, err = coroutine.pcall(function() coroutine.step() error("boom", 0) end)
      note(tostring(ok2) .. ":" .. err)
      note(select("#", coroutine.pcall(function() end)))
    end)
  )");
  EXPECT_EQ(Log(), "in");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "waited");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "true:7:r");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "false:boom 1");
  // Outside a coroutine it is a plain protected call.
  lua->DoString("note(select(2, coroutine.pcall(error, 'plain', 0)))");
  EXPECT_EQ(Log(), "plain");
}

// Errors in a coroutine and misuse are reported, not fatal; stopped coroutines never resume.
TEST_F(StartupTest, FailuresAndStops) {
  lua->DoString(R"(
    coroutine.start(function() coroutine.step() error("inside") end)
    stopped = coroutine.start(function() coroutine.step() note("never") end)
    coroutine.stop(stopped)
    ok, err = pcall(coroutine.wait, 1)
    note(err)
  )");
  EXPECT_NE(Log().find("must be called inside a coroutine"), std::string::npos);
  player.Tick(2, 0.125);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "inside"), 1);
}

// The per-frame driver dispatches the event lists in the engine's passes; listeners added or
// removed during a dispatch take effect as documented; one failing listener does not stop the
// others.
TEST_F(StartupTest, EventListsFollowTheFramePasses) {
  lua->DoString(R"(
    local t = {name = "t"}
    function t:Late() note("late:" .. self.name) end
    UpdateBeat:Add(function(dt, udt) note("u" .. dt) end)
    LateUpdateBeat:Add(t.Late, t)
    FixedUpdateBeat:Add(function(fdt) note("f" .. fdt) end)
    local function once() note("once") UpdateBeat:Remove(once) UpdateBeat:Add(function() note("added") end) end
    UpdateBeat:Add(once)
    UpdateBeat:Add(function() error("listener failed") end)
  )");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "f0.125 u0.125 once late:t");
  player.Tick(1, 0.125);
  EXPECT_EQ(Log(), "f0.125 u0.125 added late:t");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "listener failed"), 2);
  lua->DoString("note(UpdateBeat:Count()) note(LateUpdateBeat:Remove(function() end))");
  EXPECT_EQ(Log(), "3 false");
}

// Without Start, or once the state is closed, the driver does nothing.
TEST_F(StartupTest, DriverWithoutAStartedState) {
  bridge::LuaState unstarted;
  looper->SetLuaState(&unstarted);
  player.Tick(1, 0.125);
  {
    auto closed = std::make_unique<bridge::LuaState>();
    looper->SetLuaState(closed.get());
  }
  player.Tick(1, 0.125);
  EXPECT_EQ(looper->GetLuaState(), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, ""), 0);
  lua->Start();  // a second start does nothing
  EXPECT_TRUE(lua->IsStarted());
}

}  // namespace
