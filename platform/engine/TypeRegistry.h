#pragma once

#include <any>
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

#include "platform/engine/math/Color.h"
#include "platform/engine/Object.h"

namespace engine {

// What a reflected member holds, for code that converts texts into member values.
enum class ValueKind { Text, Int32, Float, Bool, Color, Other };

template <class V>
constexpr ValueKind ValueKindOf() {
  if constexpr (std::is_same_v<V, std::string>) return ValueKind::Text;
  else if constexpr (std::is_same_v<V, std::int32_t>) return ValueKind::Int32;
  else if constexpr (std::is_same_v<V, float>) return ValueKind::Float;
  else if constexpr (std::is_same_v<V, bool>) return ValueKind::Bool;
  else if constexpr (std::is_same_v<V, Color>) return ValueKind::Color;
  else return ValueKind::Other;
}

// A public field or property of a registered type, reached by name. Values travel as std::any
// holding exactly the member's C++ type; an instance member takes a pointer to the object, a static
// one ignores it. A property without a getter or setter leaves that function empty.
struct MemberInfo {
  enum class Kind { Field, Property };

  std::string name;
  Kind kind = Kind::Field;
  ValueKind valueKind = ValueKind::Other;
  std::type_index valueType = std::type_index(typeid(void));
  bool isStatic = false;
  // Names of the markers placed on the member.
  std::vector<std::string> attributes;
  std::function<std::any(const void* instance)> get;
  // Throws std::bad_any_cast for a value of another type.
  std::function<void(void* instance, const std::any& value)> set;

  bool HasAttribute(std::string_view attribute) const;

  template <class T, class V>
  static MemberInfo Field(std::string name, V T::*member, std::vector<std::string> attributes = {}) {
    MemberInfo info = Make<V>(std::move(name), Kind::Field, false);
    info.attributes = std::move(attributes);
    info.get = [member](const void* instance) { return std::any(static_cast<const T*>(instance)->*member); };
    info.set = [member](void* instance, const std::any& value) {
      static_cast<T*>(instance)->*member = std::any_cast<const V&>(value);
    };
    return info;
  }
  template <class V>
  static MemberInfo StaticField(std::string name, V* variable) {
    MemberInfo info = Make<V>(std::move(name), Kind::Field, true);
    info.get = [variable](const void*) { return std::any(*variable); };
    info.set = [variable](void*, const std::any& value) { *variable = std::any_cast<const V&>(value); };
    return info;
  }
  template <class T, class V>
  static MemberInfo Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
    MemberInfo info = Make<V>(std::move(name), Kind::Property, false);
    if (get) info.get = [get](const void* instance) { return std::any(get(*static_cast<const T*>(instance))); };
    if (set) {
      info.set = [set](void* instance, const std::any& value) {
        set(*static_cast<T*>(instance), std::any_cast<const V&>(value));
      };
    }
    return info;
  }
  template <class V>
  static MemberInfo StaticProperty(std::string name, std::function<V()> get, std::function<void(V)> set) {
    MemberInfo info = Make<V>(std::move(name), Kind::Property, true);
    if (get) info.get = [get](const void*) { return std::any(get()); };
    if (set) info.set = [set](void*, const std::any& value) { set(std::any_cast<const V&>(value)); };
    return info;
  }

 private:
  template <class V>
  static MemberInfo Make(std::string name, Kind kind, bool isStatic) {
    MemberInfo info;
    info.name = std::move(name);
    info.kind = kind;
    info.valueKind = ValueKindOf<V>();
    info.valueType = std::type_index(typeid(V));
    info.isStatic = isStatic;
    return info;
  }
};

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
  // The library that registered the type.
  const std::string& GetAssembly() const noexcept { return assembly_; }
  // The reflected members, in the order they were added (AddMember).
  const std::vector<MemberInfo>& GetMembers() const noexcept { return members_; }
  // The first member of that exact name and kind.
  const MemberInfo* FindMember(std::string_view name, MemberInfo::Kind kind) const;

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
  std::string assembly_;
  std::function<bool(const Object*)> isInstance_;
  std::vector<MemberInfo> members_;
  bool isEnum_ = false;
  std::vector<EnumValue> enumValues_;
};

// The types one library registered, in registration order.
struct AssemblyInfo {
  std::string name;
  std::vector<const TypeInfo*> types;
};

// The process-wide table of registered classes. Registration happens from explicit, ordered lists
// (never from static initialisers, which a static library drops); lookups are safe from any thread.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Registers T under its full name with the registered base `Base` (void for none). Registering a
  // type again returns the first registration; a base must be registered before its derived types.
  // `assembly` names the registering library (the platform's: kEngineAssembly).
  static constexpr const char* kEngineAssembly = "engine";
  template <class T, class Base = void>
  const TypeInfo& Register(std::string fullName, std::string assembly = kEngineAssembly);

  // Registers the enumeration E under its full name with its named values (any order; they are kept
  // in unsigned bit-pattern order). Registering it again returns the first registration.
  template <class E>
  const TypeInfo& RegisterEnum(std::string fullName, const std::vector<std::pair<std::string, E>>& values,
                               std::string assembly = kEngineAssembly);
  // Adds a reflected member to a registered type; a member of the same name and kind is replaced.
  void AddMember(const TypeInfo& type, MemberInfo member);
  // The registering libraries in the order their first type was registered.
  std::vector<const AssemblyInfo*> GetAssemblies() const;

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
  const TypeInfo& Add(std::string fullName, std::string assembly, const TypeInfo* base, std::type_index cppType,
                      std::function<bool(const Object*)> isInstance,
                      std::vector<TypeInfo::EnumValue>* enumValues = nullptr);
  const TypeInfo* FindLocked(std::type_index type) const;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<AssemblyInfo>> assemblies_;
  std::unordered_map<std::type_index, const TypeInfo*> byCppType_;
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
  std::map<std::string, const TypeInfo*, std::less<>> byFullName_;
};

template <class T, class Base>
const TypeInfo& TypeRegistry::Register(std::string fullName, std::string assembly) {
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
  return Add(std::move(fullName), std::move(assembly), base, std::type_index(typeid(T)), std::move(isInstance));
}

template <class E>
const TypeInfo& TypeRegistry::RegisterEnum(std::string fullName,
                                           const std::vector<std::pair<std::string, E>>& values,
                                           std::string assembly) {
  static_assert(std::is_enum_v<E> && sizeof(E) <= sizeof(std::int32_t), "a 32-bit enumeration");
  std::vector<TypeInfo::EnumValue> named;
  named.reserve(values.size());
  for (const auto& [name, value] : values) named.push_back({name, static_cast<std::int32_t>(value)});
  return Add(std::move(fullName), std::move(assembly), nullptr, std::type_index(typeid(E)), nullptr, &named);
}

}  // namespace engine
