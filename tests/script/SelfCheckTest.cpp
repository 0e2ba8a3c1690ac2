// The binding frame's check of every instance member's self, over the app's whole registry.
#include <algorithm>
#include <string>
#include <vector>

#include "panels/LuaBehaviour.h"
#include "platform/bridge/Texts.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;

class SelfCheckTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    WriteScript("Main.lua", "function Main() end");
    Start();
  }

  // Calls the function on top of the stack with nil and then `extra` more nils; the first line of
  // the error, or "" when the call returned.
  static std::string CallWithNils(lua_State* L, int extra) {
    for (int i = 0; i <= extra; ++i) lua_pushnil(L);
    if (lua_pcall(L, extra + 1, 0, 0) == 0) return {};
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    return message.substr(0, message.find('\n'));
  }
};

// Called with a nil self, every instance member of every registered class ends in a Lua error:
// functions with the null-reference text at their counts (another count gives the count or
// overload text), variable readers and writers with "attempt to index". Tables added to the binder
// later are covered by the same loop.
TEST_F(SelfCheckTest, EveryInstanceMemberRefusesANilSelf) {
  bridge::LuaState& state = *lua->GetState();
  lua_State* L = state.GetMain();
  std::vector<std::string> checkedClasses;
  int functions = 0;
  int variables = 0;
  for (const bridge::ClassInfo* cls : state.GetClasses()) {
    if (cls->kind != bridge::ClassKind::Class) continue;
    bool any = false;
    for (const bridge::MemberRecord& member : cls->members) {
      if (!member.isInstance) continue;
      any = true;
      const std::string where = cls->fullName + "." + member.name;
      if (member.isFunction) {
        ++functions;
        bool refused = false;
        for (int extra = 0; extra < 8; ++extra) {
          lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
          lua_getfield(L, -1, member.name.c_str());
          lua_remove(L, -2);
          const std::string error = CallWithNils(L, extra);
          if (error == texts::kNullReference) {
            refused = true;
          } else if (error != texts::NoOverload(extra + 1) &&
                     !error.starts_with(texts::InvalidArguments(cls->fullName, member.name))) {
            ADD_FAILURE() << where << " with " << extra + 1 << " arguments: \"" << error << "\"";
          }
        }
        EXPECT_TRUE(refused) << where << " never reached its self check";
      } else {
        ++variables;
        const int refs[2] = {cls->gettersRef, cls->settersRef};
        for (int i = 0; i < 2; ++i) {
          lua_rawgeti(L, LUA_REGISTRYINDEX, refs[i]);
          lua_getfield(L, -1, member.name.c_str());
          lua_remove(L, -2);
          if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
          }
          EXPECT_EQ(CallWithNils(L, i), texts::AttemptToIndex(member.name)) << where;
        }
      }
    }
    if (any) checkedClasses.push_back(cls->fullName);
  }
  EXPECT_EQ(lua_gettop(L), 0);
  // The frame recognises the self of every member shape the tables use.
  for (const char* name :
       {"ClubFramework.PanelManager", "ClubFramework.LuaBehaviour", "ClubFramework.LuaManager",
        "ClubFramework.GameManager", "TessorEngine.Utility.MonoBehaviourSingle<ClubFramework.PanelManager>",
        "QVNetwork.NetManager", "Tessor.Engine.QVNetwork.GameSocketClient", "NetManagertoLua", "engine.GameObject",
        "engine.Transform", "engine.UI.Text"}) {
    EXPECT_NE(std::find(checkedClasses.begin(), checkedClasses.end(), name), checkedClasses.end()) << name;
  }
  EXPECT_GT(functions, 50);
  EXPECT_GT(variables, 20);
}

