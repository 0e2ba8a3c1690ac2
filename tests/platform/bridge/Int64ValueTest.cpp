// The bridge's 64-bit integer values: pushed and read from C++, and used from Lua.

#include "platform/bridge/Int64Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace bridge {
namespace {

using Status = Int64Value::ReadStatus;

// Owns one Lua state with the standard libraries and three extra globals: the two 64-bit
// constructors as i64 and u64, and kind. Each test body builds its own, so globals set by one
// chunk cannot reach another test.
class LuaState {
 public:
  LuaState() : L_(luaL_newstate()) {
    // The libraries are needed by the harness as well as the chunks: Run looks up the global
    // tostring, and the chunks call pcall and string.rep.
    luaL_openlibs(L_);
    lua_pushcfunction(L_, Int64Value::LuaNewSigned);
    lua_setglobal(L_, "i64");
    lua_pushcfunction(L_, Int64Value::LuaNewUnsigned);
    lua_setglobal(L_, "u64");
    lua_pushcfunction(L_, Kind);
    lua_setglobal(L_, "kind");
  }
  ~LuaState() { lua_close(L_); }
  // A copy would hold the same pointer, and the second destructor would close an already closed
  // state.
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  lua_State* get() const { return L_; }

  // The chunk's results through tostring, joined by ", "; or "error: " and the message.
  std::string Run(const std::string& chunk) {
    // The stack must start empty, because after the call everything from index 1 up is taken as a
    // result of the chunk.
    lua_settop(L_, 0);
    // A load failure and a runtime failure both leave their message on top of the stack, so one
    // branch serves both; the short circuit skips the call when nothing was compiled.
    if (luaL_loadstring(L_, chunk.c_str()) != 0 || lua_pcall(L_, 0, LUA_MULTRET, 0) != 0) {
      std::string message = std::string("error: ") + lua_tostring(L_, -1);
      // The message was copied into a std::string first, since Lua's pointer is only good while
      // the value stays on the stack.
      lua_settop(L_, 0);
      return message;
    }
    std::string out;
    // The top is read again on each pass, which works because the body is balanced: it pushes two
    // values, the call replaces them with one, and the pop removes that.
    for (int i = 1; i <= lua_gettop(L_); ++i) {
      // Lua's own tostring honours __tostring and gives text for nil and booleans, where
      // lua_tostring would return null.
      lua_getglobal(L_, "tostring");
      lua_pushvalue(L_, i);
      lua_call(L_, 1, 1);
      out += (i > 1 ? ", " : "") + std::string(lua_tostring(L_, -1));
      lua_pop(L_, 1);
    }
    lua_settop(L_, 0);
    return out;
  }

 private:
  // kind(v): "i64", "u64" or the Lua type
  static int Kind(lua_State* L) {
    // Get is asked first because luaL_typename knows only Lua's basic types and could not tell the
    // signed kind from the unsigned one.
    const auto value = Int64Value::Get(L, 1);
    lua_pushstring(L, value ? (value->IsUnsigned() ? "u64" : "i64") : luaL_typename(L, 1));
    return 1;
  }

