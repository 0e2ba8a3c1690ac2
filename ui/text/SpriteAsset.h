#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/assets/DataAsset.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace club {

// One picture of a sprite atlas: its rectangle in texture pixels (origin at the bottom left).
struct SpriteAtlasEntry {
  std::int32_t ID = 0;
  std::string name;
  engine::Vector2 pivot;
  engine::Rect rect;
  std::shared_ptr<engine::Sprite> sprite;
};

// The atlas of the inline-picture texts: a texture and its entries in authoring order. Stored
// fields: "texSource" (texture asset), "listSpriteInfor" [{"ID", "name", "pivot" [x, y], "rect"
// [x, y, w, h], "sprite" (asset)}].
class SpriteAsset : public engine::DataAsset {
 public:
  SpriteAsset() = default;

  std::shared_ptr<engine::Texture2D> texSource;
  std::vector<SpriteAtlasEntry> listSpriteInfor;

  void ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) override;
  void WriteFields(nlohmann::json& fields) const override;
};

}  // namespace club
