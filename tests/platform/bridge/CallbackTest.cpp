#include "tests/platform/bridge/BridgeFixture.h"

#include <thread>

namespace bridge_test {
namespace {

// Callbacks built from one Lua function share one wrapper and compare equal, so a listener is
// removed by equality.
TEST_F(BridgeTest, CallbacksFromOneFunctionShareAWrapper) {
  Run(R"(
    hub = Test.Hub.New()
    seen = {}
    function listener(n) seen[#seen + 1] = n end
    hub:Add(listener)
    hub:Add(listener)
    hub:Add(function(n) seen[#seen + 1] = -n end)
    hub:Fire(5)
  )");
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "5,5,-5");
  EXPECT_EQ(Eval("hub:Remove(listener) and hub:Remove(listener)"), "true");
  EXPECT_EQ(Eval("hub:Remove(listener)"), "false");
  EXPECT_EQ(Eval("hub:Count()"), "1");
  // A callback pushed to Lua and passed back is the same callback.
  Run("hub:Add(listener) first = hub:First()");
  EXPECT_EQ(Eval("hub:Remove(first)"), "true");  // the anonymous listener, pushed and passed back
  EXPECT_EQ(Eval("hub:Remove(Test.IntDelegate(listener))"), "true");
  Run("collectgarbage()");
  lua->CollectGarbage();
  EXPECT_EQ(lua->GetWrapperCount(), 1u)
      << Eval("hub:Count()");  // only the anonymous listener's wrapper remains
}

TEST_F(BridgeTest, WithSelfCallbacksPassTheSelfTableFirst) {
  Run(R"(
    hub = Test.Hub.New()
    obj = {total = 0}
    function obj.Add(self, n) self.total = self.total + n end
    hub:Add(Test.IntDelegate(obj.Add, obj))
    hub:Add(Test.IntDelegate(obj.Add, obj))
    hub:Fire(4)
  )");
  EXPECT_EQ(Eval("obj.total"), "8");
  // The with-self callback and the plain one of the same function differ.
  EXPECT_EQ(Eval("hub:Remove(Test.IntDelegate(obj.Add))"), "false");
  EXPECT_EQ(Eval("hub:Remove(Test.IntDelegate(obj.Add, obj))"), "true");
}

// A delegate constructor given nil returns the shared do-nothing callback; a delegate parameter
// given nil receives no callback.
TEST_F(BridgeTest, DoNothingCallback) {
  Run("hub = Test.Hub.New() noop = Test.IntDelegate(nil) hub:Add(noop) hub:Add(nil)");
  Hub* hub = nullptr;
  lua_getglobal(lua->GetMain(), "hub");
  hub = bridge::Stack<Hub*>::Get(lua->GetMain(), *lua, -1);
  lua_pop(lua->GetMain(), 1);
  ASSERT_EQ(hub->listeners.size(), 2u);
  EXPECT_TRUE(static_cast<bool>(hub->listeners[0]));
  EXPECT_FALSE(static_cast<bool>(hub->listeners[1]));
  EXPECT_TRUE(hub->listeners[0] == bridge::DoNothingCallback<IntDelegate>());
  hub->listeners[0](3);  // does nothing
  EXPECT_THROW(hub->listeners[1](3), engine::NullReferenceError);
  EXPECT_EQ(Eval("type(noop)"), "userdata");
}

// A callback that makes the host call it again without end fails at the nesting limit, long
// before the machine stack runs out, and the state goes on working.
TEST_F(BridgeTest, EndlessHostLuaRecursionFailsAtTheNestingLimit) {
  Run("hub = Test.Hub.New() depth = 0 hub:Add(function(n) depth = n hub:Fire(n + 1) end)");
  std::string error;
  try {
    Run("hub:Fire(1)");
  } catch (const bridge::HostFailure& failure) {
    error = failure.what();
  }
  EXPECT_NE(error.find("C stack overflow"), std::string::npos) << error;
  const int depth = std::stoi(Eval("depth"));
  EXPECT_GE(depth, bridge::LuaState::kMaxCallDepth / 2);
  EXPECT_LT(depth, bridge::LuaState::kMaxCallDepth);
  EXPECT_EQ(Eval("1 + 1"), "2");
}

// A callback's Lua error comes back to the host caller as a HostFailure; when a binding failure
// caused it, that failure is the inner cause.
TEST_F(BridgeTest, LuaErrorsReachTheHostCallerWithTheirCause) {
  Run("function bad(n) P.Bool(nil) end function worse(n) error('plain') end");
  IntDelegate bad;
  lua_getglobal(lua->GetMain(), "bad");
  bad = bridge::Stack<IntDelegate>::Get(lua->GetMain(), *lua, lua_gettop(lua->GetMain()));
  lua_pop(lua->GetMain(), 1);
  try {
    bad(1);
    FAIL() << "no failure";
  } catch (const bridge::HostFailure& failure) {
    EXPECT_EQ(FirstLine(failure.what()), "bad argument #1 to 'Bool' (boolean expected, got nil)");
    EXPECT_NE(std::string(failure.what()).find("stack traceback:"), std::string::npos);
    ASSERT_TRUE(failure.GetInner());
    EXPECT_NE(bridge::DescribeFailureChain(failure).find(" <- bad argument #1 to 'Bool'"), std::string::npos);
  }
  EXPECT_FALSE(lua->PeekLastFailure());
  try {
    lua->CallGlobal("worse", 1);
    FAIL() << "no failure";
  } catch (const bridge::HostFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("plain"), std::string::npos);
    EXPECT_FALSE(failure.GetInner());
  }
}

TEST_F(BridgeTest, CallbacksWithResultsAndHostCalls) {
  EXPECT_EQ(Eval("P.CallText(function(s, n) return s .. n end)"), "a2");
  EXPECT_EQ(Eval("P.Call(function(a, b) return a * b end, 6, 7)"), "42");
  EXPECT_EQ(lua->CallGlobal<int>("math.max", 3, 9), 9);
  EXPECT_EQ(lua->CallGlobal<std::string>("string.rep", "ab", 2), "abab");
  // A missing global is a failure, not a crash.
  EXPECT_THROW(lua->CallGlobal("no.such.function"), bridge::HostFailure);
}

// Holders keep their Lua value until disposed (use count) or destroyed; a release from another
// thread is queued and carried out on the main thread.
TEST_F(BridgeTest, FunctionHoldersUseCountsAndTheReleaseQueue) {
  lua_State* L = lua->GetMain();
  Run("function f() return 1 end");
  lua_getglobal(L, "f");
  bridge::FunctionHolder holder = lua->MakeFunction(L, -1);
  lua_pop(L, 1);
  holder->AddRef();
  EXPECT_EQ(holder->GetUseCount(), 2);
  holder->Dispose();
  EXPECT_TRUE(holder->IsAlive());
  EXPECT_EQ(holder->Call<int>(), 1);
  holder->Dispose();
  EXPECT_FALSE(holder->IsAlive());
  bridge::Stack<bridge::FunctionHolder>::Push(L, *lua, holder);
  EXPECT_TRUE(lua_isnil(L, -1));  // a released holder counts as no function
  lua_pop(L, 1);
  EXPECT_THROW(holder->Call(), bridge::HostFailure);

  lua_getglobal(L, "f");
  bridge::FunctionHolder other = lua->MakeFunction(L, -1);
  lua_pop(L, 1);
  int ref = other->GetRef();
  std::thread([held = std::move(other)]() mutable { held.reset(); }).join();
  EXPECT_EQ(lua->GetHandle()->GetPendingReleaseCount(), 1u);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  EXPECT_TRUE(lua_isfunction(L, -1));  // still referenced until the main thread releases it
  lua_pop(L, 1);
  lua->ReleasePending();
  EXPECT_EQ(lua->GetHandle()->GetPendingReleaseCount(), 0u);
}

// A host call into Lua leaves the main thread's stack as it found it, whether it returns, fails in
// Lua, or finds its function released; a released function fails with the disposed text.
TEST_F(BridgeTest, HostCallsLeaveTheStackAsTheyFoundIt) {
  lua_State* L = lua->GetMain();
  Run(R"(
    function echo(s, n) return s .. n end
    function gone(s, n) return s end
    function fails(s, n) error('no ' .. s) end
    obj = {}
    function obj.Name(self, s, n) return (self == obj and 'obj' or 'other') .. s .. n end
  )");
  // The callback a delegate parameter receives for the function (and self table) at these paths.
  auto delegate = [&](const char* function, const char* self) {
    lua->PushGlobal(L, function);
    bridge::FunctionHolder holder = lua->MakeFunction(L, -1);
    bridge::TableHolder table;
    if (self != nullptr) {
      lua->PushGlobal(L, self);
      table = lua->MakeTable(L, -1);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return bridge::CreateDelegate<TextFunc>(*lua, holder, table, table != nullptr);
  };
  TextFunc released = delegate("gone", nullptr);
  released.GetWrapper()->GetFunction()->Dispose();
  struct Case {
    TextFunc callback;
    std::string result;  // or the start of the failure text
    bool fails;
  };
  const Case cases[] = {
      {delegate("echo", nullptr), "a1", false},
      {delegate("obj.Name", "obj"), "obja1", false},
      {delegate("fails", nullptr), "chunk:4: no a", true},
      {released, std::string(bridge::texts::kFunctionDisposed), true},
  };
  lua_pushinteger(L, 42);  // something of the host's own on the stack
  const int top = lua_gettop(L);
  for (const Case& c : cases) {
    std::string outcome;
    try {
      outcome = c.callback("a", 1);
      EXPECT_FALSE(c.fails) << outcome;
    } catch (const bridge::HostFailure& failure) {
      EXPECT_TRUE(c.fails) << failure.what();
      outcome = std::string(failure.what()).substr(0, c.result.size());
    }
    EXPECT_EQ(outcome, c.result);
    EXPECT_EQ(lua_gettop(L), top) << c.result;
    EXPECT_EQ(lua_tointeger(L, top), 42);
  }
  lua_pop(L, 1);
}

// A callback or holder used after its state was closed fails with the disposed text.
TEST_F(BridgeTest, CallbackAfterTheStateIsClosed) {
  Run("function f(n) end");
  lua_getglobal(lua->GetMain(), "f");
  IntDelegate callback = bridge::Stack<IntDelegate>::Get(lua->GetMain(), *lua, lua_gettop(lua->GetMain()));
  bridge::FunctionHolder holder = lua->MakeFunction(lua->GetMain(), -1);
  lua_pop(lua->GetMain(), 1);
  callback(1);
  lua.reset();
  try {
    callback(2);
    FAIL() << "no failure";
  } catch (const bridge::HostFailure& failure) {
    EXPECT_EQ(failure.what(), bridge::texts::kFunctionDisposed);
  }
  EXPECT_FALSE(holder->IsAlive());
  EXPECT_THROW(holder->Call(), bridge::HostFailure);
}

}  // namespace
}  // namespace bridge_test
