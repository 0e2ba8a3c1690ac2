/*
 * Reads and checks the arguments of Lua calls, and does the registry work for userdata types and
 * modules. The Test and Read functions report a mismatch to their caller, while the Arg functions
 * throw an error naming the Lua function and the position. Signed and unsigned integers share
 * ReadInteger, so numbers, numeric text and 64-bit objects follow one set of rules. Bytes are
 * handed out as pointers into Lua values, which must stay reachable and unchanged while the
 * pointers are in use.
 */
#include "platform/luapb/PbLua.h"

#include "platform/luapb/PbBuffer.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbSlice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace luapb {

using bridge::Int64Value;

bool TestBytes(lua_State* L, int idx, Bytes& out) {
  // The type is tested first because lua_tolstring would accept a number and turn it into a string
  // in place.
  if (lua_type(L, idx) == LUA_TSTRING) {
    out.data = lua_tolstring(L, idx, &out.size);
    return true;
  }
  if (const PbBuffer* buffer = PbBuffer::Test(L, idx)) {
    out.data = buffer->Data();
    out.size = buffer->Size();
    return true;
  }
  if (const PbSlice* slice = PbSlice::Test(L, idx)) {
    // A slice offers only the part not yet read.
    out.data = slice->Unread();
    out.size = slice->UnreadSize();
    return true;
  }
  return false;
}

Bytes ArgBytes(lua_State* L, int idx, const char* function, bool allowNil) {
  Bytes bytes;
  if (allowNil && lua_isnoneornil(L, idx)) return bytes;
  if (!TestBytes(L, idx, bytes)) ThrowTypeError(L, function, idx, "string, pb.buffer or pb.slice");
  return bytes;
}

Bytes ArgString(lua_State* L, int idx, const char* function) {
  if (lua_type(L, idx) != LUA_TSTRING) ThrowTypeError(L, function, idx, "string");
  Bytes bytes;
  bytes.data = lua_tolstring(L, idx, &bytes.size);
  return bytes;
}

const char* ArgPath(lua_State* L, int idx, const char* function) {
  const Bytes path = ArgString(L, idx, function);
  // C file functions stop at the first zero byte and would open a different, shorter path.
  if (std::memchr(path.data, '\0', path.size) != nullptr) ThrowArgError(function, idx, "the path holds a zero byte");
  return path.data;
}

// Turns one-based, inclusive positions, negative ones counting from the end, into a zero-based
// half-open range. With size 10, i = -3 and no j give i = 8 and j = 10, so begin is 7 and end is
// 10: the last three bytes.
void ArgRange(lua_State* L, int idx, const char* function, std::size_t size, std::size_t& begin,
              std::size_t& end) {
  const auto length = static_cast<std::int64_t>(size);
  // Halving the limits keeps length + i + 1 from overflowing.
  std::int64_t i = lua_isnoneornil(L, idx) ? 1 : ArgSigned(L, idx, function, INT64_MIN / 2, INT64_MAX / 2);
  std::int64_t j =
      lua_isnoneornil(L, idx + 1) ? -1 : ArgSigned(L, idx + 1, function, INT64_MIN / 2, INT64_MAX / 2);
  if (i < 0)
    i = std::max<std::int64_t>(length + i + 1, 1);
  else if (i == 0)
    i = 1;
  if (j < 0)
    j = length + j + 1;
  else if (j > length)
    j = length;
  // Catches empty data, a start past the end and a j before the first byte. Since j is at most the
  // length, a range that gets through lies within the data.
  if (i > j) {
    begin = end = 0;
    return;
  }
  begin = static_cast<std::size_t>(i - 1);
  end = static_cast<std::size_t>(j);
}

namespace {

template <typename T>
Int64Value::ReadStatus ReadInteger(lua_State* L, int idx, T& out) {
  switch (lua_type(L, idx)) {
    case LUA_TNUMBER:
      return Int64Value::FromNumber(lua_tonumber(L, idx), out);
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, idx, &length);
      // Parsed as an integer first because a double cannot hold every 64-bit value:
      // "9007199254740993" would become 9007199254740992.
      if (const auto parsed = Int64Value::Parse(std::string_view(text, length), std::is_unsigned_v<T>)) {
        out = static_cast<T>(parsed->Bits());
        return Int64Value::ReadStatus::Ok;
      }
      if (lua_isnumber(L, idx))  // other numeric text ("0x10", "1e3", " 7 ") as Lua reads it
        return Int64Value::FromNumber(lua_tonumber(L, idx), out);
      return Int64Value::ReadStatus::WrongType;
    }
    case LUA_TUSERDATA:
      if constexpr (std::is_unsigned_v<T>)
        return Int64Value::ReadUnsigned(L, idx, out);
      else
        return Int64Value::ReadSigned(L, idx, out);
    default:
      return Int64Value::ReadStatus::WrongType;
  }
}

}  // namespace

Int64Value::ReadStatus ReadSigned(lua_State* L, int idx, std::int64_t& out) {
  return ReadInteger(L, idx, out);
}

Int64Value::ReadStatus ReadUnsigned(lua_State* L, int idx, std::uint64_t& out) {
  return ReadInteger(L, idx, out);
}

