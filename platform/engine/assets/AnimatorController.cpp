/*
 * Lists the clips of a controller and lets an override controller swap clips of its base by name.
 * Lookups try the override first and then the base, and destroyed objects count as absent. The
 * controllers share ownership of clips and bases but hand out plain pointers, which callers must
 * not keep beyond the objects' lives.
 */
#include "platform/engine/assets/AnimatorController.h"

#include <algorithm>

#include "platform/engine/assets/AnimationClip.h"

namespace engine {

AnimatorController::AnimatorController(std::string name, std::vector<std::shared_ptr<AnimationClip>> clips,
                                       nlohmann::json data)
    : RuntimeAnimatorController(std::move(name)), clips_(std::move(clips)), data_(std::move(data)) {}

std::vector<AnimationClip*> AnimatorController::GetAnimationClips() const {
  std::vector<AnimationClip*> out;
  for (const auto& clip : clips_) {
    if (IsAlive(clip)) out.push_back(clip.get());
  }
  return out;
}

AnimatorOverrideController::AnimatorOverrideController(std::string name,
                                                       std::shared_ptr<RuntimeAnimatorController> base)
    : RuntimeAnimatorController(std::move(name)), base_(std::move(base)) {}

RuntimeAnimatorController* AnimatorOverrideController::GetBaseController() const noexcept {
  return IsAlive(base_) ? base_.get() : nullptr;
}

void AnimatorOverrideController::SetBaseController(std::shared_ptr<RuntimeAnimatorController> base) {
  base_ = std::move(base);
  // Overrides are keyed by the clip names of the old base, so they do not carry over.
  overrides_.clear();
}

AnimationClip* AnimatorOverrideController::Get(std::string_view originalName) const {
  for (const auto& [name, clip] : overrides_) {
    // A destroyed override is passed over, so the base's own clip shows again.
    if (name == originalName && IsAlive(clip)) return clip.get();
  }
  const RuntimeAnimatorController* base = GetBaseController();
  if (base == nullptr) return nullptr;
  for (AnimationClip* clip : base->GetAnimationClips()) {
    if (clip->GetName() == originalName) return clip;
  }
  return nullptr;
}

// Fails without a live base or when the base has no clip of that name. A null clip removes the
// override and still returns true.
bool AnimatorOverrideController::Set(std::string_view originalName, std::shared_ptr<AnimationClip> clip) {
  const RuntimeAnimatorController* base = GetBaseController();
  if (base == nullptr) return false;
  const auto clips = base->GetAnimationClips();
  if (std::none_of(clips.begin(), clips.end(),
                   [&](AnimationClip* c) { return c->GetName() == originalName; })) {
    return false;
  }
  // Erasing first keeps one entry per name.
  std::erase_if(overrides_, [&](const auto& entry) { return entry.first == originalName; });
  if (clip) overrides_.emplace_back(std::string(originalName), std::move(clip));
  return true;
}

std::vector<AnimationClip*> AnimatorOverrideController::GetAnimationClips() const {
  std::vector<AnimationClip*> out;
  const RuntimeAnimatorController* base = GetBaseController();
  if (base == nullptr) return out;
  // Same length and order as the base's list; two base clips sharing a name both give the result
  // of one lookup.
  for (AnimationClip* clip : base->GetAnimationClips()) out.push_back(Get(clip->GetName()));
  return out;
}

}  // namespace engine
