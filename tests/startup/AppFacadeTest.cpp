// The app facade's start-up sequence: registration order and waits, the panel configuration copied
// from the tables, the hooks, the getters, and the sequence ending on a missing table record.
#include <set>

#include "assets/pools/ObjectPoolManager.h"
#include "core/app/LocalDatabaseManager.h"
#include "bindings/net/NetManagertoLua.h"
#include "panels/LuaBehaviour.h"
#include "services/account/SdkContext.h"
#include "panels/UIConfigManager.h"
#include "tests/startup/StartUpFixture.h"
#include "platform/engine/web/WebRequest.h"
#include "ui/widgets/UIParticle.h"
#include "update/ServiceManager.h"

namespace club::test {
namespace {

// The fourteen names in the order the facade must register them. The tests use the list to probe
// what is registered, to check the component order and to count refusals, so a manager added to
// the sequence needs its name here at the right place.
const std::vector<std::string> kRegistrationOrder = {
    "FirebaseManager", "LuaManager",   "ObjectPoolManager", "GameConfigManager", "LocalDatabaseManager",
    "NetManagertoLua", "PanelManager", "GameManager",       "FaceUnityManager",  "PermissionManager",
    "AdManager",       "AgoraManager", "AudioMgr",          "TdManager"};

// The game script keeps what it saw in Lua globals, which the tests read back with Lua(). OnInitOK
// notes whether the panel manager was reachable at that moment; the pause and panel functions
// append to strings, so both the order and the number of calls show.
constexpr const char* kGameScript = R"(
Game = { pauses = "" }
function Game.OnInitOK()
  Game.panelAtStart = Lua2CsBridge.GetPanelManager() ~= nil
end
function Game.OnApplicationPause(paused)
  Game.pauses = Game.pauses .. tostring(paused) .. ";"
end
function ShowPanel(name)
  Shown = (Shown or "") .. name .. ";"
end
)";

// Fixture that writes the scripts but leaves the tables to the test, because several tests vary
// them. WriteTables must come before the start-up, which reads the records on its way.
class AppFacadeTest : public StartUpFixture {
 protected:
  void SetUp() override {
    StartUpFixture::SetUp();
    WriteScript("Main.lua", "function Main() MainStarted = true end");
    WriteScript("Logic/Game.lua", kGameScript);
  }

  // Runs a start-up with one table record missing and checks where it stops: the panel manager is
  // already registered, while the game manager and the last manager in the list are not. The
  // record's name must appear in quotes in exactly one logged exception, so "panel_config" is
  // searched for with its quotes.
  void ExpectEndsOnMissingRecord(const StartUpTables& tables, const std::string& missing) {
    WriteTables(tables);
    RunStartUp();
    EXPECT_FALSE(facade->IsStarted());
    EXPECT_TRUE(facade->IsRegistered("PanelManager"));
    EXPECT_FALSE(facade->IsRegistered("GameManager"));
    EXPECT_FALSE(facade->IsRegistered("TdManager"));
    EXPECT_FALSE(ClubFramework::GameManager::initialize);
    EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "\"" + missing + "\""), 1u);
  }

  // Gives the listed names that are registered now. A set has no registration order; the order is
  // worked out from the frame in which a name first appears and from the order of the components.
  std::set<std::string> Registered() const {
    std::set<std::string> names;
    for (const std::string& name : kRegistrationOrder) {
      if (facade->IsRegistered(name)) names.insert(name);
    }
    return names;
  }
};

