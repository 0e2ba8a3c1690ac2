/*
 * Finds a module's source in an asset bundle by walking its asset names and loading just the
 * matching entry as text.
 */
#include "script/LuaCodeBundle.h"

#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"

namespace club {

LuaCodeBundle::LuaCodeBundle(engine::AssetBundle* bundle) : bundle_(bundle) {}

std::optional<std::string> LuaCodeBundle::ReadEntry(std::string_view name) const {
  engine::AssetBundle* bundle = bundle_.Get();
  if (bundle == nullptr || name.empty()) return std::nullopt;
  for (const std::string& entry : bundle->GetAllAssetNames()) {
    if (entry != name) continue;
    auto* text = bundle->LoadAsset<engine::TextAsset>(entry);
    // An entry that does not load as a text asset counts as not found.
    if (text == nullptr) return std::nullopt;
    return std::string(text->GetText());
  }
  return std::nullopt;
}

}  // namespace club
