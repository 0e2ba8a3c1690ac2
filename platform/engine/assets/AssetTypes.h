#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

// Registers the asset layer's classes with the type registry (after the engine's own). Idempotent;
// the asset layer calls it before its first use, later layers may call it from their own lists.
void RegisterAssetTypes();

// "The exact type is T" (derived classes do not count).
template <class T>
bool IsExactly(const Object* object) noexcept {
  return object != nullptr && typeid(*object) == typeid(T);
}
// "Is a T or derives from T".
template <class T>
bool IsA(const Object* object) noexcept {
  return dynamic_cast<const T*>(object) != nullptr;
}
// Run-time forms for requests that carry a type (null type: anything).
bool IsExactly(const Object* object, const TypeInfo* type);
bool IsA(const Object* object, const TypeInfo* type);

}  // namespace engine