TEST_F(AppFacadeTest, RegistersTheManagersInOrderWaitingForEachStartUp) {
  WriteTables(DefaultTables());
  // The coroutine is started directly so that the test itself can tick the player and look at the
  // state between frames.
  host->StartCoroutine(facade->StartUp());

  // Frame by frame: what is registered, and whether the main script has run.
  struct Snapshot {
    std::set<std::string> registered;
    bool mainRan;
  };
  // Index 0 holds the state before any tick, and index n the state after the nth tick.
  std::vector<Snapshot> frames;
  // The first step runs inside the start call.
  frames.push_back({Registered(), Lua("MainStarted") == "true"});
  // The limit of 30 frames ends the loop if the sequence hangs; the assertion after it then
  // reports the failure.
  for (int frame = 0; frame < 30 && !facade->IsStarted(); ++frame) {
    EXPECT_FALSE(facade->IsStarted());
    player.Tick();
    frames.push_back({Registered(), Lua("MainStarted") == "true"});
  }
  ASSERT_TRUE(facade->IsStarted());
  EXPECT_EQ(frames.back().registered.size(), kRegistrationOrder.size());

  // Gives the index of the first snapshot that has the name, or frames.size() if none has. That
  // value lies after all real frames, so a manager that never registered fails a check that
  // expects it to come earlier than another.
  auto firstFrameWith = [&frames](const std::string& name) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].registered.contains(name)) return i;
    }
    return frames.size();
  };
  // "Main" has run in an earlier frame than the one in which the configuration manager registers.
  const std::size_t config = firstFrameWith("GameConfigManager");
  // Must hold before config - 1 is used: the index is unsigned, so 0 - 1 would wrap round to a
  // huge value.
  ASSERT_GT(config, 0u);
  EXPECT_TRUE(frames[config - 1].mainRan);
  EXPECT_FALSE(frames[config - 1].registered.contains("GameConfigManager"));
  // Later steps come in later frames, in the table's order.
  EXPECT_LT(firstFrameWith("LuaManager"), config);
  // The strict comparison demands different frames. Two managers registered in the same frame
  // would have equal indexes and fail, which is how the wait between steps is checked.
  EXPECT_LT(config, firstFrameWith("LocalDatabaseManager"));
  EXPECT_LT(firstFrameWith("LocalDatabaseManager"), firstFrameWith("NetManagertoLua"));
  EXPECT_LT(firstFrameWith("NetManagertoLua"), firstFrameWith("PanelManager"));
  EXPECT_LT(firstFrameWith("GameManager"), firstFrameWith("TdManager"));
  // The panel manager was there when the game script started.
  EXPECT_EQ(Lua("Game.panelAtStart"), "true");
  EXPECT_TRUE(ClubFramework::GameManager::initialize);
  // The account SDK got the game's information.
  EXPECT_EQ(SdkContext::Instance().AppVersion, "1.14");
  EXPECT_EQ(SdkContext::Instance().ResVersion, "10140000");
  EXPECT_EQ(SdkContext::Instance().Language, "English");

  // Every manager is a component of the container's object, added in the table's order.
  std::vector<std::string> order;
  for (const std::string& name : kRegistrationOrder) {
    engine::Component* component = facade->FindManagerComponent(name);
    ASSERT_NE(component, nullptr) << name;
    EXPECT_EQ(component->GetGameObject(), facade->Root()) << name;
  }
  // The components are matched to names by pointer, walking them in the order the object lists
  // them. A component that is none of the named managers matches nothing and adds no entry, so the
  // result can be compared with the whole list.
  std::vector<engine::Component*> components = facade->Root()->GetComponents<engine::Component>();
  for (engine::Component* component : components) {
    for (const std::string& name : kRegistrationOrder) {
      if (facade->FindManagerComponent(name) == component) order.push_back(name);
    }
  }
  EXPECT_EQ(order, kRegistrationOrder);
  // The single-instance managers became the instances of their types.
  EXPECT_EQ(facade->FindManagerComponent("PanelManager"), ClubFramework::PanelManager::Instance());
  EXPECT_EQ(facade->FindManagerComponent("AudioMgr"), AudioMgr::Instance());
  EXPECT_EQ(facade->FindManagerComponent("TdManager"), TdManager::Instance());
  // The asset facade was made first, on an object of its own.
  EXPECT_TRUE(Assets::HasInstance());
  EXPECT_EQ(console.CountContaining("Assets.GetInstance() faild"), 0u);
  // The sound manager follows the call manager's room state.
  ASSERT_TRUE(AudioMgr::InCallRoom);
  EXPECT_FALSE(AudioMgr::InCallRoom());
  // Changing the call manager's flag and asking again shows that the hook reads the current state:
  // the answer goes from false to true without being installed anew.
  AgoraManager::Instance()->InRoom = true;
  EXPECT_TRUE(AudioMgr::InCallRoom());
}

