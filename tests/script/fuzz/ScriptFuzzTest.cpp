// The seeded walk over every registered script table with hostile arguments (FuzzWalker.lua), run
// by a small host: the app's script start-up in a temporary data folder, one live and one
// destroyed object of each component class, and a frame after each few calls so that what a call
// stored (a duration, a limit) is used before the next call replaces it.
//
// Run by hand with another seed or a longer budget (see README.md beside this file):
//   CLUB_FUZZ_SEED=7 CLUB_FUZZ_BUDGET=400 build/dev/tests/script/script_fuzz_test
// Every call is written to the call log before it is made, so the last line names a crash's culprit
// (an address sanitizer report repeats it); CLUB_FUZZ_LOG_DIR picks the logs' folder.
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Only a sanitizer build links the sanitizer runtime that the death callback belongs to.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define CLUB_FUZZ_DEATH_CALLBACK 1
#endif

#include "assets/objects/ObjectInstance.h"
#include "core/app/LocalDatabaseManager.h"
#include "bindings/net/NetManagertoLua.h"
#include "panels/LuaBehaviour.h"
#include "platform/engine/assets/ComponentFields.h"
#include "platform/sdk/CallSdk.h"
#include "platform/listview/ClickEventListener.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "platform/listview/OrvanelistVItem2.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

// Hostile strings are host names and URLs to some members: the walk runs in a network namespace of
// its own (only a loopback), made before any thread starts, so that no lookup or connection leaves
// the machine. "" when it is in place, else why not.
std::string IsolateNetwork() {
  if (unshare(CLONE_NEWNET) != 0) return std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string("socket: ") + std::strerror(errno);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  std::string failure;
  if (ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
    failure = std::string("SIOCGIFFLAGS lo: ") + std::strerror(errno);
  } else {
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (ioctl(fd, SIOCSIFFLAGS, &request) != 0)
      failure = std::string("SIOCSIFFLAGS lo: ") + std::strerror(errno);
  }
  close(fd);
  return failure;
}
const std::string kNetworkIsolationFailure = IsolateNetwork();

// The call log: one line per call, written (unbuffered) before the call is made.
int callLogFd = -1;
std::string lastCall;

#ifdef CLUB_FUZZ_DEATH_CALLBACK
void ReportLastCall() {
  const std::string line = "\nscript fuzz: the last call was " + lastCall + "\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}
#endif

// FuzzHost.note(text): cannot raise (reads with lua_tolstring only).
int NoteCall(lua_State* L) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  if (text == nullptr) return 0;
  lastCall.assign(text, length);
  lastCall.push_back('\n');
  if (callLogFd >= 0) {
    [[maybe_unused]] const ssize_t written = write(callLogFd, lastCall.data(), lastCall.size());
  }
  lastCall.pop_back();
  return 0;
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

std::string EnvironmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// Everything under `root` but the folders themselves (an empty folder tree counts as nothing).
std::vector<std::string> FilesUnder(const std::filesystem::path& root) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) found.push_back(entry.path().string());
  }
  return found;
}

constexpr int kShards = 8;
// Bounds after a member's calls and their frames: the script heap after a full collection, and the
// process's resident size (the sanitizer's shadow and quarantine included).
constexpr double kMaxLuaHeapKilobytes = 256.0 * 1024;
constexpr long kMaxResidentBytes = 2L * 1024 * 1024 * 1024;

