/*
 * Owns the application's single manager container and brings its managers up in a fixed order.
 * StartUp registers the component types, then adds the managers over several frames: Lua and the
 * configuration come before the panel manager, whose initialisation reads configuration records
 * and stores the Lua manager as its call adapter. That initialisation also installs static hooks
 * on panel, Lua behaviour and particle classes, and ShutdownPanelManager clears them again. Apart
 * from start-up, the code finds configuration files by source mode and prefetches them into memory
 * streams.
 */
#include "startup/AppFacade.h"

#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "assets/loaders/Assets.h"
#include "assets/atlas/AtlasManager.h"
#include "assets/objects/AudioMgr.h"
#include "assets/loaders/LoaderManager.h"
#include "assets/pools/ObjectPoolManager.h"
#include "assets/objects/ParticleManager.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "config/GameConfigManager.h"
#include "config/records/Records.pb.h"
#include "core/app/AppContainer.h"
#include "core/scene/CameraAdjust.h"
#include "startup/GameManager.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/log/LogHelper.h"
#include "core/app/ManagerNames.h"
#include "bindings/net/NetManagertoLua.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/web/WebRequest.h"
#include "script/LuaManager.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/FaceUnityManager.h"
#include "services/FirebaseManager.h"
#include "services/IAPManager.h"
#include "services/PermissionManager.h"
#include "services/TdManager.h"
#include "services/bi/BIHelper.h"
#include "ui/widgets/UIParticle.h"

