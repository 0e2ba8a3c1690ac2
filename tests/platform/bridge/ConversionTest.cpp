#include "tests/platform/bridge/BridgeFixture.h"

namespace bridge_test {
namespace {

struct Row {
  const char* expression;
  const char* expected;
};

// Lua values are converted to host values by the parameter's kind; each probe returns what it got.
TEST_F(BridgeTest, ArgumentConversionsByKind) {
  Run("item = Test.Item.New() item.name = 'apple'");
  const Row rows[] = {
      {"P.Int(3.9)", "3"},
      {"P.Int(-3.9)", "-3"},
      {"P.Int(2.9)", "2"},
      {"P.Int('7')", "7"},  // a numeric string converts
      {"P.UInt(-1)", "4294967295"},
      {"P.UInt(3.5)", "3"},
      {"P.Float(16777217)", "16777216"},  // rounded to single precision
      {"P.Float(0.5)", "0.5"},
      {"P.Double(0.1)", "0.1"},
      {"P.Double('2.5')", "2.5"},
      {"P.Bool(true)", "true"},
      {"P.Bool(false)", "false"},
      {"P.Str('a')", "a"},
      {"P.Str(12)", "12"},  // a number as its text form
      {"P.Str(nil)", ""},
      {"P.Nullable(nil)", "nil"},  // null is not the empty string
      {"P.Nullable('')", ""},
      {"#P.Bytes('a\\0b\\0')", "4"},  // zero bytes kept
      {"P.Bytes('a\\0b') == 'a\\0b'", "true"},
      {"P.Strings({'a', 'b', 'c'})", "a,b,c"},
      {"P.Strings(nil)", ""},
      {"P.Ints({1, 2, 3.7})", "6"},
      {"P.Optional(nil)", "nil"},
      {"P.Optional(4.2)", "4"},
      {"P.Obj(item)", "apple"},
      {"P.Obj(nil)", "nil"},
      {"P.Obj(Test.SpecialItem.New())", ""},  // a derived class's object
      {"P.Shared(item)", "apple"},
      {"P.Shared(nil)", "null"},
      {"P.Color(Test.Color.Blue)", "Blue"},
      {"P.ColorNumber(Test.Color.Blue)", "4"},
      {"P.Func(print)", "true"},
      {"P.Func(nil)", "false"},
      {"P.Table({})", "true"},
      {"P.Table(nil)", "false"},
      {"P.Long(int64.new('9007199254740993'))", "9007199254740993"},
      {"P.Long(-2.5)", "-2"},
      {"P.Long(2^53)", "9007199254740992"},
      {"P.Long(1e300)", "9223372036854775807"},
      {"P.ULong(-1)", "18446744073709551615"},
      {"P.ULong(uint64.new('18446744073709551615'))", "18446744073709551615"},
      {"P.Delegate(nil)", "none"},
      {"P.Delegate(function() end)", "callback"},
      {"P.Delegate(Test.IntDelegate(print))", "callback"},
  };
  for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.expected) << row.expression;
}

// A wrong value fails with "{0} expected, got {1}" in the bridge's own bad-argument form, the same
// text on both VMs.
TEST_F(BridgeTest, ArgumentErrorsNameTheExpectedKindAndTheValueFound) {
  Run("item = Test.Item.New() other = Test.Other.New()");
  const Row rows[] = {
      {"P.Int('x')", "bad argument #1 to 'Int' (number expected, got string)"},
      {"P.Int(nil)", "bad argument #1 to 'Int' (number expected, got nil)"},
      {"P.Float({})", "bad argument #1 to 'Float' (number expected, got table)"},
      {"P.Bool(nil)", "bad argument #1 to 'Bool' (boolean expected, got nil)"},
      {"P.Bool(1)", "bad argument #1 to 'Bool' (boolean expected, got number)"},
      {"P.Str(true)", "bad argument #1 to 'Str' (string expected, got boolean)"},
      {"P.Str(item)", "bad argument #1 to 'Str' (string expected, got Test.Item)"},
      {"P.Bytes(5)", "bad argument #1 to 'Bytes' (string or byte[] expected, got number)"},
      {"P.Strings({'a', {}})", "bad argument #1 to 'Strings' (string[] expected, got table)"},
      {"P.Ints({1, 'x'})", "bad argument #1 to 'Ints' (int[] expected, got string)"},
      {"P.Obj(other)", "bad argument #1 to 'Obj' (Test.Item expected, got Test.Other)"},
      {"P.Obj(5)", "bad argument #1 to 'Obj' (Test.Item expected, got number)"},
      {"P.Color(1)", "bad argument #1 to 'Color' (Test.Color expected, got number)"},
      {"P.Color(nil)", bridge::texts::kNullReference.data()},
      {"P.Func({})", "bad argument #1 to 'Func' (function expected, got table)"},
      {"P.Long('x')", "bad argument #1 to 'Long' (long expected, got string)"},
      {"P.ULong({})", "bad argument #1 to 'ULong' (ulong expected, got table)"},
      {"P.Table(1)", "bad argument #1 to 'Table' (table expected, got number)"},
      {"P.Delegate(Test.OtherIntDelegate(print))",
       "bad argument #1 to 'Delegate' (Test.IntDelegate expected, got Test.OtherIntDelegate)"},
      {"P.Delegate(1)", "bad argument #1 to 'Delegate' (Test.IntDelegate expected, got number)"},
      // A Lua function for a delegate type that has no creator is a null reference.
      {"P.NoCreator(print)", bridge::texts::kNullReference.data()},
      {"item:Add(1, 'x')", "bad argument #3 to 'Add' (number expected, got string)"},
  };
  for (const Row& row : rows) EXPECT_EQ(ErrorOf(row.expression), row.expected) << row.expression;
}

// The number-to-integer rule at its edges, with no undefined behaviour (UBSan checks the casts).
TEST_F(BridgeTest, NumberToIntegerEdges) {
  const Row rows[] = {
      {"P.Int(2147483647)", "2147483647"},
      {"P.Int(2147483648)", "2147483647"},
      {"P.Int(1e10)", "2147483647"},
      {"P.Int(-2147483648)", "-2147483648"},
      {"P.Int(-2147483649)", "-2147483648"},
      {"P.Int(-1e300)", "-2147483648"},
      {"P.Int(1/0)", "-2147483648"},
      {"P.Int(-1/0)", "-2147483648"},
      {"P.Int(0/0)", "0"},
      {"P.Int(-0.5)", "0"},
      {"P.UInt(-1)", "4294967295"},
      {"P.UInt(-2147483648)", "2147483648"},
      {"P.UInt(4294967296)", "4294967295"},
      {"P.UInt(1/0)", "4294967295"},
      {"P.UInt(-1/0)", "2147483648"},
      {"P.UInt(0/0)", "0"},
      {"P.Float(1e300) == 1/0", "true"},
      {"P.Float(-1e300) == -1/0", "true"},
      {"P.Float(3.4028235e38)", "3.4028234663853e+38"},
      {"P.Float(3.5e38) == 1/0", "true"},
      {"P.Float(0/0) ~= P.Float(0/0)", "true"},
  };
  for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.expected) << row.expression;
}

