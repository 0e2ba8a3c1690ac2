/*
 * Runs the app's start-up sequence inside a test, on a temporary data folder and a player that the
 * test ticks by hand. The constructor points the engine at the folder and clears static state,
 * SetUp starts the core and puts a host component on the facade's root object, and TearDown stops
 * the core again. A test writes its scripts and tables first, then calls RunStartUp, and reads the
 * outcome through the facade, the captured console or Lua(). The tables go through the real record
 * encoding into the group files that the start-up loads.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/loaders/AssetLoader.h"
#include "assets/atlas/AtlasManager.h"
#include "assets/caches/AudioCache.h"
#include "assets/scenes/CinemaLoader.h"
#include "assets/web/LoadWebImageMgr.h"
#include "assets/caches/ObjectCache.h"
#include "assets/objects/ObjectManager.h"
#include "assets/caches/ParticleCache.h"
#include "assets/objects/ParticleManager.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "config/records/RecordCodec.h"
#include "config/records/Records.pb.h"
#include "core/app/AppConfig.h"
#include "startup/AppFacade.h"
#include "core/scene/CameraAdjust.h"
#include "core/events/ClientEventManager.h"
#include "startup/CoreStartUp.h"
#include "startup/GameManager.h"
#include "core/log/LogManager.h"
#include "core/log/LogUtils.h"
#include "startup/SceneLoadManager.h"
#include "bindings/framework/Util.h"
#include "panels/PanelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "script/LuaManager.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/FaceUnityManager.h"
#include "services/FirebaseManager.h"
#include "services/IAPManager.h"
#include "services/PermissionManager.h"
#include "services/TdManager.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/startup/StartUpSingletons.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {

// The configuration tables the start-up reads, written as packed group files.
struct StartUpTables {
  // A table left empty is not listed in the written group file at all, which lets a test start up
  // without it.
  std::optional<ConfUIInfo> panels;
  std::optional<PBAtlasGroupConfig> atlases;
};

// The smallest usable set: one panel, p_loginPanel, an inspection frequency of 5, and an atlas
// table with a name but no groups. Tests change the returned copy before they pass it to
// WriteTables.
inline StartUpTables DefaultTables() {
  StartUpTables tables;
  tables.panels.emplace();
  tables.panels->set_inspection_frequency(5);
  tables.panels->mutable_panel_list()->add_panel_info()->set_name("p_loginPanel");
  tables.atlases.emplace();
  tables.atlases->set_name("atlases");
  return tables;
}

// A deterministic player on a fresh data folder, scripts in file mode, the core started, and a
// fresh app facade with a host component on its scene object to run the start-up on.
class StartUpFixture : public ::testing::Test {
 protected:
  // The members already exist when this body runs, so messages logged by these resets land in
  // `console`, while those from the making of `player` do not.
  StartUpFixture() {
    engine::LaunchSettings::SetDataDir(dataDir.Path());
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    AppConfig::ResetToDefaults();
    AppConfig::LuaBundleMode = false;
    ResourcesSetting::ResetForTests();
    LogUtils::ResetForTests();
    ResetStartUpSingletons();
    AppFacade::ShutdownPanelManager();
    AppFacade::ResetForTests();
    CameraAdjust::ResetForTests();
    ClubFramework::LuaManager::OutLog = false;
    ClubFramework::GameManager::initialize = false;
  }
  ~StartUpFixture() override {
    // Runs before the members are destroyed, so the panel manager and the facade go while the
    // player still exists.
    AppFacade::ShutdownPanelManager();
    AppFacade::ResetForTests();
  }

  // The core has to run before the facade is first asked for. `facade` and `host` are null until
  // this point, so Lua() and RunStartUp cannot be used from a derived constructor.
  void SetUp() override {
    CoreStartUp::Run();
    facade = &AppFacade::Instance();
    host = facade->Root()->AddComponent<engine::MonoBehaviour>();
  }
  void TearDown() override { CoreStartUp::Stop(); }

  // The name may contain subfolders, since the parent folder is made first. Binary mode keeps the
  // text byte for byte, and a second call with the same name replaces the file.
  void WriteScript(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(Util::DataPath()) / "lua" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  void WriteTables(const StartUpTables& tables) {
    XmlGroupLayout xml{"xml_group.dat", {}, {}, {}};
    // The directory, type name and record lists are filled in step. The index is the record's
    // position, so it is taken before the push: with both tables, panel_config gets 0 and
    // atlas_group_config 1; without panels, atlas_group_config gets 0.
    auto add = [&xml](const char* name, const google::protobuf::Message& record) {
      const int index = static_cast<int>(xml.records.size());
      xml.directory.push_back(Text(name, index));
      xml.typeNames.push_back(record.GetDescriptor()->name());
      xml.records.push_back({static_cast<std::uint16_t>(index), RecordCodec::Encode(record)});
    };
    if (tables.panels) add("panel_config", *tables.panels);
    if (tables.atlases) add("atlas_group_config", *tables.atlases);
    // The sheet group has no entries but is written all the same, so that both group files exist.
    SheetGroupLayout sheets{"xmlsheet_group.dat", {}, {}, {}};
    const std::filesystem::path conf = std::filesystem::path(ResourcePaths::PersistentBundleDir()) / "conf";
    std::filesystem::create_directories(conf);
    std::ofstream(conf / "xml_group.dat", std::ios::binary) << WriteXmlGroup(xml).bytes;
    std::ofstream(conf / "xmlsheet_group.dat", std::ios::binary) << WriteSheetGroup(sheets).bytes;
  }

  // The value of a Lua expression as text ("" while no Lua state runs).
  std::string Lua(const std::string& expression) {
    // The manager is looked up by name first, and the typed accessor is called only when the
    // component is there, so a test may ask before or after the scripts run.
    ClubFramework::LuaManager* lua =
        facade->FindManagerComponent("LuaManager") == nullptr ? nullptr : facade->LuaManager();
    if (lua == nullptr || lua->GetState() == nullptr) return {};
    // tostring turns nil, booleans and tables into text, so lua_tostring below has a string to
    // return: a missing global reads as "nil", not as a null pointer.
    lua->GetState()->DoString("__result = tostring(" + expression + ")");
    lua_State* L = lua->GetState()->GetMain();
    lua_getglobal(L, "__result");
    // The text is copied before the pop, because the pointer belongs to Lua and may be collected
    // once the value has left the stack.
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  // Starts the facade's sequence and runs frames until it has ended (at most `frames`).
  void RunStartUp(int frames = 30) {
    // The coroutine advances with the player's frames, so a sequence that needs more than 30 of
    // them needs a larger count.
    host->StartCoroutine(facade->StartUp());
    player.Tick(frames);
  }

  // Members are destroyed in reverse order: the console capture ends first, then the player, and
  // the folder goes last, when nothing here uses it any more.
  test_support::TempDir dataDir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  AppFacade* facade = nullptr;
  engine::MonoBehaviour* host = nullptr;
};

}  // namespace club::test
