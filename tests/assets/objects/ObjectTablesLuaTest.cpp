// The object instance and object manager tables, used from Lua as a script author would, over a
// bundle with an animated object template ("dragon": states "idle", looping, and "attack", one
// pass of 1 s) and a missing key.
#include <string>
#include <utility>
#include <vector>

#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/media/Animator.h"
#include "startup/LuaBinder.h"
#include "tests/assets/InstancesFixture.h"
#include "tests/support/LuaChunks.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;
using Tessor::Common::ObjectInstance;
using Tessor::Common::ObjectManager;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Fixture that drives the bound tables from Lua source. Tests run chunks against globals such as
// M, the manager, and I, the instance class table, compare results as text through Eval(), and
// fetch the same objects back into C++ with Global() to check the real effect.
class ObjectTablesTest : public InstancesFixture {
 protected:
  // The order matters: the content is started first, then the tables are bound, and only then can
  // the chunk below read the enumerations and fetch the manager.
  void SetUp() override {
    StartWithContent();
    ClubFramework::LuaBinder::Bind(lua);
    // The enumeration values as scripts read them from their tables.
    Run(R"(
      local Type, State = Tessor.Common.ObjectType, Tessor.Common.ObjectManager.State
      Monster, Other = Type.Monster, Type.Other
      Real, Failed, All = State.State_Real, State.State_Failed, State.State_All
      M = Lua2CsBridge.ClubObjectMgr() I = Tessor.Common.ObjectInstance
    )");
  }

  // Reads a Lua global as a C++ value. The value is converted while it is still on the stack and
  // popped afterwards, so the stack is left as it was found. For a pointer type the result is
  // borrowed and is valid only as long as the object itself.
  template <class T>
  T Global(const char* name) {
    lua_State* L = lua.GetMain();
    lua_getglobal(L, name);
    T value = bridge::Stack<T>::Get(L, lua, -1);
    lua_pop(L, 1);
    return value;
  }
  void Run(const std::string& code) { lua.DoString(code); }
  // Results come back as text, which is why the tests compare with "nil", "true" or the name of an
  // enumeration value.
  std::string Eval(const std::string& expression) { return test_support::LuaEval(lua, expression); }
  std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(lua, code); }
  // Evaluates the rows from top to bottom. Expressions may have side effects, such as starting an
  // animation, so a row can depend on those above it, and reordering rows can change the outcome.
  void ExpectRows(const Rows& rows) {
    for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  }
  // A loaded dragon of the type in the Lua global `name`.
  ObjectInstance* Loaded(const std::string& name, const std::string& type = "Monster") {
    // Both strings are pasted into the chunk as Lua code: name becomes a new global and type must
    // be the name of an existing one, such as Monster or Other.
    Run(name + " = M:GetObjectInstance('dragon', " + type + ")");
    Settle();
    return Global<ObjectInstance*>(name.c_str());
  }

  // As a member of the derived fixture the state is destroyed before the base fixture's own parts.
  bridge::LuaState lua;
};

