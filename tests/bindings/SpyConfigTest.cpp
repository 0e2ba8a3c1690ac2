// The developer's switchboard file: nothing before loading, the first entry of a key, other
// elements skipped, a missing or malformed file, and the dump lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "assets/loaders/ResourcePaths.h"
#include "core/log/DebugLog.h"
#include "bindings/framework/SpyConfig.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club {
namespace {

// The constructor body runs after the members are built, so the player and config already exist
// when the data directory is pointed at dir.
class SpyConfigTest : public ::testing::Test {
 protected:
  // The reset comes after SetDataDir so that PersistentRoot is worked out from this test's
  // directory and not from one used earlier.
  SpyConfigTest() {
    engine::LaunchSettings::SetDataDir(dir.Path());
    ResourcePaths::ResetAllForTests();
  }
  // The destructor body runs before dir is destroyed, and the reset keeps the path of the
  // vanishing directory from reaching the next test.
  ~SpyConfigTest() override { ResourcePaths::ResetAllForTests(); }

  // Replaces any earlier file, so a loop may call it once per case. The temporary stream closes at
  // the end of the statement, which puts the whole text on disk before Load opens it.
  void WriteFile(const std::string& text) {
    std::ofstream(std::filesystem::path(ResourcePaths::PersistentRoot()) / SpyConfig::kFileName) << text;
  }

  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  SpyConfig config;
};

// With 300000 open elements, a reader that called itself once per level could exhaust the stack.
// The dump also shows that entries follow document order, whatever their depth.
TEST_F(SpyConfigTest, DeeplyNestedEntriesAreReadInOrder) {
  constexpr int kDepth = 300000;
  std::string text = "<spy><item key=\"first\" value=\"1\"/>";
  for (int i = 0; i < kDepth; ++i) text += "<g>";
  text += "<item key=\"deep\" value=\"2\"/>";
  for (int i = 0; i < kDepth; ++i) text += "</g>";
  text += "<item key=\"last\" value=\"3\"/></spy>";
  WriteFile(text);
  config.Load();
  EXPECT_EQ(config.DumpLines(),
            (std::vector<std::string>{"--------------spy config list start----------------------",
                                      "key:first,value:1", "key:deep,value:2", "key:last,value:3",
                                      "--------------spy config list end------------------------"}));
}

TEST_F(SpyConfigTest, NothingIsKnownBeforeLoad) {
  EXPECT_FALSE(config.IsOn("fps"));
  EXPECT_EQ(config.Get("fps"), "");
  EXPECT_TRUE(config.DumpLines().empty());
  // An unloaded table dumps nothing at all, while a loaded but empty one still has its start and
  // end lines.
  config.Dump();
  EXPECT_EQ(console.Count(), 0u);
}

TEST_F(SpyConfigTest, AMissingFileGivesAnEmptyLoadedTable) {
  config.Load();
  EXPECT_TRUE(config.IsLoaded());
  EXPECT_EQ(config.Get("fps"), "");
  EXPECT_EQ(config.DumpLines().size(), 2u) << "start and end lines only";
}

TEST_F(SpyConfigTest, FirstEntryOfAKeyWinsAndOtherElementsAreSkipped) {
  WriteFile(R"(<?xml version="1.0"?>
<spy>
  <item key="fps" value="1"/>
  <item key="server" value="dev&amp;test"/>
  <item key="fps" value="0"/>
  <entry key="other" value="1"/>
  <group><item key="nested" value="yes"/></group>
  <item/>
</spy>)");
  config.Load();
  EXPECT_TRUE(config.IsOn("fps"));
  EXPECT_EQ(config.Get("fps"), "1");
  // A value being present is not enough to be on: "dev&test" is stored but counts as off, while
  // "1" counts as on.
  EXPECT_FALSE(config.IsOn("server"));
  EXPECT_EQ(config.Get("server"), "dev&test");
  EXPECT_EQ(config.Get("other"), "");
  // The group element itself is passed over, but the items inside it are still read.
  EXPECT_EQ(config.Get("nested"), "yes");
  EXPECT_EQ(config.DumpLines(), (std::vector<std::string>{
                                    "--------------spy config list start----------------------",
                                    "key:fps,value:1",
                                    "key:server,value:dev&test",
                                    "key:nested,value:yes",
                                    "--------------spy config list end------------------------",
                                }));
  EXPECT_EQ(console.Count(engine::LogType::Warning), 0u);
}

TEST_F(SpyConfigTest, AReadErrorKeepsWhatCameBeforeAndWarns) {
  const struct {
    const char* name;
    const char* text;
    std::vector<std::string> kept;
  } cases[] = {
      {"malformed", R"(<spy><item key="a" value="1"/><item key="b" value="2"/><item key="c" value=)", {"a", "b"}},
      {"an item without a key", R"(<spy><item key="a" value="1"/><item value="2"/><item key="c" value="3"/></spy>)",
       {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The console and config are shared by both cases, so without this the second count would
    // include the first case's warning.
    console.Clear();
    WriteFile(c.text);
    config.Load();
    for (const std::string& key : c.kept) EXPECT_NE(config.Get(key), "") << key;
    // In the second case the entry for c is well formed but follows the item without a key, so its
    // absence shows that reading stops at the first error.
    EXPECT_EQ(config.Get("c"), "");
    // A developer's switchboard: its read failure goes through the debug log, silent while the
    // debug switch is off.
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "spy config read failed: "),
              DebugLog::Enabled() ? 1u : 0u);
  }
}

TEST_F(SpyConfigTest, EntitiesOfTheDocumentTypeAreNotExpanded) {
  WriteFile(R"(<!DOCTYPE spy [<!ENTITY big "expanded">]><spy><item key="a" value="&big;&lt;"/></spy>)");
  config.Load();
  // The predefined &lt; becomes a character, while the declared &big; stays as written, so a
  // document cannot make a value grow through its own entities.
  EXPECT_EQ(config.Get("a"), "&big;<");
}

}  // namespace
}  // namespace club
