#pragma once

#include <memory>

#include "core/ManagerContainer.h"
#include "platform/engine/Ref.h"

namespace ClubFramework {
class LuaManager;
}

namespace club {

class LocalDatabaseManager;

// The app's one manager container and its cached access to the main managers by name. This is the
// part the script host reaches; the full start-up sequence grows on it. Main thread only.
class AppFacade : public ManagerContainer {
 public:
  // The one facade, made on first read (its scene object "GameManager" with it).
  static AppFacade& Instance();
  // True once a facade exists (so callers that only look need not make one).
  static bool Exists();
  // Drops the facade (tests: each player gets a fresh one).
  static void ResetForTests();

  // The manager registered under "LuaManager", or null.
  ClubFramework::LuaManager* LuaManager();
  // The manager registered under "LocalDatabaseManager", or null.
  club::LocalDatabaseManager* LocalDatabaseManager();
  // The component registered under the name, or null; nothing is logged for a missing name.
  engine::Component* FindManagerComponent(const std::string& name) const;

  // The step-wise start of the Lua manager: its InitStart with mode 1, to its end.
  engine::Task StartLua();

  // False until the start-up sequence has registered every manager; never reset.
  bool IsStarted() const { return started_; }
  void MarkStarted() { started_ = true; }

 private:
  AppFacade() = default;

  engine::Ref<ClubFramework::LuaManager> luaManager_;
  engine::Ref<club::LocalDatabaseManager> localDatabaseManager_;
  bool started_ = false;
};

}  // namespace club
