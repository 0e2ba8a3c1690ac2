// The family tables of the managers' single-instance base, used from Lua as a script author
// would: one parameterised case per manager type, the same expectations for every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assets/web/LoadWebImageMgr.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "assets/objects/ObjectManager.h"
#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "panels/PanelManager.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/Engine.h"
#include "startup/LuaBinder.h"
#include "tests/support/LuaChunks.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/FaceUnityManager.h"
#include "services/IAPManager.h"
#include "services/PermissionManager.h"
#include "tests/support/ConsoleCapture.h"

namespace club {
namespace {

namespace texts = bridge::texts;
using Rows = std::vector<std::pair<std::string, std::string>>;

// One family table: where scripts find it and the manager's own table, the names its logs use,
// and the host state behind it.
struct Family {
  // Also a Lua expression: the fixture pastes it after "F = ", so it has to be a path that Lua can
  // evaluate.
  std::string table;     // "TessorEngine.Utility.MonoBehaviourSingle_AdManager"
  std::string own;       // the manager's own table ("AdManager"), used once it is registered
  std::string fullName;  // T's full name
  std::string shortName;
  std::string classFullName;  // the family table's full name
  std::string callbackName;   // the type of Create's callback
  // Plain function pointers, so the lambdas that fill them capture nothing and reach the manager
  // through T alone.
  void (*reset)();
  bool (*released)();
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Family's namespace. A
// failing case then names its table instead of dumping bytes.
void PrintTo(const Family& family, std::ostream* out) { *out << family.table; }

// Derives the longer names from fullName. "Tessor.Common.ObjectManager" gives the table
// "TessorEngine.Utility.MonoBehaviourSingle_Tessor_Common_ObjectManager" and the class name
// "TessorEngine.Utility.MonoBehaviourSingle<Tessor.Common.ObjectManager>": underscores in the
// first, dots kept in the second.
template <class T>
Family Make(std::string own, std::string fullName, std::string shortName) {
  // A dot inside the last part of the path would be read by Lua as one more table step, hence the
  // underscores.
  std::string underscored = fullName;
  std::replace(underscored.begin(), underscored.end(), '.', '_');
  // The values are positional and must follow Family's field order. fullName is copied, not moved,
  // because the class name further down still reads it.
  return Family{"TessorEngine.Utility.MonoBehaviourSingle_" + underscored,
                std::move(own),
                fullName,
                std::move(shortName),
                "TessorEngine.Utility.MonoBehaviourSingle<" + fullName + ">",
                bindings::SingleFamily<T>::CallbackName(),
                [] { T::ResetForTests(); },
                [] { return T::IsReleased(); }};
}

// Feeds the test parameters, the resets and the loops over the other managers. PanelManager has a
// family table too but is not listed here, so the places that need it name it themselves. A short
// name has to be unique, since it also names the test case.
std::vector<Family> AllFamilies() {
  return {Make<FaceUnityManager>("FaceUnityManager", "FaceUnityManager", "FaceUnityManager"),
          Make<AgoraManager>("AgoraManager", "AgoraManager", "AgoraManager"),
          Make<Tessor::Common::ObjectManager>("Tessor.Common.ObjectManager", "Tessor.Common.ObjectManager",
                                              "ObjectManager"),
          Make<AdManager>("AdManager", "AdManager", "AdManager"),
          Make<PermissionManager>("PermissionManager", "PermissionManager", "PermissionManager"),
          Make<LoadWebImageMgr>("LoadWebImageMgr", "LoadWebImageMgr", "LoadWebImageMgr"),
          Make<LoadWebVideoMgr>("LoadWebVideoMgr", "LoadWebVideoMgr", "LoadWebVideoMgr"),
          Make<IAPManager>("IAPManager", "IAPManager", "IAPManager")};
}

// Manager state sits behind static functions and outlives a fixture, so one test's release would
// otherwise reach the next. All managers are reset, not just the one under test, because the
// release test creates every one of them.
void ResetAll() {
  ClubFramework::PanelManager::ResetForTests();
  for (const Family& family : AllFamilies()) family.reset();
}

// Gives each case a freshly bound Lua state in which the global F stands for the family table
// under test.
class SingletonBaseTablesTest : public ::testing::TestWithParam<Family> {
 protected:
  // The members are already built when this body runs, so the reset and the binding happen with a
  // player present. In the destructor the reset likewise runs before the members go.
  SingletonBaseTablesTest() {
    ResetAll();
    ClubFramework::LuaBinder::Bind(lua);
    Run("F = " + GetParam().table);
  }
  ~SingletonBaseTablesTest() override { ResetAll(); }

