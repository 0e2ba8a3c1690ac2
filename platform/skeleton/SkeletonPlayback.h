#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace skeleton {

// What the skeleton components share: the data, and the skeleton and animation state made from it,
// with the settings applied when a state is made (initial skin, starting animation). Plain object,
// owned by a component.
class SkeletonPlayback {
 public:
  // Settings (copied with the component).
  std::string initialSkinName;
  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1;

  SkeletonPlayback() = default;
  // Copies the data and the settings, not the skeleton or state.
  SkeletonPlayback(const SkeletonPlayback& other);
  SkeletonPlayback& operator=(const SkeletonPlayback&) = delete;

  const std::shared_ptr<const SkeletonData>& GetData() const noexcept { return data_; }
  // Sets the data and makes a new skeleton and state for it (none for null).
  void SetData(std::shared_ptr<const SkeletonData> data);
  // Makes a new skeleton and state from the data; without `overwrite` only when there is none.
  // Handlers subscribed to the old state stay with it. False without data.
  bool Initialize(bool overwrite);
  // Drops the skeleton and state (the data stays).
  void Clear() noexcept;
  bool IsValid() const noexcept { return state_ != nullptr; }

  Skeleton* GetSkeleton() noexcept { return skeleton_.get(); }
  const std::shared_ptr<AnimationState>& GetAnimationState() const noexcept { return state_; }

  // Advances the state by `seconds` (times timeScale) and poses the skeleton.
  void Update(float seconds);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationState> state_;
};

}  // namespace skeleton
