/*
 * Registers a set of host classes, enums, delegates and probe functions with a Lua state, and
 * gives tests short ways to run script text against them. The fixture's constructor creates the
 * engine player and the state, registers everything and sets the global P. Tests then go through
 * Eval for a value or ErrorOf for a message. Most probes return what they were given, so a
 * conversion can be checked on its way in and out with one call. The static counters are shared by
 * the whole process.
 */
#include "tests/platform/bridge/BridgeFixture.h"

#include <numeric>
#include <stdexcept>

namespace bridge_test {

// Definitions of static members: they belong to no fixture, so counts carry over from one test to
// the next unless a test resets them.
int Tracked::alive = 0;
int Tracked::destroyed = 0;
int Item::total = 0;
int Item::destroyed = 0;

// Removes the first equal listener only: from a, b, a, removing a leaves b, a. It returns right
// after erase, because the iterator is no longer valid then. False means that nothing matched.
bool Hub::Remove(const IntDelegate& listener) {
  for (auto it = listeners.begin(); it != listeners.end(); ++it) {
    if (*it == listener) {
      listeners.erase(it);
      return true;
    }
  }
  return false;
}

void Hub::Fire(int value) {
  // Listeners may add or remove others while they run, which would invalidate iteration over the
  // member itself. With the copy such changes count from the next Fire on, so a listener removed
  // during this round is still called in it.
  std::vector<IntDelegate> copy = listeners;
  for (const IntDelegate& listener : copy) listener(value);
}

namespace {

using bridge::Case;
using bridge::Fixed;
using bridge::Overloads;

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  // The comma goes in front of a part once there is text, so "a" and "b" give "a,b" and an empty
  // list gives "".
  for (const std::string& part : parts) text += (text.empty() ? "" : ",") + part;
  return text;
}

// Must run while the Test module is open, so that the library ends up as Test.P. The lambdas are
// template arguments and so cannot capture; whatever a probe needs comes in as a parameter or is
// static.
void RegisterProbe(bridge::LuaState& lua) {
  lua.BeginStaticLibrary("P");
  lua.Function("Int", Fixed<[](int v) { return v; }>);
  lua.Function("UInt", Fixed<[](std::uint32_t v) { return v; }>);
  lua.Function("Float", Fixed<[](float v) { return v; }>);
  lua.Function("Double", Fixed<[](double v) { return v; }>);
  lua.Function("Bool", Fixed<[](bool v) { return v; }>);
  lua.Function("Str", Fixed<[](std::string v) { return v; }>);
  lua.Function("Nullable", Fixed<[](bridge::NullableString v) { return v; }>);
  lua.Function("Long", Fixed<[](std::int64_t v) { return v; }>);
  lua.Function("ULong", Fixed<[](std::uint64_t v) { return v; }>);
  lua.Function("Bytes", Fixed<[](bridge::Bytes v) { return v; }>);
  lua.Function("Strings", Fixed<[](std::vector<std::string> v) { return Join(v); }>);
  lua.Function("Ints", Fixed<[](std::vector<int> v) { return std::accumulate(v.begin(), v.end(), 0); }>);
  lua.Function("Optional", Fixed<[](std::optional<int> v) { return v; }>);
  // The return type is spelled out because the two returns differ, nullopt and a string, and a
  // lambda cannot deduce one type from them.
  lua.Function("Obj", Fixed<[](Item* item) -> bridge::NullableString {
                 if (item == nullptr) return std::nullopt;
                 return item->GetName();
               }>);
  lua.Function("Shared", Fixed<[](std::shared_ptr<Item> item) { return item ? item->GetName() : "null"; }>);
  lua.Function("Color", Fixed<[](Color c) { return c; }>);
  // Color sends the enum back as an enum, this one as its number, so a wrong value can be traced
  // to the way in or the way out.
  lua.Function("ColorNumber", Fixed<[](Color c) { return static_cast<int>(c); }>);
  lua.Function("Phase", Fixed<[](int n) { return static_cast<Phase>(n); }>);
  lua.Function("PhaseNumber", Fixed<[](Phase p) { return static_cast<int>(p); }>);
  // Both cases take one argument, so its type alone decides; the phase is tried before the number.
  lua.Function("PhaseTest", bridge::Overloads<bridge::Case<[](Phase) { return "phase"; }>,
                                              bridge::Case<[](int) { return "number"; }>>);
  lua.Function("Loose", Fixed<[](Loose l) { return l; }>);
  lua.Function("Opaque", Fixed<[]() { return std::make_shared<Opaque>(); }>);
  lua.Function("OpaqueValue", Fixed<[](std::shared_ptr<Opaque> o) { return o ? o->value : -1; }>);
  lua.Function("Func", Fixed<[](bridge::FunctionHolder f) { return f != nullptr; }>);
  lua.Function("Table", Fixed<[](bridge::TableHolder t) { return t != nullptr; }>);
  lua.Function("Delegate", Fixed<[](IntDelegate d) { return d ? "callback" : "none"; }>);
  lua.Function("NoCreator", Fixed<[](NoCreatorDelegate d) { return d ? "callback" : "none"; }>);
  // Pushes.
  lua.Function("NullString", Fixed<[]() { return bridge::NullableString(); }>);
  // The cast gives the null a type, so it is pushed as a C string and not as nullptr_t.
  lua.Function("NullChars", Fixed<[]() { return static_cast<const char*>(nullptr); }>);
  lua.Function("NoOptional", Fixed<[]() { return std::optional<int>(); }>);
  lua.Function("NullItem", Fixed<[]() { return static_cast<Item*>(nullptr); }>);
  // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a Lua number
  // would turn it into 9007199254740992.
  lua.Function("BigLong", Fixed<[]() { return std::int64_t{9007199254740993}; }>);
  // This is 2^64 - 1, the largest unsigned value; read as signed 64-bit it would be -1.
  lua.Function("MaxULong", Fixed<[]() { return std::uint64_t{18446744073709551615u}; }>);
  // The object is a HiddenItem handed out as an Item, and HiddenItem is not among the classes
  // registered below. Being static, it is the same object on every call and outlives each Lua
  // state made by a fixture.
  lua.Function("Hidden", Fixed<[]() {
                 static auto hidden = std::make_shared<HiddenItem>();
                 return std::static_pointer_cast<Item>(hidden);
               }>);
  // An empty delegate, to compare with the next one, which wraps a host lambda and no Lua
  // function.
  lua.Function("NoDelegate", Fixed<[]() { return IntDelegate(); }>);
  lua.Function("HostDelegate", Fixed<[]() { return IntDelegate([](int) {}); }>);
  // Overload choice by type tests, in the listed order.
  lua.Function(
      "Kind", Overloads<Case<[](int) { return "number"; }>, Case<[](bool) { return "boolean"; }>,
                        Case<[](bridge::NullableString) { return "string"; }>,
                        Case<[](bridge::FunctionHolder) { return "function"; }>,
                        Case<[](IntDelegate) { return "IntDelegate"; }>, Case<[](Item*) { return "Item"; }>>);
  // Both cases take two arguments, so the choice rests on types and not on the count.
  lua.Function("Kind2", Overloads<Case<[](std::int64_t, int) { return "long,int"; }>,
                                  Case<[](std::uint64_t, std::string) { return "ulong,string"; }>>);
  // Positions 1 and 2 are converted, only 3 is tested: a numeric string at 1 is fine.
  lua.Function(
      "Tail",
      Overloads<Case<[](int a, int b, bool) { return a + b; }, 3>,
                Case<[](int a, int b, int c) { return a + b + c; }, 3>, Case<[](int a) { return a; }>>);
  // The two values at the end are the defaults for b and c. With only 1 passed the text is "1
  // 0.500000 true", as std::to_string prints six decimals.
  lua.Function("Def", Overloads<bridge::Defaults<[](int a, float b, bool c) {
                 return std::to_string(a) + " " + std::to_string(b) + " " + (c ? "true" : "false");
               },
                                                 0.5f, true>>);
  // The reference parameters are filled by the function: for a = 3 it returns 3, sets twice to 6
  // and text to "x".
  lua.Function("Out", Fixed<[](int a, int& twice, std::string& text) {
                 twice = a * 2;
                 text = "x";
                 return a;
               }>);
  // The state and L are supplied by the bridge; only the int comes from the script. The answer is
  // -1 if the given state is not the one that belongs to L, otherwise the number of values on L's
  // stack.
  lua.Function("TopWithState", Fixed<[](bridge::LuaState& state, lua_State* L, int) {
                 return &state == bridge::LuaState::From(L) ? lua_gettop(L) : -1;
               }>);
  // Faults: null dereference and out-of-range index become Lua errors.
  lua.Function("RefValue", Fixed<[](engine::Ref<Counter> counter) { return counter->value; }>);
  lua.Function(
      "At",
      Fixed<[](std::vector<int> values, int index) { return values.at(static_cast<std::size_t>(index)); }>);
  // The return type is needed because a body that only throws would be deduced as void.
  lua.Function("Throw", Fixed<[](std::string text) -> int { throw std::runtime_error(text); }>);
  // Destructor counts: a local dies before the Lua error is raised.
  lua.Function("FailWithLocal", Fixed<[](lua_State* L, bridge::LuaState& state, std::string) {
                 Tracked local;
                 // A hundred characters do not fit the string's internal buffer, so this holds
                 // heap memory that leaks if the destructor is skipped.
                 std::string text(100, 'x');
                 // Position 1 has just been accepted as a string, so reading it as a bool fails
                 // while both locals are alive.
                 return bridge::Stack<bool>::Get(L, state, 1);
               }>);
  lua.Function("ThrowWithLocal", Fixed<[](int) -> int {
                 Tracked local;
                 throw std::runtime_error("thrown with a local");
               }>);
  // Here the error starts in the script function and has to pass through this host frame,
  // destroying the local on its way.
  lua.Function("CallWithLocal", Fixed<[](bridge::FunctionHolder f) {
                 Tracked local;
                 f->Call();
                 return 0;
               }>);
  lua.Function("CallText", Fixed<[](TextFunc f) { return f("a", 2); }>);
  // The result is read as a double, so a fraction returned by the script function is kept.
  lua.Function("Call", Fixed<[](bridge::FunctionHolder f, int a, int b) { return f->Call<double>(a, b); }>);
  lua.EndStaticLibrary();
}

}  // namespace

