/*
 * Plays named clips on a game object. Play and Stop only set flags and times on the states;
 * StepFrame does the work each frame: it advances the enabled states, poses the object through
 * Sample, fires the events passed on the way, and last stops clips that have ended. That order
 * matters, because events can run code that changes the state list. Enabling registers the
 * component with the media runtime, and disabling removes it and rewinds the clips.
 */
#include "platform/engine/media/Animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/ClipSampler.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {

float AnimationState::GetLength() const {
  AnimationClip* clip = clip_.Get();
  return clip == nullptr ? 0 : clip->GetLength();
}

bool AnimationState::IsLooping() const {
  AnimationClip* clip = clip_.Get();
  return clip != nullptr && clip->IsLooping();
}

float AnimationState::GetNormalizedTime() const {
  const float length = GetLength();
  // Time is not wrapped for looping clips, so 2.5 seconds into a looping clip of 1 second gives
  // 2.5. Without a clip the length is 0 and the result is 0.
  return length > 0 ? time_ / length : 0;
}

void AnimationState::SetNormalizedTime(float normalized) {
  time_ = normalized * GetLength();
}

Animation::Animation(const Animation& other)
    : MonoBehaviour(other), defaultClip_(other.defaultClip_), playAutomatically_(other.playAutomatically_) {
  // Each component owns its states, so they are copied one by one, including time, speed and
  // whether they are playing. Sharing them would make the copy and the source advance each other.
  for (const auto& state : other.states_) states_.push_back(std::make_unique<AnimationState>(*state));
}

void Animation::AddClip(AnimationClip* clip, std::string name) {
  if (clip == nullptr) return;
  // Replacing reuses the state object, so pointers from GetState stay valid and its speed, weight
  // and enabled flag carry over.
  if (AnimationState* existing = GetState(name)) {
    existing->clip_ = clip;
    existing->time_ = 0;
    return;
  }
  auto state = std::make_unique<AnimationState>();
  state->name_ = std::move(name);
  state->clip_ = clip;
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
  // Erasing destroys the state, so a pointer obtained earlier from GetState must not be used
  // afterwards.
  std::erase_if(states_, [name](const auto& state) { return state->name_ == name; });
}

void Animation::RemoveClip(AnimationClip* clip) {
  std::erase_if(states_, [clip](const auto& state) { return state->clip_.Get() == clip; });
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  AnimationState* state = GetState(name);
  return state == nullptr ? nullptr : state->GetClip();
}

AnimationState* Animation::GetState(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->name_ == name) return state.get();
  }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = GetState(name);
  if (target == nullptr) return false;
  for (const auto& state : states_) {
    if (state.get() != target) {
      state->enabled_ = false;
      state->stepped_ = false;
      state->time_ = 0;
    }
  }
  // Clearing the flag lets an event at the start time fire again on a fresh start, while a clip
  // already playing keeps it and does not repeat that event. The target's time is left alone: it
  // goes on from where it stands, which is 0 after a stop.
  if (!target->enabled_) target->stepped_ = false;
  target->enabled_ = true;
  target->weight_ = 1;
  return true;
}

bool Animation::Play() {
  AnimationClip* clip = defaultClip_.Get();
  if (clip == nullptr) return false;
  for (const auto& state : states_) {
    // The default is matched by clip, not by name, so it plays only if it was also added to the
    // list; the first match wins.
    if (state->clip_.Get() == clip) return Play(state->name_);
  }
  return false;
}

void Animation::Stop() {
  for (const auto& state : states_) {
    state->enabled_ = false;
    state->stepped_ = false;
    state->time_ = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* state = GetState(name)) {
    state->enabled_ = false;
    state->stepped_ = false;
    state->time_ = 0;
  }
}

bool Animation::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& state) { return state->enabled_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* state = GetState(name);
  return state != nullptr && state->enabled_;
}

void Animation::Sample() {
  GameObject* object = GetGameObject();
  if (object == nullptr) return;
  for (const auto& state : states_) {
    AnimationClip* clip = state->clip_.Get();
    if (state->enabled_ && clip != nullptr) SampleClip(*clip, *object, state->time_);
  }
}

void Animation::StepFrame(float deltaTime) {
  // A NaN or infinite step would stay in time_ for good, since every later step adds to it.
  if (!std::isfinite(deltaTime)) return;
  struct Crossing {
    Ref<AnimationClip> clip;
    float from;
    float to;
    bool fresh;
  };
  std::vector<Crossing> crossings;
  for (const auto& state : states_) {
    if (!state->enabled_) continue;
    const float before = state->time_;
    state->time_ += deltaTime * state->speed_;
    // The flag is read before the next line sets it, so just the first step after a start is
    // fresh. At speed 2, a step of 0.1 from 0.5 records 0.5 to 0.7.
    crossings.push_back({state->clip_, before, state->time_, !state->stepped_});
    state->stepped_ = true;
  }
  // Posing comes before the events, so receivers see the object at its new time, and before the
  // rewind below, so a finished clip does not snap back to its start.
  Sample();
  // Receivers may change the clip list or destroy the object: the crossings are a copy.
  Ref<GameObject> object(GetGameObject());
  for (const Crossing& crossing : crossings) {
    AnimationClip* clip = crossing.clip.Get();
    if (object == nullptr || IsDestroyed()) return;
    if (clip != nullptr) AnimationEventMethods::FireCrossed(*clip, *object, crossing.from, crossing.to, crossing.fresh);
  }
  // The list is walked anew because receivers may have added, removed or stopped states.
  for (const auto& state : states_) {
    if (!state->enabled_ || state->IsLooping()) continue;
    const float length = state->GetLength();
    // Backwards playback ends at 0 instead of at the length. A state without a clip has length 0,
    // so forwards it ends as soon as its time is 0 or more.
    const bool ended = state->speed_ >= 0 ? state->time_ >= length : state->time_ <= 0;
    if (ended) {
      state->enabled_ = false;
      state->stepped_ = false;
      state->time_ = 0;
    }
  }
}

void Animation::OnEnable() {
  detail::MediaRuntime::Get().Add(this);
  if (playAutomatically_ && defaultClip_) Play();
}

void Animation::OnDisable() {
  detail::MediaRuntime::Get().Remove(this);
  Stop();
}

void Animation::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  nlohmann::json clips = nlohmann::json::array();
  for (const auto& state : states_) {
    clips.push_back({{"name", state->name_}, {"playing", state->enabled_}, {"time", state->time_}});
  }
  fields["clips"] = std::move(clips);
}

}  // namespace engine
