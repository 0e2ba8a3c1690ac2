/*
 * Checks how ServiceManager turns the server's reply into addresses, the cipher switch and the
 * update control, and how it reports failures to its listener, the update screen or the running
 * game. The fixture records requests in `posted` and answers them in order from `replies`, so a
 * test fills `replies` before it causes a request. FirstLoadServerAddr keeps its reply until
 * StartLoadServiceConf asks for it; if that call came first, the reply is applied as it arrives.
 * Other tests pass replies straight to HandleServiceConf, whose continuation runs only when the
 * reply was usable.
 */
#include <gtest/gtest.h>

#include "config/SystemLanguage.h"
#include "core/app/AppConfig.h"
#include "core/events/ClientEventManager.h"
#include "net/NodeChangeHook.h"
#include "bindings/framework/Lua2CsBridge.h"
#include "tests/update/UpdateFixture.h"

namespace club::test {
namespace {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

class ServiceManagerTest : public UpdateFixture {
 protected:
  // Fetched anew on each use, because ResetForTests may replace the instance in the middle of a
  // test.
  ServiceManager* service() { return ServiceManager::GetInstance(); }
  // Loads the configuration from the kept first reply and returns the codes the listener got.
  std::vector<int> Load() {
    std::vector<int> codes;
    service()->StartLoadServiceConf([&codes](int code) { codes.push_back(code); });
    return codes;
  }
};

TEST_F(ServiceManagerTest, RequestAndGoodReplyApplyAddressesCipherAndControl) {
  // The control offers 10140005 and one zip step from 10140000, the version the client has, so the
  // zip checks below find a matching step.
  replies = {Good(ControlXml("https://cdn.example/c", 10140005, {{10140000, 10140005}}))};
  service()->FirstLoadServerAddr();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].url, AppConfig::ServerAddrUrl);
  // Compared as text, so the order of the two keys counts too.
  EXPECT_EQ(posted[0].body.dump(), R"({"game_id":9999,"key":"bod_ndefz_diluno"})");
  EXPECT_FALSE(service()->Control());  // kept until the update asks

  std::vector<int> codes;
  service()->StartLoadServiceConf([&codes](int code) { codes.push_back(code); });
  // Exactly one call, with 0 for success.
  EXPECT_EQ(codes, std::vector<int>{0});
  EXPECT_EQ(AppConfig::SocketHost, "10.0.0.7");
  EXPECT_EQ(AppConfig::SocketPort, 9101);
  EXPECT_EQ(AppConfig::HttpHost, "svc.example");
  EXPECT_EQ(AppConfig::HttpPort, 8443);
  EXPECT_TRUE(CryptoUtil::Enabled);
  EXPECT_FALSE(service()->m_OnServiceConfLoaded);  // told once, then dropped
  EXPECT_EQ(engine::PlayerPrefs::GetInt("QV.UpdateCtrl"), 7);
  EXPECT_EQ(engine::PlayerPrefs::GetString("QV.AppUpgradeAddr"), "https://store.example/{0}");
  EXPECT_FALSE(engine::PlayerPrefs::GetString("QV.UpdateCtrlRes").empty());
  EXPECT_EQ(service()->UpdateControlVersion(), 7);
  EXPECT_EQ(service()->ResVersionInt32(), 10140005);
  EXPECT_TRUE(service()->IsUpgradeZip());
  EXPECT_EQ(service()->ZipUpgradeVersion(), 10140005);
  // The folder is the control's address plus the target version; DataPath adds the bundle folders
  // to it.
  EXPECT_EQ(service()->ZipDataFoldPath(), "https://cdn.example/c/10140005");
  EXPECT_EQ(service()->DataPath(), "https://cdn.example/c/10140005/androidBundle/androidBundle");
  // The eight digits split as 1, 01, 40 and 005, and leading zeros are dropped: 10140005 reads as
  // 1.1.40.5.
  EXPECT_EQ(service()->ResVersionString(), "V1.1.40.5");
  // Still the local version, not the 10140005 on offer, because nothing has been installed yet.
  EXPECT_EQ(Lua2CsBridge::ResVersion(), "10140000");
  // Built from the host and port that the reply has just set.
  EXPECT_EQ(ServiceManager::UpdateControlUrl(),
            "https://svc.example:8443/client/config?keys=bod_ndefz_diluno");
}