// Begin and End calls nest and must pair up, since each registration lands in whatever is open at
// that moment. The engine module comes first because Counter, further down, derives from its
// Component.
void RegisterTestClasses(bridge::LuaState& lua) {
  lua.BeginModule("engine");
  lua.BeginClass<engine::Object>("Object");
  lua.Function("__tostring", &bridge::ObjectToString);
  // A null setter makes the property read-only.
  lua.Variable("name", bridge::Get<[](engine::Object& o) { return o.GetName(); }>, nullptr);
  lua.EndClass();
  lua.BeginClass<engine::GameObject, engine::Object>("GameObject");
  lua.Function("__eq", &bridge::EngineEquals);
  lua.Function("__tostring", &bridge::ObjectToString);
  lua.EndClass();
  lua.BeginClass<engine::Component, engine::Object>("Component");
  lua.Function("__eq", &bridge::EngineEquals);
  lua.Function("__tostring", &bridge::ObjectToString);
  lua.EndClass();
  lua.EndModule();

  lua.BeginModule("Test");
  // Registered before its base: the base gets a placeholder reference that its own registration
  // fills later.
  lua.BeginClass<SpecialItem, Item>();
  lua.Function("Special", Fixed<&SpecialItem::Special>);
  lua.Function("New", bridge::New<SpecialItem>);
  lua.Function("__tostring", &bridge::ObjectToString);
  lua.EndClass();

  lua.BeginClass<Item>("Item");
  lua.Function("GetName", Fixed<&Item::GetName>);
  lua.Function("SetName", Fixed<&Item::SetName>);
  lua.Function("Add", Fixed<&Item::Add>);
  lua.Function("Sum", Fixed<&Item::Sum>);
  // The number of arguments after the object picks the case: Move(5) adds 5 and 0, Move(5, 6) adds
  // 5 and 6.
  lua.Function("Move", Overloads<Case<[](Item* item, int x) { return item->Add(x, 0); }>,
                                 Case<[](Item* item, int x, int y) { return item->Add(x, y); }>>);
  lua.Function("New", bridge::New<Item>);
  lua.Function("__tostring", &bridge::ObjectToString);
  // The property shares its accessors with the GetName and SetName methods, so both routes see the
  // same value; count below goes to the field directly.
  lua.Variable("name", bridge::Get<&Item::GetName>, bridge::Set<&Item::SetName>);
  lua.Variable("count", bridge::Field<&Item::count>);
  lua.Variable("limit", bridge::Field<&Item::limit>);
  lua.Variable("color", bridge::Field<&Item::color>);
  // A static member, defined at the top, registered with the same Field helper as the others; all
  // items share it.
  lua.Variable("total", bridge::Field<&Item::total>);
  // There is no getter, so this is write-only. It stores into count, where a script can read the
  // effect.
  lua.Variable("secret", nullptr, bridge::Set<&Item::count>);
  lua.EndClass();

  lua.BeginClass<Other>("Other");
  lua.Function("New", bridge::New<Other>);
  lua.Function("__tostring", &bridge::ObjectToString);
  lua.Variable("value", bridge::Field<&Other::value>);
  lua.EndClass();

  lua.BeginClass<Nullable>("Nullable");
  lua.Function("New", bridge::New<Nullable>);
  // Only sets a flag; the object stays alive, and Self still hands out the same pointer.
  lua.Function("Clear", Fixed<[](Nullable* n) { n->cleared = true; }>);
  lua.Function("Self", Fixed<[](Nullable* n) { return n; }>);
  lua.Variable("value", bridge::Field<&Nullable::value>);
  lua.EndClass();

  lua.BeginClass<Counter, engine::Component>("Counter");
  lua.Function("Checked", Fixed<&Counter::GetValueChecked>);
  lua.Function("__eq", &bridge::EngineEquals);
  lua.Function("__tostring", &bridge::ObjectToString);
  lua.Variable("value", bridge::Field<&Counter::value>);
  // The same getter as the Checked method, so it can be reached both by a call and by a property
  // read.
  lua.Variable("checked", bridge::Get<&Counter::GetValueChecked>, nullptr);
  lua.EndClass();

  lua.BeginEnum<Color>("Color");
  lua.EnumValue("Red", Color::Red);
  lua.EnumValue("Green", Color::Green);
  lua.EnumValue("Blue", Color::Blue);
  lua.Function("IntToEnum", &bridge::IntToEnum);
  lua.EndEnum();

  lua.RegisterDelegate<IntDelegate>("Test.IntDelegate");
  lua.RegisterDelegate<OtherIntDelegate>("Test.OtherIntDelegate");
  lua.RegisterDelegate<TextFunc>("Test.TextFunc");
  // The false sets this delegate type apart from the three above, and no constructor is registered
  // for it; P.NoCreator is the probe that takes it.
  lua.RegisterDelegate<NoCreatorDelegate>("Test.NoCreatorDelegate", false);
  // Puts a constructor for the delegate into the open Test module, so scripts can write
  // Test.IntDelegate(f).
  lua.Function("IntDelegate", bridge::DelegateConstructor<IntDelegate>);
  lua.Function("OtherIntDelegate", bridge::DelegateConstructor<OtherIntDelegate>);

  lua.BeginClass<Hub>("Hub");
  lua.Function("Add", Fixed<&Hub::Add>);
  lua.Function("Remove", Fixed<&Hub::Remove>);
  lua.Function("Fire", Fixed<&Hub::Fire>);
  lua.Function("Count", Fixed<[](Hub* hub) { return static_cast<int>(hub->listeners.size()); }>);
  // With no listeners it returns an empty delegate, because element 0 of an empty vector must not
  // be read.
  lua.Function("First",
               Fixed<[](Hub* hub) { return hub->listeners.empty() ? IntDelegate() : hub->listeners[0]; }>);
  lua.Function("New", bridge::New<Hub>);
  lua.EndClass();

  // Registered in one call under a full dotted name, unlike Color above; no Machine module is
  // opened here for it.
  lua.RegisterEnum<Phase>("Test.Machine.Phase", {{"Idle", Phase::Idle}, {"Busy", Phase::Busy}});
  RegisterProbe(lua);
  lua.EndModule();
}

