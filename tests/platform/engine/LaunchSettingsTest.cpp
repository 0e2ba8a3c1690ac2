/*
 * Checks how launch settings travel from a JSON file into typed lookups, and which input is turned
 * away on the way. Reading a file answers with settings or throws with a message that tells the
 * place or the setting at fault; only what was read is then installed for Get. A separate check
 * compares values with the kinds declared for known names, and a name search finds the likely
 * spelling of a mistyped one. The installed settings are shared static state, so the lookups
 * depend on the accepted case having run first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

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
      {"", "is not valid JSON at line 1, column 1"},
      {"{\n  \"a\": 1,\n  \"b\" 2\n}", "is not valid JSON at line 3, column 7"},
      {R"({"GameId": 123456789012345678901})", "setting GameId: the whole number 123456789012345678901 is out of range"},
      {R"({"a": [1, 2, 1e30, 18446744073709551616]})", "setting a: the whole number 18446744073709551616 is out"},
  };
  for (const auto& c : cases) {
    const auto file = dir.Path() / "c.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read. Opening it again for the next case empties the file first.
    std::ofstream(file) << c.text;
    if (c.error == nullptr) {
      // Only an accepted case installs its settings; the refused ones are read and no more, so the
      // values of the first case are still there for the lookups after the loop.
      EXPECT_NO_THROW(engine::LaunchSettings::SetSettings(engine::LaunchSettings::ReadSettingsFile(file)));
    } else {
      try {
        engine::LaunchSettings::ReadSettingsFile(file);
        // Records a failure without leaving the loop, so the remaining cases still run.
        ADD_FAILURE() << "accepted: " << c.text;
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
      }
    }
  }
  EXPECT_THROW(engine::LaunchSettings::ReadSettingsFile(dir.Path() / "missing.json"), std::runtime_error);
  try {
    // A folder exists but has no text to parse, so it needs its own message and not one about bad
    // JSON.
    engine::LaunchSettings::ReadSettingsFile(dir.Path());
    ADD_FAILURE() << "a folder was read";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("is a folder, not a file"), std::string::npos) << error.what();
  }
  EXPECT_EQ(engine::LaunchSettings::Get<int>("GameId", 0), 7);
  EXPECT_EQ(engine::LaunchSettings::Get<std::string>("Host", ""), "127.0.0.1");
  // Host holds a text, so asking for an int is answered like a missing name and does not throw.
  EXPECT_EQ(engine::LaunchSettings::Get<int>("Host", -1), -1) << "wrong type gives the fallback";
  EXPECT_EQ(engine::LaunchSettings::Get<int>("Missing", 3), 3);
  engine::LaunchSettings::SetDataDir(dir.Path());
  EXPECT_EQ(engine::LaunchSettings::GetDataDir(), dir.Path());
}

TEST(LaunchSettings, KindsAreCheckedAndMisspeltNamesHaveANearestOne) {
  using engine::LaunchSettings;
  test_support::TempDir dir;
  const auto ca = dir.Path() / "ca.pem";
  // The file has to exist for the accepted CaFile case; its content is not JSON and plays no part
  // in the check.
  std::ofstream(ca) << "pem";
  // Names absent from this list are let through, as Other is in the first case. Text is not
  // checked against the disk, so /x passes for PackagedFilesDir.
  const std::vector<LaunchSettings::Setting> known = {{"CaFile", LaunchSettings::Kind::ExistingFile},
                                                      {"PackagedFilesDir", LaunchSettings::Kind::Text},
                                                      {"HasNotch", LaunchSettings::Kind::Bool},
                                                      {"NotchHeight", LaunchSettings::Kind::Int32},
                                                      {"PermissionAnswer", LaunchSettings::Kind::TextOrObject},
                                                      {"GrantedPermissions", LaunchSettings::Kind::TextList},
                                                      {"BatteryLevel", LaunchSettings::Kind::Number}};
  // In nlohmann's braces a list made up of pairs that start with a string becomes an object, and
  // other lists become arrays: {"a", "b"} is a list of texts. 4294967296 is 2^32 and does not fit
  // 32 bits; a whole 1 is accepted as a Number, but 1.5 is not an Int32.
  const struct {
    nlohmann::json settings;
    const char* error;  // null: accepted
  } cases[] = {
      {{{"CaFile", ca.string()}, {"PackagedFilesDir", "/x"}, {"Other", 1}}, nullptr},
      {{{"PermissionAnswer", {{"camera", "PERMISSION_DENIED"}}}, {"GrantedPermissions", {"a", "b"}}}, nullptr},
      {{{"BatteryLevel", 0.5}}, nullptr},
      {{{"BatteryLevel", 1}}, nullptr},
      {{{"BatteryLevel", "full"}}, "setting BatteryLevel must be a number"},
      {{{"CaFile", 5}}, "setting CaFile must be the path of a file"},
      {{{"CaFile", (dir.Path() / "none.pem").string()}}, "setting CaFile: no readable file"},
      {{{"CaFile", dir.Path().string()}}, "setting CaFile: no readable file"},
      {{{"PackagedFilesDir", true}}, "setting PackagedFilesDir must be a text"},
      {{{"HasNotch", "yes"}}, "setting HasNotch must be true or false"},
      {{{"NotchHeight", 4294967296LL}}, "setting NotchHeight must be a whole number (32 bits)"},
      {{{"NotchHeight", 1.5}}, "setting NotchHeight must be a whole number (32 bits)"},
      {{{"PermissionAnswer", {{"camera", 1}}}}, "setting PermissionAnswer must be a text or an object of texts"},
      {{{"GrantedPermissions", "camera"}}, "setting GrantedPermissions must be a list of texts"},
  };
  for (const auto& c : cases) {
    if (c.error == nullptr) {
      EXPECT_NO_THROW(LaunchSettings::CheckKinds(c.settings, known)) << c.settings.dump();
      continue;
    }
    try {
      LaunchSettings::CheckKinds(c.settings, known);
      ADD_FAILURE() << "accepted: " << c.settings.dump();
    } catch (const std::invalid_argument& error) {
      // The type caught here is invalid_argument, not the runtime_error of file reading; neither
      // derives from the other, so a caller has to handle both.
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }

  // SocketPrt is one letter away from SocketPort and three edits from SocketHost, so the nearer
  // one must win. cafile differs in case alone, and Volume resembles none of the names, which
  // gives an empty answer.
  const std::vector<std::string> names = {"ServerAddrUrl", "CaFile", "PackagedFilesDir", "SocketPort", "SocketHost"};
  EXPECT_EQ(LaunchSettings::NearestName("ServerAdrUrl", names), "ServerAddrUrl");
  EXPECT_EQ(LaunchSettings::NearestName("cafile", names), "CaFile");
  EXPECT_EQ(LaunchSettings::NearestName("SocketPrt", names), "SocketPort");
  EXPECT_EQ(LaunchSettings::NearestName("PackagedFileDir", names), "PackagedFilesDir");
  EXPECT_EQ(LaunchSettings::NearestName("Volume", names), "");
}

}  // namespace
