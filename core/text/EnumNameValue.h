#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace club {

// An enumeration's value names and values as two parallel lists, searched both ways. Built from a
// registered enumeration (ascending by the values' unsigned bit patterns) or from its full name.
// Misses are logged as errors and give 0 or nothing.
class EnumNameValue {
 public:
  EnumNameValue() = default;
  explicit EnumNameValue(const engine::TypeInfo& enumType);
  // Empty for an empty name; empty with the error "EnumNameValue faild <name>" for an unknown one.
  explicit EnumNameValue(std::string_view fullTypeName);

  void Init(const engine::TypeInfo& enumType);

  std::vector<std::string>& Names() noexcept { return names_; }
  std::vector<std::int32_t>& Values() noexcept { return values_; }

  // The value of the first equal name (case counts); 0 and an error for none.
  std::int32_t GetValue(std::string_view name) const;
  // The name of the first equal value; nothing and an error for none.
  std::optional<std::string> GetName(std::int32_t value) const;
  bool ContainsName(std::string_view name) const;
  bool ContainsValue(std::int32_t value) const;
  void Add(std::string name, std::int32_t value);

 private:
  std::vector<std::string> names_;
  std::vector<std::int32_t> values_;
};

}  // namespace club
