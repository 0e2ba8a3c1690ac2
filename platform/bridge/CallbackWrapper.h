#pragma once

#include <memory>

#include "platform/bridge/LuaFunction.h"

namespace bridge {

// The object to which host callbacks built from one Lua function (and, optionally, one self table)
// are bound. The state keeps one per function (and per function and self table) while a callback
// refers to it, so callbacks built again from the same function share it and compare equal.
class CallbackWrapper {
 public:
  // What a call reads, taken from the function once, when the wrapper is made: a call starts from
  // these at once instead of following the function, its handle and the state one after another.
  // The wrapper's holders keep every one of them alive; the handle says whether the state is.
  struct Site {
    const LuaFunction* function = nullptr;
    const LuaTable* self = nullptr;
    StateHandle* handle = nullptr;
    LuaState* state = nullptr;
    lua_State* main = nullptr;
  };

  CallbackWrapper(FunctionHolder function, TableHolder self)
      : function_(std::move(function)), self_(std::move(self)) {
    site_.function = function_.get();
    site_.self = self_.get();
    site_.handle = function_ ? function_->GetHandle().get() : nullptr;
    if (site_.handle != nullptr) {
      site_.state = site_.handle->GetState();
      site_.main = site_.handle->GetMain();
    }
  }

  const FunctionHolder& GetFunction() const noexcept { return function_; }
  const TableHolder& GetSelf() const noexcept { return self_; }
  const Site& GetSite() const noexcept { return site_; }

  // Pushes the function, then the self table when `withSelf`, then the arguments by the push rules,
  // and calls under protection with the traceback. Defined in Call.h.
  template <class R, class... A>
  R Call(bool withSelf, A&&... args) const {
    return CallAt<R>(site_, withSelf, std::forward<A>(args)...);
  }
  // The same from a copy of the site (a bound callback keeps one); inlined into the callback's
  // invoker, so that one function makes the whole call.
  template <class R, class... A>
  [[gnu::always_inline]] static R CallAt(const Site& site, bool withSelf, A&&... args);

 private:
  FunctionHolder function_;
  TableHolder self_;
  Site site_;
};

}  // namespace bridge
