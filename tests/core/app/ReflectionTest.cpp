// Enumeration name tables, types and libraries by name, sub-types, member copies between objects
// and static settings set from texts, over the type registry's reflected members.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/app/AppConfig.h"
#include "core/text/EnumNameValue.h"
#include "core/app/ReflectionTypes.h"
#include "core/app/ReflectionUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineTypes.h"
#include "tests/support/ConsoleCapture.h"

namespace club {
namespace {

using engine::MemberInfo;
using engine::TypeRegistry;

// Declared out of numeric order, so a table in declaration order (A, B) can be told from one
// sorted by value (B, A).
enum class Letters : std::int32_t { A = 2, B = 1 };
// The negative value tells signed from unsigned sorting: as unsigned 32 bits, -1 is 4294967295 and
// goes last.
enum class Signs : std::int32_t { Minus = -1, Zero = 0, One = 1 };

// Two levels below Shape on one branch, one on the others. Blob is registered under another
// library, so the search for sub-types has to cross libraries.
struct Shape {};
struct Polygon : Shape {};
struct Square : Polygon {};
struct Circle : Shape {};
struct Blob : Shape {};

// A source with properties and a target with fields of the same names.
struct Reading {
  float speed = 2.5f;
  std::int32_t count = 7;
  std::string name = "probe";
};
struct Record {
  std::int32_t speed = -1;  // an integer where the source has a float
  std::int32_t count = 0;
  std::string name;
  // Has no counterpart in Reading. With the skip mark it keeps 42 and causes no copy error.
  std::int32_t kept = 42;
};

// One static variable for each kind of value the text setter is tried with. They keep their values
// for the whole process, so a test sees what earlier calls have stored.
struct Settings {
  static inline engine::Color tint{0, 0, 0, 0};
  static inline std::int32_t level = 0;
  static inline float ratio = 0;
  static inline bool on = false;
  static inline std::string label;
  static inline std::int64_t big = 0;
  static inline std::int32_t counter = 0;
  std::int32_t size = 0;
};

// The registry is a single instance while this runs for every test of the fixture, so within one
// process the same types and members are registered repeatedly. The exact error counts and
// sub-type lists below rely on such repeats not piling up.
void RegisterTestTypes() {
  TypeRegistry& types = TypeRegistry::Instance();
  types.RegisterEnum<Letters>("test.Letters", {{"A", Letters::A}, {"B", Letters::B}}, "tests");
  types.RegisterEnum<Signs>("test.Signs", {{"Minus", Signs::Minus}, {"Zero", Signs::Zero}, {"One", Signs::One}},
                            "tests");
  types.Register<Shape>("test.Shape", "tests");
  types.Register<Polygon, Shape>("test.Polygon", "tests");
  types.Register<Square, Polygon>("test.Square", "tests");
  types.Register<Circle, Shape>("test.Circle", "tests");
  types.Register<Blob, Shape>("test2.Blob", "tests2");

  const engine::TypeInfo& reading = types.Register<Reading>("test.Reading", "tests");
  // Each name of Reading exists both as a property and, for count and speed, as a field; the copy
  // functions pick by kind, so the two directions can be tested with the same pair of types.
  types.AddMember(reading, MemberInfo::Property<Reading, float>(
                               "speed", [](const Reading& r) { return r.speed; }, [](Reading& r, float v) { r.speed = v; }));
  // No setter: the property can be read as a copy source but not written.
  types.AddMember(reading, MemberInfo::Property<Reading, std::int32_t>(
                               "count", [](const Reading& r) { return r.count; }, nullptr));
  types.AddMember(reading, MemberInfo::Property<Reading, std::string>(
                               "name", [](const Reading& r) { return r.name; }, nullptr));
  // The count field is registered ahead of speed, and the copy test counts on count being assigned
  // before speed fails.
  types.AddMember(reading, MemberInfo::Field("count", &Reading::count));
  types.AddMember(reading, MemberInfo::Field("speed", &Reading::speed));

  const engine::TypeInfo& record = types.Register<Record>("test.Record", "tests");
  types.AddMember(record, MemberInfo::Field("speed", &Record::speed));
  types.AddMember(record, MemberInfo::Field("count", &Record::count));
  types.AddMember(record, MemberInfo::Field("name", &Record::name));
  types.AddMember(record, MemberInfo::Field("kept", &Record::kept, {SkipCopyAttribute::kName}));
  // Write-only, as a copy target needs no getter. The int32 type of speed is what clashes with the
  // float in Reading.
  types.AddMember(record, MemberInfo::Property<Record, std::int32_t>(
                              "count", nullptr, [](Record& r, std::int32_t v) { r.count = v; }));
  types.AddMember(record, MemberInfo::Property<Record, std::int32_t>(
                              "speed", nullptr, [](Record& r, std::int32_t v) { r.speed = v; }));

  const engine::TypeInfo& settings = types.Register<Settings>("test.Settings", "tests");
  // Takes the value type from the pointer, for example std::int32_t from &Settings::level. The
  // accessors capture the pointer by value, so they stay valid after this function returns; the
  // variables are static and live as long as the program.
  auto property = [&](const char* name, auto* variable) {
    using V = std::remove_pointer_t<decltype(variable)>;
    types.AddMember(settings, MemberInfo::StaticProperty<V>(
                                  name, [variable] { return *variable; }, [variable](V v) { *variable = v; }));
  };
  property("tint", &Settings::tint);
  property("level", &Settings::level);
  property("ratio", &Settings::ratio);
  property("on", &Settings::on);
  property("label", &Settings::label);
  property("big", &Settings::big);
  // A static field, not a property, so SetStaticProperty must miss it and SetStaticField must find
  // it.
  types.AddMember(settings, MemberInfo::StaticField("counter", &Settings::counter));
  // Belongs to an object rather than to the type; it is there for the case where a static setter
  // is given an instance member.
  types.AddMember(settings, MemberInfo::Property<Settings, std::int32_t>(
                                "size", [](const Settings& s) { return s.size; },
                                [](Settings& s, std::int32_t v) { s.size = v; }));
}

class ReflectionTest : public ::testing::Test {
 protected:
  ReflectionTest() {
    engine::RegisterEngineTypes();
    RegisterTestTypes();
    RegisterReflectionTypes();
  }
  test_support::ConsoleCapture console{false};
};

TEST_F(ReflectionTest, EnumTablesListValuesInUnsignedOrderAndReportMisses) {
  EnumNameValue letters(*TypeRegistry::Instance().Of<Letters>());
  EXPECT_EQ(letters.Names(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(letters.Values(), (std::vector<std::int32_t>{1, 2}));
  EnumNameValue signs("test.Signs");
  EXPECT_EQ(signs.Names(), (std::vector<std::string>{"Zero", "One", "Minus"}));

  EXPECT_EQ(letters.GetValue("A"), 2);
  // Names are case-sensitive. A miss returns 0, which can also be a real value, as Zero is in
  // Signs, so ContainsName is the way to tell the two apart.
  EXPECT_EQ(letters.GetValue("a"), 0);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "GetValue faild a"), 1u);
  EXPECT_EQ(letters.GetName(1), "B");
  // Unlike GetValue, a miss here has its own result, an empty optional.
  EXPECT_EQ(letters.GetName(99), std::nullopt);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "GetName faild 99"), 1u);
  EXPECT_TRUE(letters.ContainsName("B"));
  EXPECT_FALSE(letters.ContainsValue(3));
  letters.Add("C", 3);
  EXPECT_TRUE(letters.ContainsValue(3));
  EXPECT_EQ(letters.GetName(3), "C");

