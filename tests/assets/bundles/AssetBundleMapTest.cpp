/*
 * Exercises the loading, parsing and lookup of the asset bundle map, and the reading of the two
 * dependency maps, against real files in a temporary folder. The fixture points the engine's data
 * directory at that folder and resets the Java side, because loading an enciphered map goes
 * through the Java bridge and leaves a readable copy beside the source. Parsing rules are checked
 * more directly, by feeding single lines to a map and asking it for bundles. Malformed lines do
 * not throw, so those tests look for the report in the captured console, while an unusable file
 * makes the load throw. The case and extension switches are static and shared by all maps, so a
 * test sets them before it parses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "assets/bundles/AssetBundleMap.h"
#include "assets/bundles/BundleDepMap.h"
#include "core/crypto/CryptoUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaCallRecorder.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

// Two lower-case digits per byte, the form openssl takes for -K and -iv: byte 10 becomes "0a". The
// width holds for one insertion only, so it is set again for each byte, and the cast to int keeps
// the stream from writing the byte as a character.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream text;
  for (const std::uint8_t byte : bytes) text << std::hex << std::setw(2) << std::setfill('0') << int(byte);
  return text.str();
}

class AssetBundleMapTest : public ::testing::Test {
 protected:
  AssetBundleMapTest() {
    engine::LaunchSettings::SetDataDir(dir.Path());
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
  }
  // The switches, the data directory and the Java state outlive the fixture, so they are put back
  // here for the next test. This body runs before the members are destroyed, so the data directory
  // no longer names the temporary folder when dir goes.
  ~AssetBundleMapTest() override {
    AssetBundleMap::forceLower = false;
    AssetBundleMap::keepExtension = false;
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    engine::LaunchSettings::SetDataDir({});
  }
  // Enciphers the map text as the packaging tools do (the file cipher's key and IV).
  void WriteEncipheredMap(const std::string& text) {
    const auto plain = dir.Path() / "plain.tmp";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // openssl opens it. Binary mode keeps the "\r\n" endings unchanged.
    std::ofstream(plain, std::ios::binary) << text;
    const std::vector<std::uint8_t> key = CryptoUtil::Key();
    // The cipher name follows the key's length: 16 bytes give aes-128-cbc, 32 give aes-256-cbc.
    const std::string cipher = "aes-" + std::to_string(key.size() * 8) + "-cbc";
    const std::string command = "openssl enc -" + cipher + " -K " + Hex(key) + " -iv " +
                                Hex(CryptoUtil::IV()) + " -in '" + plain.string() + "' -out '" +
                                (dir.Path() / AssetBundleMap::MapFileName).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  // Joins both results of a lookup so that one comparison checks them; a miss gives "-".
  static std::string FindBundle(const AssetBundleMap& map, const std::string& path) {
    std::string bundle;
    std::string asset;
    return map.Find(path, bundle, asset) ? bundle + "|" + asset : "-";
  }

  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(AssetBundleMapTest, TheEncipheredMapIsReadThroughTheAndroidBridge) {
  WriteEncipheredMap(
      "Assets/Arts/ui/icon/Coin.png:ui/icon.bundle\r\nAssets/Arts/ui/panel/p_loginPanel.prefab:ui_panel/"
      "login.bundle\n\n");
  // Set before the load, since keys are made while lines are parsed. The lookup below then uses
  // mixed case and no extension, yet the asset comes back as the map spells it.
  AssetBundleMap::forceLower = true;
  AssetBundleMap map;
  AssetBundleMap::Load(dir.Path().string(), map);
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / (AssetBundleMap::MapFileName + ".txt")));
  EXPECT_EQ(java::JavaCallRecorder::Count(java::classes::NativeTools, "DecryptAndWriteFile"), 1u);
  EXPECT_EQ(FindBundle(map, "Assets/Arts/ui/panel/p_loginPanel"),
            "ui_panel/login.bundle|Assets/Arts/ui/panel/p_loginPanel.prefab");
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "====AssetBundleMap forceLower"), 1u);
}

TEST_F(AssetBundleMapTest, AMissingMapFileReachesTheCaller) {
  AssetBundleMap map;
  EXPECT_ANY_THROW(AssetBundleMap::Load(dir.Path().string(), map));
  EXPECT_EQ(map.Count(), 0u);
}

// In the map's place: a link to an endless device, a FIFO nobody writes, a file above the bound.
// Each is refused at once with its reason, and nothing is deciphered (no readable copy is made).
TEST_F(AssetBundleMapTest, AMapThatIsNoRegularFileOrTooLargeIsRefusedUndeciphered) {
  namespace fs = std::filesystem;
  const fs::path enciphered = dir.Path() / AssetBundleMap::MapFileName;
  const fs::path readable = dir.Path() / (AssetBundleMap::MapFileName + ".txt");
  // Each call loads into a fresh map and returns the error text. A load that wrongly succeeds
  // returns "loaded", which matches none of the expected messages.
  const auto failure = [&] {
    AssetBundleMap map;
    try {
      AssetBundleMap::Load(dir.Path().string(), map);
    } catch (const std::exception& error) {
      EXPECT_EQ(map.Count(), 0u);
      return std::string(error.what());
    }
    return std::string("loaded");
  };
  const std::string prefix = "cannot open asset bundle map: " + enciphered.string() + ": it ";
  // Opening a FIFO that has no writer blocks, and /dev/zero never reaches an end, so a loader that
  // read either one would hang instead of failing.
  const test_support::HangGuard guard(30);
  test_support::PlantLink(enciphered, "/dev/zero");
  EXPECT_EQ(failure(), prefix + "is a character device, not a regular file");
  fs::remove(enciphered);
  test_support::PlantFifo(enciphered);
  EXPECT_EQ(failure(), prefix + "is a FIFO, not a regular file");
  fs::remove(enciphered);
  // The file must exist before it can be resized. The result, 67108864 + 16 = 67108880 bytes, is
  // still a whole number of 16-byte cipher blocks, so only its size is at fault.
  std::ofstream(enciphered, std::ios::binary).put('x');
  fs::resize_file(enciphered, AssetBundleMap::MaxMapBytes + 16);  // sparse: no disk is used
  EXPECT_EQ(failure(), prefix + "is 67108880 bytes, more than the 67108864 bytes a map may have");
  EXPECT_FALSE(fs::exists(readable));
  EXPECT_EQ(java::JavaCallRecorder::Count(java::classes::NativeTools, "DecryptAndWriteFile"), 0u);
}

TEST_F(AssetBundleMapTest, KeysAndLookups) {
  AssetBundleMap::forceLower = true;
  AssetBundleMap map;
  map.ParseLine("ui/icon/Coin.png:ui/icon.bundle");
  EXPECT_EQ(FindBundle(map, "UI/Icon/Coin.png"), "ui/icon.bundle|ui/icon/Coin.png");
  // Find cuts the extension from the path it is given, but GetBundleName takes its argument as a
  // finished key apart from the case. The key here is "ui/icon/coin", so the name with ".png"
  // finds nothing.
  EXPECT_EQ(map.GetBundleName("UI/Icon/Coin.png"), "");
  EXPECT_EQ(map.GetBundleName("UI/Icon/Coin"), "ui/icon.bundle");

  AssetBundleMap::forceLower = false;
  map.ParseLine("a.png:x.bundle:y");  // reported, first two parts used
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "==== readLine Error a.png:x.bundle:y"), 1u);
  EXPECT_EQ(map.GetBundleName("a"), "x.bundle");
  map.ParseLine("noext:n.bundle");  // reported, kept whole
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "noext"), 1u);
  EXPECT_EQ(map.GetBundleName("noext"), "n.bundle");
  map.ParseLine("short");  // reported and skipped
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "==== readLine Error short"), 1u);
  map.ParseLine("a.png:later.bundle");  // a later line replaces
  EXPECT_EQ(map.GetBundleName("a"), "later.bundle");

  // From here keys keep their extension, so GetBundleName needs "b.txt" where it needed the bare
  // name before.
  AssetBundleMap::keepExtension = true;
  map.ParseLine("b.txt:b.bundle");
  EXPECT_EQ(map.GetBundleName("b.txt"), "b.bundle");
  EXPECT_EQ(FindBundle(map, "b.txt"), "b.bundle|b.txt");
}

TEST_F(AssetBundleMapTest, OnlyTheFileNamesExtensionIsCut) {
  AssetBundleMap map;
  map.ParseLine("a.b/c:x.bundle");  // no extension: the folder's '.' stays
  map.ParseLine("a.b/d.png:y.bundle");
  EXPECT_EQ(map.GetBundleName("a.b/c"), "x.bundle");
  // Cutting at the last '.' of the whole path would have stored "a.b/c" under "a".
  EXPECT_EQ(map.GetBundleName("a"), "");
  EXPECT_EQ(FindBundle(map, "a.b/d.png"), "y.bundle|a.b/d.png");
  EXPECT_EQ(FindBundle(map, "a.b/c"), "x.bundle|a.b/c");
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u) << "a path with a '.' in a folder is not reported";
}

TEST_F(AssetBundleMapTest, BundleNamesOutsideTheRootAreRefused) {
  AssetBundleMap map;
  // In turn: climbing out at once, an absolute path, climbing out after entering a folder ("ui/.."
  // is back at the root, the next ".." leaves it), a leading backslash, and an empty name.
  for (const char* line : {"a.png:../../etc/passwd", "b.png:/abs.bundle", "c.png:ui/../../x.bundle",
                           "d.png:\\x.bundle", "e.png:"}) {
    map.ParseLine(line);
  }
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "refused"), 5u);
  // The check is on whole path segments: "..x" only begins with two dots and is an ordinary folder
  // name.
  map.ParseLine("f.png:ui/..x/ok.bundle");
  EXPECT_EQ(map.GetBundleName("f"), "ui/..x/ok.bundle");
}

TEST_F(AssetBundleMapTest, DependencyMapsReadTheirColumns) {
  // Columns are split by tabs: index, name, count, then a comma-separated list that is left out
  // when the count is 0. "broken" has a single column, so it is reported and adds no entry.
  std::ofstream(dir.Path() / "asset_dep_map.txt")
      << "0\tAssets/a.png\t2\tx.bundle,y.bundle\n1\tAssets/b.png\t0\nbroken\n";
  std::ofstream(dir.Path() / "bundle_dep_map.txt") << "0\tui.bundle\t1\tcommon.bundle\n1\tcommon.bundle\t0\n";
  std::map<std::string, std::optional<std::vector<std::string>>> assets;
  BundleDepMap::LoadTxt(dir.Path().string(), assets);
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(*assets["Assets/a.png"], (std::vector<std::string>{"x.bundle", "y.bundle"}));
  // An asset without dependencies is present but holds no list, unlike the bundle map below, whose
  // value type can only give an empty one.
  EXPECT_FALSE(assets["Assets/b.png"].has_value());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "BundleDepMap.LoadTxt line error, strs.Length < 2 broken"),
            1u);
  std::map<std::string, std::vector<std::string>> bundles;
  BundleDepMap::LoadBundleDeps(dir.Path().string(), bundles);
  EXPECT_EQ(bundles["ui.bundle"], (std::vector<std::string>{"common.bundle"}));
  EXPECT_TRUE(bundles["common.bundle"].empty());
  EXPECT_THROW(BundleDepMap::LoadTxt((dir.Path() / "none").string(), assets), std::runtime_error);
}

}  // namespace
}  // namespace club::test
