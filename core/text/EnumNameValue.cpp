/*
 * Keeps names and numbers in two lists in which equal positions belong together, and searches them
 * linearly. The lists are filled from type information by Init or pair by pair by Add.
 */
#include "core/text/EnumNameValue.h"

#include <algorithm>

#include "core/app/ReflectionUtil.h"
#include "platform/engine/Console.h"

namespace club {

EnumNameValue::EnumNameValue(const engine::TypeInfo& enumType) { Init(enumType); }

EnumNameValue::EnumNameValue(std::string_view fullTypeName) {
  if (fullTypeName.empty()) return;
  if (const engine::TypeInfo* type = ReflectionUtil::FindType(fullTypeName)) {
    Init(*type);
  } else {
    engine::Console::LogError("EnumNameValue faild " + std::string(fullTypeName));
  }
}

// Replaces the whole content, pairs from Add included.
void EnumNameValue::Init(const engine::TypeInfo& enumType) {
  const auto& values = enumType.GetEnumValues();
  names_.clear();
  values_.clear();
  names_.reserve(values.size());
  values_.reserve(values.size());
  for (const auto& value : values) {
    // A value without a name is listed under its number, so 7 becomes "7".
    names_.push_back(value.name.empty() ? std::to_string(value.value) : value.name);
    values_.push_back(value.value);
  }
}

std::int32_t EnumNameValue::GetValue(std::string_view name) const {
  // Names() and Values() hand out the lists for changing, so their lengths can differ; only
  // complete pairs are searched.
  const std::size_t count = std::min(names_.size(), values_.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (names_[i] == name) return values_[i];
  }
  engine::Console::LogError("GetValue faild " + std::string(name));
  // 0 can also be a real value; ContainsName tells the two cases apart without logging.
  return 0;
}

std::optional<std::string> EnumNameValue::GetName(std::int32_t value) const {
  const auto found = std::find(values_.begin(), values_.end(), value);
  const auto index = static_cast<std::size_t>(found - values_.begin());
  if (found != values_.end() && index < names_.size()) return names_[index];
  engine::Console::LogError("GetName faild " + std::to_string(value));
  return std::nullopt;
}

bool EnumNameValue::ContainsName(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

bool EnumNameValue::ContainsValue(std::int32_t value) const {
  return std::find(values_.begin(), values_.end(), value) != values_.end();
}

// Duplicates are accepted, and the first one wins: after ("A", 1) and ("B", 1), GetName(1) gives
// "A" while GetValue("B") still gives 1.
void EnumNameValue::Add(std::string name, std::int32_t value) {
  names_.push_back(std::move(name));
  values_.push_back(value);
}

}  // namespace club
