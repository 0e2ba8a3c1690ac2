#pragma once

#include <memory>

#include "platform/bridge/Stack.h"
#include "platform/engine/Task.h"

namespace bridge {

// Lua coroutine support for host tasks: registers the class of engine tasks (`bridge.Task`, full
// name "engine.Task", with IsDone() and GetStatus(), the TaskStatus number), so that a binding
// that returns an engine::Task gives scripts something coroutine.waitfor can wait on. The waits
// themselves are the start-up library's, advanced by the per-frame driver. Call once per state,
// with no class open.
void RegisterCoroutineSupport(LuaState& state);

template <>
struct Stack<engine::Task> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    return detail::TestObject<engine::Task>(L, state, idx);
  }
  static engine::Task Get(lua_State* L, LuaState& state, int idx) {
    engine::Task* task = detail::GetObject<engine::Task>(L, state, idx);
    return task != nullptr ? *task : engine::Task();
  }
  // A new proxy of a copy (copies share the task).
  static void Push(lua_State* L, LuaState& state, const engine::Task& task) {
    auto copy = std::make_shared<engine::Task>(task);
    state.PushObject(L, copy.get(), copy);
  }
};

}  // namespace bridge
