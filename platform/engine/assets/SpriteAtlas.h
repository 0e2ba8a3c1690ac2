#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Sprite;

// Sprites packed together, found by name; the tag is what packed sprites name it by.
class SpriteAtlas : public Object {
 public:
  SpriteAtlas(std::string name, std::string tag, std::vector<std::shared_ptr<Sprite>> sprites);

  const std::string& GetTag() const noexcept { return tag_; }
  int GetSpriteCount() const noexcept { return static_cast<int>(sprites_.size()); }
  // The atlas's own sprite of that name (shared, not a copy), or null.
  Sprite* GetSprite(std::string_view name) const;
  std::vector<Sprite*> GetSprites() const;
  // True when the sprite is packed into this atlas (by tag).
  bool CanBindTo(const Sprite* sprite) const;

 private:
  std::string tag_;
  std::vector<std::shared_ptr<Sprite>> sprites_;
};

// Late binding of packed sprites: when a sprite's atlas is not loaded, the handlers are asked for
// it by tag and answer through the callback (at once or later).
class SpriteAtlasManager {
 public:
  using AtlasCallback = std::function<void(SpriteAtlas*)>;
  using Handler = std::function<void(const std::string& tag, AtlasCallback callback)>;

  static int AddAtlasRequestedHandler(Handler handler);
  static void RemoveAtlasRequestedHandler(int id);
  // Asks every handler; false when none is registered.
  static bool RequestAtlas(const std::string& tag, const AtlasCallback& callback);
  // Binds every sprite of the atlas that waits for it; the asset layer calls this for each atlas
  // that an answer or a load delivers.
  static void Register(SpriteAtlas* atlas);
  // For a packed sprite without its page: binds it from a loaded atlas of its tag, else asks the
  // handlers for that atlas.
  static void BindOrRequest(Sprite* sprite);
};

}  // namespace engine
