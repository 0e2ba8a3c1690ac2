/*
 * Stores texture sizes, raising negative sides to 0 so that neither width nor height is below
 * zero.
 */
#include "platform/engine/assets/Texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(std::string name, int width, int height) : Object(std::move(name)) {
  SetSize(width, height);
}

void Texture::SetSize(int width, int height) noexcept {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

}  // namespace engine