class ScriptFuzzTest : public ScriptFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    previousDir = std::filesystem::current_path();
    ASSERT_EQ(kNetworkIsolationFailure, "") << "the walk needs a network namespace of its own";
    // A working folder and a home of the run's own: anything a member writes by a relative path or
    // under the home shows up there.
    const std::filesystem::path home = outside.Path() / "home";
    workingDir = outside.Path() / "work" / "here";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(workingDir);
    std::filesystem::current_path(workingDir);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "share").c_str(), 1);
    ScriptFixture::SetUp();
    WriteScript("Main.lua", "function Main() end");
    Start();
    // The call SDK's engine table queries the SDK's last engine: give it one to walk.
    callEngine = sdk::CallSdk::CreateEngine();
  }
  void TearDown() override {
    ScriptFixture::TearDown();
    callEngine.reset();
    sdk::CallSdk::Reset();
    std::filesystem::current_path(previousDir);
  }

  // Pushes one live and one destroyed object of every component class the templates can add, and
  // of the component classes that only the host adds, into FuzzHost.live / FuzzHost.destroyed (by
  // full name). The Lua and game managers get none: closing one, or destroying the other, closes
  // the walk's own state.
  void PushComponents(lua_State* L, bridge::LuaState& state) {
    lua_newtable(L);
    lua_newtable(L);
    for (const bridge::ClassInfo* cls : state.GetClasses()) {
      if (cls->kind != bridge::ClassKind::Class) continue;
      if (const engine::ComponentFields::Entry* entry = engine::ComponentFields::Find(cls->fullName)) {
        AddComponents(L, state, cls->fullName, entry->add);
      }
    }
    AddComponents(L, state, "ClubFramework.LuaBehaviour", Adder<ClubFramework::LuaBehaviour>);
    AddComponents(L, state, "NetManagertoLua", Adder<NetManagertoLua>);
    AddComponents(L, state, "LocalDatabaseManager", Adder<LocalDatabaseManager>);
    AddComponents(L, state, "Tessor.Common.ObjectInstance", Adder<Tessor::Common::ObjectInstance>);
    AddComponents(L, state, "RecycleScrollView.OrvaneListViewTwo",
                  Adder<RecycleScrollView::OrvaneListViewTwo>);
    AddComponents(L, state, "RecycleScrollView.OrvanelistVItem2", Adder<RecycleScrollView::OrvanelistVItem2>);
    AddComponents(L, state, "RecycleScrollView.ClickEventListener", Adder<RecycleScrollView::ClickEventListener>);
    lua_setfield(L, -3, "destroyed");
    lua_setfield(L, -2, "live");
  }
  template <class T>
  static engine::Component* Adder(engine::GameObject& object) {
    return object.AddComponent<T>();
  }
  // With FuzzHost.live and FuzzHost.destroyed on top of the stack.
  void AddComponents(lua_State* L, bridge::LuaState& state, const std::string& fullName,
                     const std::function<engine::Component*(engine::GameObject&)>& add) {
    for (int destroyed = 0; destroyed < 2; ++destroyed) {
      engine::GameObject* object = engine::GameObject::Create("fuzz " + fullName);
      engine::Component* component = add(*object);
      if (component == nullptr) continue;
      state.PushObject(L, component);
      lua_setfield(L, destroyed == 0 ? -3 : -2, fullName.c_str());
      if (destroyed == 1) {
        engine::DestroyImmediate(object);
      } else {
        liveComponents.push_back({add, component});
      }
    }
  }

  // FuzzHost.classes: {fullName, base, table, readers, writers, members = {{name, isFunction, canRead,
  // canWrite, isInstance}}} for every class, library, enumeration and delegate, in registration order.
  static void PushClasses(lua_State* L, bridge::LuaState& state) {
    lua_newtable(L);
    int index = 0;
    for (const bridge::ClassInfo* cls : state.GetClasses()) {
      lua_newtable(L);
      lua_pushlstring(L, cls->fullName.data(), cls->fullName.size());
      lua_setfield(L, -2, "fullName");
      if (cls->base != nullptr) {
        lua_pushlstring(L, cls->base->fullName.data(), cls->base->fullName.size());
        lua_setfield(L, -2, "base");
      }
      const std::pair<const char*, int> refs[] = {
          {"table", cls->ref}, {"readers", cls->gettersRef}, {"writers", cls->settersRef}};
      for (const auto& [key, ref] : refs) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        lua_setfield(L, -2, key);
      }
      lua_newtable(L);
      int memberIndex = 0;
      for (const bridge::MemberRecord& member : cls->members) {
        lua_newtable(L);
        lua_pushlstring(L, member.name.data(), member.name.size());
        lua_setfield(L, -2, "name");
        const std::pair<const char*, bool> flags[] = {{"isFunction", member.isFunction},
                                                      {"canRead", member.canRead},
                                                      {"canWrite", member.canWrite},
                                                      {"isInstance", member.isInstance}};
        for (const auto& [key, flag] : flags) {
          lua_pushboolean(L, flag ? 1 : 0);
          lua_setfield(L, -2, key);
        }
        lua_rawseti(L, -2, ++memberIndex);
      }
      lua_setfield(L, -2, "members");
      lua_rawseti(L, -2, ++index);
    }
    lua_setfield(L, -2, "classes");
  }

  // Calls destroy objects, switch them off, disable components and move them under others: before
  // each member the host's live components are made anew, active and enabled again, so that every
  // member meets components that take part in the frame.
  void ReviveComponents(bridge::LuaState& state) {
    state.CallGlobal("FuzzWalker.SortOut");
    for (LiveComponent& live : liveComponents) {
      engine::Component* component = live.ref.Get();
      if (component == nullptr) {
        component = live.add(*engine::GameObject::Create("fuzz renewed"));
        if (component == nullptr) continue;
        live.ref = component;
      }
      state.CallGlobal("FuzzWalker.Remember", component);
      for (engine::GameObject* at = component->GetGameObject(); at != nullptr; at = at->GetParent()) {
        at->SetActive(true);
      }
      if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component)) behaviour->SetEnabled(true);
    }
  }

  struct LiveComponent {
    std::function<engine::Component*(engine::GameObject&)> add;
    engine::Ref<engine::Component> ref;
  };
  std::vector<LiveComponent> liveComponents;
  std::shared_ptr<sdk::CallSdk::Engine> callEngine;
  test_support::TempDir outside;
  std::filesystem::path workingDir;
  std::filesystem::path previousDir;
};

