#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/bridge/Stack.h"

// Templates that turn a member pointer or a captureless lambda into a binding function, so that a
// binding table is a short declarative list (see README.md):
//   state.Function("SetName", bridge::Fixed<&Item::SetName>);
//   state.Function("Move", bridge::Overloads<bridge::Case<&Move2>, bridge::Case<&Move3>>);
//   state.Variable("count", bridge::Field<&Item::count>);
// Every generated function runs its body inside the frame's guard (bridge::Guarded): misuse and
// host failures are C++ exceptions there, and the Lua error is raised by the outer trampoline after
// every C++ local of the body has died.
namespace bridge {

namespace detail {

using Body = int (*)(lua_State* L, LuaState& state);

// What the running binding function knows of itself (its second upvalue).
inline const FunctionInfo& CurrentInfo(lua_State* L) {
  return *static_cast<const FunctionInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
}

// Record the caught failure in the state (out of line: the failure path is cold).
void RecordArgumentError(lua_State* L, LuaState& state, const ArgumentError& error);
void RecordMisuse(lua_State* L, LuaState& state, const MisuseError& error);
void RecordFailure(LuaState& state, const std::exception& error);
// An allocation the call could not make: the text names the member, which std::bad_alloc's does not.
void RecordOutOfMemory(lua_State* L, LuaState& state, const std::bad_alloc& error);

// Runs the body; on failure records it in the state and returns -1. There is no catch-all: what
// is not a std::exception (LuaJIT's own unwinding among them) passes through untouched.
template <Body B>
int RunGuarded(lua_State* L) {
  LuaState* state = LuaState::OfCall(L);
  if (state == nullptr) [[unlikely]] state = static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
  try {
    return B(L, *state);
  } catch (const ArgumentError& error) {
    RecordArgumentError(L, *state, error);
  } catch (const MisuseError& error) {
    RecordMisuse(L, *state, error);
  } catch (const std::bad_alloc& error) {
    RecordOutOfMemory(L, *state, error);
  } catch (const std::exception& error) {
    RecordFailure(*state, error);
  }
  return -1;
}

}  // namespace detail

// The outer trampoline of every guarded binding function (upvalue 1: the state, 2: its info). It
// holds no C++ object, so raising the Lua error here is right for both VMs (LuaJIT unwinds, PUC
// Lua longjmps): every local of the body has died when RunGuarded returned.
template <detail::Body B>
int Guarded(lua_State* L) {
  int results = detail::RunGuarded<B>(L);
  if (results >= 0) return results;
  static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)))->PushPendingError(L);
  return lua_error(L);
}

