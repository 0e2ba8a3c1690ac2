#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/LaunchSettings.h"
#include "tests/support/TempDir.h"

namespace {

TEST(LaunchSettings, ReadsAnObjectAndRefusesEverythingElse) {
  test_support::TempDir dir;
  const struct {
    const char* text;
    const char* error;  // null: accepted
  } cases[] = {
      {R"({"GameId": 7, "Host": "127.0.0.1"})", nullptr},
      {"[1, 2]", "must hold a JSON object"},
      {"{\"GameId\": ", "is not valid JSON"},
      {"", "is not valid JSON"},
  };
  for (const auto& c : cases) {
    const auto file = dir.Path() / "c.json";
    std::ofstream(file) << c.text;
    if (c.error == nullptr) {
      EXPECT_NO_THROW(engine::LaunchSettings::SetSettings(engine::LaunchSettings::ReadSettingsFile(file)));
    } else {
      try {
        engine::LaunchSettings::ReadSettingsFile(file);
        ADD_FAILURE() << "accepted: " << c.text;
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
      }
    }
  }
  EXPECT_THROW(engine::LaunchSettings::ReadSettingsFile(dir.Path() / "missing.json"), std::runtime_error);
  EXPECT_EQ(engine::LaunchSettings::Get<int>("GameId", 0), 7);
  EXPECT_EQ(engine::LaunchSettings::Get<std::string>("Host", ""), "127.0.0.1");
  EXPECT_EQ(engine::LaunchSettings::Get<int>("Host", -1), -1) << "wrong type gives the fallback";
  EXPECT_EQ(engine::LaunchSettings::Get<int>("Missing", 3), 3);
  engine::LaunchSettings::SetDataDir(dir.Path());
  EXPECT_EQ(engine::LaunchSettings::GetDataDir(), dir.Path());
}

}  // namespace
