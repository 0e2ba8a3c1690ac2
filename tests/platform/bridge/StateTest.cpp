#include "tests/platform/bridge/BridgeFixture.h"

namespace bridge_test {
namespace {

// A failing binding destroys its C++ locals before the Lua error unwinds (on LuaJIT, which unwinds
// C++ frames, and on PUC Lua, which longjmps over them).
TEST_F(BridgeTest, FailingBindingsDestroyTheirLocals) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"P.FailWithLocal('x')", "bad argument #1 to 'FailWithLocal' (boolean expected, got string)"},
      {"P.ThrowWithLocal(1)", "thrown with a local"},
      {"P.CallWithLocal(function() error('inner', 0) end)", "inner"},
      {"P.CallWithLocal(function() P.ThrowWithLocal(2) end)", "thrown with a local"},
  };
  for (const Case& c : cases) {
    Tracked::alive = 0;
    Tracked::destroyed = 0;
    std::string error = ErrorOf(c.code);
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.code << ": " << error;
    EXPECT_EQ(Tracked::alive, 0) << c.code;
    EXPECT_GE(Tracked::destroyed, 1) << c.code;
  }
  // The script can catch the error and go on.
  EXPECT_EQ(Eval("pcall(P.ThrowWithLocal, 1)"), "false");
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(BridgeTest, BindingsRunInsideCoroutines) {
  Run(R"(
    co = coroutine.create(function(a)
      local item = Test.Item.New()
      local b = coroutine.yield(item:Add(a, 1))
      return pcall(P.Bool, b)
    end)
  )");
  EXPECT_EQ(Eval("select(2, coroutine.resume(co, 4))"), "5");
  EXPECT_EQ(Eval("select(3, coroutine.resume(co, nil))"),
            "bad argument #1 to 'Bool' (boolean expected, got nil)");
}

TEST_F(BridgeTest, NativeModulesAndTheVm) {
  EXPECT_EQ(Eval("type(jit)"), bridge::kIsLuaJit ? "table" : "nil");
  EXPECT_EQ(Eval("require('cjson').encode({1, 2, 'x'})"), "[1,2,\"x\"]");
  EXPECT_EQ(Eval("require('cjson').decode('{\"a\":[true]}').a[1]"), "true");
  EXPECT_EQ(Eval("require('cjson.safe').decode('not json')"), "nil");
  EXPECT_EQ(Eval("type(require('socket.core').gettime())"), "number");
  EXPECT_EQ(Eval("(require('mime.core').b64('hi'))"), "aGk=");
}

TEST_F(BridgeTest, TracebackHasTheSameShapeOnBothVms) {
  std::string error;
  try {
    lua->DoString("local function deep() error('here') end\nlocal function mid() deep() end\nmid()");
  } catch (const bridge::HostFailure& failure) {
    error = failure.what();
  }
  EXPECT_EQ(FirstLine(error), "chunk:1: here");
  EXPECT_NE(error.find("\nstack traceback:\n\t"), std::string::npos);
  EXPECT_NE(error.find("chunk:2:"), std::string::npos) << error;
  EXPECT_NE(error.find("in main chunk"), std::string::npos) << error;
  // A syntax error is a host failure too.
  EXPECT_THROW(lua->DoString("this is not lua"), bridge::HostFailure);
}

// Bindings find the state they run in from any of its threads, with several states alive, and
// still while a state closes (a finalizer that calls one).
TEST_F(BridgeTest, BindingsFindTheirOwnState) {
  bridge::LuaState second;
  RegisterTestClasses(second);
  for (bridge::LuaState* state : {lua.get(), &second}) {
    lua_State* thread = lua_newthread(state->GetMain());
    EXPECT_EQ(bridge::LuaState::OfCall(state->GetMain()), state);
    EXPECT_EQ(bridge::LuaState::OfCall(thread), state);
    lua_pop(state->GetMain(), 1);
  }
  lua_State* foreign = luaL_newstate();
  EXPECT_EQ(bridge::LuaState::OfCall(foreign), nullptr);
  lua_close(foreign);

  // Proxies live in their own state's object table: a member call in the wrong state fails.
  Run("item = Test.Item.New() item:SetName('first')");
  second.DoString("item = Test.Item.New() item:SetName('second')");
  second.DoString("co = coroutine.wrap(function() return item:GetName() end) name = co()");
  EXPECT_EQ(Eval("item:GetName()"), "first");
  lua_getglobal(second.GetMain(), "name");
  EXPECT_STREQ(lua_tostring(second.GetMain(), -1), "second");
  lua_pop(second.GetMain(), 1);

  Run("local sentinel = newproxy(true) getmetatable(sentinel).__gc = function() print('closing') end "
      "keep = sentinel");
  console.Clear();
  lua.reset();
  EXPECT_TRUE(console.Contains("closing"));
}

struct LateThing {
  int value = 1;
};

// The member walk of classes registered after scripts ran does not use the scripts' globals.
TEST_F(BridgeTest, LateClassesWalkWithTheStandardRawget) {
  Run("rawget = function() error('replaced') end");
  lua->BeginModule("Late");
  lua->BeginClass<LateThing>("Thing");
  lua->Function("New", bridge::New<LateThing>);
  lua->Function("Twice", bridge::Fixed<[](LateThing* thing) { return thing->value * 2; }>);
  lua->Variable("value", bridge::Field<&LateThing::value>);
  lua->EndClass();
  lua->EndModule();
  EXPECT_EQ(Eval("Late.Thing.New():Twice() + Late.Thing.New().value"), "3");
}

}  // namespace
}  // namespace bridge_test
