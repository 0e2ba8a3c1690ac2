#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

namespace bridge {

class CallbackWrapper;

// The root of the host callback types. A callback compares by identity, so that a listener can be
// removed by equality: two callbacks are equal when both are empty, or when they were bound to the
// same target the same way (the same Lua function's wrapper with or without self, or copies of one
// host function). A delegate type is a class of its own derived from Callback<Signature>:
//   struct MsgLuaCallbackDelegate : bridge::Callback<void(int, int, std::string)> {
//     using Callback::Callback;
//   };
class CallbackBase {
 public:
  explicit operator bool() const noexcept { return target_ != nullptr; }
  bool IsEmpty() const noexcept { return target_ == nullptr; }
  const void* GetIdentity() const noexcept { return identity_; }
  int GetVariant() const noexcept { return variant_; }
  friend bool operator==(const CallbackBase& a, const CallbackBase& b) noexcept {
    return a.identity_ == b.identity_ && a.variant_ == b.variant_;
  }
  // The wrapper when the callback was built from a Lua function; null otherwise.
  const std::shared_ptr<CallbackWrapper>& GetWrapper() const noexcept { return wrapper_; }

 protected:
  struct Target {
    virtual ~Target() = default;
  };
  std::shared_ptr<Target> target_;
  std::shared_ptr<CallbackWrapper> wrapper_;
  const void* identity_ = nullptr;
  int variant_ = 0;
};

template <class Signature>
class Callback;

template <class R, class... A>
class Callback<R(A...)> : public CallbackBase {
 public:
  using Signature = R(A...);
  using Result = R;

  Callback() = default;
  Callback(std::nullptr_t) {}
  // From a host function; copies compare equal, separately made callbacks do not.
  template <class F>
  requires(!std::is_base_of_v<CallbackBase, std::decay_t<F>> && std::is_invocable_r_v<R, F&, A...>)
      Callback(F&& function) {
    auto invoker = std::make_shared<FunctionInvoker<std::decay_t<F>>>(std::forward<F>(function));
    identity_ = invoker.get();
    target_ = std::move(invoker);
  }

  // Calling an empty callback is a null reference.
  R operator()(A... args) const {
    if (!target_) throw engine::NullReferenceError("the callback is null");
    return static_cast<const Invoker&>(*target_).Invoke(std::forward<A>(args)...);
  }

  // For the bridge: bind to a Lua function's wrapper (Call.h).
  void BindWrapper(std::shared_ptr<CallbackWrapper> wrapper, bool withSelf);

 protected:
  struct Invoker : Target {
    virtual R Invoke(A... args) const = 0;
  };
  template <class F>
  struct FunctionInvoker final : Invoker {
    explicit FunctionInvoker(F f) : function(std::move(f)) {}
    R Invoke(A... args) const override { return function(std::forward<A>(args)...); }
    mutable F function;
  };
  struct WrapperInvoker;
};

// The shared do-nothing callback of a delegate type (one per type, made on first use).
template <class D>
const D& DoNothingCallback() {
  using R = typename D::Result;
  static const D noop = D([](auto&&...) -> R {
    if constexpr (!std::is_void_v<R>) return R{};
  });
  return noop;
}

}  // namespace bridge