  void Run(const std::string& code) { lua.DoString(code); }
  std::string Eval(const std::string& expression) { return test_support::LuaEval(lua, expression); }
  std::string ErrorOf(const std::string& code) { return test_support::LuaErrorOf(lua, code); }
  // Rows run in order against the same Lua state, and some change it, so their order is part of
  // the test. A mismatch is reported with its expression and the remaining rows still run.
  void ExpectRows(const Rows& rows) {
    for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  }
  // Built from the short name: for Tessor.Common.ObjectManager the text is
  // "SingletonMonoBehaviour<ObjectManager> is Released."
  std::string ReleasedText() const { return "SingletonMonoBehaviour<" + GetParam().shortName + "> is Released."; }
  std::size_t ReleasedLogs() const { return console.CountContaining(engine::LogType::Error, ReleasedText()); }
  // The manager's own table, when it is registered (its tables stand on this family).
  bool HasOwnTable() {
    // Walks the path one name at a time, so "Tessor.Common.ObjectManager" takes three steps from
    // _G. A missing step turns t into nil and the walk ends in nil instead of raising an error.
    // rawget bypasses metatables, so a name supplied by __index does not count as registered.
    Run("function __lookup(path) local t = _G for k in string.gmatch(path, '[^.]+') do "
        "t = type(t) == 'table' and rawget(t, k) or nil end return t end");
    return Eval("__lookup('" + GetParam().own + "')") != "nil";
  }

