/*
 * Holds the process-wide list of methods that stored listeners can name, and runs those listeners.
 * UIEvent::Invoke passes each enabled call to Call, which resolves the target, looks the name up
 * with Find and hands over the argument that the mode selects. The mutex covers registration and
 * lookup but is released before the method runs, so a method may invoke further events without
 * deadlock.
 */
#include "platform/engine/ui/UIEvent.h"

#include <mutex>

#include "platform/engine/Console.h"

namespace engine::UI {
namespace {

struct Method {
  std::string name;
  std::function<bool(const Object&)> accepts;
  PersistentMethods::Invoker invoker;
};

struct Methods {
  std::mutex mutex;
  std::vector<Method> list;
};

Methods& TheMethods() {
  static Methods methods;
  return methods;
}

}  // namespace

void PersistentMethods::Add(std::string name, std::function<bool(const Object&)> accepts, Invoker invoker) {
  Methods& methods = TheMethods();
  std::lock_guard lock(methods.mutex);
  methods.list.push_back({std::move(name), std::move(accepts), std::move(invoker)});
}

const PersistentMethods::Invoker* PersistentMethods::Find(const Object& target, std::string_view name) {
  Methods& methods = TheMethods();
  std::lock_guard lock(methods.mutex);
  // The latest registration wins, so a derived class can replace a base's method.
  for (auto it = methods.list.rbegin(); it != methods.list.rend(); ++it) {
    // Registration order decides, not class depth: a base registered after its derived class takes
    // the call for both.
    if (it->name == name && it->accepts(target)) return &it->invoker;
  }
  return nullptr;
}

void PersistentMethods::Call(const PersistentCall& call, const PersistentArgument& eventArgument) {
  Object* target = call.target.Get();
  if (target == nullptr) {
    Console::LogWarning("persistent call " + call.methodName + ": the target is missing");
    return;
  }
  const Invoker* invoker = Find(*target, call.methodName);
  if (invoker == nullptr) {
    Console::LogWarning("persistent call " + call.methodName + ": no such method on " + target->GetName(),
                        target);
    return;
  }
  switch (call.mode) {
    case PersistentCall::Mode::EventDefined:
      (*invoker)(*target, eventArgument);
      break;
    // An empty argument makes the method use its own fallback; SetActive, for one, then receives
    // false.
    case PersistentCall::Mode::Void:
      (*invoker)(*target, PersistentArgument{});
      break;
    case PersistentCall::Mode::Fixed:
      (*invoker)(*target, call.argument);
      break;
  }
}

}  // namespace engine::UI
