#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

// Weak reference to an engine object. It reads as null once the object is destroyed, even while
// something still holds the object's memory. Use it for every reference outside the scene graph.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  // From a raw engine pointer (as the engine's accessors return them); null when the object is
  // not owned by a shared_ptr.
  Ref(T* object) noexcept {
    if (object != nullptr) {
      std::weak_ptr<const Object> weak = static_cast<const Object*>(object)->weak_from_this();
      if (!weak.expired()) {
        weak_ = std::move(weak);
        raw_ = object;
      }
    }
  }
  Ref(const std::shared_ptr<T>& object) noexcept : weak_(object), raw_(object.get()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) noexcept : weak_(other.weak_), raw_(other.raw_) {}

  // The object, or null when it was never set, is gone or is destroyed.
  T* Get() const noexcept {
    if (raw_ == nullptr || weak_.expired() || static_cast<const Object*>(raw_)->IsDestroyed()) {
      return nullptr;
    }
    return raw_;
  }
  // A strong reference for code that must keep the memory (the script bridge); null when destroyed.
  std::shared_ptr<T> Lock() const noexcept {
    if (Get() == nullptr) return nullptr;
    std::shared_ptr<const Object> strong = weak_.lock();
    if (!strong) return nullptr;
    return std::shared_ptr<T>(std::const_pointer_cast<Object>(strong), raw_);
  }
  T* operator->() const {
    T* object = Get();
    if (object == nullptr) throw NullReferenceError("the object is null or has been destroyed");
    return object;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const noexcept { return Get() != nullptr; }
  void Reset() noexcept {
    weak_.reset();
    raw_ = nullptr;
  }

  template <class U>
  Ref<U> DynamicCast() const noexcept {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  // Two references are equal when they name the same live object or are both null/destroyed.
  template <class U>
  bool operator==(const Ref<U>& other) const noexcept {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }
  bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
  bool operator==(const T* object) const noexcept {
    return Get() == (IsAlive(static_cast<const Object*>(object)) ? object : nullptr);
  }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<const Object> weak_;
  T* raw_ = nullptr;
};

template <class T>
bool IsAlive(const Ref<T>& ref) noexcept {
  return ref.Get() != nullptr;
}

}  // namespace engine
