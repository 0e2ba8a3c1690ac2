#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/app/AppConfig.h"
#include "bindings/framework/Util.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "script/LuaManager.h"
#include "startup/SubsystemHooks.h"

namespace club::bench {

// A player and a Lua manager started the way the game starts it, for benchmarks of script paths.
class ScriptHost {
 public:
  // A file-mode data folder of its own whose lua/Main.lua is `main`.
  // options: the player's; a deterministic clock stands still within a frame, so timings taken
  // with it inside a start-up read 0.
  explicit ScriptHost(const std::string& main, engine::PlayerOptions options = {}) {
    folder = std::filesystem::temp_directory_path() / ("club_bench_" + std::to_string(::getpid()));
    engine::LaunchSettings::SetDataDir(folder);
    club::AppConfig::LuaBundleMode = false;
    const std::filesystem::path lua = std::filesystem::path(club::Util::DataPath()) / "lua";
    std::filesystem::create_directories(lua);
    std::ofstream(lua / "Main.lua") << main;
    player = std::make_unique<engine::Player>(options);
    object = engine::GameObject::Create("GameManager");
    // The binding tables (and the other hooks) as the start-up installs them.
    club::SubsystemHooks::Install();
  }
  ~ScriptHost() {
    player.reset();
    std::filesystem::remove_all(folder);
  }
  // A started Lua manager: every binding table registered and Main run.
  ClubFramework::LuaManager* Start() {
    auto* manager = object->AddComponent<ClubFramework::LuaManager>();
    manager->StartCoroutine(manager->InitStart(1));
    player->Tick(2);
    return manager;
  }
  std::filesystem::path folder;
  std::unique_ptr<engine::Player> player;
  engine::GameObject* object = nullptr;
};

}  // namespace club::bench