BridgeTest::BridgeTest() {
  // The player comes before the state and, in the destructor, goes after it.
  player = std::make_unique<engine::Player>();
  lua = std::make_unique<bridge::LuaState>();
  RegisterTestClasses(*lua);
  // Test.P exists only after the registration above; the global saves the tests the prefix.
  Run("P = Test.P");
}

// Closing the state releases the host objects that scripts still hold, and that has to happen
// while the player exists. The explicit resets fix this order whatever the order of the members.
BridgeTest::~BridgeTest() {
  lua.reset();
  player.reset();
}

// Returns the expression's value as text, so Eval("1 + 1") gives "2"; of several results only the
// first is kept. A syntax or runtime error is recorded as a test failure and gives "", but does
// not stop the test.
std::string BridgeTest::Eval(const std::string& expression) {
  lua_State* L = lua->GetMain();
  int top = lua_gettop(L);
  std::string code = "return tostring(" + expression + ")";
  if (luaL_loadbuffer(L, code.data(), code.size(), "=eval") != 0) {
    // Copied before the stack is cut back, because the pointer belongs to a Lua string that may be
    // collected once it is popped.
    std::string message = lua_tostring(L, -1);
    lua_settop(L, top);
    ADD_FAILURE() << "syntax: " << message;
    return {};
  }
  try {
    lua->PCall(L, 0, 1);
  } catch (const bridge::HostFailure& failure) {
    ADD_FAILURE() << expression << " raised: " << failure.what();
    return {};
  }
  std::string result = lua_tostring(L, -1);
  lua_settop(L, top);
  return result;
}

// Runs code that is expected to fail and returns its message. An empty result means that it ran
// without error, so a test that expects a failure must compare with some text.
std::string BridgeTest::ErrorOf(const std::string& code) {
  try {
    lua->DoString(code);
  } catch (const bridge::HostFailure& failure) {
    // Without the traceback that the host call's message handler appended.
    std::string message = failure.what();
    // Searching from the end cuts only the last traceback; one that is already part of the message
    // stays.
    std::size_t traceback = message.rfind("\nstack traceback:\n");
    return traceback == std::string::npos ? message : message.substr(0, traceback);
  }
  return {};
}

// Without a line break find returns npos, and substr then gives the whole text.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

}  // namespace bridge_test