// Type tests choose among cases of one count in the listed order; a numeric string does not pass
// the number test; nil passes the string test.
TEST_F(BridgeTest, TypeTestsChooseTheOverloadInOrder) {
  Run("item = Test.Item.New()");
  const Row rows[] = {
      {"P.Kind(1)", "number"},
      {"P.Kind('1')", "string"},
      {"P.Kind(true)", "boolean"},
      {"P.Kind(nil)", "string"},
      {"P.Kind(print)", "function"},
      {"P.Kind(Test.IntDelegate(print))", "IntDelegate"},
      {"P.Kind(item)", "Item"},
      {"P.Kind2(1, 2)", "long,int"},
      {"P.Kind2(-1, 'x')", "invalid"},  // a negative number fails the unsigned test
      {"P.Kind2(1, 'x')", "ulong,string"},
      {"P.Kind2(uint64.new(1), 'x')", "ulong,string"},
      {"P.Kind2(int64.new(1), 'x')", "invalid"},  // a signed 64-bit value fails the unsigned test
      {"P.Kind2(int64.new(1), 2)", "long,int"},
      {"P.Tail('1', 2, true)", "3"},  // untested positions are converted
      {"P.Tail(1, 2, 3)", "6"},
      {"P.Tail(1, 2, '3')", "invalid"},
      {"P.Tail(5)", "5"},
      {"P.Def(1)", "1 0.500000 true"},
      {"P.Def(1, 2)", "1 2.000000 true"},
      {"P.Def(1, 2, false)", "1 2.000000 false"},
      {"P.Def()", "invalid"},
  };
  for (const Row& row : rows) {
    std::string error = ErrorOf("return " + std::string(row.expression));
    if (std::string(row.expected) == "invalid") {
      EXPECT_EQ(error.rfind(bridge::texts::kInvalidArgumentsPrefix, 0), 0u)
          << row.expression << ": " << error;
    } else {
      EXPECT_EQ(error, "") << row.expression;
      EXPECT_EQ(Eval(row.expression), row.expected) << row.expression;
    }
  }
}