  lua_State* L_;
};

struct LuaCase {
  const char* name;
  const char* chunk;
  // Compared with the whole joined output of Run; null means the chunk returns pcall's results and
  // only the failure is checked.
  const char* expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LuaCase; failures then show the case's name.
void PrintTo(const LuaCase& c, std::ostream* out) {
  *out << c.name;
}

// Some expected values follow from fixed-width arithmetic: 2^32 * 2^32 is 2^64, which wraps to 0,
// and -7 / 2 truncates to -3, leaving remainder -1 where Lua's own % on numbers would give 1. The
// length 265 is 45 characters up to and including the opening quote, 200 echoed digits, and 20 for
// "... (1048576 bytes)'". Rewording that message or changing the echo limit changes this number.
const LuaCase kLuaCases[] = {
    {"ToString",
     "return i64('-9223372036854775808'), u64('18446744073709551615'), i64(), u64(42), kind(i64(1)), "
     "kind(u64(1))",
     "-9223372036854775808, 18446744073709551615, 0, 42, i64, u64"},
    {"ArithmeticKeepsTheKind",
     "return i64(5) + 3, kind(i64(5) + 3), 2 + i64(3), u64(5) + i64(1), kind(u64(5) + i64(1)), i64(6) * -7, "
     "i64(10) - u64(3), kind(i64(10) - u64(3))",
     "8, i64, 5, 6, u64, -42, 7, u64"},
    {"ArithmeticWraps",
     "return i64('9223372036854775807') + 1, u64(0) - 1, -i64('-9223372036854775808'), -u64(1), "
     "i64('-9223372036854775808') / -1, i64('-9223372036854775808') % -1, u64('4294967296') * "
     "u64('4294967296')",
     "-9223372036854775808, 18446744073709551615, -9223372036854775808, 18446744073709551615, "
     "-9223372036854775808, 0, 0"},
    {"DivisionTruncates",
     "return i64(7) / 2, i64(-7) / 2, i64(-7) % 2, i64(7) % -2, u64(7) % 4, u64('18446744073709551615') / 2",
     "3, -3, -1, 1, 3, 9223372036854775807"},
    {"BeyondDoublePrecision", "return i64('9007199254740993') + 1, i64(2^53) + 1 == i64('9007199254740993')",
     "9007199254740994, true"},
    {"Comparisons",
     "return i64(-1) < u64(0), i64(5) == u64(5), i64(3) <= i64(3), u64('18446744073709551615') > "
     "i64('9223372036854775807'), i64(2) > i64(3), i64(1) == 1, i64(1) ~= i64(2), u64(7) >= u64(7)",
     "true, true, true, true, false, false, true, true"},
    {"NumbersDoNotCompareWithValues", "return pcall(function() return i64(1) < 2 end)", nullptr},
    {"ArithmeticErrors",
     "local function e(f) local ok, err = pcall(f); return err end "
     "return e(function() return i64(1) / 0 end), e(function() return u64(1) % 0 end), "
     "e(function() return i64(1) + 0.5 end), e(function() return i64(1) + 2^64 end), "
     "e(function() return i64(1) + {} end), e(function() return i64(1) + '2' end)",
     "64-bit integer arithmetic: division by zero, 64-bit integer arithmetic: division by zero, "
     "64-bit integer arithmetic: number has no integer representation, 64-bit integer arithmetic: number out "
     "of "
     "range, 64-bit integer arithmetic: number or 64-bit integer expected, got table, 64-bit integer "
     "arithmetic: "
     "number or 64-bit integer expected, got string"},
    {"ConstructorErrors",
     "local function e(...) local ok, err = pcall(...); return err end "
     "return e(i64, 'x'), e(i64, 1.5), e(u64, -1), e(i64, '9223372036854775808'), e(u64, {}), u64(i64(5)), "
     "e(i64, u64('9223372036854775808')), i64(' 1' == ' 1' and '-0')",
     "int64: invalid or out-of-range integer text 'x', int64: number has no integer representation, uint64: "
     "value "
     "out of range, int64: invalid or out-of-range integer text '9223372036854775808', uint64: number, "
     "64-bit integer "
     "or decimal string expected, got table, 5, int64: value out of range, 0"},
    // A 1 MiB text is echoed by its start; a zero byte shows escaped instead of ending the text.
    {"ConstructorErrorsEchoTheTextByItsStart",
     "local function e(...) local ok, err = pcall(...); return err end "
     "local long = e(i64, string.rep('9', 2^20)) return #long, long:sub(-22), e(u64, 'a\\0b')",
     "265, 99... (1048576 bytes)', uint64: invalid or out-of-range integer text 'a\\0b'"},
};

class Int64ValueLua : public ::testing::TestWithParam<LuaCase> {};

TEST_P(Int64ValueLua, GivesTheExpectedResult) {
  LuaState lua;
  const LuaCase& c = GetParam();
  // Run joins pcall's results as "false, message", so the first five characters are the status. A
  // chunk that failed to load would start with "error" and not match.
  if (c.expected == nullptr)  // only that it fails, as the messages differ between the VMs
    EXPECT_EQ(lua.Run(c.chunk).substr(0, 5), "false");
  else
    EXPECT_EQ(lua.Run(c.chunk), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Int64ValueLua, ::testing::ValuesIn(kLuaCases),
                         [](const ::testing::TestParamInfo<LuaCase>& info) {
                           // The name becomes the last part of the test's name, so it must be
                           // unique in the table and made of letters and digits.
                           return std::string(info.param.name);
                         });

TEST(Int64Value, PushThenGetKeepsValueAndKind) {
  LuaState lua;
  lua_State* L = lua.get();
  Int64Value::PushSigned(L, INT64_MIN);
  Int64Value::PushUnsigned(L, UINT64_MAX);
  lua_pushnumber(L, 5);
  // After lua_setmetatable pops the table, this userdata is at index 4. It has a metatable, so
  // merely having one must not be enough for Get to accept it.
  lua_newuserdata(L, 8);  // a userdata of another kind
  lua_newtable(L);
  lua_setmetatable(L, -2);
  const auto signedValue = Int64Value::Get(L, 1);
  // With four values on the stack, -3 is index 2, the unsigned value; this covers relative indices
  // too.
  const auto unsignedValue = Int64Value::Get(L, -3);
  ASSERT_TRUE(signedValue && unsignedValue);
  EXPECT_FALSE(signedValue->IsUnsigned());
  EXPECT_EQ(signedValue->AsSigned(), INT64_MIN);
  EXPECT_TRUE(unsignedValue->IsUnsigned());
  EXPECT_EQ(unsignedValue->Bits(), UINT64_MAX);
  EXPECT_FALSE(Int64Value::Get(L, 3));
  EXPECT_FALSE(Int64Value::Get(L, 4));
  // Index 10 is above the top of the stack, so Get must also give an empty result where there is
  // no value.
  EXPECT_FALSE(Int64Value::Get(L, 10));
  EXPECT_EQ(lua_gettop(L), 4);
}

// Both reads run on each value to show where the ranges part: 2^63 is one too large for signed but
// fits unsigned, and -2^63 is the reverse. NaN counts as no integer, while infinity is out of
// range. A numeric string is refused here, although the constructors parse it.
TEST(Int64Value, ReadsNumbersAndValuesWithinRange) {
  LuaState lua;
  lua_State* L = lua.get();
  struct Row {
    const char* chunk;
    Status asSigned;
    std::int64_t signedValue;
    Status asUnsigned;
    // Like signedValue, it is compared only when its status is Ok; the 0 in the other rows is a
    // filler.
    std::uint64_t unsignedValue;
  };
  const Row rows[] = {
      {"return 42", Status::Ok, 42, Status::Ok, 42},
      {"return -1", Status::Ok, -1, Status::OutOfRange, 0},
      {"return 1.5", Status::NotInteger, 0, Status::NotInteger, 0},
      {"return 0/0", Status::NotInteger, 0, Status::NotInteger, 0},
      {"return math.huge", Status::OutOfRange, 0, Status::OutOfRange, 0},
      {"return 2^63", Status::OutOfRange, 0, Status::Ok, std::uint64_t{1} << 63},
      {"return 2^64", Status::OutOfRange, 0, Status::OutOfRange, 0},
      {"return -2^63", Status::Ok, INT64_MIN, Status::OutOfRange, 0},
      {"return i64(-3)", Status::Ok, -3, Status::OutOfRange, 0},
      {"return u64('18446744073709551615')", Status::OutOfRange, 0, Status::Ok, UINT64_MAX},
      {"return u64('9223372036854775807')", Status::Ok, INT64_MAX, Status::Ok, INT64_MAX},
      {"return '5'", Status::WrongType, 0, Status::WrongType, 0},
      {"return {}", Status::WrongType, 0, Status::WrongType, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chunk);
    ASSERT_EQ(luaL_dostring(L, row.chunk), 0);
    std::int64_t s = 0;
    std::uint64_t u = 0;
    EXPECT_EQ(Int64Value::ReadSigned(L, -1, s), row.asSigned);
    // This sees the same value as the line before only if ReadSigned leaves the stack as it found
    // it.
    EXPECT_EQ(Int64Value::ReadUnsigned(L, -1, u), row.asUnsigned);
    if (row.asSigned == Status::Ok) {
      EXPECT_EQ(s, row.signedValue);
    }
    if (row.asUnsigned == Status::Ok) {
      EXPECT_EQ(u, row.unsignedValue);
    }
    lua_settop(L, 0);
  }
}

// Parse takes an optional sign and decimal digits, with no spaces, exponent or hex prefix. The
// limits are tried on both sides: 18446744073709551615 is 2^64 - 1 and passes as unsigned, and one
// more is refused. A minus sign alone does not rule out the unsigned kind, since "-0" gives 0
// while "-1" is refused.
TEST(Int64Value, ParsesDecimalTextOnly) {
  struct Row {
    const char* text;
    bool isUnsigned;
    const char* expected;  // null: refused
  };
  const Row rows[] = {
      {"0", false, "0"},
      {"-9223372036854775808", false, "-9223372036854775808"},
      {"9223372036854775808", false, nullptr},
      {"18446744073709551615", true, "18446744073709551615"},
      {"18446744073709551616", true, nullptr},
      {"-0", true, "0"},
      {"-1", true, nullptr},
      {"+7", false, "7"},
      {"", false, nullptr},
      {"-", false, nullptr},
      {" 1", false, nullptr},
      {"1e3", false, nullptr},
      {"0x10", true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto parsed = Int64Value::Parse(row.text, row.isUnsigned);
    if (row.expected == nullptr) {
      EXPECT_FALSE(parsed);
    } else {
      ASSERT_TRUE(parsed);
      // Compares the normal form, not the input, so "+7" has to come back as "7".
      EXPECT_EQ(parsed->ToString(), row.expected);
      // The kind follows the flag passed in, even for a value such as 0 that fits both.
      EXPECT_EQ(parsed->IsUnsigned(), row.isUnsigned);
    }
  }
}

}  // namespace
}  // namespace bridge
