#pragma once

#include <type_traits>
#include <utility>

#include "platform/bridge/Callback.h"
#include "platform/bridge/CallbackWrapper.h"
#include "platform/bridge/Stack.h"

// Host-to-Lua calls: always under lua_pcall with the traceback; a Lua error becomes a HostFailure
// after the call has returned.
namespace bridge {

namespace detail {

// Restores the stack top when a host-side push fails before the protected call.
class StackTop {
 public:
  explicit StackTop(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  StackTop(const StackTop&) = delete;
  StackTop& operator=(const StackTop&) = delete;
  ~StackTop() { lua_settop(L_, top_); }
  int Get() const noexcept { return top_; }

 private:
  lua_State* L_;
  int top_;
};

// Calls what `pushCallee` pushed (the function and any leading values, their count returned) with
// the arguments on L, the state's main thread, and converts one result when R is not void.
// Always inlined: a call site then keeps its arguments in registers and runs as one function.
template <class R, class PushCallee, class... A>
[[gnu::always_inline]] inline R ProtectedCall(LuaState& state, lua_State* L, PushCallee&& pushCallee,
                                              A&&... args) {
  StackTop top(L);
  // The traceback handler first, so that nothing is moved around the call.
  state.PushTracebackHandler(L);
  int leading = pushCallee(L);
  (Stack<std::decay_t<A>>::Push(L, state, args), ...);
  state.PCallAbove(L, top.Get() + 1, leading + static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
  if constexpr (!std::is_void_v<R>) {
    return Stack<std::remove_cvref_t<R>>::Get(L, state, top.Get() + 2);
  }
}

}  // namespace detail

template <class R, class... A>
R LuaFunction::Call(A&&... args) {
  LuaState& state = GetStateOrThrow();
  if (!IsAlive()) ThrowDisposed();
  return detail::ProtectedCall<R>(
      state, state.GetMain(),
      [this](lua_State* L) {
        Push(L);
        return 0;
      },
      std::forward<A>(args)...);
}

template <class R, class... A>
[[gnu::always_inline]] inline R CallbackWrapper::CallAt(const Site& site, bool withSelf, A&&... args) {
  // One test for both ways a function goes: released, or its state closed.
  const bool gone = site.handle == nullptr || site.handle->IsClosed() || site.function->GetRef() == LUA_NOREF;
  if (gone) [[unlikely]] {
    LuaReference::ThrowDisposed();
  }
  return detail::ProtectedCall<R>(
      *site.state, site.main,
      [&](lua_State* L) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, site.function->GetRef());
        if (!withSelf) return 0;
        if (site.self != nullptr) {
          site.self->Push(L);
        } else {
          lua_pushnil(L);
        }
        return 1;
      },
      std::forward<A>(args)...);
}

template <class R, class... A>
R LuaState::CallGlobal(std::string_view path, A&&... args) {
  return detail::ProtectedCall<R>(
      *this, L_,
      [&](lua_State* L) {
        PushGlobal(L, path);
        return 0;
      },
      std::forward<A>(args)...);
}

template <class R, class... A>
struct Callback<R(A...)>::WrapperInvoker final : Invoker {
  WrapperInvoker(std::shared_ptr<CallbackWrapper> w, bool self)
      : site(w->GetSite()), withSelf(self), wrapper(std::move(w)) {}
  R Invoke(A... args) const override {
    return CallbackWrapper::CallAt<R>(site, withSelf, std::forward<A>(args)...);
  }
  // A copy of the wrapper's site, next to the invoker's own fields: a call reads the state's main
  // thread one load after the callback's target.
  CallbackWrapper::Site site;
  bool withSelf;
  std::shared_ptr<CallbackWrapper> wrapper;
};

template <class R, class... A>
void Callback<R(A...)>::BindWrapper(std::shared_ptr<CallbackWrapper> wrapper, bool withSelf) {
  identity_ = wrapper.get();
  variant_ = withSelf ? 1 : 0;
  wrapper_ = wrapper;
  target_ = std::make_shared<WrapperInvoker>(std::move(wrapper), withSelf);
}

}  // namespace bridge
