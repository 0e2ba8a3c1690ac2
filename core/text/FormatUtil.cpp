#include "core/text/FormatUtil.h"

#include <charconv>
#include <iterator>

#include <fmt/format.h>

#include <unordered_map>

#include "core/text/EmojiMatcher.h"

namespace club {

namespace {

const engine::TypeInfo& RequireEnum(std::type_index enumType) {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(enumType);
  if (type == nullptr || !type->IsEnum()) throw std::invalid_argument("Enum type must be an enumeration type");
  return *type;
}

}  // namespace

std::vector<std::string> FormatUtil::GetEnumNames(std::type_index enumType) {
  const engine::TypeInfo& type = RequireEnum(enumType);
  std::vector<std::string> names;
  names.reserve(type.GetEnumValues().size());
  for (const auto& value : type.GetEnumValues()) names.push_back(value.name);
  return names;
}

std::int32_t FormatUtil::ParseEnum(std::type_index enumType, std::string_view name) {
  const engine::TypeInfo& type = RequireEnum(enumType);
  std::unordered_map<std::string_view, std::int32_t> byName;
  for (const auto& value : type.GetEnumValues()) byName.emplace(value.name, value.value);
  auto it = byName.find(name);
  if (it == byName.end()) {
    throw std::invalid_argument(fmt::format("Requested value '{}' was not found in {}", name, type.GetFullName()));
  }
  return it->second;
}

engine::Transform* FormatUtil::FindChildTransform(const engine::Transform* transform, std::string_view path) {
  return engine::IsAlive(transform) ? transform->Find(path) : nullptr;
}

engine::GameObject* FormatUtil::FindChild(const engine::Transform* transform, std::string_view path) {
  engine::Transform* child = FindChildTransform(transform, path);
  return child == nullptr ? nullptr : child->GetGameObject();
}

engine::GameObject* FormatUtil::FindChildOf(const engine::GameObject* object, std::string_view path) {
  return engine::IsAlive(object) ? FindChild(object->GetTransform(), path) : nullptr;
}

engine::Transform* FormatUtil::FindSiblingTransform(const engine::Transform* transform, std::string_view path) {
  return engine::IsAlive(transform) ? FindChildTransform(transform->GetParent(), path) : nullptr;
}

engine::GameObject* FormatUtil::FindSibling(const engine::Transform* transform, std::string_view path) {
  engine::Transform* sibling = FindSiblingTransform(transform, path);
  return sibling == nullptr ? nullptr : sibling->GetGameObject();
}

engine::GameObject* FormatUtil::FindSiblingOf(const engine::GameObject* object, std::string_view path) {
  return engine::IsAlive(object) ? FindSibling(object->GetTransform(), path) : nullptr;
}

const engine::Transform& FormatUtil::RequireChild(const engine::Component& start, std::string_view path) {
  const engine::Transform* child = FindChildTransform(start.GetTransform(), path);
  if (child == nullptr) {
    throw std::invalid_argument(
        fmt::format("GetChildComponent: no object at \"{}\" below {}", path, start.GetName()));
  }
  return *child;
}

bool FormatUtil::ContainsEmoji(std::string_view text) {
  return EmojiMatcher::Contains(text);
}

std::string FormatUtil::RemoveEmoji(std::string_view text) {
  return EmojiMatcher::Remove(text);
}

std::string FormatUtil::FormatMegabytes(std::uint32_t bytes) {
  const float megabytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
  // Two decimals of the value as it reads (its shortest decimal form), a half rounded up: 0.125
  // gives 0.13, where rounding the binary value to even would give 0.12.
  char digits[64];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), megabytes, std::chars_format::fixed);
  std::string text(digits, written.ptr);
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  const bool roundUp = text.size() > point + 3 && text[point + 3] >= '5';
  text.resize(point + 3, '0');
  if (roundUp) {
    std::size_t at = text.size();
    while (at-- > 0) {
      if (text[at] == '.') continue;
      if (text[at] != '9') {
        ++text[at];
        break;
      }
      text[at] = '0';
      if (at == 0) text.insert(text.begin(), '1');
    }
  }
  return text + "MB";
}

}  // namespace club
