// The two sign-in SDK stand-ins: calls recorded with their arguments, answers in a later frame (or
// at the manager's update), the settings that steer them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "platform/sdk/AppleIdSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace {

using sdk::AppleIdSdk;
using sdk::SocialSdk;

// Settings and both SDKs keep their state in statics, so it is cleared before and after each test;
// nothing queued, recorded or configured reaches the next one. The settings are emptied before the
// resets, the same order the queued-answers test uses to make a login setting take hold.
class SignInSdksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    SocialSdk::Reset();
    AppleIdSdk::Reset();
  }
  void TearDown() override {
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    SocialSdk::Reset();
    AppleIdSdk::Reset();
  }
  engine::Player player;
};

TEST_F(SignInSdksTest, SocialLoginAndGraphAnswerInALaterFrameAsTheTestUser) {
  EXPECT_FALSE(SocialSdk::IsInitialized());
  bool initDone = false;
  // The callback must not run inside Init itself: the flag is still false on the next line and
  // turns true only with the tick. One frame of zero seconds is enough, so delivery depends on
  // frames and not on elapsed time.
  SocialSdk::Init([&] { initDone = true; }, nullptr);
  EXPECT_FALSE(initDone);
  player.Tick(1, 0.0);
  EXPECT_TRUE(initDone);
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_FALSE(SocialSdk::IsLoggedIn());
  EXPECT_FALSE(SocialSdk::CurrentProfile());

  std::shared_ptr<const SocialSdk::Result> login;
  SocialSdk::LogInWithReadPermissions({"public_profile"}, [&](const auto& result) { login = result; });
  std::map<std::string, std::string> graph;
  for (const char* path : {"/me", "/me/picture?redirect=0&type=large&height=512&width=512", "/me/friends", "/nope"}) {
    // path is captured by value because the loop variable changes before the answers arrive; graph
    // can be a reference since it outlives the tick. The prefix keeps an error apart from a raw
    // result in the same map.
    SocialSdk::GraphGet(path, [&graph, path](const auto& result) {
      graph[path] = result->error.empty() ? result->rawResult : "error:" + result->error;
    });
  }
  EXPECT_FALSE(login);
  EXPECT_TRUE(graph.empty());
  player.Tick(1, 0.0);
  ASSERT_TRUE(login);
  EXPECT_FALSE(login->cancelled);
  const auto raw = nlohmann::json::parse(login->rawResult);
  EXPECT_EQ(raw["user_id"], "1000000001");
  EXPECT_TRUE(raw.contains("access_token"));
  EXPECT_TRUE(SocialSdk::IsLoggedIn());
  ASSERT_TRUE(SocialSdk::CurrentProfile());
  EXPECT_EQ(SocialSdk::CurrentProfile()->userId, "1000000001");

  EXPECT_EQ(nlohmann::json::parse(graph["/me"])["id"], "1000000001");
  EXPECT_EQ(nlohmann::json::parse(graph["/me/picture?redirect=0&type=large&height=512&width=512"])["data"]["url"],
            "https://127.0.0.1/avatars/1000000001.png");
  EXPECT_EQ(nlohmann::json::parse(graph["/me/friends"])["data"][0]["id"], "1000000002");
  EXPECT_EQ(graph["/nope"], "error:unknown graph path");

  const auto calls = SocialSdk::Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].name, "Init");
  EXPECT_EQ(calls[1].name, "LogInWithReadPermissions");
  EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"public_profile"});
  EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"/me", "GET"}));
}

