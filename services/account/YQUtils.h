#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bridge/Containers.h"
#include "services/account/YQKVMapper.h"
#include "services/account/YQKVObject.h"

namespace club {

// The account SDK's static helpers: gzip of byte arrays, the wall clock in milliseconds, calls of
// registered static operations by name, the device facts, and the value conversion of its mapper.
//
// Value conversion: numbers and texts convert with one fixed rule set ("." as decimal point, no
// grouping), so that a stored value reads the same on every machine. A value that does not convert
// gives the target's zero value (nothing for an optional target); no conversion throws.
class YQUtils {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // The input as one gzip member. A compressor failure throws std::runtime_error.
  static Bytes GZipCompress(std::span<const std::uint8_t> input);
  // The most GZipDecompress gives: a few bytes of crafted input inflate a thousandfold.
  static constexpr std::size_t kMaxDecompressedBytes = 64u * 1024 * 1024;
  // The bytes of gzip data (members one after the other are read as one stream); nothing for
  // corrupt, truncated or non-gzip input, or output longer than kMaxDecompressedBytes (stopped
  // there). Never throws.
  static std::optional<Bytes> GZipDecompress(std::span<const std::uint8_t> input) noexcept;

  // Milliseconds from 1970-01-01 00:00 UTC to the engine's wall clock, truncated.
  static std::int64_t NowMilliseconds();

  // Static operations callable by type and operation name. Nothing is callable unless host code
  // registered it: names that come from elsewhere reach no other code.
  using StaticOperation = std::function<void(const std::vector<std::any>& arguments)>;
  // Operations of one type are looked up in registration order (the first of a name is called).
  static void RegisterStatic(std::string typeName, std::string operationName, StaticOperation operation);
  // Calls the first operation of that exact name of the type with the arguments; an unknown type
  // or operation does nothing. What the operation throws reaches the caller.
  static void InvokeStatic(const std::string& typeName, const std::string& operationName,
                           const std::vector<std::any>& arguments);
  // Empties the registry (tests).
  static void ClearStaticOperations();

  // The device facts under kDeviceInfoKey: a dictionary of the 25 entries, in the order of
  // kDeviceInfoKeys (numbers up to 32 bits as numbers, the free disk size in megabytes as a 64-bit
  // integer, the three enumerations as their values, the resolution as "<width>x<height>"). A
  // failure of the Android tools' disk query reaches the caller.
  static std::shared_ptr<bridge::ObjectDictionary> DeviceInfo();
  static constexpr const char* kDeviceInfoKey = "deviceInfo";
  static constexpr std::array<const char*, 25> kDeviceInfoKeys{
      "graphicsDeviceID",     "graphicsDeviceName",    "graphicsDeviceType",
      "graphicsDeviceVendor", "graphicsDeviceVendorID", "graphicsDeviceVersion",
      "graphicsMemorySize",   "graphicsMultiThreaded", "graphicsShaderLevel",
      "maxTextureSize",       "npotSupport",           "processorCount",
      "processorFrequency",   "processorType",         "supportsImageEffects",
      "supportsInstancing",   "supportsRawShadowDepthSampling", "supportsRenderTextures",
      "supportsShadows",      "systemMemorySize",      "freeDiskSize",
      "batteryLevel",         "batteryStatus",         "deviceModel",
      "screenResolution"};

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
