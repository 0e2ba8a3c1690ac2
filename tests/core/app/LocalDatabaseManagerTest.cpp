/*
 * Checks the static key-value store over the engine preferences, with Unload acting as a restart:
 * it drops what is held in memory, so the next read has to come from the file. That separates what
 * was saved from what only changed in memory. The last test takes the log settings along the same
 * path, from Configure to a later Init.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/app/LocalDatabaseManager.h"
#include "core/log/LogManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using Store = LocalDatabaseManager;

class LocalDatabaseManagerTest : public CoreFixture {
 protected:
  // The preferences are static state shared by the process, so unloading before and after keeps
  // values held in memory from passing between tests.
  LocalDatabaseManagerTest() { engine::PlayerPrefs::Unload(); }
  ~LocalDatabaseManagerTest() override { engine::PlayerPrefs::Unload(); }
  // Reads the file behind the preferences' back, so only saved data shows up. A file that cannot
  // be opened gives an empty string.
  std::string OnDisk() {
    std::ifstream in(engine::PlayerPrefs::GetFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(LocalDatabaseManagerTest, ValuesSurviveARestart) {
  Store::SetStringDatabase("UserLangSave", "English");
  Store::SetIntDatabase("QV.FirstInstall", 7);
  Store::SetBoolDatabase("QV.UseMobile", true);
  EXPECT_NE(OnDisk().find("English"), std::string::npos) << "saved when the call returns";
  engine::PlayerPrefs::Unload();  // as a new run would start

  EXPECT_EQ(Store::GetStringDatabase("UserLangSave"), "English");
  std::string text;
  Store::GetStringDatabase("UserLangSave", text);
  EXPECT_EQ(text, "English");
  std::int32_t number = -1;
  Store::GetIntDatabase("QV.FirstInstall", number);
  EXPECT_EQ(number, 7);
  bool flag = false;
  Store::GetBoolDatabase("QV.UseMobile", flag);
  EXPECT_TRUE(flag);
}

TEST_F(LocalDatabaseManagerTest, EdgeCases) {
  Store::SetStringDatabase("", "ignored");
  Store::SetIntDatabase("", 3);
  Store::SetBoolDatabase("", true);
  EXPECT_EQ(Store::GetStringDatabase(""), "");
  EXPECT_EQ(Store::GetIntDatabase(""), 0);
  EXPECT_FALSE(Store::GetBoolDatabase(""));
  EXPECT_FALSE(Store::ExistKey(""));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(""));

  Store::SetBoolDatabase("k", true);
  // Booleans and integers share one stored form: true reads as 1, and a non-zero integer such as 5
  // reads as true.
  EXPECT_EQ(Store::GetIntDatabase("k"), 1);
  Store::SetIntDatabase("k", 5);
  EXPECT_TRUE(Store::GetBoolDatabase("k"));
  Store::SetBoolDatabase("k", false);
  EXPECT_EQ(Store::GetIntDatabase("k"), 0);
  // Another kind reads as the default.
  Store::SetStringDatabase("s", "text");
  EXPECT_EQ(Store::GetIntDatabase("s"), 0);
  EXPECT_EQ(Store::GetStringDatabase("k"), "");
  EXPECT_EQ(Store::GetStringDatabase("missing"), "");

  Store::DeleteKey("s");
  EXPECT_FALSE(Store::ExistKey("s")) << "gone at once, before any save";
  // Deleting changed memory only, so dropping that memory before a save brings back the "s"
  // already written to the file.
  engine::PlayerPrefs::Unload();
  EXPECT_TRUE(Store::ExistKey("s")) << "the removal waits for the next save";
}

TEST_F(LocalDatabaseManagerTest, LogSettingsAreStoredAndReadAtTheNextInit) {
  LogManager& logs = *LogManager::GetInstance();
  logs.Configure({}, 12, LogManager::LogOutput_Mode_File, true);
  // Forces Init to take 12, the file mode and the capture flag from the file.
  engine::PlayerPrefs::Unload();
  LogManager::InitOptions options;
  options.appId = "club-client";
  logs.Init(options);
  EXPECT_EQ(logs.GetShared().levelMask.load(), 12);
  EXPECT_EQ(logs.GetShared().outputMask.load(), LogManager::LogOutput_Mode_File);
  EXPECT_TRUE(logs.IsCaptureEnabled());

  // Unreadable text does not keep the earlier 12 and true: the level falls to 0 and capture goes
  // off.
  engine::PlayerPrefs::SetString("club-client.LogManager.Level", "lots");
  engine::PlayerPrefs::SetString("club-client.LogManager.Capture", "maybe");
  logs.Init(options);
  EXPECT_EQ(logs.GetShared().levelMask.load(), 0);
  EXPECT_FALSE(logs.IsCaptureEnabled());
  EXPECT_TRUE(console.Contains("stored value of club-client.LogManager.Level is no integer"));
}

}  // namespace
}  // namespace club::test
