#include "script/LuaManager.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "core/app/AppConfig.h"
#include "core/app/AppContainer.h"
#include "core/log/DebugLog.h"
#include "core/app/ManagerNames.h"
#include "core/app/TypeNames.h"
#include "platform/bridge/LuaCoroutines.h"
#include "platform/bridge/BaseFunctions.h"
#include "platform/bridge/LuaLooper.h"
#include "platform/bridge/NativeModules.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/luapb/LuaPb.h"
#include "script/LuaBundleLoader.h"
#include "script/LuaCodeBundle.h"
#include "assets/loaders/Assets.h"
#include "assets/loaders/ResourcePaths.h"
#include "platform/engine/assets/AssetBundle.h"
#include "script/LuaSettings.h"

namespace ClubFramework {

namespace {

// Puts the stack top back when the scope ends, whatever happened in it.
class KeepTop {
 public:
  explicit KeepTop(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  KeepTop(const KeepTop&) = delete;
  KeepTop& operator=(const KeepTop&) = delete;
  ~KeepTop() { lua_settop(L_, top_); }

 private:
  lua_State* L_;
  int top_;
};

// Runs a module opener under protection and leaves its one result on the stack.
void CallOpener(bridge::LuaState& state, lua_State* L, lua_CFunction opener) {
  lua_pushcfunction(L, opener);
  state.PCall(L, 0, 1);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// print goes to the debug log; module chunks are named after the editor's source path while the
// debugger is on, so that it can find the files.
bridge::StateHooks MakeHooks() {
  bridge::StateHooks hooks;
  hooks.printLine = [](const std::string& line) { club::DebugLog::Log(line); };
  hooks.moduleChunkName = [](const std::string& path) {
    if (!LuaSettings::DebuggerEnabled) return path;
    std::string name = "Scripts/Code/ClubFramework/Lua/" + path;
    if (!name.ends_with(".lua")) name += ".lua";
    return name;
  };
  return hooks;
}

}  // namespace

std::string LuaArgumentTypeName(const std::type_info& type) {
  if (type == typeid(std::int32_t)) return "System.Int32";
  if (type == typeid(std::uint32_t)) return "System.UInt32";
  if (type == typeid(std::int64_t)) return "System.Int64";
  if (type == typeid(std::uint64_t)) return "System.UInt64";
  if (type == typeid(float)) return "System.Single";
  if (type == typeid(double)) return "System.Double";
  if (type == typeid(bool)) return "System.Boolean";
  if (type == typeid(std::string) || type == typeid(const char*) || type == typeid(std::string_view)) {
    return "System.String";
  }
  if (type == typeid(engine::GameObject*)) return "engine.GameObject";
  return club::FullTypeName(type);
}

LuaManager::LuaManager() = default;
LuaManager::~LuaManager() = default;

void LuaManager::LogMissing(const std::string& name, std::string_view types) {
  if (types.empty()) {
    club::DebugLog::WarningFormat("LuaManager.CallLuaFunc( {0} ) GetFunctionFaild.", name);
  } else {
    club::DebugLog::Warning("LuaManager.CallLuaFunc<" + std::string(types) + ">( " + name +
                            " ) GetFunctionFaild.");
  }
}

// ---- start-up ----

engine::Task LuaManager::InitStart(std::int32_t mode) {
  // Step 1: the loader, the state, the native modules, the bindings, then the code.
  loader_ = std::make_unique<club::LuaBundleLoader>();
  state_ = std::make_unique<bridge::LuaState>(MakeHooks());
  lua_State* L = state_->GetMain();
  OpenLibs(L);
  OpenCJson(L);
  lua_settop(L, 0);
  if (BindTables != nullptr) BindTables(*state_);
  // Scripts wait on frames and on the host tasks that bindings return (coroutine.waitfor).
  bridge::RegisterCoroutineSupport(*state_);
  co_await LoadLuaBundles(mode);
  // The VM's own searchers look only where the loader does: the script folder in file mode,
  // nowhere in bundle mode.
  if (state_ && loader_) {
    bridge::SetPackageSearchFolders(state_->GetMain(),
                                    loader_->IsBundleMode() ? std::vector<std::string>{} : loader_->GetSearchPaths());
  }

  // Step 2: the debugging aids, then the scripts; a failure here leaves the app running without
  // a main script (and without the per-frame driver).
  InitDebugLib();
  try {
    RunStateStart();
    StartMain();
    mainRun_ = true;
    StartLooper();
  } catch (const std::exception& error) {
    engine::Console::LogWarning(error.what());
  }
}

void LuaManager::OpenLibs(lua_State* L) {
  bridge::LuaState& state = *bridge::LuaState::From(L);
  CallOpener(state, L, &luaopen_pb);
  CallOpener(state, L, &luaopen_pb_io);
  CallOpener(state, L, &luaopen_pb_conv);
  CallOpener(state, L, &luaopen_pb_buffer);
  CallOpener(state, L, &luaopen_pb_slice);
  CallOpener(state, L, bridge::SocketCoreOpener());
}

void LuaManager::OpenCJson(lua_State* L) {
  bridge::LuaState& state = *bridge::LuaState::From(L);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  CallOpener(state, L, bridge::CJsonOpener());
  lua_setfield(L, -2, "cjson");
  CallOpener(state, L, bridge::CJsonSafeOpener());
  lua_setfield(L, -2, "cjson.safe");
  lua_pop(L, 1);
}

void LuaManager::OpenLuaSocket(lua_State* L) {
  LuaSettings::SocketEnabled = true;
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, bridge::SocketCoreOpener());
  lua_setfield(L, -2, "socket.core");
  lua_pushcfunction(L, bridge::MimeCoreOpener());
  lua_setfield(L, -2, "mime.core");
  lua_pop(L, 2);
}

void LuaManager::InitDebugLib() {
  if (!state_) return;
  if (LuaSettings::SocketEnabled) OpenLuaSocket(state_->GetMain());
  if (LuaSettings::DebuggerEnabled) OpenZbsDebugger("localhost");
}

void LuaManager::OpenZbsDebugger(const std::string& ip) {
  if (!state_) return;
  // The address is stored as a plain string value: it never becomes code.
  lua_State* L = state_->GetMain();
  lua_pushlstring(L, ip.data(), ip.size());
  lua_setglobal(L, "DebugServerIp");
}

engine::Task LuaManager::LoadLuaBundles(std::int32_t mode) {
  return LoadLuaBundlesRoutine(mode);
}

engine::Task LuaManager::LoadLuaBundlesRoutine(std::int32_t mode) {
  bundleLines_.clear();
  if (!loader_) co_return;
  if (!loader_->IsBundleMode()) {
    try {
      loader_->AddSearchPath(fmt::format("{0}lua/", club::ResourcePaths::PersistentBundleDir()));
    } catch (const std::exception& error) {
      engine::Console::LogWarning(error.what());
    }
    co_return;
  }

  std::string variant = LuaSettings::CommonFolder;
  if (club::AppConfig::LuaBundlesByBitness) {
    if (club::AppConfig::Is64BitBuild) {
      club::DebugLog::Warning("!!!!Arm64bit");
      variant = LuaSettings::Folder64;
    } else {
      club::DebugLog::Warning("!!!!Arm32bit");
      variant = LuaSettings::Folder32;
    }
  }
  const std::string listPath =
      fmt::format("{0}/{1}/{2}/ab_files.txt", club::ResourcePaths::PersistentBundleDir(), "AssetBundle", variant);

  std::vector<std::string> lines;
  if (mode != 0) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(listPath, error)) {
      club::DebugLog::Warning("load lua file list failed." + listPath);
      co_return;
    }
    lines = club::LuaBundleLoader::SplitList(ReadWholeFile(listPath));
  } else {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(listPath);
    request->SendWebRequest();
    co_await request;
    if (request->GetResult() != engine::WebResult::Success) {
      club::DebugLog::Warning("load lua file list failed." + listPath);
      club::DebugLog::Warning(request->GetError());
      request->Dispose();
      co_return;
    }
    lines = club::LuaBundleLoader::SplitList(request->GetText());
    request->Dispose();
  }

