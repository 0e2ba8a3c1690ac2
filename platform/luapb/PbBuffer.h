#pragma once

#include "platform/luapb/PbPlan.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace luapb {

// A growable byte string that lives inside a Lua userdata: the objects of pb.buffer, and the
// scratch space of pb.encode. Being owned by the collector, it is freed even when a Lua error
// unwinds past the code that fills it. Growing throws std::bad_alloc.
class PbBuffer {
 public:
  PbBuffer() = default;
  ~PbBuffer();
  PbBuffer(const PbBuffer&) = delete;
  PbBuffer& operator=(const PbBuffer&) = delete;

  const char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // Empties the buffer; a very large allocation is given back.
  void Clear();
  // Drops everything after the first size bytes.
  void Truncate(std::size_t size) {
    if (size < size_) size_ = size;
  }

  void Append(const void* bytes, std::size_t count);
  void AppendByte(std::uint8_t byte) {
    if (size_ == capacity_) Reserve(1);
    data_[size_++] = static_cast<char>(byte);
  }
  void AppendVarint(std::uint64_t value) {
    if (capacity_ - size_ < 10) Reserve(10);
    while (value >= 0x80) {
      data_[size_++] = static_cast<char>(value | 0x80);
      value >>= 7;
    }
    data_[size_++] = static_cast<char>(value);
  }
  void AppendFixed32(std::uint32_t value);
  void AppendFixed64(std::uint64_t value);
  void AppendTag(std::uint32_t number, WireType wireType) {
    AppendVarint((static_cast<std::uint64_t>(number) << 3) | static_cast<std::uint64_t>(wireType));
  }
  // Inserts, at mark, the varint length of everything written since mark.
  void PrefixLength(std::size_t mark);

  // A new empty buffer, pushed onto the stack.
  static PbBuffer* Push(lua_State* L);
  // The buffer at idx, or null when the value is no buffer.
  static PbBuffer* Test(lua_State* L, int idx);

 private:
  void Reserve(std::size_t extra);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace luapb
