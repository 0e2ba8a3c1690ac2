/*
 * Checks how host containers (arrays, lists, read-only lists, dictionaries) and variants appear to
 * Lua scripts, and how Lua values turn back into them. The fixture's constructor fills the static
 * Shared pointers, opens a LuaState and binds the container types plus a library H whose functions
 * hand those objects to scripts. A test then runs chunks that assert inside the script, or
 * compares results through Eval and ErrorOf, and often reads Shared afterwards to see what reached
 * the host. Scripts and host work on the same objects, so later steps of a test depend on what
 * earlier ones left in them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace {

using bridge::Fixed;
using bridge::Variant;

// Host class without a container role; its instances serve to check identity, since two of them
// hold equal contents (id 0) and differ only as objects.
class Thing {
 public:
  int id = 0;
};

using IntStringMap = bridge::HostDictionary<int, std::string>;
using StringVectorMap = bridge::HostDictionary<std::string, engine::Vector3>;
using LongBoolMap = bridge::HostDictionary<std::int64_t, bool>;
using StringAnyMap = bridge::HostDictionary<std::string, Variant>;
using IntList = bridge::HostList<int>;
using ReadOnlyIntList = bridge::HostReadOnlyList<int>;

// The bound functions are captureless lambdas passed as template arguments, so they can reach test
// objects only through static storage. The fixture refills these pointers for each test and clears
// them at the end.
struct Shared {
  static inline std::shared_ptr<IntStringMap> names;
  static inline std::shared_ptr<IntList> numbers;
  static inline std::shared_ptr<ReadOnlyIntList> frozen;
  // The argument of the latest H.Bytes call, null after H.Bytes(nil). It shares the array with the
  // script instead of copying it.
  static inline std::shared_ptr<bridge::ByteArray> lastBytes;
  static inline std::shared_ptr<Thing> thing;
};

// The kind is also the index into the expected texts of VariantPushAndRead, so a new case has to
// be added at the same place in both. Kinds 18 and 19 hand out Shared objects and need a live
// fixture.
Variant MakeVariant(int kind) {
  switch (kind) {
    case 0:
      return {};
    case 1:
      return true;
    case 2:
      return std::int16_t{-7};
    case 3:
      return 2.5f;
    case 4:
      // This is 2^53 + 1, the first whole number a double cannot hold. If the push went through a
      // plain Lua number, the text would end in 2 instead of 3.
      return std::int64_t{9007199254740993};
    case 5:
      // The largest 64-bit unsigned value; read as signed it would print as -1.
      return std::uint64_t{18446744073709551615u};
    case 6:
      return std::string("text");
    case 7:
      // The zero byte in the middle shows whether the push keeps the full length of 3 or stops as
      // a C string would.
      return bridge::Bytes{'a', 0, 'b'};
    case 8:
      return engine::Vector2{1, 2};
    case 9:
      return engine::Vector3{1, 2, 3};
    case 10:
      return engine::Quaternion{};
    case 11:
      return engine::Color{1, 0, 0, 1};
    case 12:
      // The direction has length 2 on purpose: the test reads back (0, 1, 0), the normalized form.
      return engine::Ray{{0, 0, 0}, {0, 2, 0}};
    case 13:
      return engine::Bounds{{0, 0, 0}, {2, 2, 2}};
    case 14:
      return engine::LayerMask(5);
    case 15:
      return engine::RaycastHit{};
    case 16:
      return engine::Touch{2, {3, 4}, {0, 0}, engine::TouchPhase::Moved};
    case 17:
      return std::make_shared<bridge::ByteArray>(std::vector<std::uint8_t>{1, 2});
    case 18:
      return Shared::thing;
    default:
      // Any kind from 19 upwards ends here; the test loop stops at 19.
      return Shared::numbers;
  }
}

class ContainerTest : public ::testing::Test {
 protected:
  ContainerTest() {
    Shared::names = std::make_shared<IntStringMap>();
    Shared::names->items = {{1, "one"}, {2, "two"}, {10, "ten"}};
    Shared::numbers = std::make_shared<IntList>(std::vector<int>{5, 6, 7});
    Shared::frozen = std::make_shared<ReadOnlyIntList>(std::vector<int>{5, 6, 7});
    Shared::thing = std::make_shared<Thing>();
    lua = std::make_unique<bridge::LuaState>();
    // The empty module name puts the registrations among the globals, so scripts write Thing.New()
    // or List_int.New() without a prefix.
    lua->BeginModule("");
    lua->BeginClass<Thing>("Thing");
    lua->Function("New", bridge::New<Thing>);
    lua->Function("__tostring", &bridge::ObjectToString);
    lua->EndClass();
    // The second argument is the global name scripts use, the third the type name that shows up in
    // error texts and in tostring.
    bridge::RegisterList<int>(*lua, "List_int", "System.Collections.Generic.List<int>");
    bridge::RegisterReadOnlyList<int>(*lua, "ReadOnlyList_int", "System.Collections.Generic.ReadOnlyList<int>");
    bridge::RegisterDictionary<int, std::string>(*lua, "Dict_int_string",
                                                 "System.Collections.Generic.Dictionary<int,string>");
    bridge::RegisterDictionary<std::string, engine::Vector3>(
        *lua, "Dict_string_Vector3", "System.Collections.Generic.Dictionary<string,Vector3>");
    bridge::RegisterDictionary<std::int64_t, bool>(*lua, "Dict_long_bool",
                                                   "System.Collections.Generic.Dictionary<long,bool>");
    bridge::RegisterDictionary<std::string, Variant>(*lua, "Dict_string_object",
                                                     "System.Collections.Generic.Dictionary<string,object>");
    lua->BeginStaticLibrary("H");
    // Returns the same shared pointer on each call, so a script's change stays visible to its next
    // H.Names() and to the host.
    lua->Function("Names", Fixed<[]() { return Shared::names; }>);
    lua->Function("Numbers", Fixed<[]() { return Shared::numbers; }>);
    lua->Function("Frozen", Fixed<[]() { return Shared::frozen; }>);
    lua->Function("Thing", Fixed<[]() { return Shared::thing; }>);
    // Unlike Names, this makes a new map per call, so nothing done to it carries over.
    lua->Function("Empty", Fixed<[]() { return std::make_shared<IntStringMap>(); }>);
    lua->Function("Vectors", Fixed<[]() {
                    auto map = std::make_shared<StringVectorMap>();
                    map->items["up"] = {0, 1, 0};
                    return map;
                  }>);
    lua->Function("Flags", Fixed<[]() {
                    auto map = std::make_shared<LongBoolMap>();
                    // The key 2^40 = 1099511627776 lies outside the 32-bit range, so it has to
                    // travel as a 64-bit integer.
                    map->items[std::int64_t{1} << 40] = true;
                    return map;
                  }>);
    lua->Function("Bag", Fixed<[]() {
                    auto map = std::make_shared<StringAnyMap>();
                    map->items["n"] = 3;
                    map->items["s"] = "x";
                    // A null variant still occupies an entry: the bag counts 4 items, yet its
                    // ToTable has no "none", because a Lua table cannot store nil as a value.
                    map->items["none"] = nullptr;
                    map->items["list"] = Shared::numbers;
                    return map;
                  }>);
    // The result tells nil (-1) from an empty array (0). The pointer is stored before the null
    // check, so a nil argument also replaces the array of an earlier call.
    lua->Function("Bytes", Fixed<[](std::shared_ptr<bridge::ByteArray> bytes) {
                    Shared::lastBytes = bytes;
                    return bytes ? static_cast<int>(bytes->items.size()) : -1;
                  }>);
    // Each element is followed by a bar, so {'a', 'b'} gives "a|b|" and the number of elements
    // stays visible. Null and an empty array both give an empty text.
    lua->Function("Strings", Fixed<[](std::shared_ptr<bridge::StringArray> strings) {
                    std::string joined;
                    if (strings)
                      for (const auto& s : strings->items) joined += s + "|";
                    return joined;
                  }>);
    lua->Function("Echo", Fixed<[](Variant v) { return v; }>);
    lua->Function("Same", Fixed<[](Variant a, Variant b) { return a == b; }>);
    lua->Function("Make", Fixed<&MakeVariant>);
    lua->EndStaticLibrary();
    lua->EndModule();
  }
  ~ContainerTest() override {
    // The state is closed here by hand because members are destroyed only after this body.
    // Otherwise the Shared pointers would be cleared while the state was still open.
    lua.reset();
    Shared::names.reset();
    Shared::numbers.reset();
    Shared::frozen.reset();
    Shared::lastBytes.reset();
    Shared::thing.reset();
  }

  // Gives the tostring text of a Lua expression. The text is pasted between parentheses, so
  // statements do not compile here; wrap them in a function that is called at once. Of several
  // results tostring uses the first. A Lua error leaves as a HostFailure and fails the test.
  std::string Eval(const std::string& expression) {
    lua->DoString("__result = tostring(" + expression + ")");
    lua_State* L = lua->GetMain();
    lua_getglobal(L, "__result");
    // The pointer belongs to Lua, so the text is copied before the value is popped.
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  // Gives the message of a failing chunk, cut before the traceback, or an empty text when the
  // chunk runs through. Without a traceback, find returns npos and substr keeps the whole message.
  std::string ErrorOf(const std::string& code) {
    try {
      lua->DoString(code);
    } catch (const bridge::HostFailure& failure) {
      std::string text = failure.what();
      return text.substr(0, text.find("\nstack traceback:"));
    }
    return "";
  }

  // Declared before lua, so it exists before the state is created and is destroyed after it.
  engine::Player player;
  test_support::ConsoleCapture console{false};
  std::unique_ptr<bridge::LuaState> lua;
};

TEST_F(ContainerTest, ToArrayMakesHostArraysOfTheElementType) {
  struct Case {
    const char* expression;
    const char* expected;
  };
  // Source tables count from 1 but host arrays from 0, so index [2] reads the third value, 255.
  // Char elements read back as numbers, while tolstring joins them into text: 19975 and 20159 are
  // the code units 4E07 and 4EBF in hex.
  const Case cases[] = {
      {"H.Bytes(bridge.toarray({1, 2, 255}, System.Byte))", "3"},
      {"bridge.toarray({1, 2, 255}, System.Byte)[2]", "255"},
      {"bridge.toarray({}, System.Byte).Length", "0"},
      {"bridge.tolstring(bridge.toarray({104, 105}, System.Byte))", "hi"},
      {"bridge.toarray({104, 105}, System.Char)[1]", "105"},
      {"bridge.tolstring(bridge.toarray({19975, 20159}, System.Char))", "\u4E07\u4EBF"},
      {"H.Strings(bridge.toarray({'a', 'b'}, System.String))", "a|b|"},
      {"bridge.toarray({Vector3.one, Vector3.up}, Vector3)[1]", "(0, 1, 0)"},
      {"getmetatable(bridge.toarray({Vector3.one}, Vector3)[0]) == Vector3", "true"},
      {"bridge.toarray({1, 'x', true}, System.Object)[1]", "x"},
      {"#bridge.toarray({1, 'x', true}, System.Object)", "3"},
      {"rawequal(bridge.toarray({H.Thing()}, Thing)[0], H.Thing())", "true"},
      {"tostring(bridge.toarray({1}, System.Byte)):sub(1, 13)", "System.Byte[]"},
      {"bridge.typeof(bridge.toarray({1}, System.Byte)) == System['Byte[]']", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  lua->DoString("H.Bytes(bridge.toarray({7, 8}, System.Byte))");
  // Stops the test here on null, since the next line dereferences the pointer.
  ASSERT_NE(Shared::lastBytes, nullptr);
  EXPECT_EQ(Shared::lastBytes->items, (std::vector<std::uint8_t>{7, 8}));

  // A wrong element is reported without the "bad argument" prefix, which is kept for a wrong first
  // or second argument of toarray itself.
  EXPECT_EQ(ErrorOf("bridge.toarray({1, {}}, System.Byte)"), "number expected, got table");
  EXPECT_EQ(ErrorOf("bridge.toarray({H.Thing(), 3}, Thing)"), "Thing expected, got number");
  // The empty expected text means the chunk runs: a plain table is accepted as a Vector3 element
  // even without any fields.
  EXPECT_EQ(ErrorOf("bridge.toarray({{}}, Vector3)"), "");
  EXPECT_EQ(ErrorOf("bridge.toarray(5, System.Byte)"),
            "bad argument #1 to 'toarray' (table expected, got number)");
  EXPECT_EQ(ErrorOf("bridge.toarray({}, 'byte')"),
            "bad argument #2 to 'toarray' (type expected, got string)");
}

// A number the element cannot hold unchanged is refused with its position, instead of wrapping
// (300 as 44), clamping (-1 as 255) or truncating (255.7 as 255).
TEST_F(ContainerTest, ToArrayRefusesNumbersThatDoNotFitTheElement) {
  struct Case {
    const char* values;
    const char* type;
    const char* error;
  };
  // Positions in the messages are the 1-based ones of the Lua table, so {0, -1} names position 2.
  // The string '256' is converted to a number first and then fails the same range check.
  const Case cases[] = {
      {"{300}", "System.Byte", "bridge.toarray: the value 300 at position 1 does not fit System.Byte"},
      {"{0, -1}", "System.Byte", "bridge.toarray: the value -1 at position 2 does not fit System.Byte"},
      {"{1, 2, 0/0}", "System.Byte", "bridge.toarray: the value nan at position 3 does not fit System.Byte"},
      {"{2^40}", "System.Byte",
       "bridge.toarray: the value 1099511627776 at position 1 does not fit System.Byte"},
      {"{255.7}", "System.Byte", "bridge.toarray: the value 255.7 at position 1 does not fit System.Byte"},
      {"{1/0}", "System.Byte", "bridge.toarray: the value inf at position 1 does not fit System.Byte"},
      {"{'256'}", "System.Byte", "bridge.toarray: the value 256 at position 1 does not fit System.Byte"},
      {"{65535, 65536}", "System.Char",
       "bridge.toarray: the value 65536 at position 2 does not fit System.Char"},
      {"{-1}", "System.Char", "bridge.toarray: the value -1 at position 1 does not fit System.Char"},
  };
  for (const Case& c : cases) {
    // The type is pasted in unquoted, because toarray expects the type object and refuses a
    // string.
    const std::string code = std::string("bridge.toarray(") + c.values + ", " + c.type + ")";
    EXPECT_EQ(ErrorOf(code), c.error) << code;
  }
  // The edges themselves fit; a numeric string still converts.
  EXPECT_EQ(Eval("H.Bytes(bridge.toarray({0, 255, '7'}, System.Byte))"), "3");
  EXPECT_EQ(Shared::lastBytes->items, (std::vector<std::uint8_t>{0, 255, 7}));
  EXPECT_EQ(Eval("bridge.toarray({0, 65535}, System.Char)[1]"), "65535");
}

TEST_F(ContainerTest, ArraysAsArgumentsAndProxies) {
  // The doubled backslash leaves the escape \0 for Lua to read, so the script passes three bytes
  // with a zero between the letters. A result of 3 shows that the string was not cut at the zero.
  lua->DoString("assert(H.Bytes('a\\0b') == 3)");
  EXPECT_EQ(Shared::lastBytes->items, (std::vector<std::uint8_t>{'a', 0, 'b'}));
  EXPECT_EQ(Eval("H.Bytes(nil)"), "-1");
  EXPECT_EQ(ErrorOf("H.Bytes(5)"), "bad argument #1 to 'Bytes' (string or byte[] expected, got number)");
  // A plain table passes for a string array only if its elements are strings. The number 5 is not
  // converted, although Lua itself often turns numbers into text, and the message blames the table
  // as a whole.
  EXPECT_EQ(ErrorOf("H.Strings({'a', 5})"), "bad argument #1 to 'Strings' (string[] expected, got table)");
  // Writes through the proxy reach the host array; indices are checked.
  lua->DoString("local a = bridge.toarray({1, 2}, System.Byte) a[1] = 9 H.Bytes(a)");
  EXPECT_EQ(Shared::lastBytes->items[1], 9);
  EXPECT_EQ(ErrorOf("local a = bridge.toarray({1}, System.Byte) return a[1]"),
            "index 1 is out of range (count 1)");
  EXPECT_EQ(Eval("table.concat(bridge.toarray({3, 4}, System.Byte):ToTable(), ',')"), "3,4");
  // The enumerator yields the 0-based host index with the value, unlike ipairs.
  lua->DoString(R"(
    local seen = {}
    for i, v in bridge.toarray({'p', 'q'}, System.String):GetEnumerator() do seen[#seen + 1] = i .. v end
    assert(table.concat(seen, ',') == '0p,1q', table.concat(seen, ','))
  )");
}

TEST_F(ContainerTest, ListProxies) {
  // The list goes from 5,6,7 to 5,6,7,8 by Add, to 4,6,7,8 by the write, to 4,9,6,7,8 by Insert
  // and to 4,9,7,8 by Remove(6), so 8 sits at index 3. RemoveAt(0) leaves 9,7,8, which the host
  // then sees too. Remove takes a value, RemoveAt an index.
  lua->DoString(R"(
    local l = H.Numbers()
    assert(l.Count == 3 and #l == 3 and l[0] == 5 and l[2] == 7)
    l:Add(8) l[0] = 4 l:Insert(1, 9)
    assert(l:Remove(6) == true and l:Remove(100) == false)
    assert(l:Contains(9) and not l:Contains(6) and l:IndexOf(8) == 3 and l:IndexOf(1) == -1)
    l:RemoveAt(0)
    local seen = {}
    for i, v in l:GetEnumerator() do seen[#seen + 1] = i .. '=' .. v end
    assert(table.concat(seen, ' ') == '0=9 1=7 2=8', table.concat(seen, ' '))
    assert(table.concat(l:ToTable(), ',') == '9,7,8')
    local fresh = List_int.New() fresh:Add(1) assert(fresh.Count == 1)
  )");
  EXPECT_EQ(Shared::numbers->items, (std::vector<int>{9, 7, 8}));
  // Writing at the index equal to Count does not append; growing the list takes Add or Insert.
  EXPECT_EQ(ErrorOf("H.Numbers()[3] = 1"), "index 3 is out of range (count 3)");
  // The colon call passes the list as argument 1, so the value counts as argument 2.
  EXPECT_EQ(ErrorOf("H.Numbers():Add('x')"), "bad argument #2 to 'Add' (number expected, got string)");
  EXPECT_EQ(ErrorOf("H.Numbers().Nope = 1"),
            bridge::texts::NoSuchMember("System.Collections.Generic.List<int>", "Nope"));
}

// A read-only list reads as a list does; every change is refused, and what the host changes is seen.
TEST_F(ContainerTest, ReadOnlyListProxies) {
  lua->DoString(R"(
    local l = H.Frozen()
    assert(l.Count == 3 and #l == 3 and l[0] == 5 and l[2] == 7)
    assert(l:Contains(6) and not l:Contains(1) and l:IndexOf(7) == 2 and l:IndexOf(1) == -1)
    local seen = {}
    for i, v in l:GetEnumerator() do seen[#seen + 1] = i .. '=' .. v end
    assert(table.concat(seen, ' ') == '0=5 1=6 2=7', table.concat(seen, ' '))
    assert(table.concat(l:ToTable(), ',') == '5,6,7')
    assert(ReadOnlyList_int.New == nil)
  )");
  const std::string refused(bridge::texts::kReadOnlyCollection);
  // The cases pin the order of the checks. Add('x') and [3] = 4 get the refusal, not a type or
  // range error, so the refusal comes before those. An index outside the int range and a call
  // without the list as its self argument fail even earlier, with their own texts.
  for (const auto& [code, text] : std::initializer_list<std::pair<const char*, std::string>>{
           {"H.Frozen():Add(8)", refused},
           {"H.Frozen():Add('x')", refused},
           {"H.Frozen():Insert(0, 1)", refused},
           {"H.Frozen():Remove(5)", refused},
           {"H.Frozen():RemoveAt(0)", refused},
           {"H.Frozen():Clear()", refused},
           {"H.Frozen()[0] = 4", refused},
           {"H.Frozen()[3] = 4", refused},
           {"H.Frozen()[2^31] = 4", "index 2147483648 is out of range (count 3)"},
           {"local l = H.Frozen() l.Clear()", std::string(bridge::detail::kInvalidReference)},
           {"return H.Frozen()[3]", "index 3 is out of range (count 3)"},
           {"H.Frozen().Count = 0",
            bridge::texts::ReadOnlyVariable("System.Collections.Generic.ReadOnlyList<int>", "Count")},
       }) {
    EXPECT_EQ(ErrorOf(code), text) << code;
  }
  EXPECT_EQ(Shared::frozen->items, (std::vector<int>{5, 6, 7}));
  // The host adds an element behind the proxy's back; the next read finds Count 4 and the value 8,
  // so the proxy keeps no copy.
  Shared::frozen->items.push_back(8);
  EXPECT_EQ(Eval("H.Frozen().Count .. ' ' .. H.Frozen()[3]"), "4 8");
}

// The item access called by hand takes missing arguments as nil; an index beyond the int range is
// reported as the script wrote it, not as the int the conversion clamps it to.
TEST_F(ContainerTest, ItemAccessByHandAndFarIndexes) {
  // The list is argument 1, the index 2 and the value 3, which explains the numbers in the
  // messages. The far indexes sit just outside the int range: 2^31 = 2147483648 is one above its
  // maximum, and -2^31 - 1 one below its minimum.
  for (const auto& [code, text] : std::initializer_list<std::pair<const char*, std::string>>{
           {"local l = H.Numbers() return getmetatable(l).__index()", std::string(bridge::texts::kNullReference)},
           {"local l = H.Numbers() return getmetatable(l).__index(l)", "bad argument #2 to 'get_Item' (number expected, got nil)"},
           {"local l = H.Numbers() getmetatable(l).__newindex(l, 0)", "bad argument #3 to 'set_Item' (number expected, got nil)"},
           {"return H.Numbers()[2^31]", "index 2147483648 is out of range (count 3)"},
           {"return H.Numbers()[-2^31 - 1]", "index -2147483649 is out of range (count 3)"},
           {"return H.Numbers()[0/0]", "index nan is out of range (count 3)"},
           {"H.Numbers()[1e300] = 1", "index 1e+300 is out of range (count 3)"},
           {"return bridge.toarray({1}, System.Byte)[-1/0]", "index -inf is out of range (count 1)"},
       }) {
    EXPECT_EQ(ErrorOf(code), text) << code;
  }
}

TEST_F(ContainerTest, DictionaryProxies) {
  // After the edits the keys are 1, 5, 7 and 10, visited in key order. The loop removes each key
  // while standing on it, so the enumerator has to find the next key without the current one. An
  // absent key reads as nil, and TryGetValue returns two values even on a miss. In the bag,
  // entries and the member Count are both reached with a dot.
  lua->DoString(R"(
    local d = H.Names()
    assert(d.Count == 3 and d[1] == 'one' and d[5] == nil)
    d[5] = 'five' d:Add(7, 'seven')
    assert(d:Remove(2) and not d:Remove(2) and d:ContainsKey(5) and d:ContainsValue('ten'))
    local found, value = d:TryGetValue(7) assert(found and value == 'seven')
    assert(select('#', d:TryGetValue(99)) == 2)
    local seen = {}
    for k, v in d:GetEnumerator() do seen[#seen + 1] = k .. v d:Remove(k) end
    assert(table.concat(seen, ' ') == '1one 5five 7seven 10ten', table.concat(seen, ' '))
    assert(d.Count == 0)
    local bag = H.Bag()
    assert(bag.n == 3 and bag.s == 'x' and bag.Count == 4)
  )");
  EXPECT_TRUE(Shared::names->items.empty());
  // The script above emptied the shared map, so the first Add(1) succeeds and only the second
  // meets a duplicate.
  EXPECT_EQ(ErrorOf("local d = H.Names() d:Add(1, 'again') d:Add(1, 'again')"),
            "an item with the same key has already been added");
}

// The enumerator starts before the first key: keys at or below the number 0, or below the text
// "0", are not skipped; an insertion-order dictionary walks in the order the keys came.
TEST_F(ContainerTest, DictionaryEnumeratorsStartAtTheFirstKey) {
  // The space (32) and '!' (33) sort below '0' (48), so a walk that began at "0" would lose both,
  // just as one that began at 0 would lose -3.
  lua->DoString(R"(
    local d = Dict_int_string.New()
    d:Add(0, 'zero') d:Add(-3, 'minus') d:Add(4, 'four')
    local seen = {}
    for k, v in d:GetEnumerator() do seen[#seen + 1] = k .. v end
    assert(table.concat(seen, ' ') == '-3minus 0zero 4four', table.concat(seen, ' '))
    local o = Dict_string_object.New()
    o:Add('!', 1) o:Add(' ', 2) o:Add('a', 3)
    seen = {}
    for k, v in o:GetEnumerator() do seen[#seen + 1] = '[' .. k .. ']' end
    assert(table.concat(seen) == '[ ][!][a]', table.concat(seen))
  )");
  // The global module is opened again to add one more type after the fixture's own registrations.
  lua->BeginModule("");
  bridge::RegisterDictionary<std::string, Variant, bridge::InsertionOrderMap<std::string, Variant>>(
      *lua, "Ordered", "Test.Ordered");
  lua->EndModule();
  // Writing o['b'] = 4 changes the value but keeps b in first place. Removing c while standing on
  // a takes it out of the walk, so only b4 and a2 are seen.
  lua->DoString(R"(
    local o = Ordered.New()
    o:Add('b', 1) o:Add('a', 2) o['c'] = 3 o['b'] = 4
    local seen = {}
    for k, v in o:GetEnumerator() do seen[#seen + 1] = k .. v if k == 'a' then o:Remove('c') end end
    assert(table.concat(seen, ' ') == 'b4 a2', table.concat(seen, ' '))
    assert(o.Count == 2 and o:ContainsKey('a') and not o:ContainsKey('c'))
  )");
}

// ToTable of a dictionary: a new table of the pairs, each pushed by its element type.
TEST_F(ContainerTest, DictionaryToTable) {
  // Keys keep their type: 1 is a number key, so t['1'] finds nothing. The 64-bit key arrives as
  // userdata, which Lua tables look up by identity, so next fetches it instead of an index.
  lua->DoString(R"(
    local t = H.Names():ToTable()
    assert(t[1] == 'one' and t[2] == 'two' and t[10] == 'ten' and t['1'] == nil)
    assert(next(H.Empty():ToTable()) == nil)
    local v = H.Vectors():ToTable()
    assert(getmetatable(v.up) == Vector3 and v.up.y == 1)
    local k, flag = next(H.Flags():ToTable())
    assert(tostring(k) == '1099511627776' and type(k) == 'userdata' and flag == true)
    local bag = H.Bag():ToTable()
    assert(bag.n == 3 and bag.s == 'x' and bag.none == nil and bag.list.Count == 3)
  )");
  // With a dot the argument takes the place of the dictionary itself. A number, a dictionary of
  // other element types and nil are all refused with the same text.
  EXPECT_EQ(ErrorOf("H.Names().ToTable(5)"), "trying to index an invalid object reference");
  EXPECT_EQ(ErrorOf("H.Names().ToTable(H.Vectors())"), "trying to index an invalid object reference");
  EXPECT_EQ(ErrorOf("H.Names().ToTable(nil)"), "trying to index an invalid object reference");
}

// The variant push chooses the Lua form by the runtime kind; reading back keeps the kind.
TEST_F(ContainerTest, VariantPushAndRead) {
  const char* expected[] = {
      "nil",
      "true",
      "-7",
      "2.5",
      "9007199254740993",
      "18446744073709551615",
      "text",
      "a\\0b",
      "Vector2",
      "Vector3",
      "Quaternion",
      "Color",
      "Ray",
      "Bounds",
      "LayerMask",
      "RaycastHit",
      "Touch",
      "System.Byte[]",
      "Thing",
      "System.Collections.Generic.List<int>",
  };
  // Names a value by its form: a table by the __typename of its metatable, a typed userdata by the
  // first word of its tostring, the rest by plain tostring. Zero bytes are shown as a visible \0,
  // and the parentheses around gsub drop its second result, the replacement count.
  lua->DoString(R"(
    function describe(v)
      if type(v) == 'table' and getmetatable(v) then return getmetatable(v).__typename end
      if type(v) == 'userdata' and getmetatable(v) and getmetatable(v).__name == nil then
        local t = bridge.typeof(v)
        if t then return tostring(v):match('^[^ ]+') end
      end
      if type(v) == 'string' then return (v:gsub('%z', '\\0')) end
      return tostring(v)
    end
  )");
  // The bound has to match both the number of expected texts and the kinds MakeVariant tells
  // apart.
  for (int kind = 0; kind < 20; ++kind) {
    std::string result = Eval("describe(H.Make(" + std::to_string(kind) + "))");
    EXPECT_EQ(result, expected[kind]) << kind;
  }
  EXPECT_EQ(Eval("H.Make(12).direction"), "(0, 1, 0)");
  // The enumeration value Moved reaches the script as its number.
  EXPECT_EQ(Eval("H.Make(16).phase"), "1");
  // Round trips through a variant parameter.
  struct Case {
    const char* expression;
    const char* expected;
  };
  // Tables, functions and host objects must come back as the very same object, hence rawequal.
  // Same compares objects by identity, so two Things with equal contents differ, and it does not
  // convert between '1' and 1.
  const Case cases[] = {
      {"H.Echo(nil)", "nil"},
      {"H.Echo(false)", "false"},
      {"H.Echo(1.25)", "1.25"},
      {"H.Echo('s')", "s"},
      {"getmetatable(H.Echo(Vector3.one)) == Vector3", "true"},
      {"getmetatable(H.Echo(Color.red)) == Color", "true"},
      {"local t = {} return rawequal(H.Echo(t), t)", "true"},
      {"rawequal(H.Echo(print), print)", "true"},
      {"tostring(H.Echo(int64.new('-5')))", "-5"},
      {"type(H.Echo(coroutine.create(function() end)))", "thread"},
      {"rawequal(H.Echo(H.Thing()), H.Thing())", "true"},
      {"H.Same(H.Thing(), H.Thing())", "true"},
      {"H.Same(H.Thing(), Thing.New())", "false"},
      {"H.Same(1, 1)", "true"},
      {"H.Same('1', 1)", "false"},
  };
  for (const Case& c : cases) {
    std::string code = c.expression;
    // Finding "local" at position 0 marks a case made of statements; it is wrapped in a function
    // called at once, because Eval accepts only an expression.
    std::string result = code.rfind("local", 0) == 0 ? Eval("(function() " + code + " end)()") : Eval(code);
    EXPECT_EQ(result, c.expected) << c.expression;
  }
}

}  // namespace
