#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/StaleTemps.h"
#include "tests/support/TempDir.h"

using engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LaunchSettings::SetDataDir(dir.Path() / "data");
    PlayerPrefs::Unload();
  }
  void TearDown() override {
    PlayerPrefs::Unload();
    engine::LaunchSettings::SetDataDir({});
  }
  // What a new run of the app would read.
  static void Restart() { PlayerPrefs::Unload(); }
  std::string FileText() const {
    std::ifstream in(PlayerPrefs::GetFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t FilesInDataDir() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(dir.Path() / "data"), {}));
  }

  test_support::TempDir dir;
  test_support::ConsoleCapture console{false};
};

TEST_F(PlayerPrefsTest, KindsKeysAndDefaults) {
  PlayerPrefs::SetString("UserLangSave", "English");
  PlayerPrefs::SetInt("QV.FirstInstall", 1);
  PlayerPrefs::SetFloat("volume", 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("UserLangSave"), "English");
  EXPECT_EQ(PlayerPrefs::GetInt("QV.FirstInstall"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  // Another kind reads as the asked kind's default (or the given fallback).
  EXPECT_EQ(PlayerPrefs::GetInt("UserLangSave"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("QV.FirstInstall", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetFloat("QV.FirstInstall"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
  // A key takes the kind last written.
  PlayerPrefs::SetString("QV.FirstInstall", "1");
  EXPECT_EQ(PlayerPrefs::GetInt("QV.FirstInstall", 9), 9);

  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteKey("volume");
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("UserLangSave"));
}

// What scripts may store is bounded by size, the limits themselves taken; the host's own values (an
// update document can be larger) are not held to it.
TEST_F(PlayerPrefsTest, SizeChecksNameTheSetterAndTheHostStoresLargerValues) {
  struct Case {
    std::size_t key;
    std::size_t value;
    std::string text;
  };
  for (const Case& c : {Case{1025, 0, "Lua.Set: the key is 1025 bytes long, above the limit of 1024"},
                        Case{1, 65537, "Lua.Set: the value is 65537 bytes long, above the limit of 65536"},
                        Case{1024, 65536, ""}}) {
    std::string error;
    try {
      PlayerPrefs::CheckSizes("Lua.Set", std::string(c.key, 'k'), std::string(c.value, 'v'));
    } catch (const std::invalid_argument& failure) {
      error = failure.what();
    }
    EXPECT_EQ(error, c.text);
  }
  PlayerPrefs::SetString("QV.UpdateCtrlRes", std::string(PlayerPrefs::kMaxValueSize * 2, 'x'));
  EXPECT_EQ(PlayerPrefs::GetString("QV.UpdateCtrlRes").size(), PlayerPrefs::kMaxValueSize * 2);
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartExactly) {
  const float values[] = {0.1f, -3.4028235e38f, 1.17549435e-38f, 1e-45f, HUGE_VALF, -HUGE_VALF};
  for (std::size_t i = 0; i < std::size(values); ++i)
    PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetInt("min", INT32_MIN);
  PlayerPrefs::SetInt("max", INT32_MAX);
  PlayerPrefs::SetString("ReceiptKey", "[{\"receipt\":\"a\\\"b\"}]\n\t\xE4\xB8\xAD");
  PlayerPrefs::SetString("", "empty key");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(PlayerPrefs::GetFloat("f" + std::to_string(i)), values[i]);
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
  EXPECT_EQ(PlayerPrefs::GetString("ReceiptKey"), "[{\"receipt\":\"a\\\"b\"}]\n\t\xE4\xB8\xAD");
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
  EXPECT_EQ(FilesInDataDir(), 1u);  // no temporary file left behind
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostButACleanQuitSavesThem) {
  PlayerPrefs::SetInt("saved", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("unsaved", 2);
  PlayerPrefs::DeleteKey("saved");  // not written until the next save
  Restart();                        // as a crash would
  EXPECT_TRUE(PlayerPrefs::HasKey("saved"));
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

  struct Quitter : engine::MonoBehaviour {
    void OnApplicationQuit() override { PlayerPrefs::SetString("lastQuit", "clean"); }
  };
  {
    engine::Player player;
    engine::GameObject::Create("App")->AddComponent<Quitter>();
    PlayerPrefs::SetInt("duringRun", 3);
    player.Tick(1);
    engine::Application::Quit();
    player.Tick(1);
    EXPECT_TRUE(player.HasQuit());
  }
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("duringRun"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("lastQuit"), "clean");  // stored on the way out is kept too
}

TEST_F(PlayerPrefsTest, TornOrDamagedFileIsLoggedAndReadAsEmpty) {
  PlayerPrefs::SetString("a", "1");
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string good = FileText();
  const std::string cases[] = {
      good.substr(0, good.size() / 2),                     // torn in the middle
      "",                                                  // empty
      std::string("\0\0\0\0", 4),                          // zeros, as after a power cut
      "[1,2,3]",                                           // not our layout
  };
  for (const std::string& text : cases) {
    std::ofstream(PlayerPrefs::GetFilePath(), std::ios::binary | std::ios::trunc) << text;
    Restart();
    console.Clear();
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << text;
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "unreadable"), 1u) << text;
    auto aside = PlayerPrefs::GetFilePath();
    aside += ".corrupt";
    EXPECT_TRUE(std::filesystem::exists(aside));  // kept for inspection
    // The store works on: the next save writes a whole file again.
    PlayerPrefs::SetInt("after", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
  }
}

// A FIFO or a link to a device in the file's place is refused unread (the store starts empty and
// the next save writes a file); a file above the bound is kept aside unread.
TEST_F(PlayerPrefsTest, AStoreThatIsNoRegularFileOrTooLargeIsNotRead) {
  const std::filesystem::path file = PlayerPrefs::GetFilePath();
  std::filesystem::create_directories(file.parent_path());
  const test_support::HangGuard guard(30);
  struct Case {
    std::function<void()> plant;
    std::string why;
  };
  const Case cases[] = {
      {[&] { test_support::PlantFifo(file); }, "it is a FIFO, not a regular file; starting empty"},
      {[&] { test_support::PlantLink(file, "/dev/zero"); },
       "it is a character device, not a regular file; starting empty"},
      {[&] {
         std::ofstream(file, std::ios::binary) << "{";
         std::filesystem::resize_file(file, PlayerPrefs::kMaxFileSize + 1);  // sparse
       },
       "it is 67108865 bytes, more than the 67108864 bytes allowed; starting empty, the file is kept as "
       "PlayerPrefs.json.corrupt"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(file);
    c.plant();
    Restart();
    console.Clear();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                      "stored preferences: cannot read " + file.string() + ": " + c.why),
              1u)
        << c.why;
    PlayerPrefs::SetInt("after", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
  }
  auto aside = file;
  aside += ".corrupt";
  EXPECT_EQ(std::filesystem::file_size(aside), PlayerPrefs::kMaxFileSize + 1);
}

TEST_F(PlayerPrefsTest, ADamagedEntryDropsOnlyThatEntry) {
  // "QV.LoginType" and the others around the damaged entry must survive it.
  const std::string damaged[] = {
      R"({"i":99999999999})",           // integer out of range
      R"({"i":18446744073709551615})",  // beyond 64 bits
      R"({"x":1})",                     // unknown kind
      R"({"s":7})",                     // text kind holding a number
      R"({"f":"big"})",                 // float kind holding a word
      R"([1])",                         // not an entry
      R"({"s":"a","i":1})",             // two kinds at once
  };
  for (const std::string& entry : damaged) {
    PlayerPrefs::DeleteAll();
    std::filesystem::create_directories(PlayerPrefs::GetFilePath().parent_path());
    std::ofstream(PlayerPrefs::GetFilePath(), std::ios::binary | std::ios::trunc)
        << R"({"format":1,"values":{"QV.LoginType":{"i":2},"bad":)" << entry
        << R"(,"UserLangSave":{"s":"English"},"vol":{"f":0.5}}})";
    Restart();
    console.Clear();
    EXPECT_EQ(PlayerPrefs::GetInt("QV.LoginType"), 2) << entry;
    EXPECT_EQ(PlayerPrefs::GetString("UserLangSave"), "English") << entry;
    EXPECT_EQ(PlayerPrefs::GetFloat("vol"), 0.5f) << entry;
    EXPECT_FALSE(PlayerPrefs::HasKey("bad")) << entry;
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "\"bad\""), 1u) << entry;
    // The next save rewrites the file without the damaged entry.
    ASSERT_TRUE(PlayerPrefs::SaveIfChanged()) << entry;
    Restart();
    console.Clear();
    EXPECT_EQ(PlayerPrefs::GetInt("QV.LoginType"), 2) << entry;
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "unreadable"), 0u) << entry;
  }
}

TEST_F(PlayerPrefsTest, EachDamagedFileIsKeptUnderItsOwnName) {
  const std::string texts[] = {"first damage {", R"({"format":1,"values":{"a":{"x":1}}})", "third damage {"};
  std::filesystem::create_directories(PlayerPrefs::GetFilePath().parent_path());
  for (const std::string& text : texts) {
    std::ofstream(PlayerPrefs::GetFilePath(), std::ios::binary | std::ios::trunc) << text;
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  // Every damaged file is still there, byte for byte, none written over another.
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "data")) {
    if (entry.path().filename().string().find(".corrupt") == std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    kept.push_back(text.str());
  }
  std::sort(kept.begin(), kept.end());
  std::vector<std::string> expected(std::begin(texts), std::end(texts));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
}

// The store sweeps nothing itself: the start's one sweep over the data folder removes what a killed
// writer of the store left, and the store then reads as it was.
TEST_F(PlayerPrefsTest, StaleTemporaryFilesGoWithTheStartSweep) {
  std::filesystem::create_directories(dir.Path() / "data");
  const auto stale = test_support::EndedWritersTemp(PlayerPrefs::GetFilePath());
  std::ofstream(stale) << "{half";
  std::ofstream(dir.Path() / "data" / "other.txt") << "not ours";
  EXPECT_EQ(engine::AtomicFileWriter::RemoveStaleTempsUnder(engine::LaunchSettings::GetDataDir()), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "other.txt"));
}

