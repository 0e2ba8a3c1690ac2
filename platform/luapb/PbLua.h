#pragma once

#include "platform/bridge/Int64Value.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>

// Argument reading for the pb modules' bodies. Nothing here raises a Lua error: misuse throws
// PbError with the bad-argument text, which the guard turns into the Lua error.
namespace luapb {

struct Bytes {
  const char* data = nullptr;
  std::size_t size = 0;
};

// The bytes of a string, a pb.buffer or a pb.slice (its unread part); false for anything else.
bool TestBytes(lua_State* L, int idx, Bytes& out);
// As TestBytes, else a bad-argument error; nil and an absent argument read as no bytes when allowed.
Bytes ArgBytes(lua_State* L, int idx, const char* function, bool allowNil = false);
// A Lua string (a number is refused).
Bytes ArgString(lua_State* L, int idx, const char* function);
// A file path: a string without zero bytes (the system's calls would cut it at the first one and act
// on another file).
const char* ArgPath(lua_State* L, int idx, const char* function);
// Optional whole-number arguments i at idx and j at idx + 1, read like string.sub's over a value of
// the given size: the result is the byte range [begin, end).
void ArgRange(lua_State* L, int idx, const char* function, std::size_t size, std::size_t& begin,
              std::size_t& end);

// Whole numbers from a number, a numeric string (decimal text is read exactly) or a 64-bit value.
bridge::Int64Value::ReadStatus ReadSigned(lua_State* L, int idx, std::int64_t& out);
bridge::Int64Value::ReadStatus ReadUnsigned(lua_State* L, int idx, std::uint64_t& out);
// The status as error text: "number expected, got table", "number out of range", ...
const char* ReadStatusText(lua_State* L, int idx, bridge::Int64Value::ReadStatus status);

std::int64_t ArgSigned(lua_State* L, int idx, const char* function, std::int64_t min, std::int64_t max);
std::uint64_t ArgUnsigned(lua_State* L, int idx, const char* function, std::uint64_t max);
// A whole number in [-2^63, 2^64) as its 64 two's-complement bits.
std::uint64_t ArgBits64(lua_State* L, int idx, const char* function);
double ArgNumber(lua_State* L, int idx, const char* function);

// Pushes the bytes as lowercase hexadecimal pairs separated by spaces ("08 96 01").
void PushHex(lua_State* L, const char* data, std::size_t size);

// Stores the value on top of the stack in package.loaded[name] (leaving it on the stack).
void RegisterLoaded(lua_State* L, const char* name);

// The metatable of a userdata kind, kept in the registry under `key`: made on first use with the
// methods as __index and the given __gc, __len and __tostring. Leaves the metatable on the stack.
void PushUserdataMetatable(lua_State* L, const void* key, const luaL_Reg* methods, lua_CFunction collect,
                           lua_CFunction length, lua_CFunction toString);
// The userdata at idx when its metatable is the one kept under `key`; null otherwise.
void* TestUserdata(lua_State* L, int idx, const void* key);

}  // namespace luapb
