#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/AnimationClip.h"

namespace engine {

// One clip of an Animation component, under the name it was added with.
class AnimationState {
 public:
  const std::string& GetName() const noexcept { return name_; }
  AnimationClip* GetClip() const noexcept { return clip_.Get(); }
  // Seconds into the clip; settable.
  float GetTime() const noexcept { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float GetNormalizedTime() const;
  void SetNormalizedTime(float normalized);
  float GetLength() const;
  float GetSpeed() const noexcept { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float GetWeight() const noexcept { return weight_; }
  void SetWeight(float weight) { weight_ = weight; }
  // An enabled state plays: it advances with the frames and is applied to the object.
  bool IsEnabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsLooping() const;

 private:
  friend class Animation;
  std::string name_;
  Ref<AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
  float weight_ = 1;
  bool enabled_ = false;
  bool stepped_ = false;  // a step has played it since it was started
};

// The clip-list animation component: clips added under names, played one at a time (Play stops
// the others). A playing clip advances by game time in the frame's Animation phase and is applied
// to the object; a clip that does not loop stops at its end (time back to 0). Sample applies the
// enabled clips at their current times without advancing. A step fires the events of each playing
// clip whose times its playback crosses (AnimationEventMethods), an event at 0 at the first step.
class Animation : public MonoBehaviour {
 public:
  Animation() = default;
  Animation(const Animation& other);

  // A name already present is replaced.
  void AddClip(AnimationClip* clip, std::string name);
  void RemoveClip(std::string_view name);
  // Removes every state holding this clip.
  void RemoveClip(AnimationClip* clip);
  AnimationClip* GetClip(std::string_view name) const;
  int GetClipCount() const noexcept { return static_cast<int>(states_.size()); }
  // Null for an unknown name.
  AnimationState* GetState(std::string_view name) const;
  AnimationState* operator[](std::string_view name) const { return GetState(name); }
  const std::vector<std::unique_ptr<AnimationState>>& GetStates() const noexcept { return states_; }

  // The clip played by Play() and, with play-automatically set, when the component is enabled.
  AnimationClip* GetDefaultClip() const noexcept { return defaultClip_.Get(); }
  void SetDefaultClip(AnimationClip* clip) { defaultClip_ = clip; }
  bool GetPlayAutomatically() const noexcept { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

  // False for an unknown name. A clip that is already playing goes on; otherwise it starts at 0.
  bool Play(std::string_view name);
  bool Play();
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  void Sample();

  // Advances by `deltaTime` seconds of game time (the Animation phase's call).
  void StepFrame(float deltaTime);

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::unique_ptr<AnimationState>> states_;
  Ref<AnimationClip> defaultClip_;
  bool playAutomatically_ = true;
};

}  // namespace engine
