#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "services/account/YQKVMapper.h"
#include "services/account/YQKVObject.h"

namespace club {

// Value conversion of the account SDK's mapper. Numbers and texts convert with one fixed rule set
// ("." as decimal point, no grouping), so that a stored value reads the same on every machine. A
// value that does not convert gives the target's zero value (nothing for an optional target);
// nothing here throws.
class YQUtils {
 public:
  using Value = YQKVObject::Dictionary;

  template <class T>
  static T ConvertValue(const Value& value);
  // A record converted to another record type: a new one with the same-named properties.
  template <class T>
  static T ConvertValue(const std::shared_ptr<YQKVObject>& value);

  // What the mapper writes into a property: a nested object becomes a record of the property's
  // type (nothing is written when that gives none), everything else goes through ConvertValue.
  template <class T>
  static void AssignFromValue(T& target, const Value& value);

  // ---- the primitive rules ----
  // The value's text: texts as they are, numbers in the fixed form, booleans "True" / "False";
  // nothing for objects and arrays.
  static std::optional<std::string> TextOf(const Value& value);
  // A whole number within [min, max] (fractions round half to even; texts read in the fixed form;
  // booleans 1 and 0); nothing when it does not read as one or is out of range.
  static std::optional<std::int64_t> IntegerOf(const Value& value, std::int64_t min, std::int64_t max);
  static std::optional<double> NumberOf(const Value& value);
  static std::optional<bool> BoolOf(const Value& value);
  // The shortest text that reads back as the same double ("4.99", "1E+20").
  static std::string NumberText(double value);

 private:
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};
  template <class T>
  struct SharedRecord : std::false_type {};
  template <class R>
  struct SharedRecord<std::shared_ptr<R>> : std::is_base_of<YQKVObject, R> {
    using Type = R;
  };

  template <class E>
  static std::optional<E> EnumOf(const Value& value);
  template <class B>
  static std::optional<B> PrimitiveOf(const Value& value);
};

// ---------------------------------------------------------------------------------------------

// Enumerations that have named values declare `EnumNames(E)` (found by argument lookup), giving a
// range of (name, value) pairs; others read from numbers only.
template <class E>
std::optional<E> YQUtils::EnumOf(const Value& value) {
  const std::optional<std::string> text = TextOf(value);
  if (!text || text->empty()) return std::nullopt;
  if constexpr (requires { EnumNames(E{}); }) {
    for (const auto& [name, member] : EnumNames(E{})) {
      if (name == *text) return member;
    }
  }
  using U = std::underlying_type_t<E>;
  const Value number = Value(*text);
  if (auto integer = IntegerOf(number, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()))
    return static_cast<E>(static_cast<U>(*integer));
  return std::nullopt;
}

template <class B>
std::optional<B> YQUtils::PrimitiveOf(const Value& value) {
  if constexpr (std::is_same_v<B, std::string>) {
    return TextOf(value);
  } else if constexpr (std::is_same_v<B, bool>) {
    return BoolOf(value);
  } else if constexpr (std::is_enum_v<B>) {
    return EnumOf<B>(value);
  } else if constexpr (std::is_integral_v<B>) {
    if (auto integer = IntegerOf(value, std::numeric_limits<B>::min(), std::numeric_limits<B>::max()))
      return static_cast<B>(*integer);
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<B>) {
    if (auto number = NumberOf(value)) return static_cast<B>(*number);
    return std::nullopt;
  } else if constexpr (std::is_same_v<B, Value>) {
    // A dictionary-valued property takes an object; anything else gives an empty one.
    return value.is_object() ? value : Value::object();
  } else {
    static_assert(sizeof(B) == 0, "a target type the account SDK's conversion does not know");
  }
}

template <class T>
T YQUtils::ConvertValue(const Value& value) {
  if (value.is_null()) return T{};
  if constexpr (SharedRecord<T>::value) {
    using R = typename SharedRecord<T>::Type;
    if (value.is_object()) return YQKVMapper::FromDictionary<R>(value);
    // A value of no record shape makes a record with nothing to copy.
    if constexpr (std::is_same_v<R, YQKVObject>) {
      return std::make_shared<YQKVObject>();
    } else {
      return std::make_shared<R>();
    }
  } else if constexpr (IsOptional<T>::value) {
    return PrimitiveOf<typename T::value_type>(value);
  } else {
    return PrimitiveOf<T>(value).value_or(T{});
  }
}

template <class T>
T YQUtils::ConvertValue(const std::shared_ptr<YQKVObject>& value) {
  if (!value) return T{};
  if constexpr (SharedRecord<T>::value) {
    using R = typename SharedRecord<T>::Type;
    if (auto same = std::dynamic_pointer_cast<R>(value)) return same;
    if constexpr (std::is_same_v<R, YQKVObject>) {
      return value;
    } else {
      return YQKVMapper::FromDictionary<R>(value->KeyValues());
    }
  } else {
    // A record is no primitive value.
    return T{};
  }
}

template <class T>
void YQUtils::AssignFromValue(T& target, const Value& value) {
  if constexpr (SharedRecord<T>::value) {
    if (value.is_object()) {
      if (auto record = YQKVMapper::FromDictionary<typename SharedRecord<T>::Type>(value)) target = std::move(record);
      return;
    }
  }
  target = ConvertValue<T>(value);
}

}  // namespace club