// idx matters only for a wrong type. The texts are literals, so the pointer stays valid and
// nothing has to be freed.
const char* ReadStatusText(lua_State* L, int idx, Int64Value::ReadStatus status) {
  switch (status) {
    case Int64Value::ReadStatus::NotInteger:
      return "number has no integer representation";
    case Int64Value::ReadStatus::OutOfRange:
      return "number out of range";
    default:
      break;
  }
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
      return "number expected, got no value";
    case LUA_TNIL:
      return "number expected, got nil";
    case LUA_TBOOLEAN:
      return "number expected, got boolean";
    case LUA_TSTRING:
      return "number expected, got string";
    case LUA_TTABLE:
      return "number expected, got table";
    case LUA_TFUNCTION:
      return "number expected, got function";
    case LUA_TTHREAD:
      return "number expected, got thread";
    default:
      return "number expected, got userdata";
  }
}

// The range check comes after a full 64-bit read, so a value outside min and max gets the same
// "out of range" text as one that does not fit 64 bits.
std::int64_t ArgSigned(lua_State* L, int idx, const char* function, std::int64_t min, std::int64_t max) {
  std::int64_t value = 0;
  Int64Value::ReadStatus status = ReadSigned(L, idx, value);
  if (status == Int64Value::ReadStatus::Ok && (value < min || value > max))
    status = Int64Value::ReadStatus::OutOfRange;
  if (status != Int64Value::ReadStatus::Ok) ThrowArgError(function, idx, ReadStatusText(L, idx, status));
  return value;
}

std::uint64_t ArgUnsigned(lua_State* L, int idx, const char* function, std::uint64_t max) {
  std::uint64_t value = 0;
  Int64Value::ReadStatus status = ReadUnsigned(L, idx, value);
  if (status == Int64Value::ReadStatus::Ok && value > max) status = Int64Value::ReadStatus::OutOfRange;
  if (status != Int64Value::ReadStatus::Ok) ThrowArgError(function, idx, ReadStatusText(L, idx, status));
  return value;
}

std::uint64_t ArgBits64(lua_State* L, int idx, const char* function) {
  std::uint64_t value = 0;
  Int64Value::ReadStatus status = ReadUnsigned(L, idx, value);
  // A value out of range as unsigned gets a second try as signed, so -1 comes out as
  // 18446744073709551615, the same 64 bits. One that fits neither form still throws.
  if (status == Int64Value::ReadStatus::OutOfRange) {
    std::int64_t negative = 0;
    status = ReadSigned(L, idx, negative);
    value = static_cast<std::uint64_t>(negative);
  }
  if (status != Int64Value::ReadStatus::Ok) ThrowArgError(function, idx, ReadStatusText(L, idx, status));
  return value;
}

// 64-bit integer objects are converted by their own signedness; beyond 2^53 the result may be
// rounded.
double ArgNumber(lua_State* L, int idx, const char* function) {
  if (lua_type(L, idx) == LUA_TNUMBER || (lua_type(L, idx) == LUA_TSTRING && lua_isnumber(L, idx)))
    return lua_tonumber(L, idx);
  if (const auto value = Int64Value::Get(L, idx))
    return value->IsUnsigned() ? static_cast<double>(value->Bits()) : static_cast<double>(value->AsSigned());
  ThrowTypeError(L, function, idx, "number");
}

void PushHex(lua_State* L, const char* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  luaL_Buffer out;
  luaL_buffinit(L, &out);
  for (std::size_t i = 0; i < size; ++i) {
    // char may be signed, and a negative value would index outside digits. Byte 150 gives 9 and 6,
    // printed as "96".
    const auto byte = static_cast<unsigned char>(data[i]);
    if (i != 0) luaL_addchar(&out, ' ');
    luaL_addchar(&out, digits[byte >> 4]);
    luaL_addchar(&out, digits[byte & 15]);
  }
  luaL_pushresult(&out);
}

// Expects the module on top of the stack and leaves it there. Once it is in package.loaded, a
// later require returns the same value without opening it again.
void RegisterLoaded(lua_State* L, const char* name) {
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  if (lua_istable(L, -1)) {
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

void PushUserdataMetatable(lua_State* L, const void* key, const luaL_Reg* methods, lua_CFunction collect,
                           lua_CFunction length, lua_CFunction toString) {
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
  // Built once per Lua state and then found by the address in key, so each type needs an address
  // of its own and the other arguments count only on the first call.
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 5);
  // The methods get a table of their own, so a script cannot reach __gc by indexing an object.
  lua_newtable(L);
  for (const luaL_Reg* method = methods; method->name != nullptr; ++method) {
    lua_pushcfunction(L, method->func);
    lua_setfield(L, -2, method->name);
  }
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, collect);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, length);
  lua_setfield(L, -2, "__len");
  lua_pushcfunction(L, toString);
  lua_setfield(L, -2, "__tostring");
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Tells types apart by the identity of their metatable. If none is registered under key, the
// lookup gives nil, which equals no metatable, and the result is null.
void* TestUserdata(lua_State* L, int idx, const void* key) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
  const bool matches = lua_rawequal(L, -1, -2) != 0;
  // Both pushes are undone before idx is used again, so a negative idx still means the same slot.
  lua_pop(L, 2);
  return matches ? lua_touserdata(L, idx) : nullptr;
}

}  // namespace luapb
