/*
 * Gives Lua scripts 64-bit integers as userdata that hold eight raw bytes, with the signedness
 * carried by which of two registry metatables is attached. Scripts enter through the constructors,
 * which parse text or convert a number and then push a value; operators enter through the shared
 * metamethods, which read both operands, compute and push a fresh value. Host code uses the same
 * push and read helpers, and these report a status instead of raising. The metatables are created
 * per state on the first push, so a state without any such value simply recognises none.
 */
#include "platform/bridge/Int64Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/engine/Utf8.h"

namespace bridge {
namespace {

// Registry keys of the two metatables (addresses are unique per process).
char signedKey;
char unsignedKey;

// Both limits are powers of two and exact as doubles, so they work as exclusive upper bounds. The
// largest int64 itself has no exact double, and comparing against it would let 2^63 through.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// Turns a relative index into an absolute one that stays valid while values are pushed;
// pseudo-indices such as the registry pass unchanged.
int AbsIndex(lua_State* L, int idx) {
  return (idx < 0 && idx > LUA_REGISTRYINDEX) ? lua_gettop(L) + idx + 1 : idx;
}

// Writes the decimal text of value (at most 21 bytes with the sign) and returns its length.
std::size_t FormatDecimal(char* out, std::uint64_t magnitude, bool negative) {
  // Digits come out lowest first and are copied back in reverse. The do-while makes zero print as
  // "0" instead of an empty text.
  char digits[24];
  std::size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::size_t length = 0;
  if (negative) out[length++] = '-';
  while (n != 0) out[length++] = digits[--n];
  out[length] = '\0';
  return length;
}

std::size_t Format(char* out, Int64Value value) {
  if (value.IsUnsigned() || value.AsSigned() >= 0) return FormatDecimal(out, value.Bits(), false);
  // Negating the unsigned bits avoids signed overflow: for -2^63 the result is the magnitude 2^63,
  // which no int64 can hold.
  return FormatDecimal(out, ~value.Bits() + 1, true);
}

// An operand of a metamethod: a 64-bit value or a whole number.
struct Operand {
  std::uint64_t bits = 0;
  bool isUnsigned = false;
  long double exact = 0;  // exact on x86-64 for every int64 and uint64
};

enum class OperandStatus { Ok, WrongType, NotInteger, OutOfRange };

// Fills out only on Ok. The type is checked strictly, so a numeric string is WrongType and is not
// coerced as Lua's own arithmetic would do.
OperandStatus ReadOperand(lua_State* L, int idx, Operand& out) {
  if (const auto value = Int64Value::Get(L, idx)) {
    out.bits = value->Bits();
    out.isUnsigned = value->IsUnsigned();
    out.exact = value->IsUnsigned() ? static_cast<long double>(value->Bits())
                                    : static_cast<long double>(value->AsSigned());
    return OperandStatus::Ok;
  }
  if (lua_type(L, idx) != LUA_TNUMBER) return OperandStatus::WrongType;
  const double number = lua_tonumber(L, idx);
  if (std::isnan(number) || std::trunc(number) != number) return OperandStatus::NotInteger;
  // Infinity equals its own truncation, so it passes the whole-number test and is rejected here as
  // out of range.
  if (number < -kTwoTo63 || number >= kTwoTo64) return OperandStatus::OutOfRange;
  // A negative double must go through int64, since converting it straight to an unsigned type is
  // undefined. For example, -1 becomes 64 set bits.
  out.bits = number < 0 ? static_cast<std::uint64_t>(static_cast<std::int64_t>(number))
                        : static_cast<std::uint64_t>(number);
  out.exact = number;
  return OperandStatus::Ok;
}

int Raise(lua_State* L, const char* message) {
  lua_pushstring(L, message);
  return lua_error(L);
}

int RaiseOperand(lua_State* L, OperandStatus status, int idx) {
  switch (status) {
    case OperandStatus::NotInteger:
      return Raise(L, "64-bit integer arithmetic: number has no integer representation");
    case OperandStatus::OutOfRange:
      return Raise(L, "64-bit integer arithmetic: number out of range");
    default:
      lua_pushfstring(L, "64-bit integer arithmetic: number or 64-bit integer expected, got %s",
                      lua_typename(L, lua_type(L, idx)));
      return lua_error(L);
  }
}

enum class Op { Add, Sub, Mul, Div, Mod };

// Works on the raw bits, where addition, subtraction and multiplication are the same for both
// signednesses. A plain number never makes the result unsigned: signed 0 plus the number 2^63
// gives -2^63. The operands are checked left to right, so the first bad one names the error.
template <Op op>
int Arith(lua_State* L) {
  Operand a;
  Operand b;
  OperandStatus status = ReadOperand(L, 1, a);
  if (status != OperandStatus::Ok) return RaiseOperand(L, status, 1);
  status = ReadOperand(L, 2, b);
  if (status != OperandStatus::Ok) return RaiseOperand(L, status, 2);
  const bool isUnsigned = a.isUnsigned || b.isUnsigned;
  std::uint64_t result = 0;
  switch (op) {
    case Op::Add:
      result = a.bits + b.bits;
      break;
    case Op::Sub:
      result = a.bits - b.bits;
      break;
    case Op::Mul:
      result = a.bits * b.bits;
      break;
    case Op::Div:
    case Op::Mod: {
      if (b.bits == 0) return Raise(L, "64-bit integer arithmetic: division by zero");
      // Division does depend on signedness. With one unsigned operand both are read as unsigned,
      // so int64 -1 divided by uint64 2 gives 2^63 - 1, not 0.
      if (isUnsigned) {
        result = op == Op::Div ? a.bits / b.bits : a.bits % b.bits;
      } else {
        const auto x = static_cast<std::int64_t>(a.bits);
        const auto y = static_cast<std::int64_t>(b.bits);
        if (y == -1)  // the one quotient that overflows: wrap like the other operators
          result = op == Op::Div ? ~a.bits + 1 : 0;
        else
          result = static_cast<std::uint64_t>(op == Op::Div ? x / y : x % y);
      }
      break;
    }
  }
  Int64Value::Push(
      L, isUnsigned ? Int64Value::Unsigned(result) : Int64Value::Signed(static_cast<std::int64_t>(result)));
  return 1;
}

int Negate(lua_State* L) {
  const auto value = Int64Value::Get(L, 1);
  if (!value) return Raise(L, "64-bit integer arithmetic: 64-bit integer expected");
  // Two's-complement negation wraps: -2^63 stays itself, and unsigned 1 becomes 2^64 - 1.
  const std::uint64_t bits = ~value->Bits() + 1;
  Int64Value::Push(L, value->IsUnsigned() ? Int64Value::Unsigned(bits)
                                          : Int64Value::Signed(static_cast<std::int64_t>(bits)));
  return 1;
}

enum class Cmp { Eq, Lt, Le };

// Compares the exact values and not the bits: int64 -1 and uint64 2^64 - 1 have identical bits,
// yet the first must be less than the second.
template <Cmp cmp>
int Compare(lua_State* L) {
  Operand a;
  Operand b;
  int failed = 0;
  OperandStatus status = ReadOperand(L, 1, a);
  if (status != OperandStatus::Ok)
    failed = 1;
  else if ((status = ReadOperand(L, 2, b)) != OperandStatus::Ok)
    failed = 2;
  if (failed != 0) {
    if (cmp == Cmp::Eq) {  // equality never raises
      lua_pushboolean(L, 0);
      return 1;
    }
    return RaiseOperand(L, status, failed);
  }
  bool result = false;
  switch (cmp) {
    case Cmp::Eq:
      result = a.exact == b.exact;
      break;
    case Cmp::Lt:
      result = a.exact < b.exact;
      break;
    case Cmp::Le:
      result = a.exact <= b.exact;
      break;
  }
  lua_pushboolean(L, result ? 1 : 0);
  return 1;
}

int ToStringMeta(lua_State* L) {
  const auto value = Int64Value::Get(L, 1);
  if (!value) return Raise(L, "64-bit integer expected");
  char text[32];
  const std::size_t length = Format(text, *value);
  lua_pushlstring(L, text, length);
  return 1;
}

// Both metatables share one closure per metamethod: Lua 5.1 calls __eq, __lt and __le only when
// both operands have the very same metamethod value, so signed and unsigned values compare.
void CreateMetatables(lua_State* L) {
  struct Entry {
    const char* name;
    lua_CFunction function;
  };
  static const Entry entries[] = {
      {"__tostring", ToStringMeta}, {"__eq", Compare<Cmp::Eq>},
      {"__lt", Compare<Cmp::Lt>},   {"__le", Compare<Cmp::Le>},
      {"__add", Arith<Op::Add>},    {"__sub", Arith<Op::Sub>},
      {"__mul", Arith<Op::Mul>},    {"__div", Arith<Op::Div>},
      {"__mod", Arith<Op::Mod>},    {"__unm", Negate},
  };
  lua_newtable(L);  // signed
  lua_newtable(L);  // unsigned
  for (const Entry& entry : entries) {
    lua_pushcfunction(L, entry.function);
    // The duplicate lets one closure go into both tables. The first setfield stores it in the
    // unsigned table and pops it, which moves the signed table to index -3 for the second.
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, entry.name);
    lua_setfield(L, -3, entry.name);
  }
  lua_pushliteral(L, "int64");
  lua_setfield(L, -3, "__name");
  lua_pushliteral(L, "uint64");
  lua_setfield(L, -2, "__name");
  lua_pushlightuserdata(L, &unsignedKey);
  // rawset wants the key below the value, so the key is slipped under the table. Each rawset pops
  // its pair, which leaves the signed table on top for the next store.
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &signedKey);
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Pushes the metatable for the signedness, creating both on first use.
void PushMetatable(lua_State* L, bool isUnsigned) {
  void* key = isUnsigned ? &unsignedKey : &signedKey;
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  // Registers both metatables together, so the lookup repeated below finds a table for either
  // signedness.
  CreateMetatables(L);
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Shared body of both constructors. No argument or nil gives 0. Text is parsed digit by digit
// without passing through a double, so "9007199254740993" keeps its last digit, which a Lua number
// would round to 2.
template <typename T>
int NewValue(lua_State* L, bool isUnsigned) {
  const char* const name = isUnsigned ? "uint64" : "int64";
  T value = 0;
  Int64Value::ReadStatus status = Int64Value::ReadStatus::Ok;
  // Tests the exact type because lua_isstring also accepts numbers, which must take the
  // range-checked path below.
  if (lua_type(L, 1) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const auto parsed = Int64Value::Parse(std::string_view(text, length), isUnsigned);
    if (!parsed) {
      // A script's text is echoed by its start, copied out of the excerpt before any Lua call
      // can raise (PUC Lua would jump over the string's destructor).
      char shown[2 * engine::kExcerptLimit + 32];
      std::size_t shownLength = 0;
      {
        const std::string excerpt = engine::Excerpt(std::string_view(text, length));
        shownLength = std::min(excerpt.size(), sizeof shown);
        std::memcpy(shown, excerpt.data(), shownLength);
      }
      lua_pushfstring(L, "%s: invalid or out-of-range integer text '", name);
      // Pushed with its length, since "%s" would stop at a zero byte inside the script's text.
      lua_pushlstring(L, shown, shownLength);
      lua_pushliteral(L, "'");
      lua_concat(L, 3);
      return lua_error(L);
    }
    value = static_cast<T>(parsed->Bits());
  } else if (!lua_isnoneornil(L, 1)) {
    if constexpr (std::is_signed_v<T>)
      status = Int64Value::ReadSigned(L, 1, value);
    else
      status = Int64Value::ReadUnsigned(L, 1, value);
  }
  switch (status) {
    case Int64Value::ReadStatus::Ok:
      break;
    case Int64Value::ReadStatus::NotInteger:
      lua_pushfstring(L, "%s: number has no integer representation", name);
      return lua_error(L);
    case Int64Value::ReadStatus::OutOfRange:
      lua_pushfstring(L, "%s: value out of range", name);
      return lua_error(L);
    case Int64Value::ReadStatus::WrongType:
      lua_pushfstring(L, "%s: number, 64-bit integer or decimal string expected, got %s", name,
                      lua_typename(L, lua_type(L, 1)));
      return lua_error(L);
  }
  Int64Value::Push(L, isUnsigned ? Int64Value::Unsigned(static_cast<std::uint64_t>(value))
                                 : Int64Value::Signed(static_cast<std::int64_t>(value)));
  return 1;
}

}  // namespace

std::string Int64Value::ToString() const {
  char text[kMaxText];
  return std::string(text, Format(text, *this));
}

std::size_t Int64Value::ToChars(char* out) const {
  return Format(out, *this);
}

std::optional<Int64Value> Int64Value::Parse(std::string_view text, bool isUnsigned) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Also rejects a lone sign, which is empty once the sign is removed.
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checks before multiplying, so the magnitude cannot wrap. After 1844674407370955161 a digit 5
    // still fits and gives 2^64 - 1, while a 6 lowers the limit to 1844674407370955160 and is
    // refused.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (isUnsigned) {
    // "-0" is accepted as unsigned zero; other negative text is not.
    if (negative && magnitude != 0) return std::nullopt;
    return Unsigned(magnitude);
  }
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 63;
  // The negative range reaches one further: "-9223372036854775808" fits a signed value, the same
  // digits without the minus do not.
  if (magnitude > (negative ? kMaxMagnitude : kMaxMagnitude - 1)) return std::nullopt;
  return Signed(static_cast<std::int64_t>(negative ? ~magnitude + 1 : magnitude));
}