TEST_F(AppFacadeTest, PauseReachesTheScriptsOnlyAfterTheStartUp) {
  WriteTables(DefaultTables());
  host->StartCoroutine(facade->StartUp());
  // Stops at the first frame in which the Game table exists. That is the narrow stretch where the
  // script could already take a pause call but the facade has not yet finished.
  for (int frame = 0; frame < 30 && Lua("Game ~= nil") != "true"; ++frame) player.Tick();
  // The game script is loaded, but the sequence has not ended.
  ASSERT_FALSE(facade->IsStarted());
  player.SetPaused(true);
  player.SetPaused(false);
  EXPECT_EQ(Lua("Game.pauses"), "");

  // Enough frames for the remaining steps to finish.
  player.Tick(30);
  ASSERT_TRUE(facade->IsStarted());
  player.SetPaused(true);
  player.Tick();
  player.SetPaused(false);
  // Just the second pause and resume appear. The pair sent during the start-up was dropped, not
  // kept and delivered later.
  EXPECT_EQ(Lua("Game.pauses"), "true;false;");
}

TEST_F(AppFacadeTest, AStoppedServiceInGameReachesTheScripts) {
  // Replaces the fixture's main script, so it has to be written before the start-up loads it. The
  // stop function joins its three arguments with "|" and ends the entry with ";", which keeps
  // successive notices apart.
  WriteScript("Main.lua", R"(
    function Main() MainStarted = true end
    PlayerDataManager = {}
    function PlayerDataManager.StopService(title, content, button)
      Stopped = (Stopped or "") .. title .. "|" .. content .. "|" .. button .. ";"
    end
  )");
  WriteTables(DefaultTables());
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  // In game: no update screen, an answer from a node change.
  ServiceManager::GetInstance()->HandleServiceConf(
      YQHttpResult(ServiceManager::StopServiceCode, R"({"title":"Closed","content":"Back soon"})"), {});
  ServiceManager::GetInstance()->HandleServiceConf(YQHttpResult(ServiceManager::StopServiceCode, "down"), {});
  // The first body is JSON and supplies "Closed" and "Back soon". The second body, "down", is not
  // JSON, so the words "title" and "content" are passed in their place. The button text is
  // "Reconnect" in both.
  EXPECT_EQ(Lua("Stopped"), "Closed|Back soon|Reconnect;title|content|Reconnect;");

  // Without the function the answer is only shown.
  Lua("(function() PlayerDataManager = nil; return 1 end)()");
  ServiceManager::GetInstance()->HandleServiceConf(YQHttpResult(ServiceManager::StopServiceCode, "down"), {});
  // The text is the same as before, so the third notice added no entry.
  EXPECT_EQ(Lua("Stopped"), "Closed|Back soon|Reconnect;title|content|Reconnect;");
}

