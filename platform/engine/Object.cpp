/*
 * Hands out instance ids, makes readable type names and carries out destruction. Destroy queues
 * the object with the current World, or destroys it on the spot when there is none;
 * DestroyImmediate runs the virtual DestroyNow and then passes its owning pointer to the World.
 */
#include "platform/engine/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/engine/World.h"

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  // Unqualified: drop namespaces, but not inside template arguments.
  const auto angle = name.find('<');
  // The search ends at the first '<': "engine::Box<engine::Item>" becomes "Box<engine::Item>",
  // where an unbounded one would leave "Item>".
  const auto colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

Object::Object(std::string name) : instanceId_(nextInstanceId.fetch_add(1)), name_(std::move(name)) {}

// The shared_from_this base is built afresh, so the copy does not share the original's ownership.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(), instanceId_(nextInstanceId.fetch_add(1)), name_(other.name_) {}

Object::~Object() = default;

std::string Object::GetTypeName() const { return DemangledTypeName(typeid(*this)); }

void Object::DestroyNow() { destroyed_ = true; }

void Destroy(Object* object) {
  if (!IsAlive(object) || object->destroyStarted_) return;
  if (!object->CanBeDestroyed()) return;
  if (detail::World* world = detail::World::Current()) {
    world->QueueDestroy(object);
  } else {
    DestroyImmediate(object);
  }
}

void DestroyImmediate(Object* object) {
  if (!IsAlive(object) || object->destroyStarted_) return;
  if (!object->CanBeDestroyed()) return;
  // Raised first, so that a callback which destroys this same object again returns at the checks
  // above.
  object->destroyStarted_ = true;
  // Keep the object alive through its own callbacks even if they drop the last owner.
  std::shared_ptr<Object> keep = object->weak_from_this().lock();
  object->DestroyNow();
  // Holds even when an override of DestroyNow did not reach Object::DestroyNow.
  object->destroyed_ = true;
  if (detail::World* world = detail::World::Current()) world->Bury(std::move(keep));
}

}  // namespace engine
