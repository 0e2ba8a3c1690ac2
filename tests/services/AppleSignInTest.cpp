// Sign in with an Apple ID over the platform SDK's stand-in: the roads of a new and a returning
// player, the failures, the platform's revocation, and what is stored for the next run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/AppleIdSdk.h"
#include "services/account/AppleSignInManager.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using sdk::AppleIdSdk;
using Store = LocalDatabaseManager;
using Code = AppleIdSdk::AuthorizationErrorCode;

std::shared_ptr<const AppleIdSdk::Credential> Credential(std::string user, std::optional<std::string> nickname) {
  auto credential = std::make_shared<AppleIdSdk::Credential>();
  credential->user = std::move(user);
  if (nickname) credential->fullName = AppleIdSdk::FullName{*nickname, "", *nickname};
  return credential;
}

class AppleSignInTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    Fresh();
  }
  void TearDown() override {
    AppleSignInManager::ReleaseSingle();
    AppleSignInManager::ResetForTests();
    AppleIdSdk::Reset();
    engine::PlayerPrefs::Unload();
    CoreFixture::TearDown();
  }
  void Fresh() {
    AppleSignInManager::ReleaseSingle();
    AppleSignInManager::ResetForTests();
    AppleIdSdk::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    console.Clear();
    reports.clear();
  }
  CustomSDK_Passport::PassportHandler Recorder() {
    return [this](PassportAction action, const std::shared_ptr<YQPassportResult>& result) {
      EXPECT_EQ(action, PassportAction::Login);
      EXPECT_FALSE(result->Message);
      const auto& siwa = result->User->Siwa;
      ASSERT_TRUE(siwa);
      EXPECT_EQ(siwa->Type, SocialType::SIWA);
      EXPECT_EQ(siwa->AvatarUrl, "");
      EXPECT_FALSE(siwa->Token);
      reports.push_back(std::to_string(result->Code) + " " + siwa->OpenId.value_or("-") + "/" +
                        siwa->Nickname.value_or("-"));
      if (!first) first = result;
      EXPECT_EQ(first, result);  // one result object, refilled
    };
  }
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const auto& call : AppleIdSdk::Calls()) {
      if (call.name != "Manager" && call.name != "SetCredentialsRevokedCallback") names.push_back(call.name);
    }
    return names;
  }

  std::vector<std::string> reports;
  std::shared_ptr<YQPassportResult> first;
};