TEST_F(ServiceManagerTest, StartBeforeTheReplyAppliesItOnArrival) {
  std::vector<int> codes = {};
  // No reply is held yet, so this call logs that and leaves the listener waiting; `codes` stays
  // empty until FirstLoadServerAddr brings the reply.
  service()->StartLoadServiceConf([&codes](int code) { codes.push_back(code); });
  EXPECT_TRUE(console.Contains("yqDataResult is null!!!!"));
  EXPECT_TRUE(console.Contains("start load conf!!!!"));
  replies = {Good(ControlXml("https://cdn.example/c", 1, {}))};
  service()->FirstLoadServerAddr();
  EXPECT_EQ(codes, std::vector<int>{0});
}

TEST_F(ServiceManagerTest, ReplyTable) {
  auto screen = MakeScreen();
  // -9999 with a JSON notice: its texts, and the scripts' StopService with the button text.
  std::vector<std::string> stopped;
  ServiceManager::StopServiceHook = [&stopped](const std::string& t, const std::string& c,
                                               const std::string& b) {
    stopped = {t, c, b};
  };
  bool done = false;
  // A notice of closed service stops the start: the texts are shown and the continuation is not
  // run.
  service()->HandleServiceConf(Reply(-9999, R"({"title":"Closed","content":"Back soon"})"),
                               [&done] { done = true; });
  EXPECT_EQ(screen->Title().text, "Closed");
  EXPECT_EQ(screen->Body().text, "Back soon");
  EXPECT_EQ(screen->SingleLabel().text, "Reconnect");
  EXPECT_EQ(stopped, (std::vector<std::string>{"Closed", "Back soon", "Reconnect"}));
  EXPECT_FALSE(done);
  // -9999 with plain text
  service()->HandleServiceConf(Reply(-9999, "maintenance"), [&done] { done = true; });
  // Text that is not JSON is not shown itself; the labels get these fixed texts.
  EXPECT_EQ(screen->Title().text, "title");
  EXPECT_EQ(screen->Body().text, "content");
  // code 0 without data, and another code: the no-network box, whose OK sends a fresh request
  for (const YQHttpResult& reply : {Reply(0, "success"), Reply(10000, "Net error")}) {
    // Clicked before each reply, so the checks below concern the box of this reply and not one
    // left by the reply before.
    screen->OnOkClick();
    service()->HandleServiceConf(reply, [&done] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(screen->MsgBox().Shown());
    EXPECT_EQ(screen->curState, UpdateCtrlState::CC_NotNetwork);
    EXPECT_EQ(screen->Body().text, SystemLanguage::GetTextByUpdateCode(-22530).value());
    EXPECT_EQ(screen->SingleLabel().text, "Reconnect");
  }
  // Counted after the loop, because the clicks inside it can send requests as well.
  const std::size_t before = posted.size();
  screen->OnOkClick();
  EXPECT_EQ(posted.size(), before + 1);
}

TEST_F(ServiceManagerTest, AnInstanceMadeByNewOwnsItsRepliesAndContinuations) {
  // Builds a reply whose `val` is itself JSON text, with the control under the game's key. The
  // control is inserted unescaped, so it must contain no quotes or backslashes.
  const auto mine = [](const std::string& control) {
    return Reply(0, "ok", nlohmann::ordered_json{{"val", R"({"bod_ndefz_diluno":")" + control + R"("})"}});
  };
  std::unique_ptr<ServiceManager> made = ServiceManager::New();
  replies = {mine("<first/>"), mine("<again/>")};
  made->FirstLoadServerAddr();
  // The reply is held by the object that asked; the shared instance must not see it.
  ASSERT_TRUE(made->yqDataResult.has_value());
  EXPECT_FALSE(service()->yqDataResult.has_value());
  bool done = false;
  // Sends a second request rather than using the held reply, so the text becomes <again/> and not
  // <first/>.
  made->LoadServerAddr([&done] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(made->UpdateControlText(), "<again/>");
  EXPECT_EQ(service()->UpdateControlText(), "");

  // A reply that arrives after the object is gone is dropped.
  ServiceManager::ReplyCallback held;
  // Keeps the callback instead of answering, which lets the test destroy the object between
  // request and reply.
  ServiceManager::SetPoster([&held](const std::string&, const nlohmann::ordered_json&,
                                    ServiceManager::ReplyCallback callback) { held = std::move(callback); });
  done = false;
  made->LoadServerAddr([&done] { done = true; });
  // From here on the callback outlives its object, so calling it must neither touch the object nor
  // run the continuation.
  made.reset();
  ASSERT_TRUE(held);
  held(mine("<late/>"));
  EXPECT_FALSE(done);
  EXPECT_EQ(service()->UpdateControlText(), "");
}

TEST_F(ServiceManagerTest, MalformedFieldsKeepTheirValuesAndNeverStall) {
  // Starting values that differ from the reply's, so that a field wrongly applied would show.
  AppConfig::SocketPort = 8101;
  AppConfig::ServicePort = 443;
  CryptoUtil::Enabled = true;
  // Each field is wrong in its own way: a number for text, a port with a letter, a port above
  // 65535, an unknown word for the switch, and text that is not JSON.
  nlohmann::ordered_json data = {{"server_addr", 5},
                                 {"server_port", "80x"},
                                 {"http_port", 70000},
                                 {"encrypt", "maybe"},
                                 {"val", "not json"}};
  bool done = false;
  service()->HandleServiceConf(Reply(0, "ok", data), [&done] { done = true; });
  // Bad fields are logged and skipped one by one; the reply as a whole still counts, so the start
  // goes on.
  EXPECT_TRUE(done);
  EXPECT_EQ(AppConfig::SocketHost, "127.0.0.1");
  EXPECT_EQ(AppConfig::SocketPort, 8101);
  EXPECT_EQ(AppConfig::ServicePort, 443);
  EXPECT_TRUE(CryptoUtil::Enabled);
  EXPECT_TRUE(console.Contains("\"server_port\" is missing or malformed"));
  EXPECT_TRUE(console.Contains("\"val\" is missing or malformed"));

  // Ports as text, "encrypt" in any case, a good "val"; then a "val" that is not JSON keeps it.
  service()->HandleServiceConf(
      Reply(0, "ok",
            nlohmann::ordered_json{
                {"server_port", "9000"}, {"encrypt", "FALSE"}, {"val", R"({"bod_ndefz_diluno":"<x/>"})"}}),
      {});
  EXPECT_EQ(AppConfig::SocketPort, 9000);
  EXPECT_FALSE(CryptoUtil::Enabled);
  EXPECT_EQ(service()->UpdateControlText(), "<x/>");
  // The fields do not depend on each other: the switch is applied although `val` is cut off.
  service()->HandleServiceConf(Reply(0, "ok", nlohmann::ordered_json{{"encrypt", "True"}, {"val", "{"}}), {});
  EXPECT_TRUE(CryptoUtil::Enabled);
  EXPECT_EQ(service()->UpdateControlText(), "<x/>");
  // Valid JSON without the game's key, and then an empty `val`, also leave the earlier control
  // text in place.
  service()->HandleServiceConf(Reply(0, "ok", nlohmann::ordered_json{{"val", R"({"other":"<y/>"})"}}), {});
  service()->HandleServiceConf(Reply(0, "ok", nlohmann::ordered_json{{"val", ""}}), {});
  EXPECT_EQ(service()->UpdateControlText(), "<x/>");
}

TEST_F(ServiceManagerTest, BadControlTextsReportNoServiceAndKeepTheListener) {
  for (const std::string& text :
       {std::string(), std::string("[error] timeout"), std::string("<update_control version=\"v\"/>")}) {
    // A fresh instance for each text, so no listener or control from the round before remains.
    // Setting `next` to 0 makes the fixture answer from the start of the new list.
    ServiceManager::ResetForTests();
    next = 0;
    replies = {Good(text)};
    service()->FirstLoadServerAddr();
    EXPECT_EQ(Load(), std::vector<int>{-22530}) << text;
    // Unlike after code 0, the listener is not dropped.
    EXPECT_TRUE(service()->m_OnServiceConfLoaded);
    EXPECT_FALSE(service()->Control());
  }
}

TEST_F(ServiceManagerTest, VersionRulesAndStoredSwitches) {
  // 9999999 has seven digits, one too few for a version, so it reads as all zeros; 10000000 is the
  // smallest number that gives a real one.
  EXPECT_EQ(ServiceManager::VersionText(9999999), "0.0.0.0");
  EXPECT_EQ(ServiceManager::VersionText(10000000), "1.0.0.0");
  EXPECT_EQ(ServiceManager::VersionText(ServiceManager::PackResVersion.ToInt()), "1.1.40.0");
  EXPECT_EQ(ServiceManager::PackResVersion.ToInt(), 10140000);
  EXPECT_EQ(ServiceManager::AppVersion(), 114);
  EXPECT_EQ(ServiceManager::PackResVersion.ToShortString(), "1.14");
  EXPECT_EQ(ServiceManager::LocalResVersion(), 10140000);
  EXPECT_EQ(ServiceManager::LocalAppVersion(), 114);
  // Without a control
  EXPECT_EQ(service()->ResVersionString(), "V0.0.0.0");
  // The values that callers get before a control is loaded: -1 for unknown versions, empty paths
  // instead of half-built addresses, and the configured store address.
  EXPECT_EQ(service()->AppForceUpgrade(), 3);
  EXPECT_EQ(service()->ResVersionInt32(), -1);
  EXPECT_EQ(service()->ZipUpgradeVersion(), -1);
  EXPECT_EQ(service()->GetCdnDataVersion(), -1);
  EXPECT_EQ(service()->UpdateControlVersion(), 0);
  EXPECT_FALSE(service()->IsUpgradeZip());
  EXPECT_EQ(service()->DataPath(), "");
  EXPECT_EQ(service()->ZipDataPath(), "");
  EXPECT_EQ(service()->ReadmeFilePath(), "");
  EXPECT_EQ(service()->AppUpgradeAddr(), AppConfig::StoreUrl);
  // The stored switches
  EXPECT_TRUE(ServiceManager::isFirstInstall());
  // The setter and the getter run opposite ways: storing true means the first install is done,
  // after which the getter answers false.
  ServiceManager::isFirstInstall(true);
  EXPECT_FALSE(ServiceManager::isFirstInstall());
  ServiceManager::isFirstInstall(false);
  EXPECT_TRUE(ServiceManager::isFirstInstall());
  EXPECT_FALSE(ServiceManager::isUseMobile());
  // A stored 2 must not count as true, so a plain test for non-zero would fail here.
  engine::PlayerPrefs::SetInt("QV.UseMobile", 2);
  EXPECT_FALSE(ServiceManager::isUseMobile());
  ServiceManager::isUseMobile(true);
  EXPECT_TRUE(ServiceManager::isUseMobile());
}

TEST_F(ServiceManagerTest, NodeChangeAppliesFreshAddressesAndReportsFailureInGame) {
  // Called for its effect: creating the instance installs the hook that the next line checks.
  service();
  ASSERT_TRUE(NodeChangeHook::IsInstalled());
  // The first reply has an empty control text, which does not matter here, as a node change needs
  // just the addresses. The second one fails.
  replies = {Good(""), Reply(10000, "Net error")};
  int continued = 0;
  EXPECT_TRUE(NodeChangeHook::Request([&continued] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(AppConfig::SocketHost, "10.0.0.7");

  // No update screen any more: an error and the connection-failed event, not a dropped box.
  int events = 0;
  // Kept in a variable because the same delegate is needed again to remove the listener.
  auto handler = ClientEventManager::EventDelegate([&events](ClientEvent&) { ++events; });
  ClientEventManager::Instance()->AddListener(100010, handler);
  // True means that the request was taken, not that it succeeded; the unchanged `continued` shows
  // the failure.
  EXPECT_TRUE(NodeChangeHook::Request([&continued] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(events, 1);
  EXPECT_GE(console.Count(engine::LogType::Error), 1u);
  // The event manager is shared and the handler refers to the local `events`, so it must be
  // removed before this test returns.
  ClientEventManager::Instance()->RemoveListener(100010, handler);
}

}  // namespace
}  // namespace club::test