// An error raised by the script's stop-service function stays in the reply's handling: it is logged
// with the place it was raised, and the next notice reaches the function again.
TEST_F(AppFacadeTest, AStopServiceScriptErrorIsLoggedAndTheReplyGoesOn) {
  WriteScript("Main.lua", R"(function Main() MainStarted = true end
PlayerDataManager = {}
function PlayerDataManager.StopService(title, content, button)
  Calls = (Calls or 0) + 1
  error("no stop screen for " .. title)
end
)");
  WriteTables(DefaultTables());
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  // The console is cleared in each round, so one error per round is expected, while the Lua
  // counter keeps growing from 1 to 2. The second round shows that the first error did not
  // disconnect the function.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    console.Clear();
    EXPECT_NO_THROW(ServiceManager::GetInstance()->HandleServiceConf(
        YQHttpResult(ServiceManager::StopServiceCode, R"({"title":"Closed","content":"Back soon"})"), {}));
    EXPECT_EQ(Lua("Calls"), std::to_string(round));
    EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                      "PlayerDataManager.StopService failed: Main.lua:5: no stop screen for Closed"),
              1u);
  }
}

// The panel manager's component look-up by name finds the managers beside it on the facade's object.
TEST_F(AppFacadeTest, ThePanelManagerFindsTheManagersOnItsObjectByName) {
  WriteTables(DefaultTables());
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  // The expected text has the object's name first and the component's type in brackets. The object
  // is called GameManager, so that word also stands before the other managers' types. Names with
  // and without their namespace are tried, and an unknown name must give nil instead of an error.
  const std::pair<const char*, const char*> lookups[] = {
      {"GameManager", "GameManager (ClubFramework.GameManager)"},
      {"NetManagertoLua", "GameManager (NetManagertoLua)"},
      {"ClubFramework.LuaManager", "GameManager (ClubFramework.LuaManager)"},
      {"ClubFramework.PanelManager", "GameManager (ClubFramework.PanelManager)"},
      {"NoSuchManager", "nil"},
  };
  for (const auto& [name, text] : lookups) {
    EXPECT_EQ(Lua("Lua2CsBridge.GetPanelManager():GetComponent('" + std::string(name) + "')"), text) << name;
  }
}

TEST_F(AppFacadeTest, TheDebugButtonOpensTheDebugPanel) {
  WriteTables(DefaultTables());
  RunStartUp();
  ClubFramework::GameManager* game = facade->GameManager();
  ASSERT_NE(game, nullptr);
  player.Tick();
  // Without the debug flag the GUI pass draws no controls at all.
  EXPECT_TRUE(engine::Gui::GetLastPassControls().empty());

  game->isDebug = true;
  player.Tick();
  const std::vector<engine::GuiControl> controls = engine::Gui::GetLastPassControls();
  ASSERT_EQ(controls.size(), 1u);
  EXPECT_EQ(controls[0].kind, "Button");
  EXPECT_EQ(controls[0].text, "Debug");
  EXPECT_EQ(controls[0].rect.x, 10);
  EXPECT_EQ(controls[0].rect.y, 250);
  EXPECT_EQ(controls[0].rect.width, 100);
  EXPECT_EQ(controls[0].rect.height, 20);
  engine::Gui::PressButton("Debug");
  // The press takes effect in the next GUI pass, where the button is drawn again and reports it,
  // so a tick has to come before the script's result is read.
  player.Tick();
  EXPECT_EQ(Lua("Shown"), "p_DebugPanel;");
}