TEST_F(AppleSignInTest, Roads) {
  const auto stored = [](const char* id, const char* nickname) {
    return [id, nickname] {
      Store::SetStringDatabase("AppleUserId", id);
      Store::SetStringDatabase("AppleNickname", nickname);
    };
  };
  const struct Road {
    const char* name;
    std::function<void()> setup;
    bool handler;
    std::vector<std::string> reports;
    std::vector<std::string> calls;
    std::string storedId, storedNickname;
    std::vector<std::string> warnings;
    std::string error = {};
  } roads[] = {
      {"new player: quick login without credential, full login with a full name",
       [] {
         AppleIdSdk::QueueQuickLogin({nullptr, std::nullopt});
         AppleIdSdk::QueueLogin({Credential("a.1", "Ann"), std::nullopt});
       },
       true, {"0 a.1/Ann"}, {"QuickLogin", "LoginWithAppleId"}, "a.1", "Ann",
       {"Quick Login Failed ,credential is null", "OpenId a.1", "Nickname Ann"}},
      {"quick login with a credential",
       [] { AppleIdSdk::QueueQuickLogin({Credential("q.2", "Quin"), std::nullopt}); }, true, {"0 q.2/Quin"},
       {"QuickLogin"}, "q.2", "Quin", {"OpenId  q.2", "Nickname Quin"}},
      {"quick login error, then the full login",
       [] { AppleIdSdk::QueueQuickLogin({nullptr, AppleIdSdk::Error{Code::NotHandled, "no ui"}}); }, true,
       {"0 001234.standin.0001/Tester"}, {"QuickLogin", "LoginWithAppleId"}, "001234.standin.0001", "Tester",
       {"Quick Login Failed NotHandled no ui"}},
      {"returning player, Authorized", stored("r.3", "Rae"), true, {"0 r.3/Rae"}, {"GetCredentialState"}, "r.3",
       "Rae", {}},
      {"returning player, Revoked",
       [&] {
         stored("r.3", "Rae")();
         AppleIdSdk::QueueCredentialState({AppleIdSdk::CredentialState::Revoked, std::nullopt});
       },
       true, {"51005 /"}, {"GetCredentialState"}, "", "Rae", {}},
      {"returning player, NotFound",
       [&] {
         stored("r.3", "Rae")();
         AppleIdSdk::QueueCredentialState({AppleIdSdk::CredentialState::NotFound, std::nullopt});
       },
       true, {"51005 /"}, {"GetCredentialState"}, "", "Rae", {}},
      {"returning player, Transferred: failed, the id kept",
       [&] {
         stored("r.3", "Rae")();
         AppleIdSdk::QueueCredentialState({AppleIdSdk::CredentialState::Transferred, std::nullopt});
       },
       true, {"10005 r.3/Rae"}, {"GetCredentialState"}, "r.3", "Rae", {}},
      {"credential state error, then the full login",
       [&] {
         stored("r.3", "Rae")();
         AppleIdSdk::QueueCredentialState({{}, AppleIdSdk::Error{Code::Failed, "offline"}});
       },
       true, {"0 001234.standin.0001/Tester"}, {"GetCredentialState", "LoginWithAppleId"}, "001234.standin.0001",
       "Tester", {"Error while trying to get credential state Failed offline"}},
      {"full login cancelled",
       [] {
         AppleIdSdk::QueueQuickLogin({nullptr, std::nullopt});
         AppleIdSdk::QueueLogin({nullptr, AppleIdSdk::Error{Code::Canceled, "by user"}});
       },
       true, {"10005 /"}, {"QuickLogin", "LoginWithAppleId"}, "", "", {"Sign in with Apple failed Canceled by user"}},
      {"full login without credential",
       [] {
         AppleIdSdk::QueueQuickLogin({nullptr, std::nullopt});
         AppleIdSdk::QueueLogin({nullptr, std::nullopt});
       },
       true, {"10005 /"}, {"QuickLogin", "LoginWithAppleId"}, "", "",
       {"Sign in with Apple failed ,credential is nulll"}},
      {"full login cannot start",
       [] {
         AppleIdSdk::QueueQuickLogin({nullptr, std::nullopt});
         AppleIdSdk::FailNextLoginStart("no window");
       },
       true, {"10005 /"}, {"QuickLogin", "LoginWithAppleId"}, "", "", {},
       "Sign in with Apple could not start: no window"},
      {"unsupported platform", [] { engine::LaunchSettings::SetSettings({{"AppleSignInSupported", false}}); }, true,
       {"10005 /"}, {}, "", "", {"Sign in with Apple is not supported on this platform"}},
      {"no handler: the road runs and stores",
       [] {
         AppleIdSdk::QueueQuickLogin({nullptr, std::nullopt});
         AppleIdSdk::QueueLogin({Credential("n.4", "Ned"), std::nullopt});
       },
       false, {}, {"QuickLogin", "LoginWithAppleId"}, "n.4", "Ned", {"OpenId n.4"}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Fresh();
    first.reset();
    road.setup();
    AppleSignInManager* apple = AppleSignInManager::Instance();
    ASSERT_NE(apple, nullptr);
    apple->SignIn(road.handler ? Recorder() : nullptr);
    player.Tick(4, 0.0);
    EXPECT_EQ(reports, road.reports);
    EXPECT_EQ(CallNames(), road.calls);
    for (const std::string& warning : road.warnings) {
      EXPECT_EQ(console.CountContaining(engine::LogType::Warning, warning), 1u) << warning;
    }
    if (!road.error.empty()) {
      EXPECT_EQ(console.CountContaining(engine::LogType::Error, road.error), 1u);
    }
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Unload();  // as the next run reads them
    EXPECT_EQ(Store::GetStringDatabase("AppleUserId"), road.storedId);
    EXPECT_EQ(Store::GetStringDatabase("AppleNickname"), road.storedNickname);
  }
}

TEST_F(AppleSignInTest, RevokedCredentialsStartTheNextSignInWithTheQuickLogin) {
  Store::SetStringDatabase("AppleUserId", "r.3");
  AppleIdSdk::QueueCredentialState({AppleIdSdk::CredentialState::Revoked, std::nullopt});
  AppleSignInManager::Instance()->SignIn(Recorder());
  player.Tick(2, 0.0);
  AppleSignInManager::Instance()->SignIn(Recorder());
  player.Tick(2, 0.0);
  EXPECT_EQ(reports, (std::vector<std::string>{"51005 /", "0 001234.standin.0001/"}));
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"GetCredentialState", "QuickLogin"}));
}

TEST_F(AppleSignInTest, ThePlatformRevokingTheCredentialsReports51008AndKeepsTheMemory) {
  Store::SetStringDatabase("AppleUserId", "r.3");
  Store::SetStringDatabase("AppleNickname", "Rae");
  AppleSignInManager* apple = AppleSignInManager::Instance();
  apple->SignIn(Recorder());
  player.Tick(2, 0.0);
  AppleIdSdk::RaiseCredentialsRevoked("revoked");
  player.Tick(2, 0.0);
  EXPECT_EQ(reports, (std::vector<std::string>{"0 r.3/Rae", "51008 r.3/Rae"}));
  EXPECT_EQ(Store::GetStringDatabase("AppleUserId"), "");
  EXPECT_EQ(apple->UserId(), "r.3");
  // Released, the component drops its SDK manager.
  AppleSignInManager::ReleaseSingle();
  EXPECT_EQ(AppleIdSdk::ManagerCount(), 0u);
}

}  // namespace
}  // namespace club::test
