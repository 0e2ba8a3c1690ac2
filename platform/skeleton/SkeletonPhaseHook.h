/*
 * Ties a component's per-frame step to the current player's animation phase and dumps playback
 * state to JSON. The player pointer and handler id live in the component and belong together: the
 * caller stores the id that hooking returns, unhooking resets both, and an id of 0 means not
 * hooked.
 */
#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/FramePhase.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Ref.h"
#include "platform/skeleton/SkeletonPlayback.h"

namespace skeleton {

// Runs `step` on the component at every animation phase of the current player while hooked.
// Returns the handler id (the old one when already hooked).
template <class T, class Step>
int HookAnimationPhase(T* component, engine::Player*& hookedPlayer, int hookId, Step step) {
  engine::Player* player = engine::Player::Current();
  if (player == nullptr || hookId != 0) return hookId;
  engine::Ref<T> self = component;
  hookedPlayer = player;
  return player->AddPhaseHandler(engine::FramePhase::Animation, [self, step] {
    if (!self) return;
    T* me = self.Get();
    std::shared_ptr<engine::Object> keep = me->shared_from_this();  // a handler may destroy it
    engine::Guarded(me, [&] { step(*me); });
  });
}

inline void UnhookAnimationPhase(engine::Player*& hookedPlayer, int& hookId) {
  // The stored pointer is only called through while it is still the current player; otherwise the
  // registration is just forgotten.
  if (hookId != 0 && hookedPlayer == engine::Player::Current()) hookedPlayer->RemovePhaseHandler(hookId);
  hookId = 0;
  hookedPlayer = nullptr;
}

inline void DumpPlayback(const SkeletonPlayback& playback, nlohmann::json& fields) {
  const auto& data = playback.GetData();
  fields["skeleton"] = data ? data->GetName() : "";
  fields["initialSkinName"] = playback.initialSkinName;
  fields["startingAnimation"] = playback.startingAnimation;
  fields["timeScale"] = playback.timeScale;
  if (const auto& state = playback.GetAnimationState()) {
    // Without a current entry on track 0, neither animation nor time is written.
    if (auto current = state->GetCurrent(0)) {
      fields["animation"] = current->GetAnimation().name;
      fields["time"] = current->GetTrackTime();
    }
  }
}

}  // namespace skeleton