TEST_F(AppFacadeTest, InitPanelManagerCopiesTheTablesAndInstallsTheHooks) {
  StartUpTables tables;
  // Both tables are optional in StartUpTables. Without emplace the record would be absent, and the
  // sequence would end before the game manager.
  tables.panels.emplace();
  ConfUIInfo& panels = *tables.panels;
  panels.set_inspection_frequency(7.5f);
  panels.set_canvas_count(3);
  panels.set_canvas_depth(40);
  ConfUIPanelInfo* fallback = panels.mutable_default_data();
  fallback->set_name("p_defaultPanel");
  fallback->set_delete_time(4);
  ConfUIPanelInfo* login = panels.mutable_panel_list()->add_panel_info();
  login->set_name("p_loginPanel");
  login->set_func_type(2);
  login->set_canvas_type(1);
  login->set_auto_remove(true);
  login->set_use_loading(true);
  login->set_delete_time(30);
  login->set_is_mask(true);
  login->set_loadingpriority(5);
  // This panel has nothing but a name, so the copy shows the table's defaults: a delete time of 10
  // and a loading priority of 900, against 30 and 5 set for the login panel.
  panels.mutable_panel_list()->add_panel_info()->set_name("p_waitPanel");
  ConfUIFuncInfo* func = panels.mutable_func_list()->add_func_info();
  func->set_func_type(2);
  func->add_accompanying("p_topPanel");
  func->set_unexclusion(true);
  func->add_exclusion(3);
  func->add_exclusion(4);
  func->add_close_accompanying("p_tipPanel");
  tables.atlases.emplace();
  tables.atlases->set_name("icons");
  PBAtlasGroup* items = tables.atlases->add_atlas_groups();
  items->set_key("items");
  PBAtlasLevel* level = items->add_level();
  level->set_value(0);
  level->set_atlaswidth(1024);
  level->set_atlasheight(512);
  level->set_iconwidth(64);
  level->set_iconheight(32);
  // A group without levels. Its copy must have no level list at all, which is different from an
  // empty one.
  tables.atlases->add_atlas_groups()->set_key("bare");
  WriteTables(tables);
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());

  const std::shared_ptr<ClubFramework::UIInfo> info = ClubFramework::UIConfigManager::GetInstance()->uiInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_FLOAT_EQ(info->inspection_frequency, 7.5f);
  EXPECT_EQ(info->canvas_count, 3);
  EXPECT_EQ(info->canvas_depth, 40);
  ASSERT_NE(info->default_data, nullptr);
  EXPECT_EQ(info->default_data->name, "p_defaultPanel");
  EXPECT_FLOAT_EQ(info->default_data->delete_time, 4);
  ASSERT_NE(info->panel_list, nullptr);
  // The size has to be asserted before the records are indexed, since reading past the end of a
  // vector is undefined. The records must also keep the table's order, with the login panel first.
  ASSERT_EQ(info->panel_list->panel_info.size(), 2u);
  const ClubFramework::UIPanelInfo& copied = *info->panel_list->panel_info[0];
  EXPECT_EQ(copied.name, "p_loginPanel");
  EXPECT_EQ(copied.func_type, 2);
  EXPECT_EQ(copied.canvas_type, 1);
  EXPECT_TRUE(copied.auto_remove);
  EXPECT_TRUE(copied.use_loading);
  EXPECT_FLOAT_EQ(copied.delete_time, 30);
  EXPECT_TRUE(copied.is_mask);
  EXPECT_EQ(copied.loadingPriority, 5);
  // Unset fields keep the table's defaults.
  EXPECT_EQ(info->panel_list->panel_info[1]->name, "p_waitPanel");
  EXPECT_FLOAT_EQ(info->panel_list->panel_info[1]->delete_time, 10);
  EXPECT_EQ(info->panel_list->panel_info[1]->loadingPriority, 900);
  ASSERT_NE(info->func_list, nullptr);
  ASSERT_EQ(info->func_list->func_info.size(), 1u);
  const ClubFramework::UIFuncInfo& funcCopy = *info->func_list->func_info[0];
  EXPECT_EQ(funcCopy.func_type, 2);
  EXPECT_EQ(funcCopy.accompanying, std::vector<std::string>{"p_topPanel"});
  EXPECT_TRUE(funcCopy.unexclusion);
  EXPECT_EQ(funcCopy.exclusion, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(funcCopy.close_accompanying, std::vector<std::string>{"p_tipPanel"});

  ASSERT_TRUE(AtlasManager::HasInstance());
  const auto& atlas = AtlasManager::Instance()->atlasGroupConfig();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->name, "icons");
  ASSERT_TRUE(atlas->atlas_groups.has_value());
  ASSERT_EQ(atlas->atlas_groups->size(), 2u);
  const AtlasManager::AtlasGroup& group = (*atlas->atlas_groups)[0];
  EXPECT_EQ(group.key, "items");
  ASSERT_TRUE(group.levels.has_value());
  ASSERT_EQ(group.levels->size(), 1u);
  EXPECT_EQ((*group.levels)[0].atlasWidth, 1024);
  EXPECT_EQ((*group.levels)[0].atlasHeight, 512);
  EXPECT_EQ((*group.levels)[0].iconWidth, 64);
  EXPECT_EQ((*group.levels)[0].iconHeight, 32);
  EXPECT_EQ((*atlas->atlas_groups)[1].key, "bare");
  EXPECT_FALSE((*atlas->atlas_groups)[1].levels.has_value());

  // The hooks.
  EXPECT_EQ(ClubFramework::PanelManager::callLuaFuncAdapter, facade->LuaManager());
  // The event ids are optional values that the start-up fills in for the panel code. The check
  // after the shutdown expects them without a value again, not zero.
  EXPECT_EQ(ClubFramework::LuaBehaviour::GameEventID_Game_UIFadePlay, 3020);
  EXPECT_EQ(ClubFramework::LuaBehaviour::GameEventID_Game_UIShowClose, 3017);
  EXPECT_EQ(ClubFramework::PanelManager::GameEventID_Task_GuideImageGrayChange, 9407);
  EXPECT_EQ(ClubFramework::PanelManager::GameEventID_Task_GuideObjActiveChange, 9408);
  // Asserted first because the next line calls the hook, and an empty one cannot be called.
  ASSERT_TRUE(UIParticle::getParticleManagerFakeNum);
  EXPECT_EQ(UIParticle::getParticleManagerFakeNum(), 50);
  // The second read gives 0 where the first gave 50, so the hook asks the particle manager at the
  // time of the call and does not keep a number from the start-up.
  ParticleManager::Instance()->FakeNum = 0;
  EXPECT_EQ(UIParticle::getParticleManagerFakeNum(), 0);
  // The screen size and the scale are fixed before the hook is called, so the expected 1.25 does
  // not depend on what the start-up or an earlier test left.
  engine::Screen::SetResolution(1080, 2400);
  CameraAdjust::SetScale(0);
  ASSERT_TRUE(ClubFramework::PanelManager::getCameraScale);
  EXPECT_FLOAT_EQ(ClubFramework::PanelManager::getCameraScale(), 1.25f);
  // The start-up leaves this hook empty, unlike the camera scale hook.
  EXPECT_FALSE(ClubFramework::PanelManager::getGetHeadPosition);
  EXPECT_TRUE(ClubFramework::PanelManager::Instance()->onSetPanelActive);

  // Shutting the panel manager down clears the hooks and keeps the configuration.
  facade->ShutdownAll();
  EXPECT_EQ(ClubFramework::PanelManager::callLuaFuncAdapter, nullptr);
  EXPECT_FALSE(ClubFramework::LuaBehaviour::GameEventID_Game_UIFadePlay.has_value());
  EXPECT_FALSE(ClubFramework::LuaBehaviour::GameEventID_Game_UIShowClose.has_value());
  EXPECT_FALSE(ClubFramework::PanelManager::GameEventID_Task_GuideImageGrayChange.has_value());
  EXPECT_FALSE(ClubFramework::PanelManager::GameEventID_Task_GuideObjActiveChange.has_value());
  EXPECT_FALSE(UIParticle::getParticleManagerFakeNum);
  EXPECT_FALSE(ClubFramework::PanelManager::getCameraScale);
  // Both sides are shared pointers, so equality means the very same object: the configuration was
  // neither dropped nor copied again.
  EXPECT_EQ(ClubFramework::UIConfigManager::GetInstance()->uiInfo(), info);
  EXPECT_EQ(AtlasManager::Instance()->atlasGroupConfig(), atlas);
}

