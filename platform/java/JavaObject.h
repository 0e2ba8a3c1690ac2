/*
 * Lets C++ call the Java side with plain types. Arguments pass through the ToValue overloads into
 * a vector of JavaValue, Invoke, InvokeStatic or ReadStatic does the work, and FromValue turns the
 * answer into the type the caller named. An argument type without a match fails to compile, while
 * an answer of the wrong type is found only at run time.
 */
#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/java/JavaValue.h"

namespace java {

class JavaObject;

namespace detail {

JavaValue InvokeStatic(const std::string& className, const std::string& method, std::vector<JavaValue> args);
JavaValue Invoke(const std::shared_ptr<JavaInstance>& self, const std::string& method,
                 std::vector<JavaValue> args);
JavaValue ReadStatic(const std::string& className, const std::string& field);
void RequireClass(const std::string& className);
// Being noreturn lets the branches of FromValue end with this call instead of a return.
[[noreturn]] void WrongResult(const std::string& member, const JavaValue& value, const char* wanted);

inline JavaValue ToValue(bool v) {
  return v;
}
// An unsigned argument converts equally well to several of these overloads and does not compile,
// so callers must cast it to the signed width that the Java method takes.
inline JavaValue ToValue(int v) {
  return static_cast<std::int32_t>(v);
}
inline JavaValue ToValue(long v) {
  return static_cast<std::int64_t>(v);
}
// long and long long are distinct types even where both have 64 bits; with both overloads
// std::int64_t matches exactly, whichever it is.
inline JavaValue ToValue(long long v) {
  return static_cast<std::int64_t>(v);
}
inline JavaValue ToValue(float v) {
  return v;
}
inline JavaValue ToValue(double v) {
  return v;
}
// Needed for text literals: without it a pointer would prefer the built-in conversion to bool over
// the one to std::string. A null pointer becomes Java null, not an empty text.
inline JavaValue ToValue(const char* v) {
  return v == nullptr ? JavaValue{} : JavaValue{std::string(v)};
}
inline JavaValue ToValue(std::string v) {
  return v;
}
inline JavaValue ToValue(std::vector<std::uint8_t> v) {
  return v;
}
inline JavaValue ToValue(std::nullptr_t) {
  return {};
}
inline JavaValue ToValue(JavaValue v) {
  return v;
}
JavaValue ToValue(const JavaObject& object);

template <class R>
R FromValue(const std::string& member, JavaValue value);

}  // namespace detail

// A handle to a Java object (the app's helper classes, the current activity). Making one runs the
// class's constructor; every call goes to the desktop Java side and into the call recorder. Calls
// throw JavaException for every Java failure, and making a handle throws while there is no Java
// side (JavaRuntime::SetAvailable(false)). Main thread only.
class JavaObject {
 public:
  JavaObject() = default;  // null
  template <class... A>
  explicit JavaObject(const std::string& className, A&&... args)
      : JavaObject(Construct(className, {detail::ToValue(std::forward<A>(args))...})) {}
  explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

  // R is void unless named, which drops the answer; Call<std::int32_t>("GetNetState") keeps it.
  template <class R = void, class... A>
  R Call(const std::string& method, A&&... args) const {
    return detail::FromValue<R>(
        method, detail::Invoke(instance_, method, {detail::ToValue(std::forward<A>(args))...}));
  }
  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return detail::FromValue<R>(
        method, detail::InvokeStatic(GetClassName(), method, {detail::ToValue(std::forward<A>(args))...}));
  }

  bool IsNull() const { return instance_ == nullptr; }
  explicit operator bool() const { return instance_ != nullptr; }
  const std::string& GetClassName() const;
  const std::shared_ptr<JavaInstance>& GetInstance() const { return instance_; }
  // Releases the reference (the handle becomes null).
  void Dispose() { instance_.reset(); }

 private:
  static JavaObject Construct(const std::string& className, std::vector<JavaValue> args);
  // Copies of a handle share this instance, so Dispose on one leaves the others usable.
  std::shared_ptr<JavaInstance> instance_;
};

// A handle to a Java class, for its static methods and fields.
class JavaClass {
 public:
  explicit JavaClass(std::string className);

  template <class R = void, class... A>
  R CallStatic(const std::string& method, A&&... args) const {
    return detail::FromValue<R>(
        method, detail::InvokeStatic(className_, method, {detail::ToValue(std::forward<A>(args))...}));
  }
  // R has no default here, as reading a field only makes sense for its value:
  // GetStatic<JavaObject>("currentActivity") gives a handle to the activity.
  template <class R>
  R GetStatic(const std::string& field) const {
    return detail::FromValue<R>(field, detail::ReadStatic(className_, field));
  }
  const std::string& GetClassName() const { return className_; }

 private:
  std::string className_;
};

namespace detail {

// Accepts the exact Java type plus two lossless widenings, int to long and float to double; other
// mismatches end in WrongResult. An int request for a long answer fails even when the number would
// fit.
template <class R>
R FromValue(const std::string& member, JavaValue value) {
  if constexpr (std::is_void_v<R>) {
    (void)member;
    (void)value;
  } else if constexpr (std::is_same_v<R, JavaValue>) {
    return value;
  } else if constexpr (std::is_same_v<R, bool>) {
    if (auto* v = std::get_if<bool>(&value)) return *v;
    WrongResult(member, value, "boolean");
  } else if constexpr (std::is_same_v<R, std::int32_t>) {
    if (auto* v = std::get_if<std::int32_t>(&value)) return *v;
    WrongResult(member, value, "int");
  } else if constexpr (std::is_same_v<R, std::int64_t>) {
    if (auto* v = std::get_if<std::int64_t>(&value)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&value)) return *v;
    WrongResult(member, value, "long");
  } else if constexpr (std::is_same_v<R, float>) {
    if (auto* v = std::get_if<float>(&value)) return *v;
    WrongResult(member, value, "float");
  } else if constexpr (std::is_same_v<R, double>) {
    if (auto* v = std::get_if<double>(&value)) return *v;
    if (auto* v = std::get_if<float>(&value)) return *v;
    WrongResult(member, value, "double");
  } else if constexpr (std::is_same_v<R, std::string>) {
    // The value is this function's own copy, so the text can be moved out.
    if (auto* v = std::get_if<std::string>(&value)) return std::move(*v);
    if (std::holds_alternative<std::monostate>(value)) return {};  // a null String
    WrongResult(member, value, "String");
  } else if constexpr (std::is_same_v<R, std::vector<std::uint8_t>>) {
    if (auto* v = std::get_if<std::vector<std::uint8_t>>(&value)) return std::move(*v);
    // A null array comes back as an empty vector, so a caller who must tell the two apart should
    // ask for JavaValue.
    if (std::holds_alternative<std::monostate>(value)) return {};
    WrongResult(member, value, "byte[]");
  } else if constexpr (std::is_same_v<R, JavaObject>) {
    if (auto* v = std::get_if<std::shared_ptr<JavaInstance>>(&value)) return JavaObject(*v);
    // Java null gives a null handle rather than an error; test it with IsNull before calling
    // through it.
    if (std::holds_alternative<std::monostate>(value)) return JavaObject();
    WrongResult(member, value, "Object");
  } else {
    // The condition depends on R so that it fires only when an unsupported type is really
    // requested; a plain false could be rejected without any use.
    static_assert(sizeof(R) == 0, "no Java type for this result");
  }
}

}  // namespace detail
}  // namespace java
