#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/LuaApi.h"

namespace bridge {

class LuaState;

// What the host fills into the base functions that every state gets at creation.
struct StateHooks {
  // Receives each line that `print` builds; default: the engine console's log.
  std::function<void(const std::string& line)> printLine;
  // The chunk name of a module found by the package loader, from its path ("ui/login"); default:
  // the path itself.
  std::function<std::string(const std::string& path)> moduleChunkName;
  // Told the panic text ("PANIC: unprotected error in call to Lua API (...)") before the bridge
  // raises it as a HostFailure from the panic handler.
  std::function<void(const std::string& text)> panic;
};

// Installs `print`, `dofile`, `loadfile`, the package loader (second entry of package.loaders)
// and the panic handler. Called by the LuaState constructor.
void InstallBaseFunctions(LuaState& state);

// Points the VM's own path searchers at the given script folders only: package.path becomes
// "<folder>?.lua" for each absolute folder (a folder holding ';' or '?' cannot be written as a
// template and is left out), package.cpath becomes empty. So `require` never reaches the working
// folder, the system's Lua folders or LUA_PATH / LUA_CPATH of the environment. The searchers and
// their order stay. InstallBaseFunctions starts with no folder at all.
void SetPackageSearchFolders(lua_State* L, const std::vector<std::string>& folders);

// Reads the script through the script loader and compiles it under chunkName, leaving the chunk on
// top of L's stack. A missing file throws HostFailure "cannot open <name>: No such file or
// directory" with the loader's explanation; a syntax error throws HostFailure with Lua's message.
void LoadScriptChunk(LuaState& state, lua_State* L, std::string_view fileName, std::string_view chunkName);

}  // namespace bridge
