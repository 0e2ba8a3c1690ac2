#include "platform/skeleton/SkeletonAnimation.h"

#include <nlohmann/json.hpp>

#include "platform/engine/FramePhase.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Player.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/skeleton/SkeletonPhaseHook.h"

namespace skeleton {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : engine::MonoBehaviour(other), playback_(other.playback_), color_(other.color_) {}

void SkeletonAnimation::Awake() {
  playback_.Initialize(false);
}

void SkeletonAnimation::OnEnable() {
  Hook();
}
void SkeletonAnimation::OnDisable() {
  Unhook();
}
void SkeletonAnimation::OnDestroy() {
  Unhook();
  playback_.Clear();
}

void SkeletonAnimation::Hook() {
  hookId_ = HookAnimationPhase(this, hookedPlayer_, hookId_, [](SkeletonAnimation& self) {
    self.playback_.Update(engine::Time::GetDeltaTime());
  });
}

void SkeletonAnimation::Unhook() {
  UnhookAnimationPhase(hookedPlayer_, hookId_);
}

void SkeletonAnimation::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  DumpPlayback(playback_, fields);
}

}  // namespace skeleton
