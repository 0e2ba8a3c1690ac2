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
// the arguments, and converts one result when R is not void.
template <class R, class PushCallee, class... A>
R ProtectedCall(LuaState& state, PushCallee&& pushCallee, A&&... args) {
  lua_State* L = state.GetMain();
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
  if (!IsAlive()) throw HostFailure(std::string(texts::kFunctionDisposed));
  return detail::ProtectedCall<R>(
      state,
      [this](lua_State* L) {
        Push(L);
        return 0;
      },
      std::forward<A>(args)...);
}

template <class R, class... A>
R CallbackWrapper::Call(bool withSelf, A&&... args) {
  LuaState& state = function_->GetStateOrThrow();
  if (!function_->IsAlive()) throw HostFailure(std::string(texts::kFunctionDisposed));
  return detail::ProtectedCall<R>(
      state,
      [&](lua_State* L) {
        function_->Push(L);
        if (!withSelf) return 0;
        Stack<TableHolder>::Push(L, state, self_);
        return 1;
      },
      std::forward<A>(args)...);
}

template <class R, class... A>
R LuaState::CallGlobal(std::string_view path, A&&... args) {
  return detail::ProtectedCall<R>(
      *this,
      [&](lua_State* L) {
        PushGlobal(L, path);
        return 0;
      },
      std::forward<A>(args)...);
}

template <class R, class... A>
struct Callback<R(A...)>::WrapperInvoker final : Invoker {
  WrapperInvoker(std::shared_ptr<CallbackWrapper> w, bool self) : wrapper(std::move(w)), withSelf(self) {}
  R Invoke(A... args) const override { return wrapper->template Call<R>(withSelf, std::forward<A>(args)...); }
  std::shared_ptr<CallbackWrapper> wrapper;
  bool withSelf;
};

template <class R, class... A>
void Callback<R(A...)>::BindWrapper(std::shared_ptr<CallbackWrapper> wrapper, bool withSelf) {
  identity_ = wrapper.get();
  variant_ = withSelf ? 1 : 0;
  wrapper_ = wrapper;
  target_ = std::make_shared<WrapperInvoker>(std::move(wrapper), withSelf);
}

}  // namespace bridge
