#include "platform/luapb/PbBuffer.h"

#include "platform/luapb/LuaPb.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbLua.h"
#include "platform/luapb/PbWire.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace luapb {

namespace {

char bufferMetaKey;

constexpr std::size_t kKeepCapacity = 1 << 20;
constexpr int kMaxNesting = 32;

}  // namespace

PbBuffer::~PbBuffer() {
  std::free(data_);
}

void PbBuffer::Clear() {
  size_ = 0;
  if (capacity_ > kKeepCapacity) {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
  }
}

void PbBuffer::Reserve(std::size_t extra) {
  if (capacity_ - size_ >= extra) return;
  if (extra > SIZE_MAX / 2 - size_) throw std::bad_alloc();
  std::size_t capacity = capacity_ < 64 ? 64 : capacity_ * 2;
  if (capacity < size_ + extra) capacity = size_ + extra;
  auto* data = static_cast<char*>(std::realloc(data_, capacity));
  if (data == nullptr) throw std::bad_alloc();
  data_ = data;
  capacity_ = capacity;
}

void PbBuffer::Append(const void* bytes, std::size_t count) {
  if (count == 0) return;
  Reserve(count);
  std::memcpy(data_ + size_, bytes, count);
  size_ += count;
}

void PbBuffer::AppendFixed32(std::uint32_t value) {
  Reserve(4);
  for (int i = 0; i < 4; ++i, value >>= 8) data_[size_++] = static_cast<char>(value & 0xff);
}

void PbBuffer::AppendFixed64(std::uint64_t value) {
  Reserve(8);
  for (int i = 0; i < 8; ++i, value >>= 8) data_[size_++] = static_cast<char>(value & 0xff);
}

void PbBuffer::PrefixLength(std::size_t mark) {
  const std::size_t length = size_ - mark;
  std::size_t prefix = 1;
  for (std::size_t rest = length >> 7; rest != 0; rest >>= 7) ++prefix;
  Reserve(prefix);
  std::memmove(data_ + mark + prefix, data_ + mark, length);
  std::size_t rest = length;
  for (std::size_t i = 0; i + 1 < prefix; ++i, rest >>= 7)
    data_[mark + i] = static_cast<char>((rest & 0x7f) | 0x80);
  data_[mark + prefix - 1] = static_cast<char>(rest);
  size_ += prefix;
}

namespace {

PbBuffer& Self(lua_State* L, const char* function) {
  PbBuffer* buffer = PbBuffer::Test(L, 1);
  if (buffer == nullptr) ThrowTypeError(L, function, 1, "pb.buffer");
  return *buffer;
}

void AppendArguments(lua_State* L, PbBuffer& buffer, int first, int last, const char* function) {
  for (int i = first; i <= last; ++i) {
    const Bytes bytes = ArgBytes(L, i, function);
    buffer.Append(bytes.data, bytes.size);
  }
}

// Appends the values at fmt + 1 ... last as the format string at fmt says (see LuaPb.h).
void Pack(lua_State* L, PbBuffer& out, int fmt, int last, const char* function) {
  const Bytes format = ArgString(L, fmt, function);
  std::size_t marks[kMaxNesting];
  int nesting = 0;
  int arg = fmt;
  auto next = [&]() {
    if (++arg > last) ThrowArgError(function, arg, "value expected, got no value");
    return arg;
  };
  for (std::size_t i = 0; i < format.size; ++i) {
    const char c = format.data[i];
    switch (c) {
      case 'v':
        out.AppendVarint(ArgBits64(L, next(), function));
        break;
      case 'i':
        out.AppendVarint(static_cast<std::uint64_t>(ArgSigned(L, next(), function, INT32_MIN, INT32_MAX)));
        break;
      case 'j':
        out.AppendVarint(
            wire::ZigZag32(static_cast<std::int32_t>(ArgSigned(L, next(), function, INT32_MIN, INT32_MAX))));
        break;
      case 'u':
        out.AppendVarint(ArgUnsigned(L, next(), function, UINT32_MAX));
        break;
      case 'x':
        out.AppendFixed32(static_cast<std::uint32_t>(ArgUnsigned(L, next(), function, UINT32_MAX)));
        break;
      case 'y':
        out.AppendFixed32(static_cast<std::uint32_t>(ArgSigned(L, next(), function, INT32_MIN, INT32_MAX)));
        break;
      case 'd':
        out.AppendFixed32(static_cast<std::uint32_t>(ArgSigned(L, next(), function, INT32_MIN, UINT32_MAX)));
        break;
      case 'I':
        out.AppendVarint(static_cast<std::uint64_t>(ArgSigned(L, next(), function, INT64_MIN, INT64_MAX)));
        break;
      case 'J':
        out.AppendVarint(wire::ZigZag64(ArgSigned(L, next(), function, INT64_MIN, INT64_MAX)));
        break;
      case 'U':
        out.AppendVarint(ArgUnsigned(L, next(), function, UINT64_MAX));
        break;
      case 'X':
        out.AppendFixed64(ArgUnsigned(L, next(), function, UINT64_MAX));
        break;
      case 'Y':
        out.AppendFixed64(static_cast<std::uint64_t>(ArgSigned(L, next(), function, INT64_MIN, INT64_MAX)));
        break;
      case 'q':
        out.AppendFixed64(ArgBits64(L, next(), function));
        break;
      case 'f':
        out.AppendFixed32(wire::FloatBits(static_cast<float>(ArgNumber(L, next(), function))));
        break;
      case 'F':
        out.AppendFixed64(wire::DoubleBits(ArgNumber(L, next(), function)));
        break;
      case 'b':
        out.AppendVarint(lua_toboolean(L, next()) ? 1 : 0);
        break;
      case 's': {
        const Bytes bytes = ArgBytes(L, next(), function);
        out.AppendVarint(bytes.size);
        out.Append(bytes.data, bytes.size);
        break;
      }
      case 'c': {
        const Bytes bytes = ArgBytes(L, next(), function);
        out.Append(bytes.data, bytes.size);
        break;
      }
      case '(':
        if (nesting == kMaxNesting) throw PbError(std::string(function) + ": '(' nested too deeply");
        marks[nesting++] = out.Size();
        break;
      case ')':
        if (nesting == 0) throw PbError(std::string(function) + ": unmatched ')' in format");
        out.PrefixLength(marks[--nesting]);
        break;
      case ' ':
        break;
      default:
        throw PbError(std::string(function) + ": invalid format character '" + std::string(1, c) + "'");
    }
  }
  if (nesting != 0) throw PbError(std::string(function) + ": unclosed '(' in format");
}

int New(lua_State* L) {
  const int last = lua_gettop(L);
  PbBuffer* buffer = PbBuffer::Push(L);
  AppendArguments(L, *buffer, 1, last, "pb.buffer.new");
  return 1;
}

int Reset(lua_State* L) {
  PbBuffer& buffer = Self(L, "pb.buffer.reset");
  buffer.Clear();
  AppendArguments(L, buffer, 2, lua_gettop(L), "pb.buffer.reset");
  lua_settop(L, 1);
  return 1;
}

int Length(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(Self(L, "pb.buffer.len").Size()));
  return 1;
}

