#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Object.h"

namespace engine {

class AnimationClip;

// What an animator runs: a controller with its clips.
class RuntimeAnimatorController : public Object {
 public:
  virtual std::vector<AnimationClip*> GetAnimationClips() const = 0;

 protected:
  using Object::Object;
};

// A state machine (layers, states, transitions, parameters as stored) over its clips.
class AnimatorController : public RuntimeAnimatorController {
 public:
  AnimatorController(std::string name, std::vector<std::shared_ptr<AnimationClip>> clips,
                     nlohmann::json data);

  std::vector<AnimationClip*> GetAnimationClips() const override;
  const nlohmann::json& GetData() const noexcept { return data_; }

 private:
  std::vector<std::shared_ptr<AnimationClip>> clips_;
  nlohmann::json data_;
};

// Another controller with some of its clips replaced, addressed by the original clip's name.
class AnimatorOverrideController : public RuntimeAnimatorController {
 public:
  AnimatorOverrideController(std::string name, std::shared_ptr<RuntimeAnimatorController> base);

  RuntimeAnimatorController* GetBaseController() const noexcept;
  void SetBaseController(std::shared_ptr<RuntimeAnimatorController> base);
  // The clip that plays for the original clip of that name (the override, else the original);
  // null for a name the base does not use.
  AnimationClip* Get(std::string_view originalName) const;
  // Replaces (or with null restores) the clip for that original name; false for an unknown name.
  bool Set(std::string_view originalName, std::shared_ptr<AnimationClip> clip);
  int GetOverridesCount() const noexcept { return static_cast<int>(overrides_.size()); }
  // The base's clips with the overrides applied.
  std::vector<AnimationClip*> GetAnimationClips() const override;

 private:
  std::shared_ptr<RuntimeAnimatorController> base_;
  std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> overrides_;
};

}  // namespace engine
