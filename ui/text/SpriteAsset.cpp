/*
 * Loads and stores a sprite atlas as JSON. ReadFields turns asset references into objects through
 * the resolver, and WriteFields puts the same keys back, so the two must change together. A
 * top-level key missing from the JSON leaves its member as it was, while a null "texSource" clears
 * the texture.
 */
#include "ui/text/SpriteAsset.h"

#include <stdexcept>

#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/FieldValues.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"

namespace club {

namespace fv = engine::field_values;

void SpriteAsset::ReadFields(const nlohmann::json& fields, engine::AssetResolver& resolver) {
  if (auto it = fields.find("texSource"); it != fields.end()) {
    texSource = it->is_null() ? nullptr : resolver.ResolveAs<engine::Texture2D>(*it);
  }
  auto list = fields.find("listSpriteInfor");
  if (list == fields.end()) return;
  if (!list->is_array()) throw std::runtime_error("listSpriteInfor is not a list");
  // Entries gather in a local list that replaces listSpriteInfor only at the end, so a throw on a
  // bad entry keeps the old list. texSource has already been set by then.
  std::vector<SpriteAtlasEntry> entries;
  entries.reserve(list->size());
  for (const nlohmann::json& item : *list) {
    if (!item.is_object()) throw std::runtime_error("listSpriteInfor holds an entry that is not an object");
    SpriteAtlasEntry entry;
    entry.ID = fv::Int(item, "ID", 0);
    entry.name = fv::String(item, "name", "");
    entry.pivot = fv::Vector2Value(item, "pivot", {});
    entry.rect = fv::RectValue(item, "rect", {});
    // An absent or null "sprite" leaves the entry's pointer null instead of going to the resolver.
    if (auto sprite = item.find("sprite"); sprite != item.end() && !sprite->is_null()) {
      entry.sprite = resolver.ResolveAs<engine::Sprite>(*sprite);
    }
    entries.push_back(std::move(entry));
  }
  listSpriteInfor = std::move(entries);
}

void SpriteAsset::WriteFields(nlohmann::json& fields) const {
  fields["texSource"] = engine::MakeAssetReference(texSource.get());
  nlohmann::json list = nlohmann::json::array();
  for (const SpriteAtlasEntry& entry : listSpriteInfor) {
    list.push_back({{"ID", entry.ID},
                    {"name", entry.name},
                    {"pivot", fv::ToJson(entry.pivot)},
                    {"rect", fv::ToJson(entry.rect)},
                    {"sprite", engine::MakeAssetReference(entry.sprite.get())}});
  }
  fields["listSpriteInfor"] = std::move(list);
}

}  // namespace club