int PackMethod(lua_State* L) {
  PbBuffer* buffer = PbBuffer::Test(L, 1);
  const int last = lua_gettop(L);
  if (buffer == nullptr) {  // buffer.pack(fmt, ...) gives a string
    PbBuffer& scratch = *PbBuffer::Push(L);
    Pack(L, scratch, 1, last, "pb.buffer.pack");
    lua_pushlstring(L, scratch.Data(), scratch.Size());
    return 1;
  }
  const std::size_t before = buffer->Size();
  try {
    Pack(L, *buffer, 2, last, "pb.buffer.pack");
  } catch (...) {  // a failed pack leaves the buffer as it was
    buffer->Truncate(before);
    throw;
  }
  lua_settop(L, 1);
  return 1;
}

int Result(lua_State* L) {
  const PbBuffer& buffer = Self(L, "pb.buffer.result");
  std::size_t begin = 0;
  std::size_t end = 0;
  ArgRange(L, 2, "pb.buffer.result", buffer.Size(), begin, end);
  lua_pushlstring(L, buffer.Data() + begin, end - begin);
  return 1;
}

int ToHex(lua_State* L) {
  const PbBuffer& buffer = Self(L, "pb.buffer.tohex");
  std::size_t begin = 0;
  std::size_t end = 0;
  ArgRange(L, 2, "pb.buffer.tohex", buffer.Size(), begin, end);
  PushHex(L, buffer.Data() + begin, end - begin);
  return 1;
}

int ToString(lua_State* L) {
  const PbBuffer& buffer = Self(L, "pb.buffer.__tostring");
  lua_pushfstring(L, "pb.buffer: %d bytes", static_cast<int>(buffer.Size()));
  return 1;
}

int Collect(lua_State* L) {
  if (PbBuffer* buffer = PbBuffer::Test(L, 1)) {
    buffer->~PbBuffer();
    new (buffer) PbBuffer();  // a second __gc, called by hand, finds an empty buffer
  }
  return 0;
}

const luaL_Reg kMethods[] = {
    {"new", Guarded<New>},       {"reset", Guarded<Reset>},
    {"len", Guarded<Length>},    {"pack", Guarded<PackMethod>},
    {"result", Guarded<Result>}, {"tohex", Guarded<ToHex>},
    {nullptr, nullptr},
};

void PushMetatable(lua_State* L) {
  PushUserdataMetatable(L, &bufferMetaKey, kMethods, Collect, Guarded<Length>, Guarded<ToString>);
}

int OpenBuffer(lua_State* L) {
  PushMetatable(L);
  lua_getfield(L, -1, "__index");
  RegisterLoaded(L, "pb.buffer");
  return 1;
}

}  // namespace

PbBuffer* PbBuffer::Push(lua_State* L) {
  auto* buffer = new (lua_newuserdata(L, sizeof(PbBuffer))) PbBuffer();
  PushMetatable(L);
  lua_setmetatable(L, -2);
  return buffer;
}

PbBuffer* PbBuffer::Test(lua_State* L, int idx) {
  return static_cast<PbBuffer*>(TestUserdata(L, idx, &bufferMetaKey));
}

}  // namespace luapb

extern "C" int luaopen_pb_buffer(lua_State* L) {
  return luapb::RunGuarded(L, luapb::OpenBuffer);
}