TEST_F(AppFacadeTest, SparseTablesGiveAbsentListsInTheCopies) {
  StartUpTables tables;
  // The panel table exists but sets neither the default panel nor the function list, so both come
  // out as null pointers. The panel list is touched without adding records, so it comes out
  // present and empty. The atlas table has no groups, and its group list stays without a value.
  tables.panels.emplace();
  tables.panels->mutable_panel_list();  // a panel list without panel records
  tables.atlases.emplace();
  WriteTables(tables);
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());

  const std::shared_ptr<ClubFramework::UIInfo> info = ClubFramework::UIConfigManager::GetInstance()->uiInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->default_data, nullptr);
  EXPECT_EQ(info->func_list, nullptr);
  ASSERT_NE(info->panel_list, nullptr);
  EXPECT_TRUE(info->panel_list->panel_info.empty());
  // The frequency was never set, so the copy has the table's default of 10.
  EXPECT_FLOAT_EQ(info->inspection_frequency, 10);
  EXPECT_FALSE(AtlasManager::Instance()->atlasGroupConfig()->atlas_groups.has_value());
}

TEST_F(AppFacadeTest, AMissingPanelTableEndsTheSequenceBeforeTheGameManager) {
  StartUpTables tables = DefaultTables();
  // Starting from the default tables and removing one leaves that record as the sole reason for
  // the sequence to end.
  tables.panels.reset();
  ExpectEndsOnMissingRecord(tables, "panel_config");
}

