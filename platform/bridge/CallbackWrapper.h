#pragma once

#include <memory>

#include "platform/bridge/LuaFunction.h"

namespace bridge {

// The object to which host callbacks built from one Lua function (and, optionally, one self table)
// are bound. The state keeps one per function (and per function and self table) while a callback
// refers to it, so callbacks built again from the same function share it and compare equal.
class CallbackWrapper {
 public:
  CallbackWrapper(FunctionHolder function, TableHolder self)
      : function_(std::move(function)), self_(std::move(self)) {}

  const FunctionHolder& GetFunction() const noexcept { return function_; }
  const TableHolder& GetSelf() const noexcept { return self_; }

  // Pushes the function, then the self table when `withSelf`, then the arguments by the push rules,
  // and calls under protection with the traceback. Defined in Call.h.
  template <class R, class... A>
  R Call(bool withSelf, A&&... args);

 private:
  FunctionHolder function_;
  TableHolder self_;
};

}  // namespace bridge
