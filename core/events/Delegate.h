#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace club {

namespace delegate_detail {
// One count for every callable delegate of the program: a count per callable type would give the
// first delegate of each type the same number, and two different callables would compare equal.
inline std::uint64_t NextCallableSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace delegate_detail

template <typename Signature>
class Delegate;

// A callback that can be compared: two delegates are equal when they call the same function on
// the same target object (a free function, or an object with one of its member functions). A
// delegate made from any other callable is equal only to its own copies. Lists of callbacks remove
// a callback by equality, which a bare std::function cannot offer.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free (or static member) function.
    Delegate(R (*function)(Args...)) // implicit: a function name reads as its delegate
    {
        if (function != nullptr) {
            call_ = function;
            kind_ = Kind::Function;
            StoreIdentity(nullptr, function);
        }
    }

    // A member function on an object (not owned; it must outlive the delegate's calls).
    template <typename C>
    Delegate(C* target, R (C::*method)(Args...))
    {
        BindMember(target, method);
    }
    template <typename C>
    Delegate(const C* target, R (C::*method)(Args...) const)
    {
        BindMember(target, method);
    }

    // A callable that stands for method number `method` of `target`, which the callable itself keeps
    // alive (a script function behind its bridge wrapper): equal, as member delegates are, to every
    // delegate made for the same target and method, so that a list removes it by a new copy.
    template <typename F>
        requires std::is_invocable_r_v<R, F&, Args...>
    Delegate(const void* target, std::uintptr_t method, F callable)
    {
        if (target == nullptr) {
            return;
        }
        call_ = std::move(callable);
        kind_ = Kind::Member;
        StoreIdentity(target, method);
    }

    // Any other callable; equal only to copies of this delegate.
    template <typename F>
        requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
                 !std::is_convertible_v<F, R (*)(Args...)>)
    explicit Delegate(F callable) : call_(std::move(callable)), kind_(Kind::Callable)
    {
        const std::uint64_t id = delegate_detail::NextCallableSerial();
        std::memcpy(method_.data(), &id, sizeof id);
    }

    explicit operator bool() const { return kind_ != Kind::Blank; }
    // The object a member delegate calls, or null.
    const void* Target() const { return target_; }

    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b)
    {
        return a.kind_ != Kind::Blank && a.kind_ == b.kind_ && a.target_ == b.target_ && a.method_ == b.method_;
    }

private:
    enum class Kind { Blank, Function, Member, Callable };

    template <typename Pointer>
    void StoreIdentity(const void* target, Pointer pointer)
    {
        static_assert(sizeof(Pointer) <= sizeof(method_), "member pointer larger than expected");
        target_ = target;
        std::memcpy(method_.data(), &pointer, sizeof(Pointer));
    }

    template <typename C, typename Method>
    void BindMember(C* target, Method method)
    {
        if (target == nullptr || method == nullptr) {
            return;
        }
        call_ = [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); };
        kind_ = Kind::Member;
        StoreIdentity(static_cast<const void*>(target), method);
    }

    std::function<R(Args...)> call_;
    Kind kind_ = Kind::Blank;
    const void* target_ = nullptr;
    // The function or member-function pointer's bytes (two words on the Itanium ABI), or a serial.
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

} // namespace club
