#pragma once

#include <memory>

#include "platform/bridge/LuaFunction.h"
#include "platform/engine/MonoBehaviour.h"

namespace bridge {

class LuaState;

// The per-frame driver: a component that calls the Lua-side start-up's frame functions of its
// state in the engine's passes (Update with delta and unscaled delta time, LateUpdate, FixedUpdate
// with the fixed step), which dispatch UpdateBeat, LateUpdateBeat and FixedUpdateBeat and advance
// the coroutine waits. It does nothing without a state, before the state's Start and after the
// state is closed. A failure of a frame function is logged by the engine's guard; the next frame
// calls again.
class LuaLooper : public engine::MonoBehaviour {
 public:
  void SetLuaState(LuaState* state);
  // Null when none was given or the state is closed.
  LuaState* GetLuaState() const noexcept { return handle_ != nullptr ? handle_->GetState() : nullptr; }

 protected:
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override { handle_.reset(); }

 private:
  std::shared_ptr<StateHandle> handle_;
};

}  // namespace bridge
