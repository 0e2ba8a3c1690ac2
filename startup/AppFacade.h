#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/ManagerContainer.h"
#include "platform/engine/Ref.h"

namespace ClubFramework {
class GameManager;
class LuaManager;
class PanelManager;
}  // namespace ClubFramework

namespace club {

class GameConfigManager;
class IAPManager;
class LoaderManager;
class LocalDatabaseManager;
class NetManagertoLua;
class ObjectPoolManager;

// The app's one manager container. Its start-up registers and starts the app's managers in a fixed
// order (waiting where a start-up takes several frames), fills the panel manager's run-time
// configuration from the configuration tables, and gives cached access to the main managers by
// name. Main thread only.
class AppFacade : public ManagerContainer {
 public:
  // Configuration files prefetched by name.
  using FileStreams = std::map<std::string, std::shared_ptr<std::istream>>;

  // The one facade, made on first read (its scene object "GameManager" with it).
  static AppFacade& Instance();
  // True once a facade exists (so callers that only look need not make one).
  static bool Exists();
  // Drops the facade (tests: each player gets a fresh one).
  static void ResetForTests();
  // Makes the managers' component types known to the engine by their full names, so that a
  // component look-up by name ("GameManager", "ClubFramework.LuaManager") finds them. The start-up
  // calls it; repeating it changes nothing.
  static void RegisterManagerTypes();

  // The start-up sequence, one step per frame at the earliest; the started flag is set at its end.
  // An error thrown by a step (a missing configuration record) ends it there.
  engine::Task StartUp() override;

  // The manager registered under each name, cached; null (and the container's error logged) while
  // nothing is registered under it.
  ClubFramework::LuaManager* LuaManager();
  club::LocalDatabaseManager* LocalDatabaseManager();
  club::NetManagertoLua* NetManagertoLua();
  ClubFramework::PanelManager* PanelManager();
  ClubFramework::GameManager* GameManager();
  club::ObjectPoolManager* ObjectPoolManager();
  // The start-up registers no loader manager: LoaderManager::Instance registers one on first use.
  club::LoaderManager* LoaderManager();
  // The single instances, uncached.
  static club::GameConfigManager* GameConfigManager();
  static club::IAPManager* IAPManager();

  // The step-wise start of the Lua manager: its InitStart with mode 1, to its end.
  engine::Task StartLua();
  // Loads "xml_group.dat" and "xmlsheet_group.dat" into the configuration manager.
  engine::Task LoadGameConfig();
  // The panel manager's start-up callback: the atlas and UI configuration copied from the tables,
  // the panel manager initialised and its hooks installed. Throws when a table record is missing.
  void InitPanelManager();
  // The panel manager's shutdown callback: clears the hooks InitPanelManager installed.
  static void ShutdownPanelManager();

  // Where a configuration file lies for the configuration source mode (empty for an unknown mode).
  static std::string GetConfigFilePath(const std::string& fileName);
  // Downloads each named configuration file into `files`; a failed one is logged and skipped.
  static engine::Task PrefetchFiles(std::vector<std::string> names, std::shared_ptr<FileStreams> files);

 private:
  AppFacade() = default;
};

}  // namespace club
