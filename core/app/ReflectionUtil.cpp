/*
 * Answers lookups by walking the registry's libraries and their types, and moves values between
 * members as std::any through the registered getters and setters. It keeps no state of its own, so
 * a result depends on what was registered before the call. The two copies are driven by the
 * target's members. Both static setters go through SetStatic, which finds the type and the member,
 * converts the text and then writes.
 */
#include "core/app/ReflectionUtil.h"

#include <any>

#include "core/text/TextNumbers.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

using engine::MemberInfo;

// Picks the parser by the member's value kind and stores a value of the matching C++ type. On
// false, `value` is left untouched.
bool Convert(const MemberInfo& member, std::string_view text, std::any& value) {
  switch (member.valueKind) {
    case engine::ValueKind::Text:
      value = std::string(text);
      return true;
    case engine::ValueKind::Int32: {
      std::int32_t number = 0;
      if (!TextNumbers::TryParseInt32(text, number)) return false;
      value = number;
      return true;
    }
    case engine::ValueKind::Float: {
      float number = 0;
      if (!TextNumbers::TryParseFloat(text, number)) return false;
      value = number;
      return true;
    }
    case engine::ValueKind::Bool: {
      bool flag = false;
      if (!TextNumbers::TryParseBool(text, flag)) return false;
      value = flag;
      return true;
    }
    // Splits at commas: "1,0.5,0,1" is cut at offsets 0, 2, 6 and 8 and fills the four channels in
    // order.
    case engine::ValueKind::Color: {
      float channels[4] = {};
      std::size_t count = 0;
      for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // The count is tested first, so a fifth part, as in "1,0,0,1,1", is refused before
        // channels[4] would be touched.
        if (count == 4 || !TextNumbers::TryParseFloat(part, channels[count])) return false;
        ++count;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
      // Too few parts fail here: "1,0,0" ends with a count of 3.
      if (count != 4) return false;
      value = engine::Color{channels[0], channels[1], channels[2], channels[3]};
      return true;
    }
    case engine::ValueKind::Other:
      break;
  }
  return false;
}

}  // namespace

const engine::TypeInfo* ReflectionUtil::FindType(std::string_view fullTypeName) {
  for (const engine::AssemblyInfo* assembly : engine::TypeRegistry::Instance().GetAssemblies()) {
    for (const engine::TypeInfo* type : assembly->types) {
      if (type->GetFullName() == fullTypeName) return type;
    }
  }
  return nullptr;
}

const engine::AssemblyInfo* ReflectionUtil::FindAssembly(std::string_view assemblyName) {
  for (const engine::AssemblyInfo* assembly : engine::TypeRegistry::Instance().GetAssemblies()) {
    if (assembly->name == assemblyName) return assembly;
  }
  return nullptr;
}

// Searches one library, so a type of the same full name in another library is not found, unlike
// with FindType.
const engine::TypeInfo* ReflectionUtil::GetType(std::string_view assemblyName, std::string_view fullTypeName) {
  const engine::AssemblyInfo* assembly = FindAssembly(assemblyName);
  if (assembly == nullptr) return nullptr;
  for (const engine::TypeInfo* type : assembly->types) {
    if (type->GetFullName() == fullTypeName) return type;
  }
  return nullptr;
}

std::vector<const engine::TypeInfo*> ReflectionUtil::GetSubTypes(const engine::TypeInfo& base) {
  std::vector<const engine::TypeInfo*> found;
  for (const engine::AssemblyInfo* assembly : engine::TypeRegistry::Instance().GetAssemblies()) {
    for (const engine::TypeInfo* type : assembly->types) {
      if (type != &base && type->IsSubclassOf(base)) found.push_back(type);
    }
  }
  return found;
}

// A property without a readable source field of its name is passed over silently. Types are not
// compared beforehand, so when a setter throws on a mismatch, the properties set earlier keep
// their new values.
void ReflectionUtil::CopyFieldToProperty(const engine::TypeInfo& sourceType, const void* source,
                                         const engine::TypeInfo& targetType, void* target) {
  for (const MemberInfo& property : targetType.GetMembers()) {
    if (property.kind != MemberInfo::Kind::Property || !property.set) continue;
    const MemberInfo* field = sourceType.FindMember(property.name, MemberInfo::Kind::Field);
    if (field == nullptr || !field->get) continue;
    property.set(target, field->get(source));
  }
}

bool ReflectionUtil::CopyPropertyToField(const engine::TypeInfo& sourceType, const void* source,
                                         const engine::TypeInfo& targetType, void* target) {
  bool copiedAll = true;
  for (const MemberInfo& field : targetType.GetMembers()) {
    // Fields skipped here do not affect the result, so true does not mean that every field of the
    // target was written.
    if (field.kind != MemberInfo::Kind::Field || field.isStatic || !field.set ||
        field.HasAttribute(SkipCopyAttribute::kName)) {
      continue;
    }
    const MemberInfo* property = sourceType.FindMember(field.name, MemberInfo::Kind::Property);
    // The types must be identical, with no numeric conversion. If one of three eligible fields
    // fails this test, the other two are still copied and the result is false.
    if (property == nullptr || !property->get || property->valueType != field.valueType) {
      engine::Console::LogError("CopyPropertyToField faild copy " + sourceType.GetFullName() + "." + field.name +
                                " to " + targetType.GetFullName());
      copiedAll = false;
      continue;
    }
    field.set(target, property->get(source));
  }
  return copiedAll;
}

bool ReflectionUtil::SetStatic(std::string_view assemblyName, std::string_view fullTypeName,
                               std::string_view memberName, MemberInfo::Kind kind, std::string_view valueText) {
  const engine::TypeInfo* type = GetType(assemblyName, fullTypeName);
  if (type == nullptr) return false;
  const MemberInfo* member = type->FindMember(memberName, kind);
  if (member == nullptr) return false;
  std::any value;
  // Conversion comes before the check for a writable static member, so unparsable text for a
  // read-only member returns false instead of throwing.
  if (!Convert(*member, valueText, value)) return false;
  if (!member->isStatic || !member->set) {
    throw std::logic_error(type->GetFullName() + "." + member->name + " is not a writable static member");
  }
  // A static member belongs to no object, hence the null target.
  member->set(nullptr, value);
  return true;
}

// The kind is part of the lookup: a setting registered as a property, like those of AppConfig, is
// reached through here and not through SetStaticField.
bool ReflectionUtil::SetStaticProperty(std::string_view assemblyName, std::string_view fullTypeName,
                                       std::string_view propertyName, std::string_view valueText) {
  return SetStatic(assemblyName, fullTypeName, propertyName, MemberInfo::Kind::Property, valueText);
}

bool ReflectionUtil::SetStaticField(std::string_view assemblyName, std::string_view fullTypeName,
                                    std::string_view fieldName, std::string_view valueText) {
  return SetStatic(assemblyName, fullTypeName, fieldName, MemberInfo::Kind::Field, valueText);
}

}  // namespace club
