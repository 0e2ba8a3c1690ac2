#pragma once

// The asset objects the media tests use, made in one place.
#include <memory>
#include <string>

#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"

namespace media_test {

inline std::shared_ptr<engine::AudioClip> MakeAudioClip(const std::string& name, float seconds) {
  return std::make_shared<engine::AudioClip>(name, seconds);
}

inline std::shared_ptr<engine::AnimationClip> MakeAnimationClip(const std::string& name, float seconds,
                                                                bool loop) {
  return std::make_shared<engine::AnimationClip>(name, seconds, loop);
}

inline std::shared_ptr<engine::Material> MakeMaterial(const std::string& name) {
  return std::make_shared<engine::Material>(name);
}

inline std::shared_ptr<engine::RenderTexture> MakeRenderTexture(int width, int height) {
  return std::make_shared<engine::RenderTexture>(width, height);
}

}  // namespace media_test
