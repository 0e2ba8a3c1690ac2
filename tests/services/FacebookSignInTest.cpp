// Facebook sign-in over the social network SDK's stand-in: the roads to a passport result, the
// failures that report 10005, stale answers of an earlier sign-in, friends, the deep link, shares,
// and the token values kept out of the log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/SocialSdk.h"
#include "services/account/CustomSDK_facebook.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using sdk::SocialSdk;
using Store = LocalDatabaseManager;

// Planted in the launch settings and in the login answers so that the sign-in roads can search the
// console for it; a log line that contains this text fails them.
constexpr const char* kToken = "EAAsecret-token-4711";

// The raw text comes first here, while Result is filled as error, cancelled flag, raw text.
// Answer("", "denied") is therefore an error with an empty body, and Answer("{}", "", true) a
// cancelled answer that still has one.
std::shared_ptr<SocialSdk::Result> Answer(std::string raw, std::string error = {}, bool cancelled = false) {
  return std::make_shared<SocialSdk::Result>(SocialSdk::Result{std::move(error), cancelled, std::move(raw)});
}

// The token sits at the top level and again inside "auth", so masking only the outer keys would
// still leak it to the log. An empty userId leaves the "user_id" key out altogether, which is what
// sends the Android road on to "/me" before it reports.
std::string LoginRaw(const std::string& userId) {
  nlohmann::json raw{{"access_token", kToken}, {"auth", {{"id_token", kToken}}}};
  if (!userId.empty()) raw["user_id"] = userId;
  return raw.dump();
}

// Sign-in state, SDK state and preferences are all static, so they are reset both before and after
// each test. Wherever a test here changes the launch settings, SocialSdk::Reset is called after
// the change; keep that order when adding cases.
class FacebookSignInTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    engine::PlayerPrefs::Unload();
    engine::LaunchSettings::SetSettings({{"SocialAccessToken", kToken}});
    SocialSdk::Reset();
    CustomSDK_facebook::ResetForTests();
  }
  void TearDown() override {
    SocialSdk::Reset();
    CustomSDK_facebook::ResetForTests();
    engine::PlayerPrefs::Unload();
    CoreFixture::TearDown();
  }
  // Turns each result into one line: action, code, then id/nickname/avatar. A missing field shows
  // as "-" and an empty one as nothing, so "Login 10005 //" means a user record with three empty
  // texts, not a missing record. The handler captures the fixture and must not outlive it.
  CustomSDK_Passport::PassportHandler Recorder() {
    return [this](PassportAction action, const std::shared_ptr<YQPassportResult>& result) {
      std::string text = PassportActionName(action) + " " + std::to_string(result->Code);
      if (result->Message) text += " message";
      const auto& social = result->User ? result->User->Facebook : nullptr;
      if (social) {
        text += " " + social->OpenId.value_or("-") + "/" + social->Nickname.value_or("-") + "/" +
                social->AvatarUrl.value_or("-");
        EXPECT_EQ(social->Type, SocialType::FB);
        // The token must not travel with the result that is handed to the caller, whatever the
        // outcome.
        EXPECT_FALSE(social->Token);
      }
      reports.push_back(text);
    };
  }
  // Graph requests all share the call name "GraphGet", so their path is listed instead; this lets
  // a road tell "/me" from the picture request.
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const auto& call : SocialSdk::Calls()) names.push_back(call.name == "GraphGet" ? call.arguments[0] : call.name);
    return names;
  }
  // Answers arrive over several ticks: after two, a login has been answered and "/me" only asked
  // for. The default of four lets the longest road finish, picture included.
  void Frames(int count = 4) { player.Tick(count, 0.0); }

  std::vector<std::string> reports;
};

const std::string kPicture = CustomSDK_facebook::kPicturePath;
// The avatar stored by every road that requests the picture, since none of them queues an answer
// of its own for that path.
const std::string kDefaultAvatar = "https://127.0.0.1/avatars/1000000001.png";

