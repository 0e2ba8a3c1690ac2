/*
 * Picks the texture the handed-in mesh is drawn with, testing the asset before reaching for its
 * texture, and dumps the atlas by name, or as an empty string without a live one.
 */
#include "ui/text/SpriteGraphic.h"

#include <nlohmann/json.hpp>

#include "platform/engine/assets/Texture2D.h"

namespace club {

engine::Texture* SpriteGraphic::GetMainTexture() const {
  if (engine::IsAlive(m_spriteAsset) && engine::IsAlive(m_spriteAsset->texSource)) {
    return m_spriteAsset->texSource.get();
  }
  return engine::Texture2D::GetWhiteTexture();
}

void SpriteGraphic::DumpFields(nlohmann::json& fields) const {
  Graphic::DumpFields(fields);
  fields["m_spriteAsset"] = engine::IsAlive(m_spriteAsset) ? m_spriteAsset->GetName() : "";
}

}  // namespace club
