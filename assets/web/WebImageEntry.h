#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"
#include "platform/engine/assets/Texture2D.h"

namespace club {

// One URL's texture in the web image cache and the number of users it was handed to. An entry
// whose texture was destroyed stays (holding nothing) until the cache's sweep removes it.
class WebImageEntry {
 public:
  WebImageEntry() = default;
  explicit WebImageEntry(engine::Texture2D* texture) : texture_(texture) {}

  // The texture with one more use counted; null (nothing counted) once the texture is gone.
  engine::Texture2D* Acquire();
  // Without force one use is given back first. While a use is left nothing happens (false);
  // otherwise the texture is destroyed and the entry holds nothing (true). A failed destruction
  // is logged as a warning and gives false.
  bool Release(bool force);
  // Whether the entry's texture is that very texture object.
  bool Holds(const engine::Texture* texture) const;

  // Null once destroyed.
  engine::Texture2D* GetTexture() const { return texture_.Get(); }
  std::int32_t GetUseCount() const noexcept { return useCount_; }

 private:
  engine::Ref<engine::Texture2D> texture_;
  std::int32_t useCount_ = 0;
};

}  // namespace club
