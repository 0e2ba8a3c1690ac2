#pragma once

// The asset objects the media tests use, made in one place.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"

namespace media_test {

inline std::shared_ptr<engine::AudioClip> MakeAudioClip(const std::string& name, float seconds) {
  engine::AudioClip::Format format;
  format.length = seconds;
  return std::make_shared<engine::AudioClip>(name, format, std::vector<std::uint8_t>{});
}

// `curves` as the clip stores them (see ClipSampler.h).
inline std::shared_ptr<engine::AnimationClip> MakeAnimationClip(
    const std::string& name, float seconds, bool loop, nlohmann::json curves = nlohmann::json::array()) {
  return std::make_shared<engine::AnimationClip>(name, seconds, 60.0f,
                                                 loop ? engine::WrapMode::Loop : engine::WrapMode::Once,
                                                 false, nlohmann::json{{"curves", std::move(curves)}});
}

// A key of a curve that holds `value` from `time` on in straight lines.
inline nlohmann::json Key(float time, float value) {
  return {{"time", time}, {"value", value}};
}

inline std::shared_ptr<engine::Material> MakeMaterial(const std::string& name) {
  auto material = std::make_shared<engine::Material>(nullptr);
  material->SetName(name);
  return material;
}

inline std::shared_ptr<engine::RenderTexture> MakeRenderTexture(int width, int height) {
  return std::make_shared<engine::RenderTexture>(width, height, 0);
}

}  // namespace media_test