// Host values pushed to Lua by their type.
TEST_F(BridgeTest, ResultPushesByType) {
  Run("item = Test.Item.New() item.name = 'pear'");
  const Row rows[] = {
      {"type(P.Int(1))", "number"},
      {"type(P.Bool(true))", "boolean"},
      {"P.NullString()", "nil"},
      {"P.NullChars()", "nil"},
      {"P.NoOptional()", "nil"},
      {"P.NullItem()", "nil"},
      {"type(P.Color(Test.Color.Red))", "userdata"},
      {"rawequal(P.Color(Test.Color.Red), Test.Color.Red)", "true"},
      {"Test.Color.IntToEnum(2) == Test.Color.Green", "true"},
      {"Test.Color.IntToEnum('x')", "0"},  // a non-number reads as 0
      {"type(P.BigLong())", "userdata"},
      {"P.BigLong()", "9007199254740993"},
      {"P.MaxULong()", "18446744073709551615"},
      {"P.NoDelegate()", "nil"},
      {"type(P.HostDelegate())", "userdata"},
      {"select('#', P.Out(3, nil, nil))", "3"},
      {"select(2, P.Out(3, nil, nil))", "6"},
      {"select(3, P.Out(3, nil, nil))", "x"},
      {"P.TopWithState(9)", "1"},
      {"tostring(item)", "Item(pear)"},
      {"Test.Item.__tostring(5)", "nil"},  // the shared __tostring on a non-proxy
      {"Test.Color.Blue", "Blue"},
      {"item.color", "Green"},
  };
  for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.expected) << row.expression;
}

// An enumeration the bridge knows without a table: pushed as cached value proxies with their names,
// converted back, tested in overload choice, and named by its full name in the type error; nothing
// enters a module.
TEST_F(BridgeTest, EnumerationsWithoutATable) {
  const Row rows[] = {
      {"P.Phase(3)", "Busy"},
      {"P.Phase(0)", "Idle"},
      {"P.Phase(5)", "5"},  // a value without a name reads as its number
      {"type(P.Phase(3))", "userdata"},
      {"rawequal(P.Phase(3), P.Phase(3))", "true"},
      {"P.PhaseNumber(P.Phase(3))", "3"},
      {"P.PhaseTest(P.Phase(0))", "phase"},
      {"P.PhaseTest(0)", "number"},
      {"Test.Machine", "nil"},
      {"Test.Phase", "nil"},
      {"rawget(_G, 'Phase')", "nil"},
      {"P.Loose(7)", "7"},  // never registered: numbers stand for its values
  };
  for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.expected) << row.expression;
  const std::pair<std::string, std::string> errors[] = {
      {"P.PhaseNumber(3)", "bad argument #1 to 'PhaseNumber' (Test.Machine.Phase expected, got number)"},
      {"P.PhaseNumber(Test.Color.Red)", "bad argument #1 to 'PhaseNumber' (Test.Machine.Phase expected, got Test.Color)"},
      {"P.PhaseNumber('Busy')", "bad argument #1 to 'PhaseNumber' (Test.Machine.Phase expected, got string)"},
      {"P.PhaseNumber(nil)", std::string(bridge::texts::kNullReference)},
      {"P.PhaseNumber()", bridge::texts::NoOverload(0)},
  };
  for (const auto& [code, expected] : errors) EXPECT_EQ(ErrorOf(code), expected) << code;
  // Registering it again under the same name changes nothing; under another it is a fault.
  EXPECT_NO_THROW(lua->RegisterEnum<Phase>("Test.Machine.Phase", {{"Idle", Phase::Idle}}));
  EXPECT_THROW(lua->RegisterEnum<Phase>("Other.Phase", {}), bridge::HostFailure);
  EXPECT_EQ(Eval("P.Phase(3)"), "Busy");
}

