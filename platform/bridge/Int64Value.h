#pragma once

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bridge {

// A 64-bit integer as scripts hold it: a full userdata, signed or unsigned, on both VMs (Lua 5.1
// numbers are doubles and lose integers beyond 2^53; FFI cdata exists only on LuaJIT).
//
// Scripts get tostring, ==, <, <=, +, -, *, /, % and unary minus. Arithmetic wraps modulo 2^64;
// the result is unsigned when either operand is, and a plain number operand must be a whole number
// in [-2^63, 2^64). / and % truncate toward zero (a == a / b * b + a % b); dividing by zero raises.
// Comparisons are by mathematical value across signed and unsigned. Lua 5.1 calls the comparison
// metamethods only between two such values, so comparing one with a plain number raises there.
//
// Everything here that raises a Lua error is a metamethod or constructor entered from Lua; the
// push and read helpers never raise except for Lua's own out-of-memory error.
class Int64Value {
 public:
  enum class ReadStatus { Ok, WrongType, NotInteger, OutOfRange };

  static constexpr Int64Value Signed(std::int64_t value) {
    return {static_cast<std::uint64_t>(value), false};
  }
  static constexpr Int64Value Unsigned(std::uint64_t value) { return {value, true}; }

  constexpr bool IsUnsigned() const { return unsigned_; }
  // The two's-complement bits, whatever the signedness.
  constexpr std::uint64_t Bits() const { return bits_; }
  constexpr std::int64_t AsSigned() const { return static_cast<std::int64_t>(bits_); }
  std::string ToString() const;
  // Writes the decimal text and a terminating zero to out, which has room for kMaxText bytes;
  // returns the text's length.
  static constexpr std::size_t kMaxText = 24;
  std::size_t ToChars(char* out) const;

  // Decimal text with an optional sign, nothing else; nullopt when it does not fit.
  static std::optional<Int64Value> Parse(std::string_view text, bool isUnsigned);

  static void Push(lua_State* L, Int64Value value);
  static void PushSigned(lua_State* L, std::int64_t value) { Push(L, Signed(value)); }
  static void PushUnsigned(lua_State* L, std::uint64_t value) { Push(L, Unsigned(value)); }

  // The value at idx when it is one of these userdata (a number is not).
  static std::optional<Int64Value> Get(lua_State* L, int idx);
  static bool Is(lua_State* L, int idx) { return Get(L, idx).has_value(); }

  // A Lua number (whole and in range) or a 64-bit value (in range of the target signedness).
  static ReadStatus ReadSigned(lua_State* L, int idx, std::int64_t& out);
  static ReadStatus ReadUnsigned(lua_State* L, int idx, std::uint64_t& out);
  // The same for a number alone.
  static ReadStatus FromNumber(double number, std::int64_t& out);
  static ReadStatus FromNumber(double number, std::uint64_t& out);

  // Constructors for the bridge to register for scripts: from a number, a 64-bit value or a
  // decimal string; anything else, a fraction or an out-of-range value raises.
  static int LuaNewSigned(lua_State* L);
  static int LuaNewUnsigned(lua_State* L);

 private:
  constexpr Int64Value(std::uint64_t bits, bool isUnsigned) : bits_(bits), unsigned_(isUnsigned) {}

  std::uint64_t bits_;
  bool unsigned_;
};

}  // namespace bridge