TEST_F(FacebookSignInTest, RoadsToAPassportResult) {
  // One row is a complete sign-in: setup prepares the state, bind is passed to the login, and the
  // rest is expected afterwards. The stored values are read back from the preferences, so they can
  // differ from the reported ones.
  const struct Road {
    const char* name;
    std::function<void()> setup;
    bool bind;
    std::vector<std::string> reports;
    std::vector<std::string> calls;
    std::string storedId, storedNickname, storedAvatar;
    std::string logged;
  } roads[] = {
      {"stored profile of a logged-in user",
       [] {
         Store::SetStringDatabase("facebook_openid", "s1");
         Store::SetStringDatabase("facebook_nickname", "Sam");
         // The report goes out with this stored avatar, before the picture answer arrives; the
         // picture then replaces it in the store. Hence "old.png" in the report and the default
         // avatar afterwards.
         Store::SetStringDatabase("facebook_avatarurl", "old.png");
         SocialSdk::SetLoggedIn(true);
       },
       false, {"Login 0 s1/Sam/old.png"}, {"Init", "ActivateApp", kPicture}, "s1", "Sam", kDefaultAvatar,
       "loginSdk:True"},
      {"bind mode with the same state logs in",
       [] {
         // A stored id and a live session are not enough in bind mode: a full login runs, and "s1"
         // is overwritten by the id of the account that logged in. The report carries the id alone
         // because it precedes "/me".
         Store::SetStringDatabase("facebook_openid", "s1");
         SocialSdk::SetLoggedIn(true);
       },
       true, {"Login 0 1000000001//"}, {"Init", "ActivateApp", "LogInWithReadPermissions", "/me", kPicture},
       "1000000001", "Test Player", kDefaultAvatar, "facebook login Response:"},
      {"android answer without user_id: after /me",
       [] { SocialSdk::QueueLoginAnswer(Answer(LoginRaw(""))); },
       false, {"Login 0 1000000001/Test Player/"}, {"Init", "ActivateApp", "LogInWithReadPermissions", "/me", kPicture},
       "1000000001", "Test Player", kDefaultAvatar, "HandleResult android:"},
      {"android answer with user_id: before /me, which only stores",
       [] {
         // With the id already in the login answer, the report is sent at once as "u5//". The name
         // "Uma" arrives later and reaches only the store.
         SocialSdk::QueueLoginAnswer(Answer(LoginRaw("u5")));
         SocialSdk::QueueGraphAnswer("/me", Answer(R"({"id":"u5","name":"Uma"})"));
       },
       false, {"Login 0 u5//"}, {"Init", "ActivateApp", "LogInWithReadPermissions", "/me", kPicture}, "u5", "Uma",
       kDefaultAvatar, "facebook login Response:"},
      {"ios through the current profile",
       [] {
         engine::LaunchSettings::SetSettings({{"SocialPlatform", "iOS"}, {"SocialAccessToken", kToken}});
         SocialSdk::Reset();
         SocialSdk::SetCurrentProfile(SocialSdk::Profile{"Ivy", "i9", "https://img.test/i9.png"});
       },
       false, {"Login 0 i9/Ivy/https://img.test/i9.png"}, {"Init", "ActivateApp", "LogInWithTracking"}, "i9", "Ivy",
       "https://img.test/i9.png", "HandleResultIOS:"},
      {"ios without a profile",
       [] {
         engine::LaunchSettings::SetSettings({{"SocialPlatform", "iOS"}});
         SocialSdk::Reset();
         // The answer names user "i9", yet nothing is reported or stored from it: on this platform
         // the profile supplies the identity, and without one the result is 10005.
         SocialSdk::QueueLoginAnswer(Answer(LoginRaw("i9"), "", true));
       },
       false, {"Login 10005 //"}, {"Init", "ActivateApp", "LogInWithTracking"}, "", "", "",
       "HandleResultIOS profile is null:"},
      {"initialisation fails",
       [] {
         engine::LaunchSettings::SetSettings({{"SocialInitFails", true}});
         SocialSdk::Reset();
       },
       false, {"Login 10005 //"}, {"Init"}, "", "", "", "Failed to Initialize the Facebook SDK"},
      {"login error", [] { SocialSdk::QueueLoginAnswer(Answer("", "network down")); }, false, {"Login 10005 //"},
       {"Init", "ActivateApp", "LogInWithReadPermissions"}, "", "", "", "facebook login error:network down"},
      {"login cancelled", [] { SocialSdk::QueueLoginAnswer(Answer(LoginRaw(""), "", true)); }, false,
       {"Login 10005 //"}, {"Init", "ActivateApp", "LogInWithReadPermissions"}, "", "", "",
       "facebook login Cancelled:"},
      {"login and /me answers that are not JSON",
       [] {
         // An unreadable login answer does not end the road; "/me" is still asked, and the failure
         // is reported only when that answer gives no id either. The text holds the token, so the
         // log may give its size but not its content.
         SocialSdk::QueueLoginAnswer(Answer(std::string("token=") + kToken));
         SocialSdk::QueueGraphAnswer("/me", Answer("<html>"));
       },
       false, {"Login 10005 //"}, {"Init", "ActivateApp", "LogInWithReadPermissions", "/me", kPicture}, "", "",
       kDefaultAvatar, "bytes, not JSON"},
      {"/me without an id",
       [] {
         SocialSdk::QueueLoginAnswer(Answer(LoginRaw("")));
         // A name without an id is not stored. The picture request runs independently, so the
         // avatar is stored even though the sign-in failed.
         SocialSdk::QueueGraphAnswer("/me", Answer(R"({"name":"Nobody"})"));
       },
       false, {"Login 10005 //"}, {"Init", "ActivateApp", "LogInWithReadPermissions", "/me", kPicture}, "", "",
       kDefaultAvatar, "the answer has no id"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    engine::LaunchSettings::SetSettings({{"SocialAccessToken", kToken}});
    SocialSdk::Reset();
    CustomSDK_facebook::ResetForTests();
    engine::PlayerPrefs::DeleteAll();
    console.Clear();
    reports.clear();
    // Setup runs after the resets and DeleteAll, otherwise the profile values and answers it
    // prepares would be wiped before the login.
    road.setup();

    CustomSDK_facebook::LoginWithFacebook(road.bind, Recorder());
    EXPECT_TRUE(reports.empty());  // every road waits for the SDK at least once
    Frames();
    EXPECT_EQ(reports, road.reports);
    EXPECT_EQ(CallNames(), road.calls);
    EXPECT_EQ(CustomSDK_facebook::BindMode(), road.bind);
    // Saving and then unloading makes the reads below come from what was written out, not from
    // values still held in memory.
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Unload();
    EXPECT_EQ(Store::GetStringDatabase("facebook_openid"), road.storedId);
    EXPECT_EQ(Store::GetStringDatabase("facebook_nickname"), road.storedNickname);
    EXPECT_EQ(Store::GetStringDatabase("facebook_avatarurl"), road.storedAvatar);
    EXPECT_TRUE(console.Contains(road.logged));
    for (const std::string& text : console.Texts()) EXPECT_EQ(text.find(kToken), std::string::npos) << text;
  }
}

TEST_F(FacebookSignInTest, RedactedAnswersMaskTokenValuesAndMeasureNonJson) {
  // Masking goes by key, at any depth and in either letter case, and replaces a number such as 5
  // with the same text mask. "user_id" stays readable. "AuthToken" comes first in the result
  // because nlohmann::json sorts object keys by byte value, capitals before small letters.
  EXPECT_EQ(CustomSDK_facebook::Redacted(R"({"access_token":"abc","AuthToken":5,"user_id":"7","x":{"id_token":"q"}})"),
            R"({"AuthToken":"****","access_token":"****","user_id":"7","x":{"id_token":"****"}})");
  // Text that does not parse is reduced to its length: "token=abc" has nine bytes.
  EXPECT_EQ(CustomSDK_facebook::Redacted("token=abc"), "(9 bytes, not JSON)");
  EXPECT_EQ(CustomSDK_facebook::Redacted(""), "(0 bytes, not JSON)");
}

TEST_F(FacebookSignInTest, AnAnswerOfAnEarlierSignInIsDropped) {
  // The first sign-in's login answer has no user id, so it waits for its "/me".
  SocialSdk::QueueLoginAnswer(Answer(LoginRaw("")));
  SocialSdk::QueueGraphAnswer("/me", Answer(R"({"id":"stale","name":"Old"})"));
  CustomSDK_facebook::LoginWithFacebook(false, Recorder());
  Frames(2);  // initialised, login answered, "/me" asked for
  ASSERT_TRUE(reports.empty());
  SocialSdk::QueueLoginAnswer(Answer(LoginRaw("fresh")));
  SocialSdk::QueueGraphAnswer("/me", Answer(R"({"id":"fresh","name":"New"})"));
  // Starts while the first "/me" is still pending. Both recorders append to the same list, so the
  // single "fresh" entry below also proves that the first handler was never called. Bind mode
  // makes this second sign-in go through a login of its own.
  CustomSDK_facebook::LoginWithFacebook(true, Recorder());
  Frames();
  EXPECT_EQ(reports, std::vector<std::string>{"Login 0 fresh//"});
  EXPECT_EQ(CustomSDK_facebook::LoginResult()->User->Facebook->OpenId, "fresh");
  EXPECT_EQ(Store::GetStringDatabase("facebook_openid"), "fresh");
  EXPECT_EQ(Store::GetStringDatabase("facebook_nickname"), "New");
  EXPECT_TRUE(console.Contains("facebook /me answer of an earlier sign-in dropped"));
  EXPECT_TRUE(console.Contains("facebook picture answer of an earlier sign-in dropped"));
}

TEST_F(FacebookSignInTest, WithoutAHandlerTheRoadRunsAndLogs) {
  CustomSDK_facebook::LoginWithFacebook(false, nullptr);
  Frames();
  EXPECT_TRUE(console.Contains("loginCallback is null"));
  // The id is stored even though nobody was there to receive the result.
  EXPECT_EQ(Store::GetStringDatabase("facebook_openid"), "1000000001");
}

TEST_F(FacebookSignInTest, FriendsJoinTheIdsAndHandlingErrorsStayInside) {
  SocialSdk::Init(nullptr, nullptr);
  Frames(1);
  // An empty heard list means the callback was not called, while a list holding "" means it was
  // called with no friends. Errors, cancellations and unreadable answers belong to the first kind;
  // an empty or absent "data" belongs to the second. An id given as the number 22 is joined like
  // the textual ones.
  const struct {
    std::shared_ptr<SocialSdk::Result> answer;
    std::vector<std::string> heard;
    std::string logged;
  } cases[] = {
      {Answer(R"({"data":[{"id":"11"},{"id":22},{"id":"33"}]})"), {"11;22;33"}, "strCallback:11;22;33"},
      {Answer(R"({"data":[{"id":"11"}]})"), {"11"}, "strCallback:11"},
      {Answer(R"({"data":[]})"), {""}, "strCallback:"},
      {Answer(R"({"summary":{}})"), {""}, "strCallback:"},
      {Answer("", "denied"), {}, "Error Response:\ndenied"},
      {Answer("{}", "", true), {}, "Cancelled Response:\n{}"},
      {Answer(""), {}, "Empty Response\n"},
      {Answer("not json"), {}, "facebook HandleFriendsResult failed"},
      {nullptr, {}, "result is null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    console.Clear();
    std::vector<std::string> heard;
    SocialSdk::QueueGraphAnswer("/me/friends", c.answer);
    CustomSDK_facebook::Friends([&](const std::string& ids) { heard.push_back(ids); });
    Frames(1);
    EXPECT_EQ(heard, c.heard);
    EXPECT_TRUE(console.Contains(c.logged));
  }
  // A callback that throws is logged as an error; the SDK's delivery goes on.
  console.Clear();
  CustomSDK_facebook::Friends([](const std::string&) { throw std::runtime_error("script broke"); });
  Frames(1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "script broke"), 1u);
}

TEST_F(FacebookSignInTest, FriendsAndSharesWaitForAnInitialisedSdk) {
  CustomSDK_facebook::Friends([](const std::string&) {});
  CustomSDK_facebook::ShareLink("T", "D", "https://a.test/x", "https://a.test/p.png");
  CustomSDK_facebook::Invite("T", "D");
  CustomSDK_facebook::Request("N", "C", "D", "https://a.test/p.png");
  // Calls made too early are not queued, and they do not start the initialisation themselves.
  EXPECT_TRUE(SocialSdk::Calls().empty());
  EXPECT_TRUE(console.Contains("facebook friends:"));

  SocialSdk::Init(nullptr, nullptr);
  Frames(1);
  CustomSDK_facebook::ShareLink("T", "D", "https://a.test/x", "https://a.test/p.png");
  CustomSDK_facebook::Invite("T", "D");
  CustomSDK_facebook::Request("N", "C", "D", "https://a.test/p.png");
  const auto calls = SocialSdk::Calls();
  // The initialisation plus the three calls above; the early ones are not replayed.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1].arguments, (std::vector<std::string>{"https://a.test/x", "T", "D", "https://a.test/p.png"}));
  // An invitation is a link share of the configured address, with an empty picture.
  EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{AppConfig::FacebookContentUrl, "T", "D", ""}));
  EXPECT_EQ(calls[3].arguments, (std::vector<std::string>{"", AppConfig::FacebookContentUrl, "N", "C", "D",
                                                          "https://a.test/p.png", ""}));

  // In turn: empty, no scheme, empty scheme, no host, a space in the host, a scheme that starts
  // with a digit. For Request the rejected address is the picture.
  for (const char* bad : {"", "a.test/x", "://a.test", "https://", "http:// a.test", "1http://a.test"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CustomSDK_facebook::ShareLink("T", "D", bad, "https://a.test/p.png"), std::invalid_argument);
    EXPECT_THROW(CustomSDK_facebook::Request("N", "C", "D", bad), std::invalid_argument);
  }
  AppConfig::FacebookContentUrl = "relative/invite";
  EXPECT_THROW(CustomSDK_facebook::Invite("T", "D"), std::invalid_argument);
  // The count is unchanged, so the addresses are checked before the SDK is called.
  EXPECT_EQ(SocialSdk::Calls().size(), 4u);
}

TEST_F(FacebookSignInTest, ApplinkIsHandedOnOnceADeepLinkIsSet) {
  std::vector<std::string> heard;
  CustomSDK_facebook::GetApplink([&](const std::string& link) { heard.push_back(link); });
  EXPECT_TRUE(heard.empty());
  CustomSDK_facebook::deeplinkURL("club://table/7");
  EXPECT_EQ(CustomSDK_facebook::deeplinkURL(), "club://table/7");
  CustomSDK_facebook::appLinkCallback();
  EXPECT_EQ(heard, std::vector<std::string>{"club://table/7"});
  // With a link already set, a new handler is called within GetApplink itself, without another
  // appLinkCallback.
  CustomSDK_facebook::GetApplink([&](const std::string& link) { heard.push_back("again " + link); });
  EXPECT_EQ(heard.back(), "again club://table/7");
}

}  // namespace
}  // namespace club::test