namespace detail {

// ---- signatures ----

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Self = void;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Self = C;
  using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

// A lambda is taken as a free function of its call operator's parameters.
template <class F>
struct LambdaSignature : Signature<F> {};
template <class F>
requires requires {
  &F::operator();
}
struct LambdaSignature<F> {
  using Op = Signature<decltype(&F::operator())>;
  using Result = typename Op::Result;
  using Self = void;
  using Args = typename Op::Args;
};

template <auto F>
using SignatureOf = LambdaSignature<std::remove_cvref_t<decltype(F)>>;

// ---- parameters ----

template <class P>
constexpr bool kIsInjected = std::is_same_v<P, LuaState&> || std::is_same_v<P, lua_State*>;
// A non-const lvalue reference is an out parameter: its position is counted but never read (a
// placeholder), and its value is pushed after the result.
template <class P>
constexpr bool kIsOut =
    std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !kIsInjected<P>;

template <class P>
using Stored = std::conditional_t<kIsInjected<P>,
                                  std::conditional_t<std::is_same_v<P, lua_State*>, lua_State*, LuaState*>,
                                  std::remove_cvref_t<P>>;

template <class P>
decltype(auto) Pass(Stored<P>& value) {
  if constexpr (std::is_same_v<P, LuaState&>) {
    return static_cast<LuaState&>(*value);
  } else if constexpr (std::is_lvalue_reference_v<P>) {
    return static_cast<P>(value);
  } else {
    return static_cast<Stored<P>&&>(value);
  }
}

template <class Args, bool HasSelf>
struct Layout;
template <class... A, bool HasSelf>
struct Layout<std::tuple<A...>, HasSelf> {
  static constexpr std::size_t kParams = sizeof...(A);
  static constexpr std::array<bool, sizeof...(A) + 1> kCounted = {!kIsInjected<A>..., false};
  static constexpr std::array<bool, sizeof...(A) + 1> kOut = {kIsOut<A>..., false};
  // Lua position of each parameter (0 for injected ones).
  static constexpr std::array<int, sizeof...(A) + 1> kPosition = [] {
    std::array<int, sizeof...(A) + 1> positions{};
    int next = HasSelf ? 2 : 1;
    for (std::size_t i = 0; i < sizeof...(A); ++i) positions[i] = kCounted[i] ? next++ : 0;
    return positions;
  }();
  static constexpr int kCount = (HasSelf ? 1 : 0) + (0 + ... + (kIsInjected<A> ? 0 : 1));
  static constexpr int kOuts = (0 + ... + (kIsOut<A> ? 1 : 0));
};

// The self of an instance member: a live proxy of a C at position 1. Another value fails as an
// argument error ("C expected, got X"), nil (or an empty slot) as a null reference, a destroyed
// engine object with the destroyed-object text. GetSelf below takes the common case inline; this
// is the general conversion (out of line, so that the common case stays small).
template <class C>
[[gnu::noinline]] C* GetSelfConverted(lua_State* L, LuaState& state) {
  ObjectSlot* slot = nullptr;
  C* self = GetObject<std::remove_const_t<C>>(L, state, 1, &slot);
  if (self == nullptr) throw engine::NullReferenceError(std::string(texts::kNullReference));
  if (slot->engineObject != nullptr && slot->engineObject->IsDestroyed())
    throw engine::NullReferenceError(std::string(texts::kDestroyedObject));
  return self;
}
template <class C>
C* GetSelf(lua_State* L, LuaState& state) {
  // A live object of exactly the member's class, the common case. Only the class registered for C
  // has C as its type.
  using Plain = std::remove_const_t<C>;
  if (ObjectSlot* exact = state.ProxySlotAt(L, 1);
      exact != nullptr && exact->cls->cppType == std::type_index(typeid(Plain)) &&
      (exact->engineObject == nullptr || !exact->engineObject->IsDestroyed())) {
    return static_cast<C*>(exact->ptr);
  }
  return GetSelfConverted<C>(L, state);
}

// The class of the object that a free function takes as its first argument (void when the first
// argument is no object): what may make the function an instance member.
template <class P>
struct ObjectParam {
  using Class = void;
};
template <class C>
requires(!std::is_same_v<std::remove_const_t<C>, lua_State> && BoundClass<C>)
struct ObjectParam<C*> {
  using Class = std::remove_const_t<C>;
};
template <class C>
requires BoundClass<C>
struct ObjectParam<std::shared_ptr<C>> {
  using Class = std::remove_const_t<C>;
};
template <class C>
struct ObjectParam<engine::Ref<C>> {
  using Class = std::remove_const_t<C>;
};

template <class Args>
struct FirstObjectOf {
  using Class = void;
};
template <class A, class... Rest>
struct FirstObjectOf<std::tuple<A, Rest...>> {
  using Class = std::conditional_t<kIsInjected<A>, typename FirstObjectOf<std::tuple<Rest...>>::Class,
                                   typename ObjectParam<std::remove_cvref_t<A>>::Class>;
};

template <class C>
constexpr const std::type_info* TypeOrNull() {
  if constexpr (std::is_void_v<C>) {
    return nullptr;
  } else {
    return &typeid(C);
  }
}

template <class P>
Stored<P> Read(lua_State* L, LuaState& state, int position) {
  if constexpr (std::is_same_v<P, LuaState&>) {
    return &state;
  } else if constexpr (std::is_same_v<P, lua_State*>) {
    return L;
  } else if constexpr (kIsOut<P>) {
    return Stored<P>{};
  } else {
    return Stack<Stored<P>>::Get(L, state, position);
  }
}

template <class P>
bool TestParam(lua_State* L, LuaState& state, int position) {
  if constexpr (kIsInjected<P> || kIsOut<P>) {
    return true;
  } else {
    return Stack<Stored<P>>::Test(L, state, position);
  }
}

template <class R>
void PushResult(lua_State* L, LuaState& state, R&& value) {
  Stack<std::remove_cvref_t<R>>::Push(L, state, value);
}

template <auto... D>
struct ValueList {
  static constexpr std::size_t kSize = sizeof...(D);
  template <std::size_t K>
  static constexpr auto Value() {
    return std::get<K>(std::tuple<decltype(D)...>{D...});
  }
};

// The call of F with parameters read from their positions; parameters at positions past
// `given` take the trailing defaults (a ValueList).
template <auto F, class Defaults = ValueList<>>
struct Invoker {
  using Sig = SignatureOf<F>;
  using Self = typename Sig::Self;
  using Args = typename Sig::Args;
  using L = Layout<Args, !std::is_void_v<Self>>;
  static constexpr std::size_t kDefaults = Defaults::kSize;