TEST_F(SignInSdksTest, SocialQueuedAnswersAndRecordedSharesAndSettings) {
  engine::LaunchSettings::SetSettings({{"SocialLoggedIn", true},
                                       {"SocialUserId", "77"},
                                       {"SocialUserName", "Seven"},
                                       {"SocialPlatform", "iOS"},
                                       {"SocialInitFails", true}});
  // SetUp has already reset the SDK with empty settings, so it is reset again here; the user then
  // starts logged in without any login call.
  SocialSdk::Reset();
  EXPECT_TRUE(SocialSdk::IsLoggedIn());
  EXPECT_EQ(SocialSdk::Platform(), "iOS");
  ASSERT_TRUE(SocialSdk::CurrentProfile());
  EXPECT_EQ(SocialSdk::CurrentProfile()->name, "Seven");
  SocialSdk::Init(nullptr, nullptr);
  player.Tick(1, 0.0);
  EXPECT_FALSE(SocialSdk::IsInitialized());

  // Queued answers in order, then the default again; a null answer is delivered as null.
  SocialSdk::QueueLoginAnswer(std::make_shared<SocialSdk::Result>(SocialSdk::Result{"boom", false, ""}));
  SocialSdk::QueueLoginAnswer(nullptr);
  SocialSdk::QueueGraphAnswer("/me", std::make_shared<SocialSdk::Result>(SocialSdk::Result{"", true, "{}"}));
  std::vector<std::string> seen;
  // Null is tested first because the later branches dereference the result. An error outranks the
  // cancelled flag, so a result with both would be noted by its error text.
  auto note = [&](const std::shared_ptr<const SocialSdk::Result>& r) {
    seen.push_back(!r ? "null" : !r->error.empty() ? r->error : r->cancelled ? "cancelled" : "ok");
  };
  // Undoes the login that came from the settings; otherwise the check below that a failed login
  // signs nobody in would see the old state.
  SocialSdk::SetLoggedIn(false);
  // Both login entry points draw from one queue: this call takes "boom" and the next one the null.
  // Graph answers are queued separately, so the first /me request gets the cancelled one and the
  // second, with nothing left, the default, noted as "ok".
  SocialSdk::LogInWithTracking(SocialSdk::LoginTracking::Enabled, {"public_profile"}, "n0nce", note);
  SocialSdk::LogInWithReadPermissions({"public_profile"}, note);
  SocialSdk::GraphGet("/me", note);
  SocialSdk::GraphGet("/me", note);
  EXPECT_FALSE(SocialSdk::IsLoggedIn());  // neither failed login signs in
  player.Tick(1, 0.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"boom", "null", "cancelled", "ok"}));

  SocialSdk::ShareLink("https://a.test/x", "T", "D", "https://a.test/p.png");
  SocialSdk::FeedShare("", "https://a.test/l", "N", "C", "D", "https://a.test/p.png", "");
  const auto calls = SocialSdk::Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[1].name, "LogInWithTracking");
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"Enabled", "public_profile", "n0nce"}));
  // Since the Reset the log holds Init, two logins, two graph requests and two shares, so the
  // second last of seven is ShareLink. Queueing answers and SetLoggedIn are not recorded.
  EXPECT_EQ(calls[calls.size() - 2].arguments,
            (std::vector<std::string>{"https://a.test/x", "T", "D", "https://a.test/p.png"}));
  EXPECT_EQ(calls.back().name, "FeedShare");
  EXPECT_EQ(calls.back().arguments.size(), 7u);

  // A reset drops answers still on their way.
  SocialSdk::GraphGet("/me", note);
  SocialSdk::Reset();
  player.Tick(1, 0.0);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SignInSdksTest, AppleAnswersArriveAtTheManagersUpdate) {
  EXPECT_TRUE(AppleIdSdk::IsCurrentPlatformSupported());
  AppleIdSdk::Manager manager(std::make_shared<AppleIdSdk::PayloadDeserializer>());
  std::vector<std::string> seen;
  // The name part appears only when the credential has a fullName. That separates the two logins
  // below: the quick one answers with the bare user, the one asking for the full name adds
  // "/Tester".
  auto credential = [&](const std::shared_ptr<const AppleIdSdk::Credential>& c) {
    seen.push_back(!c ? "none" : c->user + (c->fullName ? "/" + c->fullName->nickname : ""));
  };
  auto error = [&](const AppleIdSdk::Error& e) { seen.push_back(AppleIdSdk::ErrorCodeName(e.code) + " " + e.text); };
  manager.SetCredentialsRevokedCallback([&](const std::string& text) { seen.push_back("revoked " + text); });

  manager.QuickLogin({}, credential, error);
  manager.LoginWithAppleId({AppleIdSdk::IncludeFullName | AppleIdSdk::IncludeEmail, "", ""}, credential, error);
  manager.GetCredentialState("u1", [&](AppleIdSdk::CredentialState s) { seen.push_back(std::to_string(int(s))); },
                             error);
  EXPECT_TRUE(seen.empty());
  manager.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"001234.standin.0001", "001234.standin.0001/Tester", "1"}));

  seen.clear();
  // A queued answer pairs a value with an optional error. With neither, the success callback runs
  // with null and notes "none"; with an error, the error callback runs instead.
  AppleIdSdk::QueueQuickLogin({nullptr, std::nullopt});
  AppleIdSdk::QueueLogin({nullptr, AppleIdSdk::Error{AppleIdSdk::AuthorizationErrorCode::Canceled, "user"}});
  AppleIdSdk::QueueCredentialState({AppleIdSdk::CredentialState::Transferred, std::nullopt});
  // An answer asked for inside a delivery waits for the next update.
  manager.QuickLogin({}, [&](const auto& c) {
    // The nested login takes the queued Canceled answer, which is why that text is absent after
    // the first update and last after the second. The lambdas captured by reference are locals
    // that outlive both updates.
    credential(c);
    manager.LoginWithAppleId({3, "", ""}, credential, error);
  }, error);
  manager.GetCredentialState("u2", [&](AppleIdSdk::CredentialState s) { seen.push_back(std::to_string(int(s))); },
                             error);
  AppleIdSdk::RaiseCredentialsRevoked("gone");
  manager.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "3", "revoked gone"}));
  manager.Update();
  EXPECT_EQ(seen.back(), "Canceled user");

  // A failed start is thrown from the call itself, not handed to the error callback, so a caller
  // has two ways of failure to handle.
  AppleIdSdk::FailNextLoginStart("no window");
  EXPECT_THROW(manager.LoginWithAppleId({3, "", ""}, credential, error), std::runtime_error);

  const auto calls = AppleIdSdk::Calls();
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "Manager");
  EXPECT_EQ(calls[1].name, "SetCredentialsRevokedCallback");
  EXPECT_EQ(calls[2].name, "QuickLogin");
  EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(calls[3].arguments, (std::vector<std::string>{"3", "", ""}));
  EXPECT_EQ(calls[4].arguments, std::vector<std::string>{"u1"});
}

TEST_F(SignInSdksTest, AppleSettingsGiveTheDefaultUserAndThePlatformSupport) {
  // No Reset follows here, unlike in the social test: the support flag, user and nickname must be
  // picked up from settings that change after SetUp.
  engine::LaunchSettings::SetSettings(
      {{"AppleSignInSupported", false}, {"AppleSignInUser", "u.9"}, {"AppleSignInNickname", "Nine"}});
  EXPECT_FALSE(AppleIdSdk::IsCurrentPlatformSupported());
  AppleIdSdk::Manager manager(nullptr);
  std::string seen;
  // The login is answered although the platform is reported as unsupported: that flag does not
  // block the call. The error callback may be null because this answer is a success.
  manager.LoginWithAppleId({3, "", ""}, [&](const auto& c) { seen = c->user + "/" + c->fullName->nickname; }, nullptr);
  manager.Update();
  EXPECT_EQ(seen, "u.9/Nine");
  EXPECT_EQ(AppleIdSdk::ManagerCount(), 1u);
}

}  // namespace
