/*
 * Builds a skeleton and its animation state from shared data and advances them together. The two
 * are made and dropped as a pair, and Update runs time first, then the pose, then the world
 * transforms.
 */
#include "platform/skeleton/SkeletonPlayback.h"

#include <cmath>

#include "platform/engine/Console.h"

namespace skeleton {

SkeletonPlayback::SkeletonPlayback(const SkeletonPlayback& other)
    : initialSkinName(other.initialSkinName),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      data_(other.data_) {}

void SkeletonPlayback::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  Clear();
  Initialize(true);
}

bool SkeletonPlayback::Initialize(bool overwrite) {
  if (!data_) {
    Clear();
    return false;
  }
  if (state_ && !overwrite) return true;
  // Both are built in locals first, so a constructor that throws leaves the old pair in place.
  auto skeleton = std::make_unique<Skeleton>(data_);
  auto state = std::make_shared<AnimationState>(data_);
  if (!initialSkinName.empty() && !skeleton->SetSkin(initialSkinName)) {
    engine::Console::LogWarning("skeleton " + data_->GetName() + " has no skin " + initialSkinName);
  }
  skeleton_ = std::move(skeleton);
  state_ = std::move(state);
  if (!startingAnimation.empty()) {
    if (const Animation* animation = data_->FindAnimation(startingAnimation)) {
      state_->SetAnimation(0, *animation, startingLoop);
    } else {
      engine::Console::LogWarning("skeleton " + data_->GetName() + " has no animation " + startingAnimation);
    }
  }
  // Gives the setup pose its world transforms before the first Update; the starting animation is
  // not applied until then.
  skeleton_->UpdateWorldTransform();
  return true;
}

void SkeletonPlayback::Clear() noexcept {
  state_.reset();
  skeleton_.reset();
}

void SkeletonPlayback::Update(float seconds) {
  if (!state_) return;
  // A handler may replace or clear the state during the update; keep both alive to the end.
  std::shared_ptr<AnimationState> state = state_;
  // A negative, NaN or infinite timeScale counts as 0: time stops, but the pose is still applied.
  const float scale = std::isfinite(timeScale) && timeScale > 0 ? timeScale : 0;
  state->Update(seconds * scale);
  // A handler that replaced the state also replaced the skeleton, which the old state must not
  // pose.
  if (state_ != state || !skeleton_) return;
  // Starting from the setup pose keeps bones that the current animation does not move from holding
  // an earlier pose.
  skeleton_->SetBonesToSetupPose();
  state->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

}  // namespace skeleton