  template <std::size_t I>
  static auto ReadOrDefault(lua_State* Ls, LuaState& state, [[maybe_unused]] int given) {
    using P = std::tuple_element_t<I, Args>;
    constexpr int position = L::kPosition[I];
    if constexpr (I + kDefaults >= L::kParams && kDefaults > 0 && L::kCounted[I] && !L::kOut[I]) {
      if (position > given) {
        return Stored<P>(Defaults::template Value<I + kDefaults - L::kParams>());
      }
    }
    return Read<P>(Ls, state, position);
  }

  // A free function's first object, which is its self when the function is an instance member.
  using FirstObject = std::conditional_t<std::is_void_v<Self>, typename FirstObjectOf<Args>::Class, void>;
  static constexpr bool kMember = !std::is_void_v<Self>;
  static constexpr const std::type_info* kFirstObject = TypeOrNull<FirstObject>();

  // The frame's self check of an instance member, before any argument is read.
  static void CheckSelf(lua_State* Ls, LuaState& state) {
    if constexpr (!std::is_void_v<Self>) {
      GetSelf<Self>(Ls, state);
    } else if constexpr (!std::is_void_v<FirstObject>) {
      if (CurrentInfo(Ls).instance) GetSelf<FirstObject>(Ls, state);
    }
  }

  template <std::size_t... I>
  static int Call(lua_State* Ls, LuaState& state, [[maybe_unused]] int given, std::index_sequence<I...>) {
    Self* self = nullptr;
    if constexpr (!std::is_void_v<Self>) {
      self = GetSelf<Self>(Ls, state);
    } else {
      CheckSelf(Ls, state);
    }
    // Braced initialisation reads the arguments in position order.
    std::tuple<Stored<std::tuple_element_t<I, Args>>...> values{ReadOrDefault<I>(Ls, state, given)...};
    auto invoke = [&]() -> decltype(auto) {
      if constexpr (std::is_void_v<Self>) {
        return std::invoke(F, Pass<std::tuple_element_t<I, Args>>(std::get<I>(values))...);
      } else {
        return std::invoke(F, self, Pass<std::tuple_element_t<I, Args>>(std::get<I>(values))...);
      }
    };
    int results = 0;
    if constexpr (std::is_void_v<typename Sig::Result>) {
      invoke();
    } else {
      decltype(auto) result = invoke();
      PushResult(Ls, state, result);
      results = 1;
    }
    if constexpr (L::kOuts > 0) {
      (
          [&] {
            if constexpr (L::kOut[I]) {
              PushResult(Ls, state, std::get<I>(values));
              ++results;
            }
          }(),
          ...);
    }
    return results;
  }
  static int Call(lua_State* Ls, LuaState& state, int given) {
    return Call(Ls, state, given, std::make_index_sequence<L::kParams>{});
  }

