#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bridge/Bridge.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TempDir.h"

namespace {

class MemoryBundle : public bridge::ScriptBundle {
 public:
  std::optional<std::string> ReadEntry(std::string_view name) const override {
    auto it = entries.find(std::string(name));
    if (it == entries.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, std::string> entries;
};

class BaseFunctionsTest : public ::testing::Test {
 protected:
  BaseFunctionsTest() {
    bridge::StateHooks hooks;
    hooks.printLine = [this](const std::string& line) { lines.push_back(line); };
    lua = std::make_unique<bridge::LuaState>(std::move(hooks));
    loader.AddSearchPath(dir.Path().string());
  }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir.Path() / name).parent_path());
    std::ofstream(dir.Path() / name, std::ios::binary) << text;
  }

  std::string Eval(const std::string& expression) {
    lua->DoString("__result = tostring(" + expression + ")");
    lua_State* L = lua->GetMain();
    lua_getglobal(L, "__result");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  std::string ErrorOf(const std::string& code) {
    try {
      lua->DoString(code);
    } catch (const bridge::HostFailure& failure) {
      std::string text = failure.what();
      return text.substr(0, text.find("\nstack traceback:"));
    }
    return "";
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  test_support::TempDir dir;
  bridge::ScriptLoader loader;
  std::vector<std::string> lines;
  std::unique_ptr<bridge::LuaState> lua;
};

TEST_F(BaseFunctionsTest, PrintBuildsOneLine) {
  lua->DoString("print(nil, true, 1.5, 'a') print() t = {} print(t, print)");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "nil    true    1.5    a");
  EXPECT_EQ(lines[1], "");
  char expected[64];
  lua_getglobal(lua->GetMain(), "t");
  std::snprintf(
      expected, sizeof expected, "table:0x%llX",
      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(lua_topointer(lua->GetMain(), -1))));
  lua_pop(lua->GetMain(), 1);
  EXPECT_EQ(lines[2].substr(0, lines[2].find("    ")), expected);
  EXPECT_EQ(lines[2].find("function:0x"), lines[2].find("    ") + 4);
}

TEST_F(BaseFunctionsTest, DofileAndLoadfileReadThroughTheLoader) {
  Write("a.lua", "return 1, ...");
  Write("bad.lua", "return +");
  Write("fails.lua", "error('ran and failed', 0)");
  EXPECT_EQ(Eval("select('#', dofile('a'))"), "1");
  EXPECT_EQ(Eval("dofile('a.lua')"), "1");
  // A syntax error is raised, as Lua's own dofile does.
  EXPECT_NE(ErrorOf("dofile('bad')").find("[string \"bad\"]:1:"), std::string::npos);
  EXPECT_EQ(ErrorOf("dofile('fails')"), "ran and failed");
  std::string missing = ErrorOf("dofile('nope')");
  EXPECT_EQ(missing.substr(0, missing.find('\n')), "cannot open nope: No such file or directory");
  EXPECT_NE(missing.find("\n\tno file '" + dir.Path().string() + "/nope.lua'"), std::string::npos) << missing;
  EXPECT_EQ(Eval("loadfile('a')()"), "1");
  EXPECT_EQ(Eval("select('#', loadfile('bad'))"), "2");
  EXPECT_EQ(Eval("loadfile('bad')"), "nil");
  EXPECT_EQ(ErrorOf("loadfile('nope')").substr(0, 12), "cannot open ");
  EXPECT_EQ(ErrorOf("dofile({})"), "bad argument #1 to 'dofile' (string expected, got table)");
  // A 1 MiB name is echoed by its start, in the message and in the loader's explanation.
  const std::string far = ErrorOf("dofile(string.rep('n', 2^20))");
  EXPECT_EQ(far.substr(0, far.find('\n')),
            "cannot open " + std::string(200, 'n') + "... (1048576 bytes): No such file or directory");
  EXPECT_LT(far.size(), 1000u);
}

TEST_F(BaseFunctionsTest, RequireFindsModulesThroughTheLoader) {
  Write("ui/login.lua", "return {name = ...}");
  Write("broken.lua", "local = 1");
  EXPECT_EQ(Eval("require('ui.login').name"), "ui.login");
  EXPECT_EQ(Eval("rawequal(require('ui.login'), package.loaded['ui.login'])"), "true");
  // The loader is the second entry; the preloaded native modules still come first.
  EXPECT_EQ(Eval("#package.loaders"), "5");
  EXPECT_EQ(Eval("type(require('cjson'))"), "table");
  EXPECT_NE(ErrorOf("require('broken')").find("broken"), std::string::npos);
  std::string missing = ErrorOf("require('no.such')");
  EXPECT_NE(missing.find("no file '" + dir.Path().string() + "/no/such.lua'"), std::string::npos) << missing;
  // The chunk name is the path (or what the host hook makes of it).
  Write("where.lua", "return debug.getinfo(1, 'S').source");
  EXPECT_EQ(Eval("require('where')"), "where");
}

// In file mode a script that is not a regular file (a FIFO nobody writes, a link to an endless
// device) is not found, at once: the search neither blocks nor reads forever.
TEST_F(BaseFunctionsTest, RequireSkipsWhatIsNoRegularFile) {
  test_support::PlantFifo(dir.Path() / "fifo.lua");
  test_support::PlantLink(dir.Path() / "zero.lua", "/dev/zero");
  const test_support::HangGuard guard(30);
  for (const std::string name : {"fifo", "zero"}) {
    const std::string missing = ErrorOf("require('" + name + "')");
    EXPECT_NE(missing.find("no file '" + dir.Path().string() + "/" + name + ".lua'"), std::string::npos) << missing;
  }
  EXPECT_NE(ErrorOf("dofile('fifo.lua')"), "");
}