TEST_F(ObjectTablesTest, TablesInModuleCommonWithTheirBasesAndNames) {
  // rawequal bypasses __eq, so the first row proves that both ways to the manager give the very
  // same Lua object and not two wrappers that compare equal.
  ExpectRows({{"rawequal(M, Tessor.Common.ObjectManager.GetInstance())", "true"},
              {"Tessor.Common.ObjectInstance.ObjectLoadedComplete ~= nil", "true"},
              {"Tessor.Common.ObjectType.Unknown", "Unknown"},
              {"Tessor.Common.ObjectType.CityDragonModel", "CityDragonModel"},
              {"Tessor.Common.ObjectType.IntToEnum", "nil"},
              {"Tessor.Common.ObjectManager.State.State_Failed", "State_Failed"},
              {"Tessor.Common.ObjectManager.State.IntToEnum", "nil"}});
  EXPECT_EQ(bridge::conformance::BaseName(lua, "Tessor.Common.ObjectManager"),
            "TessorEngine.Utility.MonoBehaviourSingle<Tessor.Common.ObjectManager>");
  // The lists are compared whole and in order, metamethods included. Adding, removing or moving a
  // registration in the binding therefore means changing the expected list as well.
  const std::vector<std::string> instanceNames = bridge::conformance::Names(lua, "Tessor.Common.ObjectInstance");
  const std::vector<std::string> expectedInstance = {
      "__gc", "SetAutoRemove", "SetParent", "SetPostion", "SetLocalPostion", "SetScale", "SetRotation",
      "SetLocalRotation", "GetTransform", "LookAtTarget", "SetTarget", "AddLoadedCallBack", "SetOrder",
      "PlayAnim", "Stop", "GetAnimationLength", "IsPlayOver", "SetAnimatorEnable", "GetAnimationClipByName",
      "GetAnimatorCom", "__eq", "__tostring", "OnObjectLoadedComplete", "m_ObjectKey", "objectType", "layer",
      "rootTran", "loadFailed", "empty", "ObjectObj", "ObjectLoadedComplete"};
  EXPECT_EQ(instanceNames, expectedInstance);
  const std::vector<std::string> expectedManager = {"__gc", "AddCache", "ClearInstance", "ClearAll", "ClearType",
                                                    "LoadObjInstance", "GetObjectInstance", "GetObjectCount",
                                                    "GetObjectList", "__eq", "__tostring"};
  EXPECT_EQ(bridge::conformance::Names(lua, "Tessor.Common.ObjectManager"), expectedManager);
}

TEST_F(ObjectTablesTest, PlacementAnimationAndCallbacks) {
  ObjectInstance* instance = Loaded("inst");
  ASSERT_NE(instance, nullptr);
  ASSERT_NE(instance->ObjectObj(), nullptr);
  engine::Animator* animator = instance->GetAnimatorCom();
  ASSERT_NE(animator, nullptr);
  engine::Transform* transform = instance->GetTransform();

  // The type of the argument picks the overload: a number sets all three axes to 2, a Vector3 sets
  // them one by one.
  Run("inst:SetScale(2)");
  EXPECT_EQ(transform->GetLocalScale(), (engine::Vector3{2, 2, 2}));
  Run("inst:SetScale(Vector3.New(1, 3, 4))");
  EXPECT_EQ(transform->GetLocalScale(), (engine::Vector3{1, 3, 4}));
  Run("inst:SetLocalPostion(Vector3.New(0, 5, 0))");
  EXPECT_FLOAT_EQ(transform->GetLocalPosition().y, 5.0f);

  // The IsPlayOver row must stay above the PlayAnim rows, because it holds only while no name has
  // been given. A nil name is treated like an empty one and gives false, not an error.
  ExpectRows({{"inst.objectType == Monster", "true"},
              {"inst.m_ObjectKey", "dragon"},
              {"inst.loadFailed", "false"},
              {"inst.empty", "false"},
              {"inst.ObjectObj ~= nil", "true"},
              {"inst.rootTran == inst:GetTransform()", "true"},
              {"inst:IsPlayOver()", "true"},  // nothing played yet
              {"inst:PlayAnim('attack')", "true"},
              {"inst:PlayAnim('')", "false"},
              {"inst:PlayAnim(nil)", "false"},
              {"inst:PlayAnim('no_such_state')", "false"},
              {"inst:GetAnimatorCom() ~= nil", "true"},
              {"inst:GetAnimationClipByName('roar') ~= nil", "true"},
              {"inst:GetAnimationClipByName('none')", "nil"}});
  // A name only switches at once at speed 1.
  Run("inst:PlayAnim('attack')");
  // One frame lets the animator take up the state before it is asked for the current one.
  Tick();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("attack"));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 1.0f);
  // One frame into a pass of 1 s, IsPlayOver() is true, meaning the pass is still running.
  ExpectRows({{"inst:IsPlayOver()", "true"}, {"inst:Stop()", "true"}});  // still playing; Stop changes nothing
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("attack"));
  // All five: a fixed-time cross-fade over the given seconds at the given speed.
  EXPECT_EQ(Eval("inst:PlayAnim('idle', true, 2, 0.5)"), "true");
  // A single frame is far less than the 0.5 s fade, so the transition must still be under way.
  Tick();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("idle"));
  EXPECT_FLOAT_EQ(animator->GetSpeed(), 2.0f);

  // After the load a callback runs before AddLoadedCallBack returns; nil stores nothing.
  Run("seen = {} function note(i) seen[#seen + 1] = (i == inst) end");
  // The first row runs note, and the next two rows read what it left in seen. The last row shows
  // that a loaded instance keeps no callback: the one just added has already run.
  ExpectRows({{"inst:AddLoadedCallBack(note)", "true"},
              {"#seen", "1"},
              {"seen[1]", "true"},
              {"inst:AddLoadedCallBack(nil)", "false"},
              {"inst.OnObjectLoadedComplete", "nil"}});

  // The variable replaces what AddLoadedCallBack stored; nil drops it all.
  Run("fresh = M:GetObjectInstance('dragon', Monster) seen = {}");
  // No Settle() has run since fresh was requested, so both callbacks are stored and not run. That
  // leaves something for the assignment below to replace.
  Run("fresh:AddLoadedCallBack(function() seen[#seen + 1] = 'added' end)");
  Run("fresh:AddLoadedCallBack(function() seen[#seen + 1] = 'added too' end)");
  EXPECT_EQ(Eval("fresh.OnObjectLoadedComplete ~= nil"), "true");
  Run("fresh.OnObjectLoadedComplete = I.ObjectLoadedComplete(function(i) seen[#seen + 1] = 'written' end)");
  Settle();
  // Had the assignment added to the stored callbacks, the text would be "added added too written".
  EXPECT_EQ(Eval("table.concat(seen, ' ')"), "written");
  Run("other = M:GetObjectInstance('dragon', Monster) seen = {}");
  Run("other:AddLoadedCallBack(function() seen[#seen + 1] = 'added' end) other.OnObjectLoadedComplete = nil");
  Settle();
  // Dropping the callbacks does not stop the load: the copy still arrives, just without anyone
  // being told.
  ExpectRows({{"#seen", "0"}, {"other.ObjectObj ~= nil", "true"}});
  // The class table's constructor and the sub-table's make the same kind of callback.
  EXPECT_EQ(Eval("bridge.typeof(Tessor.Common.ObjectInstance.ObjectLoadedComplete(note)) == "
                 "bridge.typeof(I.ObjectLoadedComplete(note))"),
            "true");
}