  // The type tests of the positions from `first` (1-based, self included) up to `given`.
  template <std::size_t... I>
  static bool Test(lua_State* Ls, LuaState& state, int first, [[maybe_unused]] int given,
                   std::index_sequence<I...>) {
    if constexpr (!std::is_void_v<Self>) {
      if (first <= 1 && !Stack<Self*>::Test(Ls, state, 1)) return false;
    }
    return ((L::kPosition[I] == 0 || L::kPosition[I] < first || L::kPosition[I] > given ||
             TestParam<std::tuple_element_t<I, Args>>(Ls, state, L::kPosition[I])) &&
            ...);
  }
  static bool Test(lua_State* Ls, LuaState& state, int first, int given) {
    return Test(Ls, state, first, given, std::make_index_sequence<L::kParams>{});
  }
};

template <auto F>
int FixedBody(lua_State* L, LuaState& state) {
  using I = Invoker<F>;
  int given = lua_gettop(L);
  if (given != I::L::kCount) throw HostFailure(texts::NoOverload(given));
  return I::Call(L, state, given);
}

}  // namespace detail

// A function with one form: the count must be exact ("no overload for method takes '{0}'
// arguments"), then the arguments are converted in order, F is called and its result (and its
// out parameters) pushed. F is a member function pointer (self at position 1, converted as an
// object of its class, nil failing as a null reference), a free function or a captureless lambda.
template <auto F>
inline constexpr BoundFunction Fixed = {&Guarded<&detail::FixedBody<F>>, detail::Invoker<F>::kMember,
                                        detail::Invoker<F>::kFirstObject};

// One overload case of a function with several forms: its count is F's, and when several cases
// share a count, the type tests of the positions from FirstTested (1-based, self included; 0 for
// all) decide, in the order the cases are listed.
template <auto F, int FirstTested = 0>
struct Case {
  using I = detail::Invoker<F>;
  static bool Matches(int given) noexcept { return given == I::L::kCount; }
  static bool Test(lua_State* L, LuaState& state, int given) { return I::Test(L, state, FirstTested, given); }
  static int Call(lua_State* L, LuaState& state, int given) { return I::Call(L, state, given); }
  static void CheckSelf(lua_State* L, LuaState& state) { I::CheckSelf(L, state); }
};

// A case whose trailing parameters have defaults: one form per count from (count - defaults) to
// count; the missing parameters take the values D.
template <auto F, int FirstTested, auto... D>
struct DefaultsFrom {
  using I = detail::Invoker<F, detail::ValueList<D...>>;
  static bool Matches(int given) noexcept {
    return given <= I::L::kCount && given >= I::L::kCount - static_cast<int>(sizeof...(D));
  }
  static bool Test(lua_State* L, LuaState& state, int given) { return I::Test(L, state, FirstTested, given); }
  static int Call(lua_State* L, LuaState& state, int given) { return I::Call(L, state, given); }
  static void CheckSelf(lua_State* L, LuaState& state) { I::CheckSelf(L, state); }
};
template <auto F, auto... D>
using Defaults = DefaultsFrom<F, 0, D...>;

namespace detail {

// The first of the types that is not void (void when all are).
template <class... T>
struct FirstNonVoid {
  using Type = void;
};
template <class T, class... Rest>
struct FirstNonVoid<T, Rest...> {
  using Type = std::conditional_t<std::is_void_v<T>, typename FirstNonVoid<Rest...>::Type, T>;
};

template <class... Cases>
int OverloadsBody(lua_State* L, LuaState& state) {
  int given = lua_gettop(L);
  int matching = (0 + ... + (Cases::Matches(given) ? 1 : 0));
  int results = -1;
  // A bad self is reported as such, not as a failed type test of the cases.
  if (matching > 1) ((Cases::Matches(given) && (Cases::CheckSelf(L, state), true)) || ...);
  if (matching == 1) {
    // The count alone selects: every argument is converted by its kind.
    ((Cases::Matches(given) && (results = Cases::Call(L, state, given), true)) || ...);
  } else if (matching > 1) {
    ((Cases::Matches(given) && Cases::Test(L, state, given) &&
      (results = Cases::Call(L, state, given), true)) ||
     ...);
  }
  if (results < 0) throw MisuseError();
  return results;
}

}  // namespace detail

