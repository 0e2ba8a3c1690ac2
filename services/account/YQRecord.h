#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "services/account/YQKVObject.h"
#include "services/account/YQUtils.h"

namespace club {

// One property of a record: its name and the data member that is its reader and writer. A
// record lists its properties once, in declaration order, as `static constexpr auto Properties()`
// returning a tuple of these; the dictionary form, the mapper and the script table's variables
// all walk that list.
template <auto Member>
struct YQProperty {
  static constexpr auto member = Member;
  std::string_view name;
};

template <auto Member>
constexpr YQProperty<Member> Property(std::string_view name) {
  return YQProperty<Member>{name};
}

namespace yq_detail {

// The key of a property in the dictionary form: its name with a lower-case first letter.
std::string KeyOf(std::string_view name);

template <class T>
struct IsSharedRecord : std::false_type {};
template <class R>
struct IsSharedRecord<std::shared_ptr<R>> : std::is_base_of<YQKVObject, R> {};

template <class V>
void Emit(YQKeyValueSink& sink, const std::string& key, const V& value) {
  if constexpr (std::is_same_v<V, std::optional<std::string>>) {
    if (value) sink.Text(key, *value);
  } else if constexpr (std::is_same_v<V, std::string>) {
    sink.Text(key, value);
  } else if constexpr (std::is_same_v<V, bool>) {
    sink.Bool(key, value);
  } else if constexpr (std::is_enum_v<V>) {
    sink.Int32(key, static_cast<std::int32_t>(value));
  } else if constexpr (std::is_integral_v<V> && sizeof(V) == 8) {
    sink.Int64(key, static_cast<std::int64_t>(value));
  } else if constexpr (std::is_integral_v<V>) {
    sink.Int32(key, static_cast<std::int32_t>(value));
  } else if constexpr (std::is_floating_point_v<V>) {
    sink.Double(key, static_cast<double>(value));
  } else if constexpr (IsSharedRecord<V>::value) {
    if (value) sink.Record(key, *value);
  } else if constexpr (std::is_same_v<V, std::optional<YQKVObject::Dictionary>>) {
    if (value) sink.Json(key, *value);
  } else {
    static_assert(sizeof(V) == 0, "a record property of a kind the dictionary form does not know");
  }
}

}  // namespace yq_detail

// The base of every described record: Self lists its own properties (Properties()), Base is the
// record it derives from (YQKVObject or another record).
template <class Self, class Base = YQKVObject>
class YQRecord : public Base {
 public:
  using Base::Base;

  void WriteKeyValues(YQKeyValueSink& sink) const override {
    const Self& self = static_cast<const Self&>(*this);
    std::apply(
        [&](const auto&... property) {
          (yq_detail::Emit(sink, yq_detail::KeyOf(property.name), self.*(std::remove_cvref_t<decltype(property)>::member)),
           ...);
        },
        Self::Properties());
    Base::WriteKeyValues(sink);
  }

  bool AssignProperty(std::string_view name, const YQKVObject::Dictionary& value) override {
    Self& self = static_cast<Self&>(*this);
    bool found = false;
    std::apply(
        [&](const auto&... property) {
          ((!found && property.name == name &&
            (found = true, YQUtils::AssignFromValue(self.*(std::remove_cvref_t<decltype(property)>::member), value),
             true)) ||
           ...);
        },
        Self::Properties());
    return found || Base::AssignProperty(name, value);
  }
};

}  // namespace club
