#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

namespace club {

// What a view read hands a record to: a callable borrowed for the one call, given the record's body
// and its type name. Both views are valid only during the call: they point into the group file
// (its map or its type table). A sink copies what it keeps.
// The scripts' reads push the bytes into Lua strings inside the sink, and every push may run a
// script's finalizer, which can drop the very group being read (destroying the configuration
// manager closes every file). So a read holds its group file until the sink returns, and what the
// views show stays in memory whatever the sink's call leads to.
class RecordBytesSink {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, RecordBytesSink>>>
  RecordBytesSink(F&& consume)  // NOLINT: a borrowed callable, converted where it is passed
      : target_(const_cast<void*>(static_cast<const void*>(&consume))),
        call_([](void* target, std::string_view body, std::string_view typeName) {
          (*static_cast<std::remove_reference_t<F>*>(target))(body, typeName);
        }) {}

  void operator()(std::string_view body, std::string_view typeName) const { call_(target_, body, typeName); }

 private:
  void* target_;
  void (*call_)(void* target, std::string_view body, std::string_view typeName);
};

}  // namespace club
