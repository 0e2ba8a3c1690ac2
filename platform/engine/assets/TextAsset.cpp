/*
 * Makes text assets owned by the asset store and reads their bytes back as text without copying.
 */
#include "platform/engine/assets/TextAsset.h"

#include <memory>

#include "platform/engine/assets/AssetStore.h"

namespace engine {

TextAsset* TextAsset::New(std::string name, std::string_view text) {
  return AssetStore::Instance().Adopt(
      std::make_shared<TextAsset>(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end())));
}

std::string_view TextAsset::GetText() const noexcept {
  std::string_view text(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
  // Only the view is shortened; GetBytes still includes the mark.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

}  // namespace engine