// An object of a type without a table is a System.Object to scripts and converts back only to its
// own host type.
TEST_F(BridgeTest, ObjectsWithoutATableConvertBackByHostType) {
  Run("opaque = P.Opaque() item = Test.Item.New()");
  EXPECT_EQ(Eval("P.OpaqueValue(opaque)"), "11");
  EXPECT_EQ(Eval("P.OpaqueValue(nil)"), "-1");
  EXPECT_EQ(Eval("P.Obj(nil)"), "nil");
  EXPECT_EQ(ErrorOf("P.OpaqueValue(item)").find("bad argument #1 to 'OpaqueValue' ("), 0u);
  EXPECT_EQ(ErrorOf("P.Obj(opaque)"), "bad argument #1 to 'Obj' (Test.Item expected, got System.Object)");
}

// The frame's misuse texts.
TEST_F(BridgeTest, MisuseTexts) {
  Run("item = Test.Item.New()");
  // A fixed-count function called with the colon and no further argument: the count counts self.
  EXPECT_EQ(ErrorOf("item:SetName()"), bridge::texts::NoOverload(1));
  EXPECT_EQ(ErrorOf("item:Add(1, 2, 3)"), bridge::texts::NoOverload(4));
  // No case of that count: the text, then a traceback.
  std::string invalid = ErrorOf("item:Move()");
  EXPECT_EQ(FirstLine(invalid), bridge::texts::InvalidArguments("Test.Item", "Move"));
  EXPECT_NE(invalid.find("\nstack traceback:\n"), std::string::npos) << invalid;
  EXPECT_EQ(FirstLine(ErrorOf("Test.Item.New(1)")), bridge::texts::InvalidCtorArguments("Test.Item"));
  // nil as self: the null reference's own message, not the "attempt to index" text.
  EXPECT_EQ(ErrorOf("Test.Item.SetName(nil, 'x')"), bridge::texts::kNullReference);
  // A proxy of another class as self is an argument error.
  EXPECT_EQ(ErrorOf("Test.Item.GetName(Test.Other.New())"),
            "bad argument #1 to 'GetName' (Test.Item expected, got Test.Other)");
  // An instance variable read with no object (through the class table).
  EXPECT_EQ(ErrorOf("local x = Test.Item.count"), bridge::texts::AttemptToIndex("count"));
  EXPECT_EQ(ErrorOf("Test.Item.name = 'x'"), bridge::texts::AttemptToIndex("name"));
  // Read-only and write-only variables.
  EXPECT_EQ(ErrorOf("item.limit = 3"), bridge::texts::ReadOnlyVariable("Test.Item", "limit"));
  EXPECT_EQ(Eval("item.secret"), "nil");
  EXPECT_EQ(ErrorOf("item.nothing = 1"), bridge::texts::NoSuchMember("Test.Item", "nothing"));
  // A host member's own failure becomes the Lua error unchanged.
  EXPECT_EQ(ErrorOf("P.Throw('broken')"), "broken");
}

}  // namespace
}  // namespace bridge_test
