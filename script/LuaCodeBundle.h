#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/ScriptLoader.h"
#include "platform/engine/Ref.h"

namespace engine {
class AssetBundle;
}

namespace club {

// A loaded Lua code bundle as the script loader reads it. Entries are the plain module paths
// ("Main.lua", "Logic/Game.lua"), matched exactly: the bundle's own looser name lookup (any case,
// without the extension, by object name) must not let "main.lua" or "Game.lua" find them. Once the
// bundle is unloaded nothing is found. Main thread only.
class LuaCodeBundle : public bridge::ScriptBundle {
 public:
  explicit LuaCodeBundle(engine::AssetBundle* bundle);

  std::optional<std::string> ReadEntry(std::string_view name) const override;

 private:
  engine::Ref<engine::AssetBundle> bundle_;
};

}  // namespace club
