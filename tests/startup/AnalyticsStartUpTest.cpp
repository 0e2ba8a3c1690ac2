// The analytics managers on a real start-up: the messaging SDK's dependency check and what follows
// from it, the analytics SDK's first calls, and the script facade's reach.
#include <string>
#include <vector>

#include "platform/java/JavaRuntime.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "services/AnalyticsFacade.h"
#include "core/native/UnityPluginTools.h"
#include "tests/startup/StartUpFixture.h"

namespace club::test {
namespace {

using Kind = sdk::AnalyticsSdk::CallKind;

// Fixture whose tests read the recorded calls of the two analytics SDKs. It clears those static
// records, lets the base fixture set up, then writes two minimal scripts and the default tables,
// which a start-up needs to run to its end. A test that changes launch settings or the Java side
// must do so before it starts anything.
class AnalyticsStartUpTest : public StartUpFixture {
 protected:
  void SetUp() override {
    // The SDK records are static and outlive a test. Left as they were, an earlier test's calls
    // would shift the indexes and counts checked below.
    sdk::MessagingSdk::Reset();
    sdk::AnalyticsSdk::Clear();
    StartUpFixture::SetUp();
    WriteScript("Main.lua", "function Main() end");
    WriteScript("Logic/Game.lua", "Game = {} function Game.OnInitOK() end");
    WriteTables(DefaultTables());
  }
  void TearDown() override {
    StartUpFixture::TearDown();
    sdk::MessagingSdk::Reset();
    // One test switches the Java runtime off. Switching it on here restores it even when an
    // assertion ended that test early.
    java::JavaRuntime::SetAvailable(true);
  }
};

// A dependency status with the console line it must produce. Status 0 is the available case; 3 and
// 7 stand for failures and differ in the reason logged.
struct CheckCase {
  int status;
  const char* line;
};

class DependencyCheckTest : public AnalyticsStartUpTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DependencyCheckTest, TheMessagingSdkFollowsItsDependencyCheck) {
  const std::string token = "fcm-token-0123456789abcdef";
  engine::LaunchSettings::SetSettings(
      {{"MessagingDependencyStatus", GetParam().status}, {"MessagingToken", token}});
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  EXPECT_EQ(sdk::MessagingSdk::CheckCount(), 1);
  EXPECT_EQ(FirebaseManager::dependencyStatus, GetParam().status);
  EXPECT_EQ(console.CountContaining(GetParam().line), 1u);
  const bool available = GetParam().status == 0;
  EXPECT_EQ(sdk::MessagingSdk::IsAnalyticsCollectionEnabled(), available);
  EXPECT_EQ(sdk::MessagingSdk::TokenHandlerCount(), available ? 1u : 0u);
  EXPECT_EQ(sdk::MessagingSdk::MessageHandlerCount(), available ? 1u : 0u);
  // The token came after the check; the log shows only its end.
  EXPECT_EQ(FirebaseManager::MsgToken, available ? token : "");
  // The token ends in "cdef", so the masked line reads "****cdef".
  EXPECT_EQ(console.CountContaining("Firebase Received Registration Token: ****cdef"), available ? 1u : 0u);
  EXPECT_FALSE(console.Contains(token));
  // With status 3 or 7 no message handler was added, so raising a message logs nothing and the
  // expected count is 0.
  sdk::MessagingSdk::RaiseMessageReceived({"sender-9"});
  EXPECT_EQ(console.CountContaining("Firebase Received a new message from: sender-9"), available ? 1u : 0u);

  // Events reach the SDK whatever the check said.
  AnalyticsFacade::LogFirebaseEvent("level_up", AnalyticsFacade::Parameters{{"level", 3}});
  const auto events = sdk::MessagingSdk::LoggedEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "level_up");
  ASSERT_EQ(events[0].parameters.size(), 1u);
  // The parameter goes in as the JSON number 3 and reaches the SDK as the text "3".
  EXPECT_EQ(events[0].parameters[0].value, "3");
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, DependencyCheckTest,
    ::testing::Values(CheckCase{0, "Firebase init success: Available"},
                      CheckCase{3, "Could not resolve all Firebase dependencies: UnavilableMissing"},
                      CheckCase{7, "Could not resolve all Firebase dependencies: UnavailableOther"}));

