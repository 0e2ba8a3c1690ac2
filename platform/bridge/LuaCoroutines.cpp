/*
 * Registers the task class inside its module through the state's begin and end calls, which nest
 * and so must close class first, then module.
 */
#include "platform/bridge/LuaCoroutines.h"

#include "platform/bridge/Bind.h"

namespace bridge {

namespace {
int StatusOf(const engine::Task& task) {
  return static_cast<int>(task.GetStatus());
}
}  // namespace

void RegisterCoroutineSupport(LuaState& state) {
  state.BeginModule("bridge");
  state.BeginClass<engine::Task>("Task", "engine.Task");
  state.Function("IsDone", Fixed<&engine::Task::IsDone>);
  // Tests the pointer before StatusOf dereferences it, so a null task surfaces as a
  // NullReferenceError.
  state.Function("GetStatus", Fixed<[](engine::Task* task) {
                   if (task == nullptr) throw engine::NullReferenceError(std::string(texts::kNullReference));
                   return StatusOf(*task);
                 }>);
  state.Function("__tostring", &ObjectToString);
  state.EndClass();
  state.EndModule();
}

}  // namespace bridge
