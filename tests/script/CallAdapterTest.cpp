/*
 * Drives calls from C++ into Lua, and a message handler registered from Lua, through a live Lua
 * state. The fixture writes a Main.lua whose functions append each call to one global list, then
 * starts Lua. The first two tests make their calls and compare the joined list with one string, so
 * order, arguments and skipped calls are checked together. The dispatch test compares the bytes
 * Lua received with the message's own encoding, and the last test looks at the modules and
 * delegate constructors that scripts see.
 */
#include "config/records/Records.pb.h"
#include "script/CsToLuaCaller.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

class CallAdapterTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // Main.lua has to be written before Start() loads it. record() counts with select('#', ...) so
    // that nil arguments still show, and turns each argument into text because table.concat
    // refuses booleans. Panel.Start and CountDownManager.StartCountDown both log as 'Start'.
    WriteScript("Main.lua", R"(
      calls = {}
      local function record(name)
        return function(...)
          local parts = {}
          for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
          calls[#calls + 1] = name .. ':' .. table.concat(parts, ',')
        end
      end
      function Main() end
      Panel = {Start = record('Start'), OnClick = record('OnClick'), Move = record('Move'), Grid = record('Grid'),
               Four = record('Four')}
      function Panel.OnObject(go) calls[#calls + 1] = 'OnObject:' .. go.name end
      ShowPanel = record('ShowPanel')
      ClosePanel = record('ClosePanel')
      CsToLuaManager = {PushEvent = record('PushEvent')}
      Game = {OnApplicationPause = function(p) calls[#calls + 1] = 'Pause:' .. tostring(p) end}
      CountDownManager = {StartCountDown = record('Start'), StopTimer = record('Stop')}
      PlayerDataManager = {GetGroupId = function() return 'g7' end,
                           OnLoginRequest = function(...) calls[#calls + 1] = 'Login:' .. select('#', ...) end}
    )");
    Start();
  }
  // Nothing empties the list between calls, so the string runs from the oldest call to the newest.
  // A call without arguments leaves nothing after its colon, as in "Start:".
  std::string Calls() { return Result("table.concat(calls, ' ')"); }
};

// The adapter's typed forms pass their arguments; a missing function (or table) is skipped.
TEST_F(CallAdapterTest, TypedFormsCallAndMissingFunctionsAreSkipped) {
  LuaCallAdapter& adapter = *lua;
  engine::GameObject* item = engine::GameObject::Create("p_itemPanel");
  adapter.CallLuaFunc("Panel.Start");
  adapter.CallLuaFunc("Panel.OnClick", 3);
  adapter.CallLuaFunc("Panel.OnObject", item);
  adapter.CallLuaFunc("Panel.Move", 1, 2);
  adapter.CallLuaFunc("Panel.Grid", 1, 2, 3);
  adapter.CallLuaFunc("Panel.Four", 1, 2, 3, 4);
  lua->Call("Panel.Start", std::string("text"), true, 1.5);
  ClubFramework::LuaManager::OutLog = true;
  // Four ways to be missing: no such field, no such table, no such global, and a global that is a
  // table instead of a function.
  for (const char* missing : {"Panel.Nope", "Nope.Start", "Nope", "calls"}) {
    EXPECT_NO_THROW(adapter.CallLuaFunc(missing, 1)) << missing;
    EXPECT_NO_THROW(adapter.CallLuaFunc(missing)) << missing;
  }
  // An exact match also shows that the eight skipped calls above added no entry.
  EXPECT_EQ(Calls(),
            "Start: OnClick:3 OnObject:p_itemPanel Move:1,2 Grid:1,2,3 Four:1,2,3,4 Start:text,true,1.5");
  EXPECT_EQ(ClubFramework::LuaArgumentTypeName(typeid(std::int32_t)), "System.Int32");
  // A Lua error inside the function reaches the caller.
  Run("function Panel.Fails() error('panel broke') end");
  EXPECT_THROW(adapter.CallLuaFunc("Panel.Fails"), bridge::HostFailure);
}

TEST_F(CallAdapterTest, CsToLuaCallerEntryPoints) {
  CsToLuaCaller& caller = *CsToLuaCaller::GetInstance();
  caller.ShowPanel("p_shopPanel");
  caller.ShowLoginPanel();
  caller.ClosePanel("p_shopPanel");
  caller.PushEvent(42);
  caller.NotifyPause(true);  // the facade has not finished its start-up: nothing
  AppFacade::Instance().MarkStarted();
  caller.NotifyPause(false);
  // A first argument of 0 takes the stop branch, which passes no arguments on ("Stop:"); 3 starts
  // the countdown and passes both ("Start:3,5").
  caller.CountDown(0, 5);
  caller.CountDown(3, 5);
  // The Lua side logs just the argument count, so "Login:10" shows that all ten values arrive as
  // separate arguments.
  caller.OnLoginRequest(true, 1, 2, 3, "a", "b", "c", "d", "e", "f");
  EXPECT_EQ(Calls(),
            "ShowPanel:p_shopPanel ShowPanel:p_loginPanel ClosePanel:p_shopPanel PushEvent:42 "
            "Pause:false Stop: Start:3,5 Login:10");
  EXPECT_EQ(caller.GetGroupId(), "g7");
  Run("PlayerDataManager = nil");
  EXPECT_EQ(caller.GetGroupId(), "");
  caller.AutoLogin();
  EXPECT_TRUE(console.Contains("AutoLogin is null"));
  caller.ErrorHandle(5);  // missing: nothing
  // ShowPanel has to survive two stages of shutdown: Lua closed while the facade still exists,
  // then the facade gone too. No Lua result can be read after this line.
  lua->Close();
  EXPECT_NO_THROW(caller.ShowPanel("after close"));
  AppFacade::ResetForTests();
  EXPECT_NO_THROW(caller.ShowPanel("no facade"));
}

// The module tree: classes under their namespace's module, delegate constructors in System.
// A message dispatched by the host reaches the Lua handler registered under that name as the
// message's bytes; an unknown name reaches nothing.
TEST_F(CallAdapterTest, DispatchToMessageHandlerReachesTheNamedLuaHandler) {
  Run("QVNetwork.NetManager.GetInstance():RegisterCsToLua('CallAdapterTest.Tip', "
      "function(name, bytes) got = name; raw = bytes end)");
  ConfLang record;
  record.set_text("hello there");
  const std::string wire = record.SerializeAsString();
  CsToLuaCaller::GetInstance()->DispatchToMessageHandler(record, "CallAdapterTest.Tip");
  EXPECT_EQ(Result("got"), "CallAdapterTest.Tip");
  lua_State* L = lua->GetState()->GetMain();
  // The bytes are read from the stack with their length, since an encoded message may hold zero
  // bytes that would cut a C string short. The type is checked first because lua_tostring would
  // also accept a number.
  lua_getglobal(L, "raw");
  ASSERT_EQ(lua_type(L, -1), LUA_TSTRING);
  EXPECT_EQ(std::string(lua_tostring(L, -1), lua_objlen(L, -1)), wire);
  lua_pop(L, 1);
  // Clearing the global keeps the first dispatch's value from being taken for a second delivery.
  Run("got = nil");
  CsToLuaCaller::GetInstance()->DispatchToMessageHandler(record, "CallAdapterTest.Other");
  EXPECT_EQ(Result("got"), "nil");
}

TEST_F(CallAdapterTest, TheBinderBuildsTheModuleTree) {
  EXPECT_EQ(Result("type(ClubFramework.LuaManager.DoFile)"), "function");
  EXPECT_EQ(Result("type(ClubFramework.GameManager)"), "table");
  EXPECT_EQ(Result("type(Lua2CsBridge.GetPlatform) .. type(LogUtils.Debug)"), "functionfunction");
  EXPECT_EQ(
      Result("type(engine.GameObject.Find) .. type(engine.Debug.Log) .. type(engine.PlayerPrefs.GetInt)"),
      "functionfunctionfunction");
  // A delegate made from a function (and a self table) calls it with the table first.
  Run(R"(
    got = {}
    local obj = {tag = 'self'}
    local plain = System.Action_string(function(s) got[#got + 1] = s end)
    local withSelf = System.Action_string(function(self, s) got[#got + 1] = self.tag .. s end, obj)
    Lua2CsBridge.EscapeURL("!", withSelf)
    Lua2CsBridge.EscapeURL('a b', plain)
    Lua2CsBridge.EscapeURL('c', function(s) got[#got + 1] = s end)
    flag = System.Func_bool(function() return true end)
  )");
  // The order follows the three EscapeURL calls: "!" becomes %21 behind the self table's tag, the
  // space becomes "+", and a bare function works without a constructor.
  EXPECT_EQ(Result("table.concat(got, ' ')"), "self%21 a+b c");
  EXPECT_EQ(Result("type(System.Action_int(function() end))"), "userdata");
  EXPECT_EQ(ErrorOf("System.Action_int(5)"),
            "bad argument #1 to 'Action_int' (function expected, got number)");
}

}  // namespace
}  // namespace club::test