  // Each line names a bundle inside the bundle folder; anything that would reach outside it is
  // refused.
  for (std::string& line : lines) {
    if (!club::LuaBundleLoader::IsSafeListLine(line)) {
      // Straight to the console: a refused name explains missing code in release builds too.
      engine::Console::LogWarning("ab_files.txt: refused bundle name " + line);
      continue;
    }
    bundleLines_.push_back(std::move(line));
  }

  // The bundles load through the asset facade and stay resident; each is registered with the
  // script loader under the key of its line (a failed one registers nothing usable).
  std::shared_ptr<club::AssetLoadBatch> batch = BuildBundleRequests(bundleLines_);
  if (!batch) co_return;
  co_await batch;
  for (const club::AssetLoadRequestPtr& request : batch->Requests()) {
    const std::string filePath = request->GetParamOr<std::string>("filePath", std::string());
    auto* bundle = dynamic_cast<engine::AssetBundle*>(request->Asset());
    if (!loader_) co_return;
    loader_->AddBundle(bundle != nullptr ? std::make_shared<club::LuaCodeBundle>(bundle) : nullptr, filePath,
                       variant);
  }
}

std::shared_ptr<club::AssetLoadBatch> LuaManager::BuildBundleRequests(const std::vector<std::string>& lines) {
  std::shared_ptr<club::AssetLoadBatch> batch = club::Assets::LoadLuaBundles(lines);
  if (batch) batch->Submit(club::AssetLoadBatch::CompletedCallback());
  return batch;
}

