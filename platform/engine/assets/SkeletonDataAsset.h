#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {

// Stored skeletal animation data: the skeleton file (JSON or binary), the atlas text and its page
// textures, scale and default mix. The skeleton runtime builds its skeletons from these.
class SkeletonDataAsset : public Object {
 public:
  SkeletonDataAsset(std::string name, std::vector<std::uint8_t> skeletonData, std::string atlasText,
                    std::vector<std::shared_ptr<Texture2D>> textures, float scale, float defaultMix)
      : Object(std::move(name)),
        skeletonData_(std::move(skeletonData)),
        atlasText_(std::move(atlasText)),
        textures_(std::move(textures)),
        scale_(scale),
        defaultMix_(defaultMix) {}

  const std::vector<std::uint8_t>& GetSkeletonData() const noexcept { return skeletonData_; }
  const std::string& GetAtlasText() const noexcept { return atlasText_; }
  std::vector<Texture2D*> GetTextures() const {
    std::vector<Texture2D*> out;
    for (const auto& t : textures_) {
      if (IsAlive(t)) out.push_back(t.get());
    }
    return out;
  }
  float GetScale() const noexcept { return scale_; }
  float GetDefaultMix() const noexcept { return defaultMix_; }

 private:
  std::vector<std::uint8_t> skeletonData_;
  std::string atlasText_;
  std::vector<std::shared_ptr<Texture2D>> textures_;
  float scale_;
  float defaultMix_;
};

}  // namespace engine