namespace club {

namespace {

// The static lives inside a function, so it is constructed on first use and does not depend on the
// initialisation order of other translation units. Instance, Exists and ResetForTests all work on
// this one pointer.
std::unique_ptr<AppFacade>& Holder() {
  static std::unique_ptr<AppFacade> facade;
  return facade;
}

// Event ids that InitPanelManager hands to LuaBehaviour and PanelManager, and that
// ShutdownPanelManager resets to no value.
constexpr std::int32_t kUIFadePlayEvent = 3020;
constexpr std::int32_t kUIShowCloseEvent = 3017;
constexpr std::int32_t kGuideImageGrayChangeEvent = 9407;
constexpr std::int32_t kGuideObjActiveChangeEvent = 9408;

// Turns a missing record into an exception that names both the record and its protobuf type, so
// callers can dereference the result without a null test.
template <class Record>
std::shared_ptr<const Record> RequireRecord(GameConfigManager& config, const char* name) {
  std::shared_ptr<const Record> record = config.GetXmlData<Record>(name);
  if (!record) {
    throw std::runtime_error(
        fmt::format("the configuration has no \"{0}\" record ({1})", name, Record::descriptor()->name()));
  }
  return record;
}

// Copies the protobuf record into the atlas manager's own type, so the result does not depend on
// the record's lifetime. A source without groups leaves atlas_groups unset instead of holding an
// empty list.
std::shared_ptr<AtlasManager::AtlasGroupConfig> CopyAtlasConfig(const PBAtlasGroupConfig& source) {
  auto config = std::make_shared<AtlasManager::AtlasGroupConfig>();
  config->name = source.name();
  if (source.atlas_groups_size() > 0) {
    config->atlas_groups.emplace();
    for (const PBAtlasGroup& group : source.atlas_groups()) {
      // This reference points into the growing vector and holds only until the next emplace_back,
      // so it must not be kept past this iteration.
      AtlasManager::AtlasGroup& copy = config->atlas_groups->emplace_back();
      copy.key = group.key();
      // A group without levels still gets its entry and key, but its levels stay unset. With two
      // groups of 0 and 3 levels, the result has two entries and only the second has a level list.
      if (group.level_size() == 0) continue;
      copy.levels.emplace();
      for (const PBAtlasLevel& level : group.level()) {
        copy.levels->push_back(
            {level.value(), level.atlaswidth(), level.atlasheight(), level.iconwidth(), level.iconheight()});
      }
    }
  }
  return config;
}

std::shared_ptr<ClubFramework::UIPanelInfo> CopyPanel(const ConfUIPanelInfo& source) {
  auto panel = std::make_shared<ClubFramework::UIPanelInfo>();
  panel->name = source.name();
  panel->func_type = source.func_type();
  panel->canvas_type = source.canvas_type();
  panel->auto_remove = source.auto_remove();
  panel->use_loading = source.use_loading();
  panel->delete_time = source.delete_time();
  panel->is_mask = source.is_mask();
  panel->loadingPriority = source.loadingpriority();
  return panel;
}

// The repeated fields are copied element by element, in their order, into lists the new object
// owns.
std::shared_ptr<ClubFramework::UIFuncInfo> CopyFunc(const ConfUIFuncInfo& source) {
  auto func = std::make_shared<ClubFramework::UIFuncInfo>();
  func->func_type = source.func_type();
  func->accompanying.assign(source.accompanying().begin(), source.accompanying().end());
  func->unexclusion = source.unexclusion();
  func->exclusion.assign(source.exclusion().begin(), source.exclusion().end());
  func->close_accompanying.assign(source.close_accompanying().begin(), source.close_accompanying().end());
  return func;
}

// A sub-message that is absent in the source leaves a null pointer here, while one that is present
// but empty gives an object with an empty list. Readers of the result have to test default_data,
// panel_list and func_list for null.
std::shared_ptr<ClubFramework::UIInfo> CopyUIInfo(const ConfUIInfo& source) {
  auto info = std::make_shared<ClubFramework::UIInfo>();
  info->inspection_frequency = source.inspection_frequency();
  info->canvas_count = source.canvas_count();
  info->canvas_depth = source.canvas_depth();
  if (source.has_default_data()) info->default_data = CopyPanel(source.default_data());
  if (source.has_panel_list()) {
    info->panel_list = std::make_shared<ClubFramework::UIPanelInfoList>();
    for (const ConfUIPanelInfo& panel : source.panel_list().panel_info()) {
      info->panel_list->panel_info.push_back(CopyPanel(panel));
    }
  }
  if (source.has_func_list()) {
    info->func_list = std::make_shared<ClubFramework::UIFuncList>();
    for (const ConfUIFuncInfo& func : source.func_list().func_info()) {
      info->func_list->func_info.push_back(CopyFunc(func));
    }
  }
  return info;
}

// The engine finds a component by type name only among the types it knows.
template <class T>
void RegisterManagerType(const char* fullName) {
  engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  // The test lets start-up run again in the same process, for example after ResetForTests, without
  // registering a type twice.
  if (types.Of<T>() == nullptr) types.Register<T, engine::MonoBehaviour>(fullName, "club");
}

// The managers' types, registered at each start-up.
struct ManagerType {
  const char* fullName;
  void (*add)(const char* fullName);
};
// The texts are the names the engine knows the types by, and they need not match the C++ scope:
// club::GameConfigManager is registered without a prefix. A manager added in StartUp needs its row
// here as well.
constexpr ManagerType kManagerTypes[] = {
    {"FirebaseManager", &RegisterManagerType<FirebaseManager>},
    {"ClubFramework.LuaManager", &RegisterManagerType<ClubFramework::LuaManager>},
    {"ObjectPoolManager", &RegisterManagerType<club::ObjectPoolManager>},
    {"GameConfigManager", &RegisterManagerType<club::GameConfigManager>},
    {"LocalDatabaseManager", &RegisterManagerType<club::LocalDatabaseManager>},
    {"NetManagertoLua", &RegisterManagerType<club::NetManagertoLua>},
    {"ClubFramework.PanelManager", &RegisterManagerType<ClubFramework::PanelManager>},
    {"ClubFramework.GameManager", &RegisterManagerType<ClubFramework::GameManager>},
    {"FaceUnityManager", &RegisterManagerType<FaceUnityManager>},
    {"PermissionManager", &RegisterManagerType<PermissionManager>},
    {"AdManager", &RegisterManagerType<AdManager>},
    {"AgoraManager", &RegisterManagerType<AgoraManager>},
    {"AudioMgr", &RegisterManagerType<AudioMgr>},
    {"TdManager", &RegisterManagerType<TdManager>},
};

// Adds a manager whose wrapper has neither a start nor a shutdown callback of its own.
template <class T>
void AddEmptySync(AppFacade& facade, const char* name) {
  facade.AddManagerSync<T>(name, std::make_shared<SyncManagerWrapper>());
}

}  // namespace

// Creates the facade on the first call, and again on the first call after ResetForTests.
// References obtained before a reset are dangling afterwards.
AppFacade& AppFacade::Instance() {
  std::unique_ptr<AppFacade>& facade = Holder();
  if (!facade) facade.reset(new AppFacade());
  return *facade;
}

// Looks at the holder without creating a facade, unlike Instance.
bool AppFacade::Exists() {
  return Holder() != nullptr;
}

// Gives access to the facade through its container base. The call creates the facade when there is
// none, so code that must not do that asks AppContainerExists first.
ManagerContainer& AppContainer() { return AppFacade::Instance(); }
bool AppContainerExists() { return AppFacade::Exists(); }

void AppFacade::RegisterManagerTypes() {
  for (const ManagerType& type : kManagerTypes) type.add(type.fullName);
}

void AppFacade::ResetForTests() {
  Holder().reset();
}

// Each step starts in a frame of its own; a registration whose start-up spans frames is waited for.
engine::Task AppFacade::StartUp() {
  // This has to precede the first added manager, because the engine looks components up by their
  // registered type names.
  RegisterManagerTypes();
  // Missing assets are only reported; start-up carries on.
  if (Assets::GetInstance() == nullptr) engine::Console::LogWarning("Assets.GetInstance() faild");
  AddEmptySync<FirebaseManager>(*this, ManagerNames::Firebase);
  // The callback captures the facade itself, so the facade must stay alive until the start-up
  // coroutine has finished.
  co_await AddManager<ClubFramework::LuaManager>(
      ManagerNames::Lua, std::make_shared<ManagerWrapper>([this] { return StartLua(); }, nullptr), {});
  co_await engine::NextFrame{};

  AddEmptySync<club::ObjectPoolManager>(*this, ManagerNames::ObjectPool);
  // The configuration has to be loaded before the panel manager is added below, since
  // InitPanelManager throws when the manager or one of its records is missing.
  co_await AddManager<club::GameConfigManager>(
      ManagerNames::GameConfig,
      std::make_shared<ManagerWrapper>([this] { return LoadGameConfig(); }, nullptr), {});
  co_await engine::NextFrame{};

  co_await AddManager<club::LocalDatabaseManager>(ManagerNames::LocalDatabase,
                                                  std::make_shared<ManagerWrapper>(), {});
  co_await engine::NextFrame{};

  co_await AddManager<club::NetManagertoLua>(ManagerNames::NetManagertoLua,
                                             std::make_shared<ManagerWrapper>(), {});
  co_await engine::NextFrame{};

  // The start callback needs the facade and captures it, while the shutdown callback is a static
  // function that can run without one.
  AddManagerSync<ClubFramework::PanelManager>(
      ManagerNames::Panel,
      std::make_shared<SyncManagerWrapper>([this] { InitPanelManager(); }, &AppFacade::ShutdownPanelManager));
  co_await AddManager<ClubFramework::GameManager>(ManagerNames::Game);
  co_await engine::NextFrame{};

  AddEmptySync<FaceUnityManager>(*this, ManagerNames::FaceUnity);
  AddEmptySync<PermissionManager>(*this, ManagerNames::Permission);
  AddEmptySync<AdManager>(*this, ManagerNames::Ad);
  AddEmptySync<AgoraManager>(*this, ManagerNames::Agora);
  AddEmptySync<AudioMgr>(*this, ManagerNames::AudioMgr);
  // Effects are louder while a call runs; a released call manager counts as no call.
  AudioMgr::InCallRoom = &AgoraManager::IsInCallRoom;
  AddEmptySync<TdManager>(*this, ManagerNames::Td);
  // Reached only when every awaited step has completed; an exception from an earlier step leaves
  // the coroutine before this mark is set.
  MarkStarted();
}

// The accessors built on CachedManager return a pointer that can be null, and the callers here
// test it. Inside this class the plain name LuaManager means this method, which is why the type is
// written with its namespace.
ClubFramework::LuaManager* AppFacade::LuaManager() {
  return CachedManager<ClubFramework::LuaManager>(ManagerNames::Lua);
}

club::LocalDatabaseManager* AppFacade::LocalDatabaseManager() {
  return CachedManager<club::LocalDatabaseManager>(ManagerNames::LocalDatabase);
}

club::NetManagertoLua* AppFacade::NetManagertoLua() {
  return CachedManager<club::NetManagertoLua>(ManagerNames::NetManagertoLua);
}

ClubFramework::PanelManager* AppFacade::PanelManager() {
  return CachedManager<ClubFramework::PanelManager>(ManagerNames::Panel);
}

ClubFramework::GameManager* AppFacade::GameManager() {
  return CachedManager<ClubFramework::GameManager>(ManagerNames::Game);
}

club::ObjectPoolManager* AppFacade::ObjectPoolManager() {
  return CachedManager<club::ObjectPoolManager>(ManagerNames::ObjectPool);
}

club::LoaderManager* AppFacade::LoaderManager() {
  return CachedManager<club::LoaderManager>(ManagerNames::Loader);
}

// Asks the class for its own instance instead of going through the container's cache. IAPManager
// below does the same.
club::GameConfigManager* AppFacade::GameConfigManager() {
  return club::GameConfigManager::GetInstance();
}

club::IAPManager* AppFacade::IAPManager() {
  return club::IAPManager::Instance();
}

// Completes without doing anything when there is no Lua manager; otherwise it finishes when
// InitStart does.
engine::Task AppFacade::StartLua() {
  if (ClubFramework::LuaManager* lua = LuaManager()) co_await lua->InitStart(1);
}

// The work runs without a suspension point; co_return makes it a coroutine, so it can serve as a
// task-returning start callback. With no configuration manager it ends quietly, and the lack
// surfaces later as the exception in InitPanelManager.
engine::Task AppFacade::LoadGameConfig() {
  club::GameConfigManager* config = club::GameConfigManager::GetInstance();
  if (config == nullptr) co_return;
  config->Init(std::vector<std::string>{"xml_group.dat"}, std::vector<std::string>{"xmlsheet_group.dat"});
  co_return;
}

// Hands over the atlas groups first, then the panel configuration, then initialises the panel
// manager and sets the hooks. Both records are required. If the panel record is missing, the
// exception comes after the atlas groups were handed over but before any hook is set.
void AppFacade::InitPanelManager() {
  club::GameConfigManager* config = club::GameConfigManager::GetInstance();
  if (config == nullptr) throw std::runtime_error("the configuration manager is released");

  const auto atlas = RequireRecord<PBAtlasGroupConfig>(*config, "atlas_group_config");
  std::shared_ptr<AtlasManager::AtlasGroupConfig> atlasConfig = CopyAtlasConfig(*atlas);
  if (AtlasManager* atlasManager = AtlasManager::GetInstance()) atlasManager->atlasGroupConfig(atlasConfig);

  const auto panels = RequireRecord<ConfUIInfo>(*config, "panel_config");
  ClubFramework::UIConfigManager::GetInstance()->Init(CopyUIInfo(*panels));

  // May be null; the instance calls are then skipped, while the static hooks are set all the same.
  ClubFramework::PanelManager* panelManager = PanelManager();
  if (panelManager != nullptr) panelManager->Initialize();

  ClubFramework::PanelManager::callLuaFuncAdapter = LuaManager();
  // Panel changes go to the BI reporter, which sends only those whose names are on its watch list.
  if (panelManager != nullptr) panelManager->onSetPanelActive = &BIHelper::LogInterface;
  ClubFramework::LuaBehaviour::GameEventID_Game_UIFadePlay = kUIFadePlayEvent;
  ClubFramework::LuaBehaviour::GameEventID_Game_UIShowClose = kUIShowCloseEvent;
  ClubFramework::PanelManager::GameEventID_Task_GuideImageGrayChange = kGuideImageGrayChangeEvent;
  ClubFramework::PanelManager::GameEventID_Task_GuideObjActiveChange = kGuideObjActiveChangeEvent;

  // The particle manager is looked up on each call instead of being captured, so the hook stays
  // valid after the manager is released and then gives 0.
  UIParticle::getParticleManagerFakeNum = [] {
    ParticleManager* particles = ParticleManager::GetInstance();
    return particles == nullptr ? 0 : particles->FakeNum;
  };
  ClubFramework::PanelManager::getCameraScale = [] { return CameraAdjust::GetScale(); };
  ClubFramework::PanelManager::getGetHeadPosition = nullptr;
}

// Undoes the hooks of InitPanelManager. The static ones are cleared in any case, the per-instance
// one only when a panel manager exists. A hook added in InitPanelManager needs its reset here, or
// it outlives the panel manager.
void AppFacade::ShutdownPanelManager() {
  ClubFramework::PanelManager::callLuaFuncAdapter = nullptr;
  if (ClubFramework::PanelManager::HasInstance())
    ClubFramework::PanelManager::Instance()->onSetPanelActive = nullptr;
  ClubFramework::LuaBehaviour::GameEventID_Game_UIFadePlay.reset();
  ClubFramework::LuaBehaviour::GameEventID_Game_UIShowClose.reset();
  ClubFramework::PanelManager::GameEventID_Task_GuideImageGrayChange.reset();
  ClubFramework::PanelManager::GameEventID_Task_GuideObjActiveChange.reset();
  UIParticle::getParticleManagerFakeNum = nullptr;
  ClubFramework::PanelManager::getCameraScale = nullptr;
  ClubFramework::PanelManager::getGetHeadPosition = nullptr;
}

// Mode 1 puts no separator between the first two parts, so one of them has to supply it:
// "/data/b/" and "conf" give "/data/b/conf/x.dat". Mode 0 steps up from the data path:
// "/game/Data" and "conf" give "/game/Data/../conf/x.dat". Other modes give an empty path.
std::string AppFacade::GetConfigFilePath(const std::string& fileName) {
  switch (ResourcesSetting::ConfigSourceMode) {
    case 1:
      return fmt::format("{0}{1}/{2}", ResourcePaths::PersistentBundleDir(), ResourcesSetting::ConfFolder,
                         fileName);
    case 0:
      return fmt::format("{0}/../{1}/{2}", engine::Application::GetDataPath().string(),
                         ResourcesSetting::ProjectConfDataFolder, fileName);
    default:
      return {};
  }
}

// Fetches the files one after the other. Both parameters are taken by value so that they live in
// the coroutine frame across each wait; a reference to a caller's temporary would dangle. A failed
// file is logged and skipped, so its name is missing from the map, and a repeated name is fetched
// again and replaces the earlier stream.
engine::Task AppFacade::PrefetchFiles(std::vector<std::string> names, std::shared_ptr<FileStreams> files) {
  for (const std::string& name : names) {
    std::string url = GetConfigFilePath(name);
    // The configuration paths are local files; the web request reads them through a file URL.
    const bool local = url.find("://") == std::string::npos;
    if (local) url = "file://" + url;
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    if (local) request->AllowFileUrl();
    request->SendWebRequest();
    co_await request;
    if (request->GetResult() != engine::WebResult::Success) {
      LogHelper::Log(request->GetError());
    } else if (files) {
      // This is a reference into the request, so the bytes are copied into the stream's own string
      // before Dispose. Building the string from a range keeps zero bytes. With a null map the
      // data is dropped.
      const std::vector<std::uint8_t>& data = request->GetData();
      (*files)[name] = std::make_shared<std::istringstream>(std::string(data.begin(), data.end()));
    }
    // Runs after success and failure alike, once the error text or the data has been read.
    request->Dispose();
  }
}

}  // namespace club
