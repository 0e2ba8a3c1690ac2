#include <new>

#include "tests/platform/bridge/BridgeFixture.h"

#include "platform/bridge/Conformance.h"

namespace bridge_test {
namespace {

// One proxy per live host object: the same object read twice is rawequal.
TEST_F(BridgeTest, ProxyIsReusedForTheSameObject) {
  auto item = std::make_shared<Item>("one");
  lua->PushObject(lua->GetMain(), item.get(), item);
  lua_setglobal(lua->GetMain(), "a");
  lua->PushObject(lua->GetMain(), item.get(), item);
  lua_setglobal(lua->GetMain(), "b");
  EXPECT_EQ(Eval("rawequal(a, b)"), "true");
  EXPECT_EQ(Eval("a:GetName()"), "one");
  // Through a base-class pointer too.
  auto special = std::make_shared<SpecialItem>();
  lua->PushObject(lua->GetMain(), static_cast<Item*>(special.get()), special);
  lua_setglobal(lua->GetMain(), "s1");
  lua->PushObject(lua->GetMain(), special.get(), special);
  lua_setglobal(lua->GetMain(), "s2");
  EXPECT_EQ(Eval("rawequal(s1, s2) and s1:Special()"), "42");
}

// Proxies hold their objects; collecting the proxy frees the slot and drops the reference.
TEST_F(BridgeTest, ProxiesShareOwnershipUntilCollected) {
  Item::destroyed = 0;
  std::weak_ptr<Item> weak;
  {
    auto item = std::make_shared<Item>("held");
    weak = item;
    lua->PushObject(lua->GetMain(), item.get(), item);
    lua_setglobal(lua->GetMain(), "held");
  }
  lua->CollectGarbage();
  EXPECT_FALSE(weak.expired());
  std::size_t before = lua->GetObjects().GetLiveCount();
  Run("held = nil");
  lua->CollectGarbage();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(lua->GetObjects().GetLiveCount(), before - 1);
  // A new object made by Lua lives as long as its proxy.
  Run("local x = Test.Item.New() x = nil");
  lua->CollectGarbage();
  EXPECT_EQ(Item::destroyed, 2);
}

// A script may call a class's __gc itself: the proxy then lets its object go, and when the
// collector later runs __gc for that proxy, the slot may already serve another object, which
// keeps its own proxy and its object.
TEST_F(BridgeTest, ACollectedProxyFreesOnlyItsOwnSlot) {
  Run("local early = Test.Item.New() Test.Item.__gc(early) early = nil "
      "later = Test.Item.New() later:SetName('kept')");
  lua->CollectGarbage();
  EXPECT_EQ(Eval("later:GetName()"), "kept");
  EXPECT_EQ(Eval("tostring(bridge.isnull(later))"), "false");
}

TEST_F(BridgeTest, ClassesChainToTheirBaseAndMembersAreRecordedInOrder) {
  // SpecialItem was registered before Item: its base reference was a placeholder.
  EXPECT_EQ(Eval("Test.SpecialItem.New():Add(2, 3)"), "5");
  EXPECT_EQ(Eval("Test.SpecialItem.New().count"), "0");
  EXPECT_EQ(bridge::conformance::BaseName(*lua, "Test.SpecialItem"), "Test.Item");
  EXPECT_EQ(bridge::conformance::BaseName(*lua, "Test.Item"), "System.Object");
  // The class list keeps the order of registration, not the earlier one of the placeholder.
  std::vector<std::string> order;
  for (const bridge::ClassInfo* cls : lua->GetClasses()) {
    if (cls->fullName == "Test.SpecialItem" || cls->fullName == "Test.Item") order.push_back(cls->fullName);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Test.SpecialItem", "Test.Item"}));
  std::vector<std::string> expected = {"__gc",  "GetName", "SetName",    "Add",   "Sum",
                                       "Move",  "New",     "__tostring", "name",  "count",
                                       "limit", "color",   "total",      "secret"};
  EXPECT_EQ(bridge::conformance::Names(*lua, "Test.Item"), expected);
  std::vector<std::string> access;
  for (const bridge::MemberRecord& member : bridge::conformance::Members(*lua, "Test.Item")) {
    access.push_back(bridge::conformance::Access(member));
  }
  EXPECT_EQ(access, (std::vector<std::string>{"f", "f", "f", "f", "f", "f", "f", "f", "rw", "rw", "r", "rw",
                                              "rw", "w"}));
  EXPECT_EQ(bridge::conformance::Names(*lua, "Test.Color"),
            (std::vector<std::string>{"__gc", "Red", "Green", "Blue", "IntToEnum"}));
  // Static variables read and write as fields of the class table.
  Run("Test.Item.total = 9");
  EXPECT_EQ(Item::total, 9);
  EXPECT_EQ(Eval("Test.Item.total"), "9");
  // Scripts may add their own helpers to a class table.
  EXPECT_EQ(
      Eval("(function() Test.Item.Helper = function() return 'h' end return Test.Item.New().Helper() end)()"),
      "h");
}

TEST_F(BridgeTest, MemberLookupWalksClassThenReadersThenBase) {
  struct Case {
    const char* expression;
    const char* value;
  };
  // Each case runs on fresh proxies; helpers added by one case stay for the later ones.
  const Case cases[] = {
      {"Test.SpecialItem.New():Special()", "42"},
      {"Test.SpecialItem.New():Sum(1, 2)", "3"},                   // a base member
      {"Test.SpecialItem.New().limit", "10"},                      // a base reader
      {"Test.SpecialItem.New().nothing == nil", "true"},           // no member at all
      {"Test.SpecialItem.New()[1] == nil", "true"},                // a key that is no name
      {"(function() Test.Item.Late = function() return 'late' end "  // added to the base later
       "return Test.SpecialItem.New():Late() end)()",
       "late"},
      {"(function() Test.SpecialItem.Sum = function() return 'own' end "  // the class's own first
       "return Test.SpecialItem.New():Sum(1, 2) .. ' ' .. Test.Item.New():Sum(1, 2) end)()",
       "own 3"},
      {"(function() Test.Item.limit = 'shadow' end)()", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    if (*c.value == '\0') {
      // A reader cannot be shadowed from the class table: it is read-only there.
      EXPECT_NE(ErrorOf(std::string("return ") + c.expression), "");
    } else {
      EXPECT_EQ(Eval(c.expression), c.value);
    }
  }
}

TEST_F(BridgeTest, RegistrationFaultsAreRaisedToTheBinder) {
  bridge::LuaState fresh;
  EXPECT_THROW(fresh.BeginClass<Other>("Other"), bridge::HostFailure);
  EXPECT_THROW(fresh.BeginStaticLibrary("Lib"), bridge::HostFailure);
  fresh.BeginModule("");
  fresh.BeginClass<Other>();                                    // the Lua name defaults to the type's name
  EXPECT_THROW(fresh.BeginClass<Item>(), bridge::HostFailure);  // the previous class is not ended
  fresh.EndClass();
  fresh.EndModule();
  EXPECT_NE(fresh.FindClass("Other"), nullptr);
  // Registering a name again replaces the first entry (and keeps its place).
  fresh.BeginModule("");
  fresh.BeginStaticLibrary("Other");  // reopens the class table
  fresh.Function("Get", bridge::Fixed<[]() { return 1; }>);
  fresh.Function("Get", bridge::Fixed<[]() { return 2; }>);
  fresh.EndStaticLibrary();
  fresh.EndModule();
  EXPECT_EQ(bridge::conformance::Names(fresh, "Other"), (std::vector<std::string>{"__gc", "Get"}));
  fresh.DoString("assert(Other.Get() == 2)");
}

// Engine objects: nil once destroyed; a plain field of a destroyed component still reads; the
// engine equality holds for two destroyed objects.
TEST_F(BridgeTest, DestroyedEngineObjects) {
  engine::GameObject* go = engine::GameObject::Create("Holder");
  Counter* first = go->AddComponent<Counter>();
  Counter* second = engine::GameObject::Create("Other")->AddComponent<Counter>();
  lua->PushObject(lua->GetMain(), first);
  lua_setglobal(lua->GetMain(), "c1");
  lua->PushObject(lua->GetMain(), second);
  lua_setglobal(lua->GetMain(), "c2");
  lua->PushObject(lua->GetMain(), go);
  lua_setglobal(lua->GetMain(), "go");
  EXPECT_EQ(Eval("c1 == c2"), "false");
  EXPECT_EQ(Eval("c1 == c1"), "true");
  EXPECT_EQ(Eval("c1.name"), "Holder");
  EXPECT_EQ(Eval("tostring(c1)"), "Holder (Test.Counter)");
  Run("c1.value = 8");
  engine::DestroyImmediate(first->GetGameObject());
  engine::DestroyImmediate(second);
  EXPECT_EQ(Eval("c1.value"), "8");  // the proxy still holds the memory
  EXPECT_EQ(Eval("c1 == c2"), "true");
  EXPECT_EQ(Eval("tostring(c1)"), "null");
  // An accessor that fails on a destroyed object reports "attempt to index".
  EXPECT_EQ(ErrorOf("local v = c1.checked"), bridge::texts::AttemptToIndex("checked"));
  // A method's own failure keeps its message.
  EXPECT_EQ(ErrorOf("c1:Checked()"), "the object is null or has been destroyed");
  // Pushing a destroyed object gives nil; a null dereference in a binding is a Lua error.
  lua->PushObject(lua->GetMain(), first);
  EXPECT_TRUE(lua_isnil(lua->GetMain(), -1));
  lua_pop(lua->GetMain(), 1);
  EXPECT_EQ(ErrorOf("P.RefValue(c1)"), "the object is null or has been destroyed");
  // __eq of a non-engine object is an invalid cast.
  EXPECT_EQ(ErrorOf("local e = Test.Counter.__eq(c1, Test.Item.New())"),
            bridge::texts::InvalidCast("Test.Item", "engine.Object"));
}

// A proxy whose __gc a script ran by hand no longer holds its object; it still has a text form,
// so that building a message with it does not raise.
TEST_F(BridgeTest, AReleasedProxyHasATextForm) {
  Run("item = Test.Item.New() getmetatable(item).__gc(item)");
  EXPECT_EQ(Eval("'x' .. tostring(item)"), "xTest.Item: released");
  EXPECT_EQ(Eval("tostring(Test.Item.New())"), "Item()");
}

// A member name that is no member is echoed by its start only.
TEST_F(BridgeTest, AnUnknownMemberIsEchoedByItsStart) {
  EXPECT_EQ(ErrorOf("Test.Item.New()[string.rep('k', 2^20)] = 1"),
            "field or property " + std::string(200, 'k') + "... (1048576 bytes) does not exist in Test.Item");
}

// std::bad_alloc's own text names nothing a script author can act on.
TEST_F(BridgeTest, AFailedAllocationNamesTheMember) {
  lua->BeginModule("");
  lua->BeginStaticLibrary("Grower");
  lua->Function("Grow", bridge::Fixed<[](int) -> int { throw std::bad_alloc(); }>);
  lua->EndStaticLibrary();
  lua->EndModule();
  EXPECT_EQ(ErrorOf("Grower.Grow(1)"), "Grower.Grow: not enough memory (std::bad_alloc)");
}

TEST_F(BridgeTest, OutOfRangeIndexIsALuaError) {
  std::string error = ErrorOf("P.At({1, 2}, 5)");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Eval("select(2, pcall(P.At, {1, 2}, 1))"), "2");
}

// An object of an unregistered type uses its nearest registered base, with one warning per type.
TEST_F(BridgeTest, UnregisteredTypesUseTheNearestRegisteredBase) {
  auto* behaviour = engine::GameObject::Create("Unbound")->AddComponent<UnboundBehaviour>();
  for (int i = 0; i < 2; ++i) {
    lua->PushObject(lua->GetMain(), behaviour);
    lua_setglobal(lua->GetMain(), "u");
  }
  EXPECT_EQ(Eval("tostring(u)"), "Unbound (engine.Component)");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "UnboundBehaviour"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "engine.Component"), 1u);
  // A plain class: down from the declared class to the nearest registered one.
  EXPECT_EQ(Eval("P.Hidden():Special()"), "42");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "HiddenItem"), 1u);
  // Nothing registered at all: the root of every host class.
  auto hub = std::make_shared<std::vector<int>>();
  lua->PushObject(lua->GetMain(), hub.get(), hub);
  lua_setglobal(lua->GetMain(), "v");
  EXPECT_EQ(Eval("tostring(v)"), "System.Object");
}

