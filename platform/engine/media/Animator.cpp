#include "platform/engine/media/Animator.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {
namespace {

const AnimatorState* StateAt(const RuntimeAnimatorController* controller, int layer, int state) {
  if (controller == nullptr || layer < 0 || state < 0) return nullptr;
  const auto& layers = controller->layers;
  if (static_cast<std::size_t>(layer) >= layers.size()) return nullptr;
  const auto& states = layers[static_cast<std::size_t>(layer)].states;
  if (static_cast<std::size_t>(state) >= states.size()) return nullptr;
  return &states[static_cast<std::size_t>(state)];
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  // FNV-1a, folded into the signed range of the hashes callers store.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  if (name.empty()) return false;
  if (stateName == name) return true;
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
         stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
  controller_ = controller;
  ResetLayers();
}

void Animator::ResetLayers() {
  layers_.clear();
  RuntimeAnimatorController* controller = controller_.Get();
  if (controller == nullptr) return;
  layers_.resize(controller->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].current = controller->layers[i].states.empty() ? -1 : 0;
  }
}

std::vector<AnimationClip*> Animator::GetAnimationClips() const {
  RuntimeAnimatorController* controller = controller_.Get();
  return controller == nullptr ? std::vector<AnimationClip*>{} : controller->GetAnimationClips();
}

int Animator::GetLayerCount() const {
  RuntimeAnimatorController* controller = controller_.Get();
  return controller == nullptr ? 0 : static_cast<int>(controller->layers.size());
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= GetLayerCount()) return {};
  return controller_->layers[static_cast<std::size_t>(layer)].name;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  int state = -1;
  return layer >= 0 && FindLayerOf(stateName, layer, &state) == layer;
}

bool Animator::HasState(int layer, int stateNameHash) const {
  if (layer < 0 || layer >= GetLayerCount()) return false;
  for (const AnimatorState& state : controller_->layers[static_cast<std::size_t>(layer)].states) {
    if (StringToHash(state.name) == stateNameHash) return true;
  }
  return false;
}

int Animator::FindLayerOf(std::string_view stateName, int layer, int* state) const {
  const int count = GetLayerCount();
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? count - 1 : std::min(layer, count - 1);
  for (int at = first; at <= last; ++at) {
    const auto& states = controller_->layers[static_cast<std::size_t>(at)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == stateName) {
        *state = static_cast<int>(i);
        return at;
      }
    }
  }
  return -1;
}

float Animator::StateLength(int layer, int state) const {
  const AnimatorState* found = StateAt(controller_.Get(), layer, state);
  if (found == nullptr) return 1;
  AnimationClip* clip = found->clip.Get();
  if (clip == nullptr) return 1;
  const float length = clip->GetLength();
  return length > 0 && std::isfinite(length) ? length : 1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Request request;
  request.offset = std::isfinite(normalizedTime) ? normalizedTime : 0;
  RequestState(stateName, layer, request, "Play");
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  Request request;
  request.duration =
      std::isfinite(normalizedTransitionDuration) ? std::max(0.0f, normalizedTransitionDuration) : 0;
  request.offset = std::isfinite(normalizedTimeOffset) ? normalizedTimeOffset : 0;
  RequestState(stateName, layer, request, "CrossFade");
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float transitionSeconds, int layer,
                                    float fixedTimeOffset) {
  Request request;
  request.fixedTime = true;
  request.duration = std::isfinite(transitionSeconds) ? std::max(0.0f, transitionSeconds) : 0;
  request.offset = std::isfinite(fixedTimeOffset) ? fixedTimeOffset : 0;
  RequestState(stateName, layer, request, "CrossFadeInFixedTime");
}

void Animator::RequestState(std::string_view stateName, int layer, Request request, const char* what) {
  int state = -1;
  const int found = controller_ ? FindLayerOf(stateName, layer, &state) : -1;
  if (found < 0) {
    Console::LogWarning(std::string(what) + ": Animator does not have a state named " +
                            std::string(stateName) + " on layer " + std::to_string(layer),
                        this);
    return;
  }
  request.state = state;
  LayerRun& run = layers_[static_cast<std::size_t>(found)];
  run.hasRequest = true;
  run.request = request;
}

void Animator::StepFrame(float deltaTime) {
  if (!controller_ || static_cast<int>(layers_.size()) != GetLayerCount()) ResetLayers();
  const float advance = std::isfinite(deltaTime) ? deltaTime * speed_ : 0;
  for (std::size_t index = 0; index < layers_.size(); ++index) {
    LayerRun& run = layers_[index];
    const int layer = static_cast<int>(index);
    if (run.hasRequest) {
      run.hasRequest = false;
      const Request& request = run.request;
      const float targetLength = StateLength(layer, request.state);
      const float start = request.fixedTime ? request.offset : request.offset * targetLength;
      const float fade =
          request.fixedTime ? request.duration : request.duration * StateLength(layer, run.current);
      if (fade <= 0 || run.current < 0) {
        run.current = request.state;
        run.currentTime = start;
        run.next = -1;
      } else {
        run.next = request.state;
        run.nextTime = start;
        run.fadeSeconds = fade;
        run.fadeElapsed = 0;
      }
    }
    const AnimatorState* current = StateAt(controller_.Get(), layer, run.current);
    run.currentTime += advance * (current != nullptr ? current->speed : 1);
    if (run.next >= 0) {
      const AnimatorState* next = StateAt(controller_.Get(), layer, run.next);
      run.nextTime += advance * (next != nullptr ? next->speed : 1);
      run.fadeElapsed += std::fabs(advance);
      if (run.fadeElapsed >= run.fadeSeconds) {
        run.current = run.next;
        run.currentTime = run.nextTime;
        run.next = -1;
      }
    }
  }
}

AnimatorStateInfo Animator::Describe(int layer, int state, float seconds) const {
  AnimatorStateInfo info;
  const AnimatorState* found = StateAt(controller_.Get(), layer, state);
  if (found == nullptr) return info;
  info.name = found->name;
  info.layerName = GetLayerName(layer);
  info.shortNameHash = StringToHash(info.name);
  info.fullPathHash = StringToHash(info.layerName + "." + info.name);
  info.length = StateLength(layer, state);
  info.normalizedTime = seconds / info.length;
  info.speed = found->speed;
  AnimationClip* clip = found->clip.Get();
  info.loop = clip != nullptr && clip->IsLooping();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return Describe(layer, run.current, run.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return run.next < 0 ? AnimatorStateInfo{} : Describe(layer, run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
  return layers_[static_cast<std::size_t>(layer)].next >= 0;
}

void Animator::OnEnable() {
  detail::MediaRuntime::Get().Add(this);
}

void Animator::OnDisable() {
  detail::MediaRuntime::Get().Remove(this);
}

void Animator::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  RuntimeAnimatorController* controller = controller_.Get();
  fields["controller"] =
      controller != nullptr ? nlohmann::json(controller->GetName()) : nlohmann::json(nullptr);
  fields["speed"] = speed_;
  if (!layers_.empty()) {
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
    fields["state"] = info.name;
    fields["normalizedTime"] = info.normalizedTime;
  }
}

}  // namespace engine
