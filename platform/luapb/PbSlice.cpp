/*
 * Implements the pb.slice module, which lets scripts read protobuf wire data value by value. A
 * slice is a Lua userdata with its own copy of the bytes and a fixed stack of views, whose offsets
 * count from the start of the bytes, while scripts see 1-based positions within the view. New
 * fills the first view, Unpack moves the position of the innermost one, and Enter and Leave push
 * and pop views. Failures are thrown as C++ exceptions, and the functions in kMethods are
 * registered through Guarded.
 */
#include "platform/luapb/PbSlice.h"

#include "platform/bridge/Int64Value.h"
#include "platform/luapb/LuaPb.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbLua.h"
#include "platform/luapb/PbWire.h"

#include <new>
#include <string>

namespace luapb {

using bridge::Int64Value;

namespace {

char sliceMetaKey;

// A varint above 2^53 does not fit a Lua number exactly, so it stays a 64-bit value.
constexpr std::uint64_t kExactNumberLimit = std::uint64_t{1} << 53;

}  // namespace

void PbSlice::Assign(const char* data, std::size_t size) {
  bytes_.Clear();
  bytes_.Append(data, size);
  depth_ = 0;
  levels_[0] = Level{0, size, 0};
}

// The first view counts towards kMaxLevels, so 63 nested enters succeed. Nothing is checked
// against the data here: callers must pass offsets that lie within the bytes.
bool PbSlice::Enter(std::size_t begin, std::size_t end) {
  if (depth_ + 1 == kMaxLevels) return false;
  levels_[++depth_] = Level{begin, end, begin};
  return true;
}

// Clamps rather than fails: at depth_ 3 a count of 2 leaves depth_ 1, and a count of 5 leaves 0.
// Outer views keep their positions, so reading resumes where each stood.
void PbSlice::Leave(int count) {
  depth_ = count >= depth_ ? 0 : depth_ - count;
}

namespace {

PbSlice& Self(lua_State* L, const char* function) {
  PbSlice* slice = PbSlice::Test(L, 1);
  if (slice == nullptr) ThrowTypeError(L, function, 1, "pb.slice");
  return *slice;
}

[[noreturn]] void Truncated(const char* function, std::size_t offset) {
  throw PbError(std::string(function) + ": truncated data at offset " + std::to_string(offset));
}

int New(lua_State* L) {
  const Bytes bytes = ArgBytes(L, 1, "pb.slice.new");
  std::size_t begin = 0;
  std::size_t end = 0;
  ArgRange(L, 2, "pb.slice.new", bytes.size, begin, end);
  PbSlice::Push(L)->Assign(bytes.data + begin, end - begin);
  return 1;
}

// Reads the values that fmt names from the current view, as LuaPb.h lists; at the end of the view
// the next value reads as nil and unpacking stops.
int Unpack(lua_State* L) {
  static const char* const function = "pb.slice.unpack";
  PbSlice& slice = Self(L, function);
  const Bytes format = ArgString(L, 2, function);
  // One slot per format character is enough, since a character yields at most one result. The
  // reservation stops at 1000 and a few spare slots, which is why the loop refuses to go beyond
  // 999 results.
  if (!lua_checkstack(L, static_cast<int>(format.size < 1000 ? format.size : 1000) + 4))
    throw PbError(std::string(function) + ": too many results");
  PbSlice::Level& level = slice.Current();
  const auto* const data = reinterpret_cast<const std::uint8_t*>(slice.Data());
  const std::uint8_t* const end = data + level.end;
  int arg = 3;
  int results = 0;
  for (std::size_t i = 0; i < format.size; ++i) {
    const char c = format.data[i];
    if (c == ' ') continue;
    // These characters read no data: '@' returns the position, '*' sets it from an argument and
    // '+' moves it by an argument.
    if (c == '@' || c == '*' || c == '+') {
      if (c == '@') {
        if (results == 999) throw PbError(std::string(function) + ": too many results");
        lua_pushnumber(L, static_cast<lua_Number>(level.pos - level.begin + 1));
        ++results;
        continue;
      }
      const auto size = static_cast<std::int64_t>(level.end - level.begin);
      const auto current = static_cast<std::int64_t>(level.pos - level.begin + 1);
      // Bounding the amount first keeps current + amount from overflowing. In a 10-byte view at
      // position 4, '+' with -3 gives target 1, the first byte; target 11 is the end and is
      // allowed.
      const std::int64_t amount = ArgSigned(L, arg, function, -(size + 1), size + 1);
      const std::int64_t target = c == '*' ? amount : current + amount;
      if (target < 1 || target > size + 1) ThrowArgError(function, arg, "position out of range");
      ++arg;
      level.pos = level.begin + static_cast<std::size_t>(target - 1);
      continue;
    }
    if (results == 999) throw PbError(std::string(function) + ": too many results");
    const std::uint8_t* p = data + level.pos;
    // The nil counts as a result and the position stays. The check comes before the format
    // character is looked at, so 'c' with a count of 0 also gives nil here.
    if (p >= end) {
      lua_pushnil(L);
      ++results;
      break;
    }
    std::uint64_t v = 0;
    // p moves only when the varint is complete, so on failure it still marks the first byte for
    // the second scan and for the offset in the message.
    auto varint = [&]() {
      const std::uint8_t* next = wire::ReadVarint(p, end, v);
      if (next == nullptr) {
        if (wire::VarintTruncated(p, end)) Truncated(function, static_cast<std::size_t>(p - data));
        throw PbError(std::string(function) + ": invalid varint at offset " + std::to_string(p - data));
      }
      p = next;
    };
    auto fixed = [&](std::size_t width) {
      if (static_cast<std::size_t>(end - p) < width) Truncated(function, static_cast<std::size_t>(p - data));
      v = width == 4 ? wire::ReadFixed32(p) : wire::ReadFixed64(p);
      p += width;
    };
    switch (c) {
      case 'v':
        varint();
        if (v <= kExactNumberLimit)
          lua_pushnumber(L, static_cast<lua_Number>(v));
        else
          Int64Value::PushUnsigned(L, v);
        break;
      case 'i':
        varint();
        // Keeps the low 32 bits: a negative int32 travels as a sign-extended ten-byte varint, so
        // -1 arrives as 64 set bits and comes out as -1.
        lua_pushnumber(L, static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        break;
      case 'j':
        varint();
        lua_pushnumber(L, wire::UnZigZag32(static_cast<std::uint32_t>(v)));
        break;
      case 'u':
        varint();
        lua_pushnumber(L, static_cast<std::uint32_t>(v));
        break;
      case 'b':
        varint();
        lua_pushboolean(L, v != 0);
        break;
      case 'I':
        varint();
        Int64Value::PushSigned(L, static_cast<std::int64_t>(v));
        break;
      case 'J':
        varint();
        Int64Value::PushSigned(L, wire::UnZigZag64(v));
        break;
      case 'U':
        varint();
        Int64Value::PushUnsigned(L, v);
        break;
      case 'x':
      case 'd':
        fixed(4);
        lua_pushnumber(L, static_cast<std::uint32_t>(v));
        break;
      case 'y':
        fixed(4);
        lua_pushnumber(L, static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        break;
      case 'f':
        fixed(4);
        lua_pushnumber(L, wire::FloatFromBits(static_cast<std::uint32_t>(v)));
        break;
      case 'X':
      case 'q':
        fixed(8);
        Int64Value::PushUnsigned(L, v);
        break;
      case 'Y':
        fixed(8);
        Int64Value::PushSigned(L, static_cast<std::int64_t>(v));
        break;
      case 'F':
        fixed(8);
        lua_pushnumber(L, wire::DoubleFromBits(v));
        break;
      case 's': {
        const std::uint8_t* start = p;
        varint();
        // v is compared as 64 bits before any narrowing, so a huge length can't wrap. The error
        // gives the offset of the length prefix, not of the payload.
        if (v > static_cast<std::uint64_t>(end - p))
          Truncated(function, static_cast<std::size_t>(start - data));
        lua_pushlstring(L, reinterpret_cast<const char*>(p), static_cast<std::size_t>(v));
        p += v;
        break;
      }
      case 'c': {
        const auto count = static_cast<std::size_t>(ArgUnsigned(L, arg++, function, SIZE_MAX / 2));
        if (count > static_cast<std::size_t>(end - p))
          Truncated(function, static_cast<std::size_t>(p - data));
        lua_pushlstring(L, reinterpret_cast<const char*>(p), count);
        p += count;
        break;
      }
      default:
        throw PbError(std::string(function) + ": invalid format character '" + std::string(1, c) + "'");
    }
    // Stored after each value, so when a later one fails the position stays just after the last
    // value read.
    level.pos = static_cast<std::size_t>(p - data);
    ++results;
  }
  return results;
}

int Enter(lua_State* L) {
  static const char* const function = "pb.slice.enter";
  PbSlice& slice = Self(L, function);
  PbSlice::Level& level = slice.Current();
  std::size_t begin = 0;
  std::size_t end = 0;
  if (lua_isnoneornil(L, 2) && lua_isnoneornil(L, 3)) {  // the length-delimited value at the position
    const auto* const data = reinterpret_cast<const std::uint8_t*>(slice.Data());
    const std::uint8_t* p = data + level.pos;
    std::uint64_t length = 0;
    const std::uint8_t* body = wire::ReadVarint(p, data + level.end, length);
    if (body == nullptr || length > static_cast<std::uint64_t>(data + level.end - body))
      Truncated(function, level.pos);
    begin = static_cast<std::size_t>(body - data);
    end = begin + static_cast<std::size_t>(length);
    // The outer view moves past the whole value, so after Leave reading goes on behind it. With
    // bytes 03 61 62 63 read from offset 0, begin is 1, end is 4 and the outer position becomes 4.
    level.pos = end;
  } else {
    // An explicit range counts within the current view and leaves its position alone. For a view
    // that begins at 10, offsets 2 to 5 become 12 to 15.
    ArgRange(L, 2, function, level.end - level.begin, begin, end);
    begin += level.begin;
    end += level.begin;
  }
  if (!slice.Enter(begin, end)) throw PbError(std::string(function) + ": too many levels");
  lua_settop(L, 1);
  return 1;
}

int Leave(lua_State* L) {
  PbSlice& slice = Self(L, "pb.slice.leave");
  // A count of 0 is accepted and leaves nothing, which just reports the level; the largest count
  // returns to the first view from any depth.
  const auto count = lua_isnoneornil(L, 2) ? 1 : ArgSigned(L, 2, "pb.slice.leave", 0, PbSlice::kMaxLevels);
  slice.Leave(static_cast<int>(count));
  lua_settop(L, 1);
  lua_pushnumber(L, slice.LevelCount());
  return 2;
}

int LevelCount(lua_State* L) {
  lua_pushnumber(L, Self(L, "pb.slice.level").LevelCount());
  return 1;
}

int Length(lua_State* L) {
  const PbSlice::Level& level = Self(L, "pb.slice.len").Current();
  lua_pushnumber(L, static_cast<lua_Number>(level.end - level.begin));
  return 1;
}

// Serves both result and tohex. The range is taken within the whole current view, whatever has
// been read, and the position doesn't move.
template <bool hex>
int ViewBytes(lua_State* L) {
  const char* function = hex ? "pb.slice.tohex" : "pb.slice.result";
  const PbSlice& slice = Self(L, function);
  const PbSlice::Level& level = slice.Current();
  std::size_t begin = 0;
  std::size_t end = 0;
  ArgRange(L, 2, function, level.end - level.begin, begin, end);
  if (hex)
    PushHex(L, slice.Data() + level.begin + begin, end - begin);
  else
    lua_pushlstring(L, slice.Data() + level.begin + begin, end - begin);
  return 1;
}

int ToString(lua_State* L) {
  const PbSlice& slice = Self(L, "pb.slice.__tostring");
  const PbSlice::Level& level = slice.Current();
  lua_pushfstring(L, "pb.slice: level %d, position %d of %d", slice.LevelCount(),
                  static_cast<int>(level.pos - level.begin + 1), static_cast<int>(level.end - level.begin));
  return 1;
}

int Collect(lua_State* L) {
  if (PbSlice* slice = PbSlice::Test(L, 1)) {
    slice->~PbSlice();
    new (slice) PbSlice();  // a second __gc, called by hand, finds an empty slice
  }
  return 0;
}

const luaL_Reg kMethods[] = {
    {"new", Guarded<New>},
    {"unpack", Guarded<Unpack>},
    {"enter", Guarded<Enter>},
    {"leave", Guarded<Leave>},
    {"level", Guarded<LevelCount>},
    {"len", Guarded<Length>},
    {"result", Guarded<ViewBytes<false>>},
    {"tohex", Guarded<ViewBytes<true>>},
    {nullptr, nullptr},
};

void PushMetatable(lua_State* L) {
  PushUserdataMetatable(L, &sliceMetaKey, kMethods, Collect, Guarded<Length>, Guarded<ToString>);
}

// The module table is the metatable's own __index, so pb.slice.unpack(s, ...) and s:unpack(...)
// reach the same function.
int OpenSlice(lua_State* L) {
  PushMetatable(L);
  lua_getfield(L, -1, "__index");
  RegisterLoaded(L, "pb.slice");
  return 1;
}

}  // namespace

PbSlice* PbSlice::Push(lua_State* L) {
  // The object is constructed before the metatable is set, so __gc can't meet raw memory.
  auto* slice = new (lua_newuserdata(L, sizeof(PbSlice))) PbSlice();
  PushMetatable(L);
  lua_setmetatable(L, -2);
  return slice;
}

PbSlice* PbSlice::Test(lua_State* L, int idx) {
  return static_cast<PbSlice*>(TestUserdata(L, idx, &sliceMetaKey));
}

}  // namespace luapb

extern "C" int luaopen_pb_slice(lua_State* L) {
  return luapb::RunGuarded(L, luapb::OpenSlice);
}
