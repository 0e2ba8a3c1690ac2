#pragma once

#include "platform/bridge/Callback.h"
#include "platform/engine/MonoBehaviour.h"
#include "core/containers/HandlerList.h"

namespace club {

// Relays the animation event "AniFinish" (clips call it by name at their end) to script callbacks.
class OrvaneAniFinishHandler : public engine::MonoBehaviour {
 public:
  struct OnFinishCallback : bridge::Callback<void()> {
    using Callback::Callback;
  };

  OrvaneAniFinishHandler() = default;
  // Callbacks are added at run time: a copy starts without any.
  OrvaneAniFinishHandler(const OrvaneAniFinishHandler& other) : engine::MonoBehaviour(other) {}

  // Adds to the callbacks (earlier ones stay; the same one may come twice; an empty one adds nothing).
  void SetOnFinishCallback(OnFinishCallback callback);
  // Calls the callbacks in the order they were added; nothing without any.
  void AniFinish();
  int GetCallbackCount() const noexcept { return callbacks_.Count(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnDestroy() override { callbacks_.Clear(); }

 private:
  HandlerList<OnFinishCallback> callbacks_;
};

}  // namespace club
