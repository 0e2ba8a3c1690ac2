/*
 * Joins packed sprites to the page textures that their atlases hold. BindOrRequest first tries the
 * loaded atlases with the sprite's tag and, if the sprite still has no texture, asks the
 * registered handlers, whose callback leads back to Register. Register goes through the sprites in
 * the asset store and gives the waiting ones the page and rectangle of the atlas's sprite of the
 * same name. The handlers sit in one process-wide table keyed by id.
 */
#include "platform/engine/assets/SpriteAtlas.h"

#include <map>

#include "platform/engine/Guard.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {
namespace {
struct Handlers {
  int nextId = 1;
  std::map<int, SpriteAtlasManager::Handler> byId;
};
Handlers& AllHandlers() {
  // Allocated once and not deleted, so the table stays usable while other statics are destroyed at
  // exit.
  static auto* handlers = new Handlers();
  return *handlers;
}
}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::string tag, std::vector<std::shared_ptr<Sprite>> sprites)
    : Object(std::move(name)), tag_(std::move(tag)), sprites_(std::move(sprites)) {}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& sprite : sprites_) {
    if (IsAlive(sprite) && sprite->GetName() == name) return sprite.get();
  }
  return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
  std::vector<Sprite*> out;
  for (const auto& sprite : sprites_) {
    if (IsAlive(sprite)) out.push_back(sprite.get());
  }
  return out;
}

bool SpriteAtlas::CanBindTo(const Sprite* sprite) const {
  return IsAlive(sprite) && sprite->GetAtlasTag() == tag_;
}

int SpriteAtlasManager::AddAtlasRequestedHandler(Handler handler) {
  Handlers& all = AllHandlers();
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // handler.
  const int id = all.nextId++;
  all.byId.emplace(id, std::move(handler));
  return id;
}

void SpriteAtlasManager::RemoveAtlasRequestedHandler(int id) {
  AllHandlers().byId.erase(id);
}

bool SpriteAtlasManager::RequestAtlas(const std::string& tag, const AtlasCallback& callback) {
  // Copy: a handler may add or remove handlers.
  const auto handlers = AllHandlers().byId;
  if (handlers.empty()) return false;
  for (const auto& [id, handler] : handlers) {
    Guarded(nullptr, [&] { handler(tag, callback); });
  }
  return true;
}

void SpriteAtlasManager::Register(SpriteAtlas* atlas) {
  if (!IsAlive(atlas)) return;
  for (Sprite* sprite : AssetStore::Instance().FindAll<Sprite>()) {
    // A sprite that already has a live page is skipped, so registering an atlas again does not
    // rebind it.
    if (!atlas->CanBindTo(sprite) || sprite->GetTexture() != nullptr) continue;
    if (Sprite* packed = atlas->GetSprite(sprite->GetName()); packed != nullptr && packed != sprite) {
      if (Texture2D* page = packed->GetTexture()) {
        sprite->BindTexture(std::static_pointer_cast<Texture2D>(page->shared_from_this()), packed->GetRect());
      }
    }
  }
}

void SpriteAtlasManager::BindOrRequest(Sprite* sprite) {
  if (!IsAlive(sprite) || !sprite->IsPacked() || sprite->GetTexture() != nullptr) return;
  for (SpriteAtlas* atlas : AssetStore::Instance().FindAll<SpriteAtlas>()) {
    if (atlas->GetTag() == sprite->GetAtlasTag()) {
      Register(atlas);
      // Several atlases may share a tag, so the search goes on until one of them has a page for
      // this sprite.
      if (sprite->GetTexture() != nullptr) return;
    }
  }
  RequestAtlas(sprite->GetAtlasTag(), [](SpriteAtlas* atlas) { Register(atlas); });
}

}  // namespace engine