  EnumNameValue unknown("no.such.Type");
  EXPECT_TRUE(unknown.Names().empty());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "EnumNameValue faild no.such.Type"), 1u);
  // An unknown type leaves an empty table rather than a broken one, and entries can still be added
  // by hand.
  unknown.Add("X", 5);
  EXPECT_EQ(unknown.GetValue("X"), 5) << "usable";
  EnumNameValue blank("");
  EXPECT_TRUE(blank.Values().empty());
  // Still one message, the one for no.such.Type: a blank name gives an empty table without an
  // error.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "EnumNameValue faild"), 1u);
}

TEST_F(ReflectionTest, TypesAndLibrariesByName) {
  const engine::TypeInfo* square = ReflectionUtil::FindType("test.Square");
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->GetAssembly(), "tests");
  EXPECT_EQ(ReflectionUtil::GetType("tests", "test.Square"), square);
  // The library "tests2" exists but does not hold this type, while "nowhere" does not exist at
  // all; both give null.
  EXPECT_EQ(ReflectionUtil::GetType("tests2", "test.Square"), nullptr);
  EXPECT_EQ(ReflectionUtil::GetType("nowhere", "test.Square"), nullptr);
  EXPECT_NE(ReflectionUtil::FindAssembly("engine"), nullptr);
  EXPECT_EQ(ReflectionUtil::FindAssembly("Tests"), nullptr);
  EXPECT_EQ(ReflectionUtil::FindType("test.square"), nullptr);
  EXPECT_EQ(ReflectionUtil::FindType("engine.GameObject")->GetAssembly(), "engine");

  std::vector<std::string> names;
  for (const engine::TypeInfo* type : ReflectionUtil::GetSubTypes(*ReflectionUtil::FindType("test.Shape"))) {
    names.push_back(type->GetFullName());
  }
  // Direct and indirect sub-types come in registration order, and Shape itself is not listed.
  EXPECT_EQ(names, (std::vector<std::string>{"test.Polygon", "test.Square", "test.Circle", "test2.Blob"}));
  EXPECT_TRUE(ReflectionUtil::GetSubTypes(*square).empty());
}

