/*
 * Keeps the table of run-time type descriptions and answers lookups by C++ type, by name or by
 * object. Add is the one entry point behind Register and RegisterEnum: it creates the TypeInfo,
 * files it under its assembly and fills the three indexes. Each TypeInfo is held by a unique_ptr
 * and none is removed, so the pointers handed out stay valid while the table grows. One mutex
 * guards the tables, and it is not recursive, so code already holding it has to use FindLocked.
 */
#include "platform/engine/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

TypeInfo::TypeInfo(std::string name, std::string fullName, const TypeInfo* base, std::type_index cppType,
                   std::function<bool(const Object*)> isInstance)
    : name_(std::move(name)),
      fullName_(std::move(fullName)),
      base_(base),
      cppType_(cppType),
      isInstance_(std::move(isInstance)) {}

// Compares addresses, which works because the registry keeps a single TypeInfo per C++ type.
bool TypeInfo::IsSubclassOf(const TypeInfo& other) const noexcept {
  for (const TypeInfo* type = this; type != nullptr; type = type->base_) {
    if (type == &other) return true;
  }
  return false;
}

int TypeInfo::GetDepth() const noexcept {
  int depth = 0;
  for (const TypeInfo* type = base_; type != nullptr; type = type->base_) ++depth;
  return depth;
}

// Searches this type only, not its bases. The result points into members_, so a later AddMember on
// the same type may invalidate it.
const MemberInfo* TypeInfo::FindMember(std::string_view name, MemberInfo::Kind kind) const {
  for (const MemberInfo& member : members_) {
    if (member.kind == kind && member.name == name) return &member;
  }
  return nullptr;
}

bool MemberInfo::HasAttribute(std::string_view attribute) const {
  return std::find(attributes.begin(), attributes.end(), attribute) != attributes.end();
}

void TypeRegistry::AddMember(const TypeInfo& type, MemberInfo member) {
  std::lock_guard lock(mutex_);
  // The caller holds a const reference; the search by address yields the registry's own mutable
  // entry and proves that the type belongs here.
  for (const auto& owned : types_) {
    if (owned.get() != &type) continue;
    for (MemberInfo& existing : owned->members_) {
      if (existing.kind == member.kind && existing.name == member.name) {
        // Replacing in place keeps the member's position in the order.
        existing = std::move(member);
        return;
      }
    }
    owned->members_.push_back(std::move(member));
    return;
  }
  throw std::invalid_argument("AddMember: " + type.GetFullName() + " is not registered here");
}

std::vector<const AssemblyInfo*> TypeRegistry::GetAssemblies() const {
  std::lock_guard lock(mutex_);
  std::vector<const AssemblyInfo*> all;
  all.reserve(assemblies_.size());
  for (const auto& assembly : assemblies_) all.push_back(assembly.get());
  return all;
}

bool TypeInfo::IsInstance(const Object* object) const {
  // The test function is empty for enumerations and for classes not derived from Object, so they
  // have no instances here.
  return object != nullptr && isInstance_ && isInstance_(object);
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo& TypeRegistry::Add(std::string fullName, std::string assembly, const TypeInfo* base,
                                  std::type_index cppType,
                                  std::function<bool(const Object*)> isInstance,
                                  std::vector<TypeInfo::EnumValue>* enumValues) {
  std::lock_guard lock(mutex_);
  // Checked first, so a repeated registration returns the existing entry and its other arguments
  // are ignored. The name checks then run before any table changes, so a refused type leaves
  // nothing behind.
  if (const TypeInfo* existing = FindLocked(cppType)) return *existing;
  if (fullName.empty()) throw std::invalid_argument("a registered type needs a full name");
  if (byFullName_.count(fullName) != 0) {
    throw std::logic_error("two types registered under the full name " + fullName);
  }
  // "engine.UI.Image" gets the simple name "Image"; a name without a dot is used whole.
  const std::size_t dot = fullName.rfind('.');
  std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
  // The constructor is private to TypeInfo and its friend, so make_unique could not call it.
  types_.push_back(std::unique_ptr<TypeInfo>(
      new TypeInfo(name, fullName, base, cppType, std::move(isInstance))));
  TypeInfo* added = types_.back().get();
  added->assembly_ = assembly;
  auto library = std::find_if(assemblies_.begin(), assemblies_.end(),
                              [&assembly](const auto& known) { return known->name == assembly; });
  if (library == assemblies_.end()) {
    assemblies_.push_back(std::make_unique<AssemblyInfo>(AssemblyInfo{assembly, {}}));
    // Looked up again because push_back may have invalidated the old iterator.
    library = std::prev(assemblies_.end());
  }
  (*library)->types.push_back(added);
  if (enumValues != nullptr) {
    added->isEnum_ = true;
    added->enumValues_ = std::move(*enumValues);
    // Values 2, -1, 0 end up as 0, 2, -1, since -1 reads as the largest unsigned number. The
    // stable sort keeps names sharing a value in the order given.
    std::stable_sort(added->enumValues_.begin(), added->enumValues_.end(),
                     [](const TypeInfo::EnumValue& a, const TypeInfo::EnumValue& b) {
                       return static_cast<std::uint32_t>(a.value) < static_cast<std::uint32_t>(b.value);
                     });
  }
  byCppType_.emplace(cppType, added);
  byName_.emplace(std::move(name), added);  // keeps the first type of a simple name
  byFullName_.emplace(std::move(fullName), added);
  return *added;
}

// The caller must hold mutex_.
const TypeInfo* TypeRegistry::FindLocked(std::type_index type) const {
  auto it = byCppType_.find(type);
  return it == byCppType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  std::lock_guard lock(mutex_);
  return FindLocked(type);
}

const TypeInfo* TypeRegistry::FindByName(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByFullName(std::string_view fullName) const {
  std::lock_guard lock(mutex_);
  auto it = byFullName_.find(fullName);
  return it == byFullName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object* object) const {
  if (object == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  if (const TypeInfo* exact = FindLocked(std::type_index(typeid(*object)))) return exact;
  // An unregistered class: the deepest registered type the object is an instance of.
  const TypeInfo* nearest = nullptr;
  for (const auto& type : types_) {
    // Only a strictly greater depth replaces the candidate, so among equally deep matches the one
    // registered first wins.
    if (type->IsInstance(object) && (nearest == nullptr || type->GetDepth() > nearest->GetDepth())) {
      nearest = type.get();
    }
  }
  return nearest;
}

std::vector<const TypeInfo*> TypeRegistry::GetAll() const {
  std::lock_guard lock(mutex_);
  std::vector<const TypeInfo*> all;
  all.reserve(types_.size());
  for (const auto& type : types_) all.push_back(type.get());
  return all;
}

}  // namespace engine
