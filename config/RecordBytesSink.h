#pragma once

#include <string_view>
#include <type_traits>
#include <utility>

namespace club {

// What a view read hands a record to: a callable borrowed for the one call, given the record's body
// and its type name. Both views are valid only during the call: they may point into the map of the
// group file, which a reload, a removal of the group or a clear of the store unmaps. A sink copies
// what it keeps and must not change the store it reads from.
// The scripts' reads push the bytes into a Lua string inside the sink, and a push may run a
// script's finalizer. That is safe because nothing a script can reach drops a group file (removing
// a sheet leaves its file to the group) and a nested read maps nothing away; a script table that
// reloads or clears the tables would have to keep the dropped files until the read returns.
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