// A function with several forms: the count selects the case; cases of one count are told apart by
// their type tests in the listed order; no fitting case gives "invalid arguments to method: " with
// the full name, the member and a traceback.
template <class... Cases>
inline constexpr BoundFunction Overloads = {&Guarded<&detail::OverloadsBody<Cases...>>,
                                            (Cases::I::kMember || ...),
                                            detail::TypeOrNull<typename detail::FirstNonVoid<
                                                typename Cases::I::FirstObject...>::Type>()};

// ---- constructors ----

namespace detail {

template <class T>
int NewBody(lua_State* L, LuaState& state) {
  if (lua_gettop(L) != 0) throw MisuseError(true);
  auto object = std::make_shared<T>();
  state.PushObject(L, object.get(), object);
  if constexpr (HasHeldBytes<T>) NoteHeldMemory(L, object->HeldBytes());
  return 1;
}

template <class T, class... A>
int ConstructorBody(lua_State* L, LuaState& state) {
  if (lua_gettop(L) != static_cast<int>(sizeof...(A))) throw MisuseError(true);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    std::tuple<std::remove_cvref_t<A>...> values{
        Stack<std::remove_cvref_t<A>>::Get(L, state, static_cast<int>(I) + 1)...};
    auto object = std::make_shared<T>(std::move(std::get<I>(values))...);
    state.PushObject(L, object.get(), object);
    if constexpr (HasHeldBytes<T>) NoteHeldMemory(L, object->HeldBytes());
    return 1;
  }
  (std::index_sequence_for<A...>{});
}

}  // namespace detail

// "New" of a plain class: no arguments, the default constructor; anything else gives "invalid
// arguments to ctor method: ".
template <class T>
inline constexpr lua_CFunction New = &Guarded<&detail::NewBody<T>>;
// "New" of a class whose constructor takes parameters: the exact count, converted in order.
template <class T, class... A>
inline constexpr lua_CFunction Constructor = &Guarded<&detail::ConstructorBody<T, A...>>;

// ---- metamethods ----

// __eq of component classes: exactly two values, each taken as an engine object (no host object
// counts as none); true for the same object, or when both are null or destroyed.
int EngineEquals(lua_State* L);
// The shared __tostring: the object's text form, nil for anything that is no proxy of a live slot.
int ObjectToString(lua_State* L);
// "IntToEnum" of an enumeration: position 1 as a number (a non-number reads as 0) converted to a
// 32-bit integer, pushed as the enumeration's value.
int IntToEnum(lua_State* L);

// ---- delegate constructors ----

namespace detail {

template <class D>
int DelegateConstructorBody(lua_State* L, LuaState& state) {
  FunctionHolder function = Stack<FunctionHolder>::Get(L, state, 1);
  if (lua_gettop(L) <= 1) {
    Stack<D>::Push(L, state, CreateDelegate<D>(state, function, nullptr, false));
  } else {
    TableHolder self = Stack<TableHolder>::Get(L, state, 2);
    Stack<D>::Push(L, state, CreateDelegate<D>(state, function, self, true));
  }
  return 1;
}

}  // namespace detail

// The constructor of delegate type D for scripts: (function or nil [, self table or nil]).
template <class D>
inline constexpr BoundFunction DelegateConstructor =
    BoundFunction::ForDelegate(&Guarded<&detail::DelegateConstructorBody<D>>);

// ---- variables ----