// A destroyed object or one of another class as self: a Lua error with the frame's text for each
// member shape.
TEST_F(SelfCheckTest, DestroyedAndForeignSelvesAreLuaErrors) {
  engine::GameObject* holder = engine::GameObject::Create("p_selfPanel");
  auto* behaviour = holder->AddComponent<ClubFramework::LuaBehaviour>();
  bridge::LuaState& state = *lua->GetState();
  bridge::Stack<ClubFramework::LuaBehaviour*>::Push(state.GetMain(), state, behaviour);
  lua_setglobal(state.GetMain(), "b");
  Run("go = b.gameObject; other = engine.GameObject.New('other')");
  EXPECT_EQ(ErrorOf("ClubFramework.PanelManager.ShowPanel(nil, 'p_x', 1, nil)"), texts::kNullReference);
  engine::DestroyImmediate(holder);

  const std::string panelManager = "ClubFramework.PanelManager";
  struct Case {
    const char* code;
    std::string error;
  };
  const Case cases[] = {
      {"b:ClearObjs()", std::string(texts::kDestroyedObject)},                        // fixed
      {"b:GetObjById(0)", std::string(texts::kDestroyedObject)},                      // fixed, one argument
      {"go:SetActive(true)", std::string(texts::kDestroyedObject)},                   // member function
      {"ClubFramework.LuaManager.OpenZbsDebugger(b)", texts::BadArgument(1, "OpenZbsDebugger",
                                                                          texts::Expected("ClubFramework.LuaManager",
                                                                                          "ClubFramework.LuaBehaviour"))},
      {"local v = b.PanelId", texts::AttemptToIndex("PanelId")},                      // getter
      {"b.auto_remove = true", texts::AttemptToIndex("auto_remove")},                 // setter
      {"local v = go.name", texts::AttemptToIndex("name")},                           // getter of a base
      {"ClubFramework.PanelManager.ShowPanel(other, 'p_x', 1, nil)",                  // overloads
       texts::BadArgument(1, "ShowPanel", texts::Expected(panelManager, "engine.GameObject"))},
      {"ClubFramework.PanelManager.ShowPanel(other, 'p_x', 1, nil, 0)",
       texts::BadArgument(1, "ShowPanel", texts::Expected(panelManager, "engine.GameObject"))},
      {"engine.Transform.Find(other, 'x')",
       texts::BadArgument(1, "Find", texts::Expected("engine.Transform", "engine.GameObject"))},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.code), c.error) << c.code;
  // Reading a variable through an object of another class is an invalid cast.
  lua_State* L = state.GetMain();
  const bridge::ClassInfo* cls = state.FindClass("ClubFramework.LuaBehaviour");
  ASSERT_NE(cls, nullptr);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->gettersRef);
  lua_getfield(L, -1, "PanelId");
  lua_getglobal(L, "other");
  ASSERT_NE(lua_pcall(L, 1, 0, 0), 0);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), texts::InvalidCast("engine.GameObject", "ClubFramework.LuaBehaviour"));
  lua_settop(L, 0);
  // The engine's static destroy functions take an object that is already gone, or none.
  EXPECT_EQ(ErrorOf("engine.Object.Destroy(go); engine.Object.DestroyImmediate(nil)"), "");
}

// A number, a string or a table where an object belongs: every instance member of every registered
// class ends in a Lua error (a type or index error), never a call on a bad object.
TEST_F(SelfCheckTest, EveryInstanceMemberRefusesAForeignSelf) {
  bridge::LuaState& state = *lua->GetState();
  lua_State* L = state.GetMain();
  const auto callWith = [L](int ref, const std::string& name, const char* self, int extra) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_getfield(L, -1, name.c_str());
    lua_remove(L, -2);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      return std::string("(no such accessor)");
    }
    luaL_loadstring(L, (std::string("return ") + self).c_str());
    lua_call(L, 0, 1);
    for (int i = 0; i < extra; ++i) lua_pushnil(L);
    if (lua_pcall(L, extra + 1, 0, 0) == 0) return std::string();
    std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(no message)";
    lua_pop(L, 1);
    return message;
  };
  int checked = 0;
  for (const bridge::ClassInfo* cls : state.GetClasses()) {
    if (cls->kind != bridge::ClassKind::Class) continue;
    for (const bridge::MemberRecord& member : cls->members) {
      if (!member.isInstance || member.name.starts_with("__")) continue;
      const std::string where = cls->fullName + "." + member.name;
      for (const char* self : {"42", "'text'", "{}"}) {
        ++checked;
        if (member.isFunction) {
          for (int extra = 0; extra < 4; ++extra) {
            EXPECT_NE(callWith(cls->ref, member.name, self, extra), "") << where << " took " << self << " as self";
          }
        } else {
          EXPECT_NE(callWith(cls->gettersRef, member.name, self, 0), "") << where << " read through " << self;
          EXPECT_NE(callWith(cls->settersRef, member.name, self, 1), "") << where << " written through " << self;
        }
      }
    }
  }
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace club::test