TEST_F(ObjectTablesTest, ManagerCountsListsCacheAndLayers) {
  ObjectInstance* first = Loaded("a");
  ASSERT_NE(first, nullptr);
  Run("b = M:GetObjectInstance('missing', Monster)");
  Settle();
  // One real and one failed instance make two in all. The list is nil both for a type without
  // instances and for All, which has no list of its own. Lists are indexed from 0, as in [0], and
  // give their size through Count as well as the # operator.
  ExpectRows({{"b.loadFailed", "true"},
              {"b.empty", "true"},
              {"b.ObjectObj", "nil"},
              {"M:GetObjectCount(Monster, Real)", "1"},
              {"M:GetObjectCount(Monster, Failed)", "1"},
              {"M:GetObjectCount(Monster, All)", "2"},
              {"M:GetObjectList(Other, Real)", "nil"},
              {"M:GetObjectList(Monster, All)", "nil"},
              {"M:GetObjectList(Monster, Real).Count", "1"},
              {"M:GetObjectList(Monster, Real)[0] == a", "true"},
              {"#M:GetObjectList(Monster, Failed)", "1"}});
  // The list is the manager's own: it follows the manager's changes.
  Run("list = M:GetObjectList(Monster, Real) c = M:GetObjectInstance('dragon', Monster)");
  // list was fetched before c was requested, yet it shows both a and c. It also shows that an
  // instance counts as real from its creation, since c has not finished loading here.
  EXPECT_EQ(Eval("list.Count"), "2");
  EXPECT_EQ(ErrorOf("return list[5]"), "index 5 is out of range (count 2)");
  // 2^40 has to be judged at full width. Its low 32 bits are all zero, so an index cut down to 32
  // bits would become 0 and quietly return the first entry.
  EXPECT_EQ(ErrorOf("return list[2^40]"), "index 1099511627776 is out of range (count 2)");
  // Only the manager puts instances in its list.
  EXPECT_EQ(ErrorOf("list[0] = c"), "property System.Collections.Generic.List<Tessor.Common.ObjectInstance>.Item is read-only");
  // The refused write has left the entry as it was.
  EXPECT_EQ(Eval("list[0] == a"), "true");

  // A number as the fourth argument is a layer, a vector a world position.
  Run("layered = M:GetObjectInstance('dragon', Other, 3)");
  Run("placed = M:GetObjectInstance('dragon', Other, Vector3.New(4, 5, 6))");
  Settle();
  // The layer is kept on the instance and also reaches the copy once it is loaded.
  EXPECT_EQ(Global<ObjectInstance*>("layered")->Layer(), 3);
  EXPECT_EQ(Global<ObjectInstance*>("layered")->ObjectObj()->GetLayer(), 3);
  EXPECT_FLOAT_EQ(Global<ObjectInstance*>("placed")->GetTransform()->GetPosition().z, 6.0f);
  // Passing a position leaves the layer at 0.
  EXPECT_EQ(Global<ObjectInstance*>("placed")->Layer(), 0);
  // Writing the variable after the load passes the new layer on to the copy at once.
  Run("placed.layer = 7");
  EXPECT_EQ(Global<ObjectInstance*>("placed")->ObjectObj()->GetLayer(), 7);
  // An empty or nil key gives nil and not an error, so scripts have to test the result.
  ExpectRows({{"M:GetObjectInstance('', Monster)", "nil"}, {"M:GetObjectInstance(nil, Monster, 1)", "nil"}});

  // A delay detaches at once (no fourth argument: detach) and recycles on the first frame more
  // than half a second of game time later.
  engine::GameObject* holder = engine::GameObject::Create("holder");
  // first is about to be destroyed; the Ref allows that to be seen without touching a dead
  // pointer.
  const engine::Ref<ObjectInstance> kept(first);
  first->SetParent(holder->GetTransform());
  Run("M:AddCache(a, 0.5)");
  EXPECT_EQ(first->GetTransform()->GetParent(), nullptr);
  // Exactly 0.5 s has passed, which is the deadline itself and not yet beyond it. The next single
  // frame crosses it.
  Advance(0.5);
  ASSERT_TRUE(kept) << "not before the deadline has passed";
  Tick();
  EXPECT_FALSE(kept);
  // The Lua global still holds its object after the instance is gone, and bridge.isnull is how a
  // script can tell.
  EXPECT_EQ(Eval("bridge.isnull(a)"), "true");
  // What remains is c: a has been recycled, b is counted as failed, and the layered and placed
  // instances are of type Other.
  EXPECT_EQ(Eval("M:GetObjectCount(Monster, Real)"), "1");
  // At once with two arguments.
  const engine::Ref<ObjectInstance> now(Global<ObjectInstance*>("c"));
  Run("M:AddCache(c)");
  // No frame passes between the call and this check, so without a delay the instance is destroyed
  // inside AddCache().
  EXPECT_FALSE(now);

  // LoadObjInstance's callback hears true once the copy is attached.
  Run("heard = {} parent = engine.GameObject.New('parent').transform "
      "loaded = M:LoadObjInstance('dragon', parent, Vector3.New(0, 2, 0), 'hero', "
      "function(ok) heard[#heard + 1] = tostring(ok) end, 6)");
  Settle();
  ExpectRows({{"table.concat(heard, ' ')", "true"}, {"loaded.ObjectObj ~= nil", "true"}});
  Run("M:ClearType(Other) M:ClearAll()");
  Tick();
  EXPECT_EQ(Eval("M:GetObjectCount(Other, All)"), "0");
}

