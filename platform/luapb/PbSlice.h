#pragma once

#include "platform/luapb/PbBuffer.h"

#include <lua.hpp>

#include <cstddef>

namespace luapb {

// A read cursor over a private copy of some bytes, with nested views (enter a length-delimited
// value, leave it again): the objects of pb.slice. Lives inside a Lua userdata.
class PbSlice {
 public:
  static constexpr int kMaxLevels = 64;

  struct Level {
    std::size_t begin = 0;  // offsets into the bytes
    std::size_t end = 0;
    std::size_t pos = 0;
  };

  // The unread part of the current view.
  const char* Unread() const { return bytes_.Data() + Current().pos; }
  std::size_t UnreadSize() const { return Current().end - Current().pos; }

  Level& Current() { return levels_[depth_]; }
  const Level& Current() const { return levels_[depth_]; }
  const char* Data() const { return bytes_.Data(); }
  int LevelCount() const { return depth_ + 1; }

  // Makes the slice a view of a copy of [data, data + size).
  void Assign(const char* data, std::size_t size);
  // Enters [begin, end) (offsets into the bytes); false when the levels are exhausted.
  bool Enter(std::size_t begin, std::size_t end);
  // Leaves up to count levels, never the first.
  void Leave(int count);

  // A new slice, pushed onto the stack.
  static PbSlice* Push(lua_State* L);
  // The slice at idx, or null when the value is no slice.
  static PbSlice* Test(lua_State* L, int idx);

 private:
  PbBuffer bytes_;
  Level levels_[kMaxLevels];
  int depth_ = 0;
};

}  // namespace luapb