void LuaManager::RunStateStart() {
  state_->Start();
}

void LuaManager::StartMain() {
  DoFile("Main.lua");
  bridge::FunctionHolder main = GetFunction("Main");
  if (!main) throw std::runtime_error("the Lua function Main is missing");
  main->Call();
  main->Dispose();
}

void LuaManager::StartLooper() {
  auto* looper = GetGameObject()->AddComponent<bridge::LuaLooper>();
  looper->SetLuaState(state_.get());
  looper_ = looper;
}

// ---- the door into Lua ----

void LuaManager::DoFile(const std::string& fileName) {
  if (!state_) throw bridge::HostFailure("the Lua state is not running");
  std::string chunkName = "@" + fileName;
  if (LuaSettings::DebuggerEnabled && !chunkName.ends_with(".lua")) chunkName += ".lua";
  lua_State* L = state_->GetMain();
  KeepTop top(L);
  bridge::LoadScriptChunk(*state_, L, fileName, chunkName);
  state_->PCall(L, 0, 0);
}

void LuaManager::RequireFile(const std::string& moduleName) {
  if (!state_) return;
  lua_State* L = state_->GetMain();
  KeepTop top(L);
  lua_getglobal(L, "require");
  lua_pushlstring(L, moduleName.data(), moduleName.size());
  state_->PCall(L, 1, 0);
}

bridge::TableHolder LuaManager::GetTable(const std::string& name) {
  if (!state_) return nullptr;
  lua_State* L = state_->GetMain();
  KeepTop top(L);
  state_->PushGlobal(L, name);
  return lua_istable(L, -1) ? state_->MakeTable(L, -1) : nullptr;
}

bridge::FunctionHolder LuaManager::GetFunction(const std::string& name) {
  if (!state_) return nullptr;
  lua_State* L = state_->GetMain();
  KeepTop top(L);
  state_->PushGlobal(L, name);
  return lua_isfunction(L, -1) ? state_->MakeFunction(L, -1) : nullptr;
}

void LuaManager::LuaGC() {
  if (!state_) throw bridge::HostFailure("the Lua state is not running");
  lua_gc(state_->GetMain(), LUA_GCCOLLECT, 0);
}

void LuaManager::Close() {
  if (engine::Component* looper = looper_.Get()) engine::DestroyImmediate(looper);
  looper_.Reset();
  state_.reset();
  loader_.reset();
}

void LuaManager::CloseFromScript() {
  if (!state_ || !state_->IsRunning()) {
    Close();
    return;
  }
  if (engine::Component* looper = looper_.Get()) engine::DestroyImmediate(looper);
  looper_.Reset();
  auto retired = std::make_shared<RetiredState>(RetiredState{std::move(loader_), std::move(state_)});
  // The next frame's completions release it, whether or not this component is still there (its
  // destruction may be what closed the state); without a running player it waits for Update or
  // for this component's own end.
  engine::Player* player = engine::Player::Current();
  if (player == nullptr || !player->GetCompletions().Post([retired] {})) retired_.push_back(std::move(retired));
}

}  // namespace ClubFramework
