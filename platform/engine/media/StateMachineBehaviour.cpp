/*
 * Keeps one process-wide table from behaviour name to factory, filled through Register and read by
 * Create, which gives the caller sole ownership of a fresh instance.
 */
#include "platform/engine/media/StateMachineBehaviour.h"

#include <map>
#include <set>
#include <utility>

#include "platform/engine/Console.h"

namespace engine {

namespace {

std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>, std::less<>>& Factories() {
  // Built on the first call, so registration can come before any other use. The transparent
  // std::less<> lets Create search by string_view without building a string.
  static std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>, std::less<>> factories;
  return factories;
}

}  // namespace

void StateMachineBehaviour::Add(std::string name, std::function<std::unique_ptr<StateMachineBehaviour>()> factory) {
  Factories().insert_or_assign(std::move(name), std::move(factory));
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view name) {
  auto& factories = Factories();
  auto found = factories.find(name);
  if (found != factories.end()) return found->second();
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    Console::LogWarning("The state machine behaviour " + std::string(name) + " is not registered");
  return nullptr;
}

}  // namespace engine
