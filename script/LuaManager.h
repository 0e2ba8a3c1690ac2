#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "assets/loaders/AssetLoadBatch.h"
#include "platform/bridge/Bridge.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "script/LuaBundleLoader.h"
#include "script/LuaCallAdapter.h"

namespace ClubFramework {

// Script-facing type names for the "not found" lines of the typed calls.
std::string LuaArgumentTypeName(const std::type_info& type);

// Owns the app's one Lua state: creates it, opens the native modules, registers the bindings,
// loads the code, runs "Main.lua" and "Main", and is the host's door into Lua from then on (finds
// global functions by dotted name, runs files, requires modules). A component on the manager
// container's scene object. Main thread only.
class LuaManager : public engine::MonoBehaviour, public club::LuaCallAdapter {
 public:
  // When true, a call of a missing function through CallLuaFunc is logged (debug builds).
  static inline bool OutLog = false;
  // Registers every binding table in a new state. The start-up installs the binder here (its table
  // list sits above the script host); without it a state starts with no tables.
  static inline void (*BindTables)(bridge::LuaState& state) = nullptr;
  // Whether a Lua manager of this process has run "Main.lua" and called Main without an error
  // (the headless client exits non-zero when its scripts never started).
  static bool HasMainRun() { return mainRun_; }

  LuaManager();
  ~LuaManager() override;

  // The two-step start-up (created, not started): non-zero mode reads the bundle list from the
  // local file, 0 through a web request.
  engine::Task InitStart(std::int32_t mode);
  void InitDebugLib();
  void OpenZbsDebugger(const std::string& ip = "localhost");
  // Runs a script file read through the script loader; a missing file or a Lua error throws.
  void DoFile(const std::string& fileName);
  // require; a failure throws a HostFailure with the Lua message. Nothing without a state.
  void RequireFile(const std::string& moduleName);
  // The table or function at the dotted global name; null when missing or without a state.
  bridge::TableHolder GetTable(const std::string& name);
  bridge::FunctionHolder GetFunction(const std::string& name);
  void LuaGC();
  void Close();
  // Close for a call that may come from inside the state (a script's Close, or the destruction of
  // the manager's object from a script): while a call into the state is running, the state is
  // released at the next frame, after that call has returned; otherwise at once.
  void CloseFromScript();

  // The call adapter: the function of the dotted name with the arguments; skipped when missing.
  void CallLuaFunc(const std::string& name) override { Call(name); }
  void CallLuaFunc(const std::string& name, std::int32_t a) override { Call(name, a); }
  void CallLuaFunc(const std::string& name, engine::GameObject* a) override { Call(name, a); }
  void CallLuaFunc(const std::string& name, const std::string& a) override { Call(name, a); }
  void CallLuaFunc(const std::string& name, engine::GameObject* a, const std::string& b) override {
    Call(name, a, b);
  }
  void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b) override { Call(name, a, b); }
  void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c) override {
    Call(name, a, b, c);
  }
  void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c,
                   std::int32_t d) override {
    Call(name, a, b, c, d);
  }
  // Any other argument types.
  template <class... A>
  void Call(const std::string& name, A&&... args);

  // The steps of the start-up, for the start-up task and for tests.
  static void OpenLibs(lua_State* L);
  static void OpenCJson(lua_State* L);
  static void OpenLuaSocket(lua_State* L);
  engine::Task LoadLuaBundles(std::int32_t mode);
  // One bundle request per non-empty line, submitted.
  static std::shared_ptr<club::AssetLoadBatch> BuildBundleRequests(const std::vector<std::string>& lines);
  void StartMain();
  void StartLooper();

  bridge::LuaState* GetState() const { return state_.get(); }
  club::LuaBundleLoader* GetLoader() const { return loader_.get(); }
  bool HasLooper() const { return static_cast<bool>(looper_); }
  // The bundle list lines read by the last LoadLuaBundles (the bundle loads join them later).
  const std::vector<std::string>& GetBundleLines() const { return bundleLines_; }

 protected:
  void Update() override { retired_.clear(); }
  void OnDestroy() override { CloseFromScript(); }

 private:
  static inline bool mainRun_ = false;
  engine::Task LoadLuaBundlesRoutine(std::int32_t mode);
  void RunStateStart();
  void LogMissing(const std::string& name, std::string_view types);

  std::unique_ptr<club::LuaBundleLoader> loader_;
  std::unique_ptr<bridge::LuaState> state_;
  engine::Ref<engine::Component> looper_;
  std::vector<std::string> bundleLines_;
  // A state (with its loader) that was closed while it ran a call: kept until that call is over.
  struct RetiredState {
    std::unique_ptr<club::LuaBundleLoader> loader;
    std::unique_ptr<bridge::LuaState> state;
  };
  std::vector<std::shared_ptr<RetiredState>> retired_;
};

template <class... A>
void LuaManager::Call(const std::string& name, A&&... args) {
  bridge::FunctionHolder function = GetFunction(name);
  if (!function) {
    if (OutLog) {
      std::string types;
      ((types += (types.empty() ? "" : ", ") + LuaArgumentTypeName(typeid(std::remove_cvref_t<A>))), ...);
      LogMissing(name, types);
    }
    return;
  }
  function->Call(std::forward<A>(args)...);
}

}  // namespace ClubFramework
