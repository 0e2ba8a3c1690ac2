#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/assets/DataAsset.h"

namespace engine {
class Material;
class TextAsset;
class Texture;
}  // namespace engine

namespace skeleton {

class Atlas;

// A texture atlas as an asset: the atlas (our JSON form, from a text asset) and the materials that
// draw its pages. Stored as a data asset of type "skeleton.AtlasAsset":
//   {"type": "skeleton.AtlasAsset", "fields": {"atlas": {"asset": "<text asset path>"},
//                                              "materials": [{"asset": "<material path>"}, ...]}}
// An atlas text that does not parse is logged and leaves the asset without an atlas.
class AtlasAsset : public engine::DataAsset {
 public:
  AtlasAsset() = default;
  AtlasAsset(std::string name, std::shared_ptr<const Atlas> atlas,
             std::vector<std::shared_ptr<engine::Material>> materials);

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
  void OnAfterLoad() override;

  // Null when the atlas is missing or did not parse.
  const std::shared_ptr<const Atlas>& GetAtlas() const noexcept { return atlas_; }
  // Live materials, in stored order.
  std::vector<engine::Material*> GetMaterials() const;
  // The main texture of the first material. Throws engine::NullReferenceError without a material.
  engine::Texture* GetMainTexture() const;

 private:
  std::shared_ptr<engine::TextAsset> atlasText_;
  std::shared_ptr<const Atlas> atlas_;
  std::vector<std::shared_ptr<engine::Material>> materials_;
};

}  // namespace skeleton