TEST_F(PlayerPrefsTest, FailedSaveIsLoggedAndKeepsTheValues) {
  // A data folder that cannot be made: its parent is a plain file.
  std::ofstream(dir.Path() / "plain") << "x";
  engine::LaunchSettings::SetDataDir(dir.Path() / "plain" / "data");
  PlayerPrefs::SetInt("kept", 2);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "save failed"), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
}

TEST_F(PlayerPrefsTest, FailedSaveLeavesTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  PlayerPrefs::SetInt("kept", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string before = FileText();
  std::filesystem::permissions(dir.Path() / "data",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  PlayerPrefs::SetInt("kept", 2);
  const bool saved = PlayerPrefs::Save();
  std::filesystem::permissions(dir.Path() / "data", std::filesystem::perms::owner_all);
  EXPECT_FALSE(saved);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
  EXPECT_EQ(FileText(), before);
}

TEST_F(PlayerPrefsTest, AnotherDataFolderMeansAnotherFile) {
  PlayerPrefs::SetInt("first", 1);
  PlayerPrefs::Save();
  engine::LaunchSettings::SetDataDir(dir.Path() / "other");
  EXPECT_FALSE(PlayerPrefs::HasKey("first"));
  engine::LaunchSettings::SetDataDir(dir.Path() / "data");
  EXPECT_TRUE(PlayerPrefs::HasKey("first"));
}

}  // namespace
