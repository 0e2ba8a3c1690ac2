/*
 * Loads and saves the references to an atlas text and its materials, and parses the text into the
 * atlas that callers get. ReadFields only resolves the references; OnAfterLoad does the parsing,
 * so it has to run after it. An asset made through the constructor gets its atlas ready-made and
 * has no text behind it.
 */
#include "platform/skeleton/AtlasAsset.h"

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/skeleton/Atlas.h"

namespace skeleton {

AtlasAsset::AtlasAsset(std::string name, std::shared_ptr<const Atlas> atlas,
                       std::vector<std::shared_ptr<engine::Material>> materials)
    : atlas_(std::move(atlas)), materials_(std::move(materials)) {
  SetName(std::move(name));
}

void AtlasAsset::ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) {
  if (auto it = fields.find("atlas"); it != fields.end() && !it->is_null()) {
    atlasText_ = resolver.ResolveAs<engine::TextAsset>(*it);
  }
  // Emptied first, so a second read does not append to the first. An absent atlas field, by
  // contrast, leaves the earlier text in place.
  materials_.clear();
  if (auto it = fields.find("materials"); it != fields.end() && it->is_array()) {
    for (const auto& reference : *it) {
      // A reference that resolves to nothing is dropped, so the materials after it move up.
      if (auto material = resolver.ResolveAs<engine::Material>(reference))
        materials_.push_back(std::move(material));
    }
  }
}

void AtlasAsset::WriteFields(nlohmann::json& fields) const {
  fields["atlas"] = engine::MakeAssetReference(atlasText_.get());
  nlohmann::json materials = nlohmann::json::array();
  for (const auto& material : materials_) materials.push_back(engine::MakeAssetReference(material.get()));
  fields["materials"] = std::move(materials);
}

void AtlasAsset::OnAfterLoad() {
  // Dropped before parsing, so a failed reload does not leave the earlier atlas in use.
  atlas_.reset();
  if (!atlasText_) {
    engine::Console::LogError("atlas asset " + GetName() + " has no atlas text", this);
    return;
  }
  std::string error;
  atlas_ = Atlas::TryParse(atlasText_->GetText(), &error);
  if (!atlas_) engine::Console::LogError("atlas asset " + GetName() + ": " + error, this);
}

std::vector<engine::Material*> AtlasAsset::GetMaterials() const {
  std::vector<engine::Material*> out;
  for (const auto& material : materials_) {
    if (engine::IsAlive(material)) out.push_back(material.get());
  }
  return out;
}

engine::Texture* AtlasAsset::GetMainTexture() const {
  for (const auto& material : materials_) {
    // The first live material decides, even if its texture is null.
    if (engine::IsAlive(material)) return material->GetMainTexture();
  }
  throw engine::NullReferenceError("atlas asset " + GetName() + " has no material");
}

}  // namespace skeleton