TEST_F(ReflectionTest, CopyPropertyToFieldNeedsTheExactTypeAndSkipsMarkedFields) {
  const Reading reading;
  Record record;
  // One mismatch makes the result false but does not stop the copy: speed is reported and left at
  // -1, while count and name are still filled.
  EXPECT_FALSE(ReflectionUtil::CopyPropertyToField(reading, record));
  EXPECT_EQ(record.speed, -1) << "a float property does not fill an integer field";
  EXPECT_EQ(record.count, 7);
  EXPECT_EQ(record.name, "probe");
  EXPECT_EQ(record.kept, 42);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "CopyPropertyToField faild copy test.Reading.speed to test.Record"),
            1u);
  EXPECT_EQ(console.Count(engine::LogType::Error), 1u);

  // Fields to properties: no type test, so a mismatch fails in the assignment.
  Record target;
  Reading source;
  source.count = 11;
  // The float held in the std::any is cast to the int32 the setter takes, and that cast throws.
  EXPECT_THROW(ReflectionUtil::CopyFieldToProperty(source, target), std::bad_any_cast);
  EXPECT_EQ(target.count, 11) << "copied before the mismatch";
}

TEST_F(ReflectionTest, StaticSettingsFromTexts) {
  // Rows share the static Settings, so their order counts. Where a member has both kinds of row,
  // the accepted one comes first, and the refused ones after it must leave its value alone: level
  // is still -12 after "12x" and after 99999999999, which is beyond the int32 limit of 2147483647.
  // "5" is refused for big because its type is a 64-bit integer.
  const struct {
    const char* member;
    const char* text;
    bool set;
  } cases[] = {
      {"tint", "1,0.5,0,1", true}, {"tint", "1,0.5,0", false},  {"tint", "1,0.5,0,1,1", false},
      {"tint", "1,x,0,1", false},   {"level", " -12 ", true},     {"level", "12x", false},
      {"level", "99999999999", false}, {"ratio", "0.25", true},  {"ratio", "", false},
      {"on", " TRUE ", true},      {"on", "yes", false},          {"label", "any text, kept", true},
      {"big", "5", false},         {"missing", "1", false},
  };
  for (const auto& c : cases) {
    // Names the row in any failure message, since all rows share one expectation.
    SCOPED_TRACE(std::string(c.member) + " = '" + c.text + "'");
    EXPECT_EQ(ReflectionUtil::SetStaticProperty("tests", "test.Settings", c.member, c.text), c.set);
  }
  EXPECT_FLOAT_EQ(Settings::tint.r, 1);
  // Still 0.5 after "1,x,0,1": a colour with an unreadable part is not stored.
  EXPECT_FLOAT_EQ(Settings::tint.g, 0.5f);
  EXPECT_FLOAT_EQ(Settings::tint.b, 0);
  EXPECT_FLOAT_EQ(Settings::tint.a, 1);
  EXPECT_EQ(Settings::level, -12);
  EXPECT_FLOAT_EQ(Settings::ratio, 0.25f);
  EXPECT_TRUE(Settings::on);
  EXPECT_EQ(Settings::label, "any text, kept");

  EXPECT_FALSE(ReflectionUtil::SetStaticProperty("tests", "test.Nothing", "level", "1"));
  EXPECT_FALSE(ReflectionUtil::SetStaticProperty("nowhere", "test.Settings", "level", "1"));
  EXPECT_FALSE(ReflectionUtil::SetStaticProperty("tests", "test.Settings", "counter", "1")) << "a field";
  EXPECT_TRUE(ReflectionUtil::SetStaticField("tests", "test.Settings", "counter", "3"));
  EXPECT_EQ(Settings::counter, 3);
  // An instance property is treated as a misuse and throws, whereas unknown names and bad texts
  // return false.
  EXPECT_THROW(ReflectionUtil::SetStaticProperty("tests", "test.Settings", "size", "3"), std::logic_error);

  // The app configuration's settings are reachable.
  const std::int32_t gameId = AppConfig::GameId;
  // Changes real process-wide configuration, hence the saved gameId and the reset at the end,
  // which keep 77 and the test host from reaching later tests.
  EXPECT_TRUE(ReflectionUtil::SetStaticProperty("club", "AppConfig", "GameId", "77"));
  EXPECT_EQ(AppConfig::GameId, 77);
  EXPECT_TRUE(ReflectionUtil::SetStaticProperty("club", "AppConfig", "SocketHost", "10.0.0.2"));
  EXPECT_EQ(AppConfig::SocketHost, "10.0.0.2");
  EXPECT_FALSE(ReflectionUtil::SetStaticProperty("club", "AppConfig", "CryptoKey", "x"));
  AppConfig::GameId = gameId;
  AppConfig::ResetToDefaults();
}

}  // namespace
}  // namespace club
