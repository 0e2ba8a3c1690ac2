#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace club {

// The marker that keeps CopyPropertyToField away from a field (MemberInfo::attributes holds its
// name).
struct SkipCopyAttribute {
  static constexpr const char* kName = "SkipCopyAttribute";
};

// Types, libraries and members by name over the engine's type registry: the search by full name,
// the types derived from a base, copies between same-named members of two objects, and static
// settings set from a text. Objects are passed with their registered type.
class ReflectionUtil {
 public:
  // The first library, in registration order, that has a type of that full name.
  static const engine::TypeInfo* FindType(std::string_view fullTypeName);
  static const engine::AssemblyInfo* FindAssembly(std::string_view assemblyName);
  static const engine::TypeInfo* GetType(std::string_view assemblyName, std::string_view fullTypeName);
  // Every registered type with `base` in its base chain (not `base` itself), library by library.
  static std::vector<const engine::TypeInfo*> GetSubTypes(const engine::TypeInfo& base);

  // Each property of the target with a setter takes the value of the source's field of that name.
  // Throws std::bad_any_cast when the two have different types.
  static void CopyFieldToProperty(const engine::TypeInfo& sourceType, const void* source,
                                  const engine::TypeInfo& targetType, void* target);
  // Each instance field of the target (but those marked SkipCopyAttribute) takes the value of the
  // source's property of that name and exact type; a field without one is logged and makes the
  // result false, the others are still copied.
  static bool CopyPropertyToField(const engine::TypeInfo& sourceType, const void* source,
                                  const engine::TypeInfo& targetType, void* target);
  template <class S, class T>
  static void CopyFieldToProperty(const S& source, T& target) {
    CopyFieldToProperty(Require<S>(), &source, Require<T>(), &target);
  }
  template <class S, class T>
  static bool CopyPropertyToField(const S& source, T& target) {
    return CopyPropertyToField(Require<S>(), &source, Require<T>(), &target);
  }

  // The value text converted by the member's type (text, 32-bit integer, float, boolean, colour as
  // four comma-separated floats) and set: false for a missing library, type or member and for a
  // text that does not convert. Throws std::logic_error for a member that is not static or
  // cannot be written.
  static bool SetStaticProperty(std::string_view assemblyName, std::string_view fullTypeName,
                                std::string_view propertyName, std::string_view valueText);
  static bool SetStaticField(std::string_view assemblyName, std::string_view fullTypeName,
                             std::string_view fieldName, std::string_view valueText);

 private:
  template <class T>
  static const engine::TypeInfo& Require() {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Of<T>();
    if (type == nullptr) throw std::logic_error("ReflectionUtil: the type is not registered");
    return *type;
  }
  static bool SetStatic(std::string_view assemblyName, std::string_view fullTypeName, std::string_view memberName,
                        engine::MemberInfo::Kind kind, std::string_view valueText);
};

}  // namespace club