TEST_F(AppFacadeTest, AMissingAtlasTableEndsTheSequenceBeforeTheGameManager) {
  StartUpTables tables = DefaultTables();
  // The panel table stays in place here, so the exception must name the atlas record.
  tables.atlases.reset();
  ExpectEndsOnMissingRecord(tables, "atlas_group_config");
}

TEST_F(AppFacadeTest, AFailingGameScriptIsLoggedAndTheSequenceGoesOn) {
  // The error is raised inside OnInitOK, after the script itself has loaded. Unlike a missing
  // table, it is logged as a warning and the game manager still completes its set-up.
  WriteScript("Logic/Game.lua", "Game = {} function Game.OnInitOK() error('no table today') end");
  WriteTables(DefaultTables());
  RunStartUp();
  EXPECT_TRUE(facade->IsStarted());
  EXPECT_TRUE(ClubFramework::GameManager::initialize);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "no table today"), 1u);
}

TEST_F(AppFacadeTest, GettersCacheTheirManagersAndLogUnregisteredNames) {
  // Before the sequence, every getter logs its name and gives nothing.
  EXPECT_EQ(facade->PanelManager(), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "GetManager Failed,Manager not Add or StartUp yet : PanelManager"),
            1u);
  WriteTables(DefaultTables());
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  console.Clear();

  EXPECT_EQ(facade->LuaManager(), facade->FindManagerComponent("LuaManager"));
  EXPECT_EQ(facade->LocalDatabaseManager(), facade->FindManagerComponent("LocalDatabaseManager"));
  EXPECT_EQ(facade->NetManagertoLua(), facade->FindManagerComponent("NetManagertoLua"));
  // This getter found nothing before the start-up. That it now gives the component shows that a
  // failed look-up is not remembered.
  EXPECT_EQ(facade->PanelManager(), facade->FindManagerComponent("PanelManager"));
  EXPECT_EQ(facade->GameManager(), facade->FindManagerComponent("GameManager"));
  EXPECT_EQ(facade->ObjectPoolManager(), facade->FindManagerComponent("ObjectPoolManager"));
  EXPECT_EQ(AppFacade::GameConfigManager(), GameConfigManager::Instance());
  // This manager is not among the registered names. The static getter returns the type's own
  // instance and therefore logs no unregistered name.
  EXPECT_EQ(AppFacade::IAPManager(), IAPManager::Instance());
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);

  // The loader manager is never registered: every read logs.
  EXPECT_EQ(facade->LoaderManager(), nullptr);
  EXPECT_EQ(facade->LoaderManager(), nullptr);
  // The console was cleared after the start-up, so the two errors come from the two reads just
  // above: a null result is looked up again.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "GetManager Failed,Manager not Add or StartUp yet : LoaderManager"),
            2u);
}

