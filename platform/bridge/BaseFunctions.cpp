#include "platform/bridge/BaseFunctions.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "platform/bridge/Bind.h"
#include "platform/bridge/LuaState.h"
#include "platform/bridge/ScriptLoader.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/Console.h"

namespace bridge {

namespace {

enum class LoadStatus { Loaded, Missing, SyntaxError };

// Reads `name` through the loader and compiles it. Leaves the chunk (Loaded) or the message
// (Missing, SyntaxError) on top. Every C++ object here has died when it returns, so callers may
// raise afterwards on both VMs.
LoadStatus LoadThroughLoader(lua_State* L, LuaState& state, std::string_view name, bool asModule,
                             std::string_view chunkName = {}) {
  std::string message;
  std::optional<std::string> bytes;
  std::string chunk(chunkName.empty() ? name : chunkName);
  try {
    ScriptLoader* loader = ScriptLoader::GetInstance();
    if (loader != nullptr) bytes = loader->ReadFile(name);
    if (!bytes) {
      std::string explanation =
          loader != nullptr ? loader->NotFoundExplanation(name) : "\n\tno script loader is installed";
      message = asModule ? explanation
                         : "cannot open " + engine::Excerpt(name) + ": No such file or directory" + explanation;
    } else if (asModule && chunkName.empty() && state.GetHooks().moduleChunkName) {
      chunk = state.GetHooks().moduleChunkName(std::string(name));
    }
  } catch (const std::exception& failure) {
    bytes.reset();
    message = "cannot open " + engine::Excerpt(name) + ": " + failure.what();
  }
  if (!bytes) {
    lua_pushlstring(L, message.data(), message.size());
    return LoadStatus::Missing;
  }
  if (luaL_loadbuffer(L, bytes->data(), bytes->size(), chunk.c_str()) != 0) return LoadStatus::SyntaxError;
  return LoadStatus::Loaded;
}

LuaState& UpState(lua_State* L) {
  return *static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Pushes the bad-argument message of a file name that is no string; false when it is one.
bool PushBadName(lua_State* L, const char* function) {
  int type = lua_type(L, 1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) return false;
  std::string message = texts::BadArgument(
      1, function, texts::Expected("string", type == LUA_TNONE ? "none" : lua_typename(L, type)));
  lua_pushlstring(L, message.data(), message.size());
  return true;
}

std::string_view NameAt(lua_State* L) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  return {text, length};
}

// The file calls take a name up to its first zero byte ("a.lua\0zzz" would run "a.lua"): such a
// name is refused. Pushes the message and returns true when `name` holds one.
bool PushZeroByteRefusal(lua_State* L, std::string_view name, const char* function) {
  if (name.find('\0') == std::string_view::npos) return false;
  const std::string message = texts::BadArgument(1, function, "the path holds a zero byte");
  lua_pushlstring(L, message.data(), message.size());
  return true;
}

// dofile(name): the chunk's results; a syntax error is raised like a run-time error (returning it
// would report a failed load as the chunk's result).
int DoFile(lua_State* L) {
  if (PushBadName(L, "dofile")) return lua_error(L);
  lua_settop(L, 1);
  if (PushZeroByteRefusal(L, NameAt(L), "dofile")) return lua_error(L);
  LoadStatus status = LoadThroughLoader(L, UpState(L), NameAt(L), false);
  if (status == LoadStatus::Missing) return lua_error(L);
  if (status == LoadStatus::SyntaxError) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

// loadfile(name): the chunk, or nil and the syntax error message.
int LoadFile(lua_State* L) {
  if (PushBadName(L, "loadfile")) return lua_error(L);
  lua_settop(L, 1);
  if (PushZeroByteRefusal(L, NameAt(L), "loadfile")) return lua_error(L);
  LoadStatus status = LoadThroughLoader(L, UpState(L), NameAt(L), false);
  if (status == LoadStatus::Missing) return lua_error(L);
  if (status == LoadStatus::SyntaxError) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  return 1;
}

// The package loader: "a.b" is read as "a/b"; not found gives the explanation (Lua tries the next
// loader), a syntax error is raised.
int PackageLoader(lua_State* L) {
  if (lua_type(L, 1) != LUA_TSTRING) {
    lua_pushliteral(L, "\n\tmodule name is not a string");
    return 1;
  }
  lua_settop(L, 1);
  std::string_view name = NameAt(L);
  // Raised rather than returned: the VM's searchers after this one would cut the name too.
  if (PushZeroByteRefusal(L, name, "require")) return lua_error(L);
  // Dots become slashes (gsub would allocate a Lua string; this is the same).
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  for (char c : name) luaL_addchar(&buffer, c == '.' ? '/' : c);
  luaL_pushresult(&buffer);
  std::size_t length = 0;
  const char* path = lua_tolstring(L, 2, &length);
  LoadStatus status = LoadThroughLoader(L, UpState(L), std::string_view(path, length), true);
  if (status == LoadStatus::SyntaxError) return lua_error(L);
  return 1;
}

// require(name): the VM's own require hands the searchers the name up to its first zero byte
// ("a\0b" would load "a"); such a name is refused before it. Upvalue 2: the VM's require.
int Require(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING && PushZeroByteRefusal(L, NameAt(L), "require")) return lua_error(L);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// print: one line of all arguments, four spaces between them, handed to the line sink.
int PrintBody(lua_State* L, LuaState& state) {
  int count = lua_gettop(L);
  std::string line;
  line.reserve(256);
  for (int i = 1; i <= count; ++i) {
    if (i > 1) line += "    ";
    int type = lua_type(L, i);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, i, &length);
      line.append(text, length);
    } else if (type == LUA_TNIL) {
      line += "nil";
    } else if (type == LUA_TBOOLEAN) {
      line += lua_toboolean(L, i) ? "true" : "false";
    } else if (const void* address = lua_topointer(L, i)) {
      char hex[32];
      std::snprintf(hex, sizeof hex, ":0x%llX",
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
      line += lua_typename(L, type);
      line += hex;
    } else {
      line += "nil";
    }
  }
  if (state.GetHooks().printLine) {
    state.GetHooks().printLine(line);
  } else {
    engine::Console::Log(line);
  }
  return 0;
}

int Panic(lua_State* L) {
  std::string text = "PANIC: unprotected error in call to Lua API (";
  const char* top = lua_tostring(L, -1);
  text += top != nullptr ? top : lua_typename(L, lua_type(L, -1));
  text += ")";
  LuaState* state = LuaState::From(L);
  if (state != nullptr && state->GetHooks().panic) state->GetHooks().panic(text);
  // Returning would end the process; the host error unwinds to the host code that broke the rule
  // of calling Lua only under protection.
  throw HostFailure(text);
}

void SetGlobalClosure(lua_State* L, LuaState& state, const char* name, lua_CFunction function) {
  lua_pushlightuserdata(L, &state);
  lua_pushcclosure(L, function, 1);
  lua_setglobal(L, name);
}

}  // namespace

void InstallBaseFunctions(LuaState& state) {
  lua_State* L = state.GetMain();
  state.BeginModule("");
  state.Function("print", &Guarded<&PrintBody>);
  state.EndModule();
  SetGlobalClosure(L, state, "dofile", &DoFile);
  SetGlobalClosure(L, state, "loadfile", &LoadFile);
  lua_pushlightuserdata(L, &state);
  lua_getglobal(L, "require");
  lua_pushcclosure(L, &Require, 2);
  lua_setglobal(L, "require");
  // package.loaders: ours becomes the second entry, the others from the second on move up.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "loaders");
  if (lua_type(L, -1) == LUA_TTABLE) {
    int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = count; i >= 2; --i) {
      lua_rawgeti(L, -1, i);
      lua_rawseti(L, -2, i + 1);
    }
    lua_pushlightuserdata(L, &state);
    lua_pushcclosure(L, &PackageLoader, 1);
    lua_rawseti(L, -2, 2);
  }
  lua_pop(L, 2);
  // luaL_openlibs filled the paths from the environment and the VM's built-in folders (the
  // working folder among them): none of that is shipped code.
  SetPackageSearchFolders(L, {});
  lua_atpanic(L, &Panic);
}

void SetPackageSearchFolders(lua_State* L, const std::vector<std::string>& folders) {
  std::string path;
  for (const std::string& folder : folders) {
    if (folder.empty() || folder.front() != '/' || folder.find_first_of(";?") != std::string::npos) continue;
    if (!path.empty()) path += ';';
    path += folder;
    if (folder.back() != '/') path += '/';
    path += "?.lua";
  }
  lua_getglobal(L, "package");
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_pushlstring(L, path.data(), path.size());
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
  }
  lua_pop(L, 1);
}

void LoadScriptChunk(LuaState& state, lua_State* L, std::string_view fileName, std::string_view chunkName) {
  if (fileName.find('\0') != std::string_view::npos) {
    throw HostFailure("cannot open " + engine::Excerpt(fileName) + ": the path holds a zero byte");
  }
  LoadStatus status = LoadThroughLoader(L, state, fileName, false, chunkName);
  if (status == LoadStatus::Loaded) return;
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string message(text != nullptr ? text : "", length);
  lua_pop(L, 1);
  throw HostFailure(message);
}

}  // namespace bridge
