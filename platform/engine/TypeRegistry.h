#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// Run-time identity of a registered class: its simple and full name, its registered base and the C++
// type behind it. Engine objects are tested against a type with IsInstance, which also answers for
// objects whose exact class was never registered (the nearest registered base then answers).
class TypeInfo {
 public:
  const std::string& GetName() const noexcept { return name_; }
  // Namespace and class joined by dots ("engine.UI.Image", "ClubFramework.PanelManager").
  const std::string& GetFullName() const noexcept { return fullName_; }
  const TypeInfo* GetBase() const noexcept { return base_; }
  std::type_index GetCppType() const noexcept { return cppType_; }

  // True when this type is `other` or derives from it (through the registered base chain).
  bool IsSubclassOf(const TypeInfo& other) const noexcept;
  // Number of registered bases above this type.
  int GetDepth() const noexcept;
  // True when the object is of this type or of a class derived from it (registered or not).
  // Always false for types that are not engine objects.
  bool IsInstance(const Object* object) const;

  // Registered enumerations carry their named values.
  struct EnumValue {
    std::string name;
    std::int32_t value;
  };
  bool IsEnum() const noexcept { return isEnum_; }
  // Ascending by the values' bit patterns read as unsigned (negative values last); empty for classes.
  const std::vector<EnumValue>& GetEnumValues() const noexcept { return enumValues_; }

 private:
  friend class TypeRegistry;
  TypeInfo(std::string name, std::string fullName, const TypeInfo* base, std::type_index cppType,
           std::function<bool(const Object*)> isInstance);

  std::string name_;
  std::string fullName_;
  const TypeInfo* base_;
  std::type_index cppType_;
  std::function<bool(const Object*)> isInstance_;
  bool isEnum_ = false;
  std::vector<EnumValue> enumValues_;
};

// The process-wide table of registered classes. Registration happens from explicit, ordered lists
// (never from static initialisers, which a static library drops); lookups are safe from any thread.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Registers T under its full name with the registered base `Base` (void for none). Registering a
  // type again returns the first registration; a base must be registered before its derived types.
  template <class T, class Base = void>
  const TypeInfo& Register(std::string fullName);

  // Registers the enumeration E under its full name with its named values (any order; they are kept
  // in unsigned bit-pattern order). Registering it again returns the first registration.
  template <class E>
  const TypeInfo& RegisterEnum(std::string fullName, const std::vector<std::pair<std::string, E>>& values);

  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Of() const {
    return Find(std::type_index(typeid(T)));
  }
  // By simple name: the first type registered under that name.
  const TypeInfo* FindByName(std::string_view name) const;
  const TypeInfo* FindByFullName(std::string_view fullName) const;
  // The registered type of the object's exact class, or else its nearest registered base; null
  // for null or when no registered type matches.
  const TypeInfo* TypeOf(const Object* object) const;

  // Every registered type, in registration order.
  std::vector<const TypeInfo*> GetAll() const;

 private:
  TypeRegistry() = default;
  const TypeInfo& Add(std::string fullName, const TypeInfo* base, std::type_index cppType,
                      std::function<bool(const Object*)> isInstance,
                      std::vector<TypeInfo::EnumValue>* enumValues = nullptr);
  const TypeInfo* FindLocked(std::type_index type) const;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, const TypeInfo*> byCppType_;
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
  std::map<std::string, const TypeInfo*, std::less<>> byFullName_;
};

template <class T, class Base>
const TypeInfo& TypeRegistry::Register(std::string fullName) {
  const TypeInfo* base = nullptr;
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the registered base must be a base class of T");
    base = Of<Base>();
    if (base == nullptr) {
      throw std::logic_error("base of " + fullName + " is not registered");
    }
  }
  std::function<bool(const Object*)> isInstance;
  if constexpr (std::is_base_of_v<Object, T>) {
    isInstance = [](const Object* object) { return dynamic_cast<const T*>(object) != nullptr; };
  }
  return Add(std::move(fullName), base, std::type_index(typeid(T)), std::move(isInstance));
}

template <class E>
const TypeInfo& TypeRegistry::RegisterEnum(std::string fullName,
                                           const std::vector<std::pair<std::string, E>>& values) {
  static_assert(std::is_enum_v<E> && sizeof(E) <= sizeof(std::int32_t), "a 32-bit enumeration");
  std::vector<TypeInfo::EnumValue> named;
  named.reserve(values.size());
  for (const auto& [name, value] : values) named.push_back({name, static_cast<std::int32_t>(value)});
  return Add(std::move(fullName), nullptr, std::type_index(typeid(E)), nullptr, &named);
}

}  // namespace engine