namespace detail {

// The object behind position 1 without a type check: null when the value is no proxy (or an
// empty slot); a proxy of another class is an invalid cast.
template <class C>
C* RawSelf(lua_State* L, LuaState& state, ObjectSlot** slotOut) {
  ObjectSlot* slot = state.SlotAt(L, 1);
  *slotOut = slot;
  if (slot == nullptr) return nullptr;
  void* ptr = nullptr;
  if (const ClassInfo* target = state.ClassOf<C>()) {
    ptr = state.CastSlot(*slot, target);
  } else if constexpr (std::is_base_of_v<engine::Object, C>) {
    ptr = slot->engineObject != nullptr ? dynamic_cast<C*>(slot->engineObject) : nullptr;
  }
  if (ptr == nullptr) throw InvalidCastError(texts::InvalidCast(slot->cls->fullName, ExpectedName<C>(state)));
  return static_cast<C*>(ptr);
}

// Runs an instance accessor; a failure with no object at position 1, or with an object that
// reports itself equal to null, becomes "attempt to index {name} on a nil value". A plain data
// member of a destroyed object still reads and writes (the proxy holds its memory); an accessor
// function is not called on it.
template <class C, bool PlainField = false, class Access>
int InstanceAccess(lua_State* L, LuaState& state, Access&& access) {
  ObjectSlot* slot = nullptr;
  C* self = nullptr;
  try {
    self = RawSelf<C>(L, state, &slot);
    if (self == nullptr) throw engine::NullReferenceError(std::string(texts::kNullReference));
    if constexpr (!PlainField) {
      if (slot->engineObject != nullptr && slot->engineObject->IsDestroyed())
        throw engine::NullReferenceError(std::string(texts::kDestroyedObject));
    }
    return access(self);
  } catch (const std::exception&) {
    bool reportsNull =
        slot != nullptr && slot->cls->reportsNull != nullptr && slot->cls->reportsNull(slot->ptr);
    if (slot == nullptr || reportsNull) {
      throw HostFailure(texts::AttemptToIndex(CurrentInfo(L).name), std::current_exception());
    }
    throw;
  }
}

template <class T>
struct PointerToMember;
template <class T, class C>
struct PointerToMember<T C::*> {
  using Type = T;
  using Class = C;
};

template <class F>
constexpr int ArityOf() {
  return static_cast<int>(std::tuple_size_v<typename LambdaSignature<std::remove_cvref_t<F>>::Args>);
}

// PlainField false: a data member of a destroyed engine object does not read or write either.
template <auto M, bool PlainField = true>
int ReaderBody(lua_State* L, LuaState& state) {
  using F = decltype(M);
  if constexpr (std::is_member_object_pointer_v<F>) {
    using C = typename PointerToMember<F>::Class;
    return InstanceAccess<C, PlainField>(L, state, [&](C* self) {
      PushResult(L, state, self->*M);
      return 1;
    });
  } else if constexpr (std::is_member_function_pointer_v<F>) {
    using C = typename Signature<F>::Self;
    return InstanceAccess<C>(L, state, [&](C* self) {
      PushResult(L, state, std::invoke(M, self));
      return 1;
    });
  } else if constexpr (std::is_pointer_v<F> && !std::is_function_v<std::remove_pointer_t<F>>) {
    PushResult(L, state, *M);  // a static variable
    return 1;
  } else if constexpr (ArityOf<F>() == 0) {
    PushResult(L, state, std::invoke(M));  // a static reader
    return 1;
  } else {
    // An instance reader taking the object (C& or C*).
    using P = std::tuple_element_t<0, typename LambdaSignature<std::remove_cvref_t<F>>::Args>;
    using C = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<P>>>;
    return InstanceAccess<C>(L, state, [&](C* self) {
      if constexpr (std::is_pointer_v<std::remove_cvref_t<P>>) {
        PushResult(L, state, std::invoke(M, self));
      } else {
        PushResult(L, state, std::invoke(M, *self));
      }
      return 1;
    });
  }
}

template <auto M, bool PlainField = true>
int WriterBody(lua_State* L, LuaState& state) {
  using F = decltype(M);
  if constexpr (std::is_member_object_pointer_v<F>) {
    using C = typename PointerToMember<F>::Class;
    using T = typename PointerToMember<F>::Type;
    return InstanceAccess<C, PlainField>(L, state, [&](C* self) {
      self->*M = Stack<std::remove_cv_t<T>>::Get(L, state, 2);
      return 0;
    });
  } else if constexpr (std::is_member_function_pointer_v<F>) {
    using C = typename Signature<F>::Self;
    using P = std::remove_cvref_t<std::tuple_element_t<0, typename Signature<F>::Args>>;
    return InstanceAccess<C>(L, state, [&](C* self) {
      std::invoke(M, self, Stack<P>::Get(L, state, 2));
      return 0;
    });
  } else if constexpr (std::is_pointer_v<F> && !std::is_function_v<std::remove_pointer_t<F>>) {
    *M = Stack<std::remove_cvref_t<decltype(*M)>>::Get(L, state, 2);
    return 0;
  } else if constexpr (ArityOf<F>() == 1) {
    using P =
        std::remove_cvref_t<std::tuple_element_t<0, typename LambdaSignature<std::remove_cvref_t<F>>::Args>>;
    std::invoke(M, Stack<P>::Get(L, state, 2));  // a static writer
    return 0;
  } else {
    using Args = typename LambdaSignature<std::remove_cvref_t<F>>::Args;
    using S = std::tuple_element_t<0, Args>;
    using P = std::remove_cvref_t<std::tuple_element_t<1, Args>>;
    using C = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<S>>>;
    return InstanceAccess<C>(L, state, [&](C* self) {
      if constexpr (std::is_pointer_v<std::remove_cvref_t<S>>) {
        std::invoke(M, self, Stack<P>::Get(L, state, 2));
      } else {
        std::invoke(M, *self, Stack<P>::Get(L, state, 2));
      }
      return 0;
    });
  }
}

}  // namespace detail

