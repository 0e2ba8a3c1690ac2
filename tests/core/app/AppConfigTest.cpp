/*
 * Exercises the static settings of AppConfig: their defaults, the address built from them, and
 * what LoadSettings takes or refuses from a JSON object. Since the settings are shared by the
 * whole process, the fixture resets them before and after each case. Refused input is recognized
 * by std::invalid_argument and its message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/AppConfig.h"
#include "core/crypto/CryptoSettings.h"
#include "platform/engine/LaunchSettings.h"

namespace club::test {
namespace {

class AppConfigTest : public ::testing::Test {
 protected:
  AppConfigTest() { AppConfig::ResetToDefaults(); }
  // The reset on the way out keeps changed settings from reaching other tests in the same process.
  ~AppConfigTest() override { AppConfig::ResetToDefaults(); }
};

TEST_F(AppConfigTest, RemoteConfigUrlLeavesOutPort80Only) {
  AppConfig::ServiceHost = "svc.example";
  // The default port 443 is written out, although https implies it.
  EXPECT_EQ(AppConfig::RemoteConfigUrl(), "https://svc.example:443/client/config?keys=bod_ndefz_diluno");
  AppConfig::ServicePort = 80;
  // Port 80 drops only the number; the scheme stays https.
  EXPECT_EQ(AppConfig::RemoteConfigUrl(), "https://svc.example/client/config?keys=bod_ndefz_diluno");
  // The update road's names are the same two values.
  AppConfig::HttpHost = "http.example";
  // The port changes through its other name, and the address shows both new values: writing either
  // name is seen by whoever reads the other.
  AppConfig::HttpPort = 8443;
  EXPECT_EQ(AppConfig::RemoteConfigUrl(), "https://http.example:8443/client/config?keys=bod_ndefz_diluno");
  AppConfig::ServiceHost = "svc.example";
  AppConfig::ServicePort = 8443;
  EXPECT_EQ(AppConfig::RemoteConfigUrl(), "https://svc.example:8443/client/config?keys=bod_ndefz_diluno");
}

TEST_F(AppConfigTest, DefaultsAndTheDevelopmentFileAgree) {
  EXPECT_EQ(AppConfig::GameId, 9999);
  EXPECT_EQ(AppConfig::SocketPort, 8101);
  EXPECT_EQ(AppConfig::ServicePort, 443);
  EXPECT_FALSE(AppConfig::IsDebug);
  EXPECT_TRUE(AppConfig::StoreUrl.find("/store/apps/details?id=") != std::string::npos);
  // The file is parsed once, and its values are compared with the static fields after loading, so
  // the test follows the file when the game id or host changes. The crypto values must match the
  // development set.
  const nlohmann::json settings = engine::LaunchSettings::ReadSettingsFile(CLUB_DEV_SETTINGS_FILE);
  AppConfig::LoadSettings(settings);
  EXPECT_EQ(AppConfig::CryptoKey, CryptoSettings::Development().Key);
  EXPECT_EQ(AppConfig::CryptoIV, CryptoSettings::Development().IV);
  EXPECT_EQ(AppConfig::GameId, settings.at("GameId").get<int>());
  EXPECT_EQ(AppConfig::ServiceHost, settings.at("ServiceHost").get<std::string>());
}

TEST_F(AppConfigTest, SettingsOverrideOnlyWhatTheyName) {
  AppConfig::LoadSettings(nlohmann::json{{"SocketHost", "10.0.0.2"},
                                         {"SocketPort", 9000},
                                         {"LuaBundleMode", false},
                                         {"Ticks", 1700000000000LL},
                                         {"SomeoneElsesSetting", "left alone"}});
  EXPECT_EQ(AppConfig::SocketHost, "10.0.0.2");
  EXPECT_EQ(AppConfig::SocketPort, 9000);
  EXPECT_FALSE(AppConfig::LuaBundleMode);
  EXPECT_EQ(AppConfig::Ticks, 1700000000000LL);
  // Not named above, so the default stays. The unknown name in the same object is skipped without
  // an error.
  EXPECT_EQ(AppConfig::ServiceHost, "127.0.0.1");
  EXPECT_TRUE(AppConfig::BundleEncrypted);
}

// Every listed name is one the settings reader reads and checks (the client warns for others).
TEST_F(AppConfigTest, EveryListedSettingNameIsRead) {
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(AppConfig::SettingNames().empty());
  for (const std::string& name : AppConfig::SettingNames()) {
    // An object is the wrong kind of value for every setting, so a name that is really read must
    // throw; one that is merely listed would be ignored and fail here.
    EXPECT_THROW(AppConfig::LoadSettings(nlohmann::json{{name, nlohmann::json::object()}}), std::invalid_argument)
        << name;
  }
}

TEST_F(AppConfigTest, BadValuesNameTheSettingButNeverTheValue) {
  // The nested braces form JSON objects, since each inner pair starts with a text. Values are not
  // converted: "9999" is no number, 1 is no boolean, and 1.5 is not cut to 1.
  const struct {
    nlohmann::json settings;
    std::string message;
  } cases[] = {
      {{{"ServicePort", 0}}, "ServicePort is out of range"},
      {{{"SocketPort", 70000}}, "SocketPort is out of range"},
      {{{"GameId", "9999"}}, "GameId must be a whole number"},
      {{{"GameId", 1.5}}, "GameId must be a whole number"},
      {{{"BundleEncrypted", 1}}, "BundleEncrypted must be true or false"},
      {{{"CryptoKey", 12345}}, "CryptoKey must be a text"},
      {nlohmann::json::array(), "one JSON object"},
  };
  for (const auto& c : cases) {
    try {
      AppConfig::LoadSettings(c.settings);
      // Reached only when LoadSettings did not throw.
      ADD_FAILURE() << c.settings.dump() << " was accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // The digits are the key given in the CryptoKey case; a message may name the setting but
      // must not repeat them.
      EXPECT_EQ(std::string(error.what()).find("12345"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace club::test