TEST_F(AnalyticsStartUpTest, TheAnalyticsSdkGetsTheFirstStartCallsInOrder) {
  RunStartUp();
  ASSERT_TRUE(facade->IsStarted());
  const std::string deviceId = com::Tarvos::plugin::tools::UnityPluginTools::getDeviceId();
  // An empty id would make the comparisons below pass for the case without a Java side too.
  ASSERT_FALSE(deviceId.empty());
  const auto calls = sdk::AnalyticsSdk::Calls();
  // A whole start-up may record further calls after the first five, so this is a lower bound. The
  // test that makes just the manager expects exactly five.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, Kind::Init);
  EXPECT_EQ(calls[0].eventName, "e8c4b2a7d9f1c3e6b8a2d5f7c1e4b9a3");
  EXPECT_EQ(calls[0].serverUrl, AppConfig::AnalyticsReceiverUrl);
  EXPECT_EQ(calls[1].kind, Kind::TrackFirst);
  EXPECT_EQ(calls[1].eventName, "device_activiate");
  // Comparing the dumped text pins the key order as well as the values: first_check_id comes
  // first, although sorting by name would put it second.
  EXPECT_EQ(calls[1].properties.dump(),
            R"({"first_check_id":")" + deviceId + R"(","device_activate_time":"0001-01-01 00:00:00.000"})");
  EXPECT_EQ(calls[2].kind, Kind::Track);
  EXPECT_EQ(calls[2].eventName, "first_launch");
  EXPECT_TRUE(calls[2].properties.empty());
  EXPECT_EQ(calls[3].kind, Kind::Login);
  EXPECT_EQ(calls[3].eventName, deviceId);
  EXPECT_EQ(calls[4].kind, Kind::EnableAutoTrack);
  EXPECT_EQ(calls[4].autoTrackFlags, 243);
  EXPECT_TRUE(calls[4].properties.empty());
  for (const auto& call : calls) EXPECT_EQ(call.instance, "") << "the default instance";
}

TEST_F(AnalyticsStartUpTest, WithoutAJavaSideTheFirstEventsCarryAnEmptyId) {
  java::JavaRuntime::SetAvailable(false);
  // No start-up runs here: asking for the instance makes the manager, and making it sends the five
  // calls.
  ASSERT_NE(TdManager::Instance(), nullptr);
  const auto calls = sdk::AnalyticsSdk::Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].properties["first_check_id"], "");
  EXPECT_EQ(calls[3].eventName, "");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "TdManager: no device id: "), 1u);
}

TEST_F(AnalyticsStartUpTest, AReleasedManagerDropsTheScriptsCalls) {
  AnalyticsFacade::TraceTDEvent("before", AnalyticsFacade::Parameters::object());
  AnalyticsFacade::LogFirebaseEvent("before", AnalyticsFacade::Parameters::object());
  // Making the manager records its own first calls, so the script's event is looked for at the end
  // of the list.
  ASSERT_EQ(sdk::AnalyticsSdk::Calls().back().eventName, "before") << "the manager is made when needed";
  ASSERT_EQ(sdk::MessagingSdk::LoggedEvents().size(), 1u);
  // The quit's release.
  FirebaseManager::ReleaseExisting();
  TdManager::ReleaseExisting();
  // Counted after the release, so that calls made by the release itself would not disturb the
  // comparison.
  const std::size_t calls = sdk::AnalyticsSdk::Calls().size();
  console.Clear();
  AnalyticsFacade::LogFirebaseEvent("e", AnalyticsFacade::Parameters::object());
  AnalyticsFacade::TraceTDEvent("e", AnalyticsFacade::Parameters::object());
  AnalyticsFacade::TraceTDUserSet(AnalyticsFacade::Parameters{{"k", "v"}});
  EXPECT_EQ(sdk::MessagingSdk::LoggedEvents().size(), 1u);
  EXPECT_EQ(sdk::AnalyticsSdk::Calls().size(), calls);
  // Three facade calls follow the release, one for the messaging SDK and two for the analytics
  // SDK, and each logs one warning.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "the manager is released"), 3u);
}

}  // namespace
}  // namespace club::test