TEST_F(ObjectTablesTest, MisuseAndMissingObjects) {
  // Nothing in this test calls Settle(), so fresh stays without a copy to the end. The checks on
  // missing objects below depend on that.
  Run("fresh = M:GetObjectInstance('dragon', Monster)");  // not loaded yet
  const std::string setScale = texts::InvalidArguments("Tessor.Common.ObjectInstance", "SetScale");
  const std::string playAnim = texts::InvalidArguments("Tessor.Common.ObjectInstance", "PlayAnim");
  const std::string addCache = texts::InvalidArguments("Tessor.Common.ObjectManager", "AddCache");
  const std::string getInstance = texts::InvalidArguments("Tessor.Common.ObjectManager", "GetObjectInstance");
  const std::string null(texts::kNullReference);
  // The rows with a text for invalid arguments have a wrong type, too few or too many arguments.
  // With the colon form the object is passed as a hidden first argument. The null rows pass nil
  // where an object or an enumeration value is needed, the last two by calling with a dot and
  // giving nil as the object itself.
  const Rows errors = {
      {"fresh:SetScale(true)", setScale},
      {"fresh:SetScale()", setScale},
      {"fresh:SetScale(1, 2)", setScale},
      {"fresh:PlayAnim()", playAnim},
      {"fresh:PlayAnim('idle', false, 1, 0.2, 9)", playAnim},
      {"M:AddCache()", addCache},
      {"M:AddCache(fresh, 1, true, 2)", addCache},
      {"M:GetObjectInstance('dragon')", getInstance},
      {"M:GetObjectInstance('dragon', Monster, true)", getInstance},
      {"M:GetObjectInstance('dragon', Monster, 1, 2)", getInstance},
      {"M:GetObjectCount(nil, Real)", null},
      {"M:ClearType(nil)", null},
      {"fresh.SetOrder(nil, 1)", null},
      {"M.ClearAll(nil)", null},
  };
  // None of these calls may leave anything behind; the count of 1 checked further down would show
  // an instance created by a refused GetObjectInstance().
  for (const auto& [code, expected] : errors) EXPECT_EQ(ErrorOf(code), expected) << code;
  // A plain number is no object type.
  EXPECT_NE(ErrorOf("M:GetObjectCount(1, Real)").find("bad argument #2 to 'GetObjectCount'"), std::string::npos)
      << ErrorOf("M:GetObjectCount(1, Real)");

  // Host failures reach the script as Lua errors.
  EXPECT_NE(ErrorOf("M:LoadObjInstance('', nil, Vector3.New(0, 0, 0), 'x', nil, 0)").find("the key is empty"),
            std::string::npos);
  // The one instance counted is fresh.
  EXPECT_EQ(Eval("M:GetObjectCount(Monster, All)"), "1") << "no instance for an empty key";
  // The call returns false but stores the name, which is what makes the next IsPlayOver() fail and
  // not answer true.
  Run("fresh:PlayAnim('idle')");  // named before the copy has come
  EXPECT_NE(ErrorOf("fresh:IsPlayOver()").find("has no animator"), std::string::npos) << ErrorOf("fresh:IsPlayOver()");
  // Without a copy these calls give nil, false or 0 and raise no error. The SetOrder row also logs
  // the one warning counted below, so evaluating it twice would break that count.
  ExpectRows({{"fresh:GetAnimationClipByName('roar')", "nil"},
              {"fresh:Stop()", "false"},
              {"fresh:GetAnimationLength()", "0"},
              {"fresh:SetOrder(3)", "false"}});
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "failed to set order ,because the obj is null::"), 1u);

  // Every variable read through nil, and every writable one written through nil.
  for (const char* name : {"OnObjectLoadedComplete", "m_ObjectKey", "objectType", "rootTran", "loadFailed", "empty",
                           "ObjectObj"}) {
    EXPECT_EQ(ErrorOf(std::string("return I.") + name), texts::AttemptToIndex(name)) << name;
  }
  // These are the variables that can be written. The others are refused as read-only, as shown for
  // ObjectObj below.
  for (const char* name : {"OnObjectLoadedComplete", "m_ObjectKey", "objectType", "layer"}) {
    EXPECT_EQ(ErrorOf(std::string("I.") + name + " = nil"), texts::AttemptToIndex(name)) << name;
  }
  EXPECT_EQ(ErrorOf("fresh.ObjectObj = nil"), "property Tessor.Common.ObjectInstance.ObjectObj is read-only");
  EXPECT_EQ(Eval("fresh.layer"), "nil") << "write only";
  // rfind with position 0 tests whether the message starts with the text. The value is argument 2
  // because the object written to is argument 1. As with the method arguments above, a plain
  // number does not pass for an object type.
  EXPECT_EQ(ErrorOf("fresh.objectType = 2").rfind("bad argument #2 to 'objectType'", 0), 0u)
      << ErrorOf("fresh.objectType = 2");
}

}  // namespace
}  // namespace club::test