TEST_F(BridgeTest, ObjectsThatReportNullPushAsNil) {
  Run("n = Test.Nullable.New()");
  EXPECT_EQ(Eval("n:Self() == n"), "true");
  Run("n:Clear()");
  EXPECT_EQ(Eval("n:Self()"), "nil");
  EXPECT_EQ(Eval("n.value"), "5");
}

// A member's self is a proxy by identity: a userdata of a proxy's size that names a live proxy's
// slot is no object (it fails as any foreign userdata does), and a proxy of another class or of
// a derived class goes through the general conversion.
TEST_F(BridgeTest, SelfMustBeTheProxyItself) {
  lua_State* L = lua->GetMain();
  Run("item = Test.Item.New() item:SetName('real') other = Test.Other.New()");
  lua_getglobal(L, "item");
  const int slot = static_cast<const bridge::ProxyBox*>(lua_touserdata(L, -1))->slot;
  lua_pop(L, 1);
  static_cast<bridge::ProxyBox*>(lua_newuserdata(L, sizeof(bridge::ProxyBox)))->slot = slot;
  lua_setglobal(L, "forged");
  const std::string foreign = ErrorOf("item.GetName(newproxy())");
  ASSERT_NE(foreign, "");
  EXPECT_EQ(ErrorOf("item.GetName(forged)"), foreign);
  EXPECT_NE(ErrorOf("item.GetName(other)"), "");
  EXPECT_EQ(Eval("item.GetName(P.Hidden())"), "");
  EXPECT_EQ(Eval("item:GetName()"), "real");
}

}  // namespace
}  // namespace bridge_test