TEST_F(AppFacadeTest, ASecondRunWithoutShutdownIsRefusedStepByStep) {
  WriteTables(DefaultTables());
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  // Kept to show that the second run leaves the first run's component in place and does not
  // replace it.
  engine::Component* panels = facade->FindManagerComponent("PanelManager");
  console.Clear();

  RunStartUp();
  EXPECT_TRUE(facade->IsStarted());
  EXPECT_EQ(facade->Count(), kRegistrationOrder.size());
  EXPECT_EQ(facade->FindManagerComponent("PanelManager"), panels);
  // All fourteen registrations of the second run are refused, with one line for each. The searched
  // text must match the log letter for letter, its spelling included.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Aready has manager:"),
            kRegistrationOrder.size());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Already has manager named:"), 0u);
}

TEST_F(AppFacadeTest, ConfigFilePathsByConfigurationSourceMode) {
  const std::string bundle = ResourcePaths::PersistentBundleDir();
  const std::string data = engine::Application::GetDataPath().string();
  const struct {
    int mode;
    // In mode 1 the file lies under the bundle folder, whose path already ends in a separator, so
    // "conf/" is joined on directly. In mode 0 it lies beside the data folder and the path climbs
    // out with "..". Mode 2 gives an empty path.
    std::string expected;
  } cases[] = {{1, bundle + "conf/xml_group.dat"}, {0, data + "/../conf/data_dat/xml_group.dat"}, {2, ""}};
  for (const auto& c : cases) {
    // The mode is a static setting and is read when a path is asked for, so it has to be set
    // before the two look-ups.
    ResourcesSetting::ConfigSourceMode = c.mode;
    EXPECT_EQ(AppFacade::GetConfigFilePath("xml_group.dat"), c.expected) << c.mode;
    // The configuration manager reads from the same place by default.
    if (c.mode != 2) {
      GameConfigManager* config = GameConfigManager::Instance();
      EXPECT_EQ(config->GetConfigPath("xml_group.dat"), c.expected) << c.mode;
    }
  }
}

TEST_F(AppFacadeTest, PrefetchFilesKeepsWhatArrivedAndSkipsWhatFailed) {
  const std::filesystem::path conf = std::filesystem::path(ResourcePaths::PersistentBundleDir()) / "conf";
  std::filesystem::create_directories(conf);
  // The length is given explicitly: two control bytes and the four letters of "tail" make 6. The
  // temporary stream is destroyed at the end of the statement, which closes the file and writes it
  // out before the fetch begins.
  std::ofstream(conf / "present.dat", std::ios::binary) << std::string("\x01\x02tail", 6);
  auto files = std::make_shared<AppFacade::FileStreams>();
  // The missing file comes first, so the fetch must get past a failure to reach the file that
  // exists. The map is shared with the coroutine, which fills it over several frames.
  engine::Task task = host->StartCoroutine(AppFacade::PrefetchFiles({"missing.dat", "present.dat"}, files));
  for (int frame = 0; frame < 200 && !task.IsDone(); ++frame) player.Tick();
  ASSERT_TRUE(task.IsDone());

  ASSERT_EQ(files->size(), 1u);
  ASSERT_TRUE(files->contains("present.dat"));
  // The extra brackets around the first iterator make this a variable; without them the compiler
  // could read the line as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(*files->at("present.dat"))),
                    std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string("\x01\x02tail", 6));
  // Neither the failed request nor the successful one may stay open once the task is done.
  EXPECT_EQ(engine::WebRequest::GetActiveCount(), 0u);
}

}  // namespace
}  // namespace club::test