  // Declared first, so it is built before the player and the Lua state and destroyed after them.
  test_support::ConsoleCapture console{false};
  engine::Player player;
  bridge::LuaState lua;
};

TEST_P(SingletonBaseTablesTest, GetInstanceMakesOneManagerOnANamedObject) {
  const Family& family = GetParam();
  // These reads come before any GetInstance and must not create a manager, which the Find below
  // confirms. IsAlive is true with no manager present: it stands for "not released", not for
  // "exists".
  ExpectRows({{"F.HasInstance", "false"}, {"F.IsReleased", "false"}, {"F.IsAlive", "true"},
              {"F.b()", "check"}, {"F.c()", "check"}, {"F.e()", "check"}});
  // Fatal on purpose: with an object already in the scene, the rest could not show that
  // GetInstance made it.
  ASSERT_EQ(engine::GameObject::Find("!_" + family.shortName), nullptr);
  // Both names are Lua globals, because a local would be gone when the next chunk runs.
  Run("first = F.GetInstance() second = F.GetInstance()");
  // == may go through __eq, while rawequal shows that both calls returned the very same Lua value.
  ExpectRows({{"first ~= nil", "true"}, {"first == second", "true"}, {"rawequal(first, second)", "true"},
              {"F.Instance == first", "true"}, {"F.HasInstance", "true"}, {"F.IsAlive", "true"},
              {"F.b()", "check"}, {"F.c()", ""}, {"F.e()", "check"}});
  engine::GameObject* object = engine::GameObject::Find("!_" + family.shortName);
  ASSERT_NE(object, nullptr);
  // One component after two GetInstance calls: the second call added none.
  EXPECT_EQ(object->GetComponents<engine::MonoBehaviour>().size(), 1u);
  // The manager's own table and the family table must hand out the same manager. The check is
  // skipped for a manager without its own table.
  if (HasOwnTable()) {
    EXPECT_EQ(Eval(family.own + ".GetInstance() == first"), "true");
    EXPECT_EQ(Eval(family.own + ".Instance == first"), "true");
  }
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
  // a forgets the stored manager; the next read finds the same component in the scene.
  ExpectRows({{"F.a()", "check"}, {"F.HasInstance", "false"}, {"F.c()", "check"},
              {"F.GetInstance() == first", "true"}, {"F.HasInstance", "true"}});
}

TEST_P(SingletonBaseTablesTest, CreateTakesNoLuaFunctionAndWarnsWhenTheManagerExists) {
  const Family& family = GetParam();
  // This message carries the full name, unlike the object name and the released text, which use
  // the short one.
  const std::string before = family.fullName + " is Init before Create";
  // Create is the first to touch the manager here, so no message is expected. Every later Create
  // finds one.
  EXPECT_EQ(Eval("F.Create() == F.Instance"), "true");
  EXPECT_EQ(console.CountContaining(before), 0u);
  ExpectRows({{"F.Create() == F.Instance", "true"}, {"F.Create(nil) == F.Instance", "true"}});
  // One error for each of the two calls above: an explicit nil callback counts as no callback.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, before), 2u);
  // No callback creator exists for these callback types.
  EXPECT_EQ(ErrorOf("F.Create(function() called = true end)"), texts::kNullReference);
  // The refused function was not run either, or it would have set this global.
  EXPECT_EQ(Eval("called"), "nil");
  EXPECT_EQ(ErrorOf("F.Create(nil, nil)"), texts::InvalidArguments(family.classFullName, "Create"));
  EXPECT_EQ(ErrorOf("F.Create(5)"), texts::BadArgument(1, "Create", texts::Expected(family.callbackName, "number")));
  EXPECT_EQ(ErrorOf("F.GetInstance(1)"), texts::NoOverload(1));
  // The colon passes F itself as an argument, hence a count of 1.
  EXPECT_EQ(ErrorOf("F:a()"), texts::NoOverload(1));
  // A missing argument and an explicit nil fail differently: the first by its count of 0, the
  // second as a null reference.
  EXPECT_EQ(ErrorOf("F.Release()"), texts::NoOverload(0));
  EXPECT_EQ(ErrorOf("F.Release(nil)"), texts::kNullReference);
  EXPECT_EQ(ErrorOf("F.Release({})"), texts::BadArgument(1, "Release", texts::Expected(family.classFullName, "table")));
  EXPECT_EQ(ErrorOf("F.HasInstance = true"), texts::ReadOnlyVariable(family.classFullName, "HasInstance"));
  // The manager made by the first Create has survived all the refused calls.
  EXPECT_EQ(Eval("F.HasInstance"), "true");
}

TEST_P(SingletonBaseTablesTest, ReleaseIsFinalAndLeavesTheOtherManagersAlive) {
  const Family& family = GetParam();
  // Without a manager ReleaseSingle changes nothing.
  Run("F.ReleaseSingle()");
  ExpectRows({{"F.IsReleased", "false"}, {"F.HasInstance", "false"}});
  // Kept in a global so that the handle can be tested after the release.
  Run("manager = F.GetInstance()");
  // The others need live managers of their own, or the closing loop could not show that this
  // release spared them.
  for (const Family& other : AllFamilies()) {
    if (other.table != family.table) Run(other.table + ".GetInstance()");
  }
  Run("F.Release(manager)");
  // Asks the manager type directly, so the host's state is checked as well as what Lua reports.
  EXPECT_TRUE(family.released());
  EXPECT_EQ(engine::GameObject::Find("!_" + family.shortName) != nullptr, true) << "the object itself stays";
  ExpectRows({{"F.IsReleased", "true"}, {"F.IsAlive", "false"}, {"F.HasInstance", "false"},
              {"bridge.isnull(manager)", "true"}});
  // Starts the count of released messages at zero. Each refused read adds one: GetInstance makes
  // 1, Instance 2, Create's two reads 4, and GetInstance on the own table 5.
  console.Clear();
  EXPECT_EQ(Eval("F.GetInstance()"), "nil");
  EXPECT_EQ(ReleasedLogs(), 1u);
  EXPECT_EQ(Eval("F.Instance"), "nil");
  EXPECT_EQ(ReleasedLogs(), 2u);
  // Create reads the instance twice.
  EXPECT_EQ(Eval("F.Create()"), "nil");
  EXPECT_EQ(ReleasedLogs(), 4u);
  ExpectRows({{"F.b()", "check"}, {"F.c()", "check"}, {"F.d()", ""}, {"F.e()", "check"}, {"F.a()", "check"},
              {"F.IsReleased", "true"}});
  if (HasOwnTable()) {
    EXPECT_EQ(Eval(family.own + ".GetInstance()"), "nil");
    EXPECT_EQ(ReleasedLogs(), 5u);
  }
  for (const Family& other : AllFamilies()) {
    if (other.table == family.table) continue;
    EXPECT_EQ(Eval(other.table + ".IsAlive"), "true") << other.table;
    EXPECT_EQ(Eval(other.table + ".HasInstance"), "true") << other.table;
  }
}

TEST_P(SingletonBaseTablesTest, DReleasesInBothStatesAndReleaseSingleActsOnlyOnALiveManager) {
  const Family& family = GetParam();
  // d without a manager: "" and released.
  ExpectRows({{"F.d()", ""}, {"F.IsReleased", "true"}, {"F.GetInstance()", "nil"}});
  // Lifts the released state while keeping the Lua state, so F stays usable for the second half.
  family.reset();
  // d with a manager: "check", released, the component stays but scripts get nil.
  ExpectRows({{"F.GetInstance() ~= nil", "true"}, {"F.d()", "check"}, {"F.IsReleased", "true"},
              {"F.Instance", "nil"}});
  EXPECT_NE(engine::GameObject::Find("!_" + family.shortName), nullptr);
  family.reset();
  // ReleaseSingle with a manager (the one left in the scene, adopted again) releases it as Release does.
  ExpectRows({{"F.GetInstance() ~= nil", "true"}, {"F.IsReleased", "false"}});
  Run("F.ReleaseSingle()");
  ExpectRows({{"F.IsReleased", "true"}, {"F.HasInstance", "false"}, {"F.Instance", "nil"}});
}

// The short name becomes the case's suffix, such as "/AdManager". GoogleTest accepts letters,
// digits and underscores there, so the dotted full name would not do.
INSTANTIATE_TEST_SUITE_P(Managers, SingletonBaseTablesTest, ::testing::ValuesIn(AllFamilies()),
                         [](const ::testing::TestParamInfo<Family>& info) { return info.param.shortName; });

// The family's members and its tables in the binder's order.
TEST(SingletonBaseTables, NamesInRegistrationOrder) {
  // A plain TEST has no fixture, so it clears the managers itself, here and at the end.
  ResetAll();
  engine::Player player;
  bridge::LuaState lua;
  ClubFramework::LuaBinder::Bind(lua);
  const std::vector<std::string> members{"__gc",     "a",          "b",          "c",       "d",
                                         "e",        "ReleaseSingle", "GetInstance", "Create", "Release",
                                         "__eq",     "__tostring", "HasInstance", "IsReleased", "IsAlive",
                                         "Instance"};
  std::vector<std::string> family;
  // The filter picks tables by module, not from a list, so a family added to this module fails the
  // comparison below until its name is entered there.
  for (const bridge::ClassInfo* cls : lua.GetClasses()) {
    if (cls->kind != bridge::ClassKind::Class || cls->modulePath != "TessorEngine.Utility") continue;
    family.push_back(cls->luaName);
    EXPECT_EQ(bridge::conformance::Names(lua, cls->fullName), members) << cls->fullName;
    EXPECT_EQ(bridge::conformance::BaseName(lua, cls->fullName), "engine.MonoBehaviour") << cls->fullName;
  }
  // Nine names: PanelManager first, then the eight of AllFamilies in the same order. The vectors
  // compare element by element, so a changed binding order fails too.
  EXPECT_EQ(family, (std::vector<std::string>{
                        "MonoBehaviourSingle_ClubFramework_PanelManager", "MonoBehaviourSingle_FaceUnityManager",
                        "MonoBehaviourSingle_AgoraManager", "MonoBehaviourSingle_Tessor_Common_ObjectManager",
                        "MonoBehaviourSingle_AdManager", "MonoBehaviourSingle_PermissionManager",
                        "MonoBehaviourSingle_LoadWebImageMgr", "MonoBehaviourSingle_LoadWebVideoMgr",
                        "MonoBehaviourSingle_IAPManager"}));
  // Ties the names composed in Make to the registered ones, since the expected error texts above
  // are built from them.
  for (const Family& each : AllFamilies()) {
    EXPECT_EQ(lua.FindClass(each.classFullName) != nullptr, true) << each.classFullName;
  }
  ResetAll();
}

}  // namespace
}  // namespace club