TEST_P(ScriptFuzzTest, NoScriptCallCrashesHangsOrWritesOutsideTheDataFolder) {
  const int shard = GetParam();
  bridge::LuaState& state = *lua->GetState();
  lua_State* L = state.GetMain();

  // In CLUB_FUZZ_LOG_DIR, by default beside the test (ctest's working folder), where it outlives a crash.
  const std::string logPath =
      (std::filesystem::path(EnvironmentOr("CLUB_FUZZ_LOG_DIR", previousDir.string())) /
       ("script_fuzz_" + std::to_string(shard) + ".log"))
          .string();
  callLogFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(callLogFd, 0) << logPath;
#ifdef CLUB_FUZZ_DEATH_CALLBACK
  __sanitizer_set_death_callback(&ReportLastCall);
#endif
  std::cerr << "script fuzz shard " << shard << ": calls are logged to " << logPath << "\n";

  lua_newtable(L);
  PushClasses(L, state);
  PushComponents(L, state);
  lua_pushcfunction(L, &NoteCall);
  lua_setfield(L, -2, "note");
  lua_pushnumber(L, std::stod(EnvironmentOr("CLUB_FUZZ_SEED", "20261231")));
  lua_setfield(L, -2, "seed");
  lua_pushnumber(L, std::stod(EnvironmentOr("CLUB_FUZZ_BUDGET", "300")));
  lua_setfield(L, -2, "budget");
  lua_pushinteger(L, shard);
  lua_setfield(L, -2, "shard");
  lua_pushinteger(L, kShards);
  lua_setfield(L, -2, "shards");
  lua_setglobal(L, "FuzzHost");
  ASSERT_EQ(lua_gettop(L), 0);

  std::ifstream walkerFile(CLUB_FUZZ_WALKER, std::ios::binary);
  std::stringstream walker;
  walker << walkerFile.rdbuf();
  ASSERT_NO_THROW(state.DoString(walker.str(), "@FuzzWalker.lua"));

  const int members = state.CallGlobal<int>("FuzzWalker.Prepare");
  ASSERT_GT(members, 0);
  for (int member = 1; member <= members; ++member) {
    ReviveComponents(state);
    const int probes = state.CallGlobal<int>("FuzzWalker.Probes", member);
    for (int probe = 1; probe <= probes; ++probe) {
      state.CallGlobal("FuzzWalker.Run", member, probe);
      // A quit request stops the frames, and with them the walk's test of what calls stored.
      ASSERT_EQ(player.Tick(1), 1) << "a quit was asked for by " << lastCall;
    }
    console.Clear();
    state.CollectGarbage();
    const double heap = lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
    ASSERT_LT(heap, kMaxLuaHeapKilobytes) << "after " << lastCall;
    ASSERT_LT(ResidentBytes(), kMaxResidentBytes) << "after " << lastCall;
    ASSERT_EQ(FilesUnder(outside.Path()), std::vector<std::string>{})
        << "written outside the data folder by " << lastCall;
  }
  std::cerr << "script fuzz shard " << shard << ": " << state.CallGlobal<std::string>("FuzzWalker.Summary")
            << "\n";
  EXPECT_GT(state.CallGlobal<int>("FuzzWalker.Calls"), members);
  close(callLogFd);
  callLogFd = -1;
}

INSTANTIATE_TEST_SUITE_P(Shards, ScriptFuzzTest, ::testing::Range(0, kShards));

}  // namespace
}  // namespace club::test
