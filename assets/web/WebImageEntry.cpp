/*
 * Lends out one cached texture and counts the borrowers; the texture can be destroyed only when
 * the count is below one.
 */
#include "assets/web/WebImageEntry.h"

#include <exception>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Object.h"

namespace club {

engine::Texture2D* WebImageEntry::Acquire() {
  engine::Texture2D* texture = texture_.Get();
  if (texture == nullptr) return nullptr;
  ++useCount_;
  return texture;
}

bool WebImageEntry::Release(bool force) {
  if (!force) --useCount_;
  // Force skips the decrement, not this test. With two uses, the first Release(false) leaves one
  // and returns false; the second destroys the texture.
  if (useCount_ >= 1) return false;
  try {
    if (engine::Texture2D* texture = texture_.Get()) engine::Destroy(texture);
    texture_.Reset();
    return true;
  } catch (const std::exception& error) {
    engine::Console::LogWarning(std::string("LoadWebImageMgr Release : ") + error.what());
    return false;
  }
}

bool WebImageEntry::Holds(const engine::Texture* texture) const {
  return texture != nullptr && texture_.Get() == texture;
}

}  // namespace club