TEST_F(BaseFunctionsTest, ModuleChunkNameHook) {
  Write("where.lua", "return debug.getinfo(1, 'S').source");
  bridge::StateHooks hooks;
  hooks.moduleChunkName = [](const std::string& path) { return "@Scripts/" + path + ".lua"; };
  bridge::LuaState other(std::move(hooks));
  other.DoString("assert(require('where') == '@Scripts/where.lua', require('where'))");
}

TEST_F(BaseFunctionsTest, SearchPathsAndBundles) {
  EXPECT_THROW(
      {
        try {
          loader.AddSearchPath("relative/lua");
        } catch (const bridge::HostFailure& failure) {
          EXPECT_STREQ(failure.what(), "relative/lua is not a full path");
          throw;
        }
      },
      bridge::HostFailure);
  loader.AddSearchPath(dir.Path().string() + "/");
  EXPECT_EQ(loader.GetSearchPaths().size(), 1u);

  auto common = std::make_shared<MemoryBundle>();
  common->entries["Main.lua"] = "return 'from bundle'";
  auto logic = std::make_shared<MemoryBundle>();
  logic->entries["Logic/Game.lua"] = "return 'game'";
  loader.SetBundleMode(true);
  loader.AddSearchBundle("lua_common", common);
  loader.AddSearchBundle("lua_missing", nullptr);
  loader.AddSearchBundle("lua_logic", logic);
  EXPECT_EQ(Eval("dofile('Main.lua')"), "from bundle");
  EXPECT_EQ(Eval("require('Logic.Game')"), "game");
  EXPECT_NE(ErrorOf("require('Nope')").find("no entry 'Nope.lua' in the 3 Lua bundles"), std::string::npos);
  // A second registration of a key replaces its bundle.
  loader.AddSearchBundle("lua_common", logic);
  EXPECT_EQ(loader.GetBundleCount(), 3u);
  EXPECT_EQ(ErrorOf("dofile('Main.lua')").substr(0, 12), "cannot open ");

  // The host's own loading.
  lua_State* L = lua->GetMain();
  bridge::LoadScriptChunk(*lua, L, "Logic/Game", "@Logic/Game.lua");
  lua->PCall(L, 0, 1);
  EXPECT_STREQ(lua_tostring(L, -1), "game");
  lua_pop(L, 1);
  EXPECT_THROW(bridge::LoadScriptChunk(*lua, L, "Missing", "@Missing"), bridge::HostFailure);
  EXPECT_EQ(lua_gettop(L), 0);
}

// The file calls end a name at its first zero byte, where it names a script that exists: require,
// dofile and loadfile refuse such a name, through the loader and through the VM's own searchers.
TEST_F(BaseFunctionsTest, NamesWithAZeroByteAreRefused) {
  Write("a.lua", "ran = (ran or 0) + 1 return 'a'");
  bridge::SetPackageSearchFolders(lua->GetMain(), {dir.Path().string()});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"require('a\\0b')", "bad argument #1 to 'require' (the path holds a zero byte)"},
      {"require('a\\0')", "bad argument #1 to 'require' (the path holds a zero byte)"},
      {"dofile('a.lua\\0zzz')", "bad argument #1 to 'dofile' (the path holds a zero byte)"},
      {"loadfile('a\\0.lua')", "bad argument #1 to 'loadfile' (the path holds a zero byte)"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(ErrorOf(code), message) << code;
  EXPECT_EQ(Eval("ran"), "nil");
  EXPECT_THROW(bridge::LoadScriptChunk(*lua, lua->GetMain(), std::string("a\0b", 3), "@a"), bridge::HostFailure);
  EXPECT_EQ(Eval("dofile('a.lua')"), "a");
  EXPECT_EQ(Eval("require('a')"), "a");
}

TEST_F(BaseFunctionsTest, NoLoaderInstalled) {
  bridge::ScriptLoader* current = bridge::ScriptLoader::GetInstance();
  EXPECT_EQ(current, &loader);
  {
    bridge::ScriptLoader second;
    EXPECT_EQ(bridge::ScriptLoader::GetInstance(), &second);
  }
  EXPECT_EQ(bridge::ScriptLoader::GetInstance(), nullptr);
  EXPECT_NE(ErrorOf("dofile('a')").find("no script loader is installed"), std::string::npos);
}

// An error outside any protected call reaches the panic handler, which tells the hook and raises
// the host error instead of ending the process. (LuaJIT unwinds its error to the nearest C++
// handler instead and calls the panic handler only when there is none.)
TEST_F(BaseFunctionsTest, PanicBecomesAHostError) {
  if (bridge::kIsLuaJit) GTEST_SKIP() << "LuaJIT reaches the panic handler only without any C++ handler";
  std::string told;
  bridge::StateHooks hooks;
  hooks.panic = [&told](const std::string& text) { told = text; };
  auto state = std::make_unique<bridge::LuaState>(std::move(hooks));
  lua_State* L = state->GetMain();
  try {
    lua_pushstring(L, "unprotected");
    lua_error(L);
    FAIL() << "lua_error returned";
  } catch (const bridge::HostFailure& failure) {
    EXPECT_STREQ(failure.what(), "PANIC: unprotected error in call to Lua API (unprotected)");
  }
  EXPECT_EQ(told, "PANIC: unprotected error in call to Lua API (unprotected)");
}

}  // namespace