void Int64Value::Push(lua_State* L, Int64Value value) {
  // Only the bits are stored in the block. The metatable set below is what marks it as signed or
  // unsigned, and what Get recognises.
  void* block = lua_newuserdata(L, sizeof(std::uint64_t));
  std::memcpy(block, &value.bits_, sizeof value.bits_);
  PushMetatable(L, value.unsigned_);
  lua_setmetatable(L, -2);
}

std::optional<Int64Value> Int64Value::Get(lua_State* L, int idx) {
  // The pushes below would shift a negative index away from the value.
  idx = AbsIndex(L, idx);
  // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves the
  // stack balanced.
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return std::nullopt;
  bool isUnsigned = false;
  lua_pushlightuserdata(L, &signedKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  // Before the first push the registry holds nil under both keys, which equals no metatable, so
  // foreign userdata is still refused.
  bool known = lua_rawequal(L, -1, -2) != 0;
  if (!known) {
    lua_pop(L, 1);
    lua_pushlightuserdata(L, &unsignedKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    known = isUnsigned = lua_rawequal(L, -1, -2) != 0;
  }
  lua_pop(L, 2);
  if (!known) return std::nullopt;
  std::uint64_t bits = 0;
  std::memcpy(&bits, lua_touserdata(L, idx), sizeof bits);
  return Int64Value(bits, isUnsigned);
}

Int64Value::ReadStatus Int64Value::FromNumber(double number, std::int64_t& out) {
  if (std::isnan(number) || std::trunc(number) != number)
    return std::isinf(number) ? ReadStatus::OutOfRange : ReadStatus::NotInteger;
  // 2^63 is refused; the largest double accepted is 2^63 - 1024.
  if (number < -kTwoTo63 || number >= kTwoTo63) return ReadStatus::OutOfRange;
  out = static_cast<std::int64_t>(number);
  return ReadStatus::Ok;
}

Int64Value::ReadStatus Int64Value::FromNumber(double number, std::uint64_t& out) {
  if (std::isnan(number) || std::trunc(number) != number)
    return std::isinf(number) ? ReadStatus::OutOfRange : ReadStatus::NotInteger;
  // Negative zero is not less than 0, so it passes and becomes 0.
  if (number < 0 || number >= kTwoTo64) return ReadStatus::OutOfRange;
  out = static_cast<std::uint64_t>(number);
  return ReadStatus::Ok;
}

// Writes out only when it returns Ok, so a caller's default survives the other results.
Int64Value::ReadStatus Int64Value::ReadSigned(lua_State* L, int idx, std::int64_t& out) {
  if (lua_type(L, idx) == LUA_TNUMBER) return FromNumber(lua_tonumber(L, idx), out);
  const auto value = Get(L, idx);
  if (!value) return ReadStatus::WrongType;
  // The same bits would read as a negative number, so unsigned values from 2^63 up are refused
  // instead of wrapped.
  if (value->IsUnsigned() &&
      value->Bits() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return ReadStatus::OutOfRange;
  out = value->AsSigned();
  return ReadStatus::Ok;
}

Int64Value::ReadStatus Int64Value::ReadUnsigned(lua_State* L, int idx, std::uint64_t& out) {
  if (lua_type(L, idx) == LUA_TNUMBER) return FromNumber(lua_tonumber(L, idx), out);
  const auto value = Get(L, idx);
  if (!value) return ReadStatus::WrongType;
  // Conversion never wraps, unlike arithmetic: int64 -1 is out of range here, not 2^64 - 1.
  if (!value->IsUnsigned() && value->AsSigned() < 0) return ReadStatus::OutOfRange;
  out = value->Bits();
  return ReadStatus::Ok;
}

int Int64Value::LuaNewSigned(lua_State* L) {
  return NewValue<std::int64_t>(L, false);
}

int Int64Value::LuaNewUnsigned(lua_State* L) {
  return NewValue<std::uint64_t>(L, true);
}

}  // namespace bridge
