/*
 * Forwards the engine's three frame passes to a Lua state, looking the state up through its shared
 * handle on each pass, so that a state closed in between is skipped instead of reached through a
 * stale pointer.
 */
#include "platform/bridge/LuaLooper.h"

#include "platform/bridge/LuaState.h"
#include "platform/engine/Time.h"

namespace bridge {

void LuaLooper::SetLuaState(LuaState* state) {
  handle_ = state != nullptr ? state->GetHandle() : nullptr;
}

void LuaLooper::Update() {
  if (LuaState* state = GetLuaState()) {
    state->CallFrame(FrameEvent::Update, engine::Time::GetDeltaTime(), engine::Time::GetUnscaledDeltaTime());
  }
}

void LuaLooper::LateUpdate() {
  if (LuaState* state = GetLuaState()) state->CallFrame(FrameEvent::LateUpdate);
}

void LuaLooper::FixedUpdate() {
  if (LuaState* state = GetLuaState())
    state->CallFrame(FrameEvent::FixedUpdate, engine::Time::GetFixedDeltaTime());
}

}  // namespace bridge