namespace detail {
// Whether the accessor M reads or writes an object's member (rather than a static value).
template <auto M, int StaticArity>
constexpr bool IsInstanceAccessor() {
  using F = decltype(M);
  if constexpr (std::is_member_object_pointer_v<F> || std::is_member_function_pointer_v<F>) {
    return true;
  } else if constexpr (std::is_pointer_v<F> && !std::is_function_v<std::remove_pointer_t<F>>) {
    return false;
  } else {
    return ArityOf<F>() != StaticArity;
  }
}
}  // namespace detail

// A variable reader: a data member (&C::field), a const member function (&C::GetX), a static
// variable (&C::counter), a lambda taking the object (C& or C*) or, for statics, nothing.
// Instance readers fetch position 1 without a type check and do not check the count.
template <auto M>
inline constexpr BoundFunction Get = {&Guarded<&detail::ReaderBody<M>>, detail::IsInstanceAccessor<M, 0>(),
                                      nullptr};
// A variable writer: a data member, a member function taking the value, a static variable, a
// lambda (object, value) or, for statics, (value). The value is at position 2.
template <auto M>
inline constexpr BoundFunction Set = {&Guarded<&detail::WriterBody<M>>, detail::IsInstanceAccessor<M, 1>(),
                                      nullptr};
// Reader and writer of a data member or static variable (read-only when it is const).
namespace detail {
template <auto M>
constexpr BoundFunction FieldWriter() {
  using F = decltype(M);
  if constexpr (std::is_member_object_pointer_v<F>) {
    if constexpr (std::is_const_v<typename PointerToMember<F>::Type>) {
      return nullptr;
    } else {
      return Set<M>;
    }
  } else if constexpr (std::is_const_v<std::remove_pointer_t<F>>) {
    return nullptr;
  } else {
    return Set<M>;
  }
}
}  // namespace detail

template <auto M>
inline constexpr VariableFunctions Field = {Get<M>, detail::FieldWriter<M>()};
// A data member of a component that reads and writes only while the component lives: on a
// destroyed one both raise "attempt to index NAME on a nil value", as its other properties do.
template <auto M>
requires std::is_member_object_pointer_v<decltype(M)> &&
    std::is_base_of_v<engine::Object, typename detail::PointerToMember<decltype(M)>::Class>
inline constexpr VariableFunctions LiveField = {
    BoundFunction{&Guarded<&detail::ReaderBody<M, false>>, true, nullptr},
    BoundFunction{&Guarded<&detail::WriterBody<M, false>>, true, nullptr}};

}  // namespace bridge
