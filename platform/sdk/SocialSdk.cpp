/*
 * Plays the social network for the app: calls such as sign-in, graph requests and shares are
 * recorded, and those with a handler are answered through Later. Login and graph answers come from
 * queues that tests fill, or else from defaults built out of the launch settings. The answer is
 * chosen when the call is made and only its delivery waits, so queued answers go out in call
 * order. Login state and profile are reached through Settled, which applies the signed-in setting
 * once before anything reads or changes them.
 */
#include "platform/sdk/SocialSdk.h"

#include <deque>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "platform/sdk/LaterCompletion.h"

namespace sdk {

namespace {

using Answer = std::shared_ptr<const SocialSdk::Result>;

struct State {
  bool initialised = false;
  bool loggedIn = false;
  // Kept apart from loggedIn: setting one does not change the other, and only a sign-in fills
  // both.
  std::optional<SocialSdk::Profile> profile;
  std::deque<Answer> loginAnswers;
  // Keyed by the exact path, query included. A queue that has run empty stays in the map, so
  // finding the key does not mean that an answer is left.
  std::map<std::string, std::deque<Answer>> graphAnswers;
  std::deque<SocialSdk::Call> calls;
  // Answers of a reset SDK are dropped.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
  bool settingsRead = false;
};

State& Sdk() {
  static State state;
  return state;
}

std::string TextSetting(const char* name, const char* fallback) {
  return engine::LaunchSettings::Get<std::string>(name, fallback);
}

std::string UserId() { return TextSetting("SocialUserId", "1000000001"); }
std::string UserName() { return TextSetting("SocialUserName", "Test Player"); }
std::string PictureUrl() { return "https://127.0.0.1/avatars/" + UserId() + ".png"; }

SocialSdk::Profile DefaultProfile() { return {UserName(), UserId(), PictureUrl()}; }

// Reads the signed-in setting on first use, not at start-up. The flag makes this happen once: with
// the setting on, SetLoggedIn(false) first settles to true, then stores false, and no later call
// turns it back.
State& Settled() {
  State& state = Sdk();
  if (!state.settingsRead) {
    state.settingsRead = true;
    state.loggedIn = engine::LaunchSettings::Get<bool>("SocialLoggedIn", false);
    if (state.loggedIn) state.profile = DefaultProfile();
  }
  return state;
}

void Record(std::string name, std::vector<std::string> arguments) {
  std::deque<SocialSdk::Call>& calls = Settled().calls;
  calls.push_back({std::move(name), std::move(arguments)});
  while (calls.size() > SocialSdk::MaxKeptCalls) calls.pop_front();
}

// Puts the comma before an item only once there is text: "a" and "b" give "a,b", an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

void Later(std::function<void()> call) { PostLater(Sdk().generation, std::move(call)); }

// A null answer is passed on as it is, because to the handler it means that the SDK gave no result
// object. Only an empty handler is skipped.
void AnswerLater(Answer answer, SocialSdk::ResultHandler done) {
  Later([answer = std::move(answer), done = std::move(done)] {
    if (done) done(answer);
  });
}

// The queued login answer, else the test user's; a successful one signs the user in.
Answer NextLoginAnswer() {
  State& state = Settled();
  Answer answer;
  // A queued null counts as an answer and is used up like the others.
  if (!state.loginAnswers.empty()) {
    answer = state.loginAnswers.front();
    state.loginAnswers.pop_front();
  } else {
    answer = std::make_shared<SocialSdk::Result>(SocialSdk::Result{{}, false, SocialSdk::DefaultLoginRaw()});
  }
  // Signs in at the moment of the call, so IsLoggedIn is already true before the handler hears of
  // it. A null, failed or cancelled answer leaves the login state as it was.
  if (answer && answer->error.empty() && !answer->cancelled) {
    state.loggedIn = true;
    // A profile set earlier through SetCurrentProfile survives the login.
    if (!state.profile) state.profile = DefaultProfile();
  }
  return answer;
}

}  // namespace

void SocialSdk::Init(InitDone onInit, HideUnity onHideUnity) {
  Record("Init", {});
  const bool fails = engine::LaunchSettings::Get<bool>("SocialInitFails", false);
  Later([fails, onInit = std::move(onInit), onHideUnity = std::move(onHideUnity)] {
    // Set before onInit runs, so that the callback can ask IsInitialized for the outcome. An Init
    // that fails after one that worked sets it back to false.
    Sdk().initialised = !fails;
    (void)onHideUnity;  // the game is never hidden on the desktop
    if (onInit) onInit();
  });
}

bool SocialSdk::IsInitialized() { return Settled().initialised; }

void SocialSdk::ActivateApp() { Record("ActivateApp", {}); }

bool SocialSdk::IsLoggedIn() { return Settled().loggedIn; }

void SocialSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultHandler done) {
  Record("LogInWithReadPermissions", {Joined(permissions)});
  AnswerLater(NextLoginAnswer(), std::move(done));
}

void SocialSdk::LogInWithTracking(LoginTracking tracking, const std::vector<std::string>& permissions,
                                  const std::string& nonce, ResultHandler done) {
  Record("LogInWithTracking",
         {tracking == LoginTracking::Enabled ? "Enabled" : "Limited", Joined(permissions), nonce});
  AnswerLater(NextLoginAnswer(), std::move(done));
}

std::string SocialSdk::Platform() { return TextSetting("SocialPlatform", "Android"); }

std::optional<SocialSdk::Profile> SocialSdk::CurrentProfile() { return Settled().profile; }

void SocialSdk::GraphGet(const std::string& path, ResultHandler done) {
  Record("GraphGet", {path, "GET"});
  // Looks the path up with find, so that asking for a path does not create an empty queue for it.
  State& state = Settled();
  Answer answer;
  auto queued = state.graphAnswers.find(path);
  if (queued != state.graphAnswers.end() && !queued->second.empty()) {
    answer = queued->second.front();
    queued->second.pop_front();
  } else {
    const std::string raw = DefaultGraphRaw(path);
    // An empty default text marks a path nobody answers for, and it becomes an error result
    // instead of an empty success.
    answer = std::make_shared<Result>(raw.empty() ? Result{"unknown graph path", false, {}} : Result{{}, false, raw});
  }
  AnswerLater(std::move(answer), std::move(done));
}

void SocialSdk::ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                          const std::string& photoUrl) {
  Record("ShareLink", {contentUrl, title, description, photoUrl});
}

void SocialSdk::FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                          const std::string& linkCaption, const std::string& linkDescription,
                          const std::string& picture, const std::string& mediaSource) {
  Record("FeedShare", {toId, link, linkName, linkCaption, linkDescription, picture, mediaSource});
}

void SocialSdk::QueueLoginAnswer(std::shared_ptr<const Result> result) {
  Settled().loginAnswers.push_back(std::move(result));
}

// Creates the path's queue on first use. Several answers for one path are given out one per GET,
// oldest first, and then the default returns.
void SocialSdk::QueueGraphAnswer(const std::string& path, std::shared_ptr<const Result> result) {
  Settled().graphAnswers[path].push_back(std::move(result));
}

void SocialSdk::SetCurrentProfile(std::optional<Profile> profile) { Settled().profile = std::move(profile); }

void SocialSdk::SetLoggedIn(bool loggedIn) { Settled().loggedIn = loggedIn; }

std::string SocialSdk::DefaultLoginRaw() {
  return nlohmann::json{{"user_id", UserId()},
                        {"access_token", TextSetting("SocialAccessToken", "stand-in-access-token-0001")},
                        {"granted_permissions", "public_profile"}}
      .dump();
}

// The picture path is matched by its beginning, so "/me/picture?width=200" gets the picture answer
// too. The other two must match exactly: "/me?fields=name" gives an empty string, which GraphGet
// turns into an error.
std::string SocialSdk::DefaultGraphRaw(const std::string& path) {
  if (path == kMePath) return nlohmann::json{{"name", UserName()}, {"id", UserId()}}.dump();
  if (path.rfind("/me/picture", 0) == 0) {
    return nlohmann::json{{"data", {{"url", PictureUrl()}, {"is_silhouette", false}}}}.dump();
  }
  if (path == kFriendsPath) {
    // The explicit array keeps "data" a list even though it holds a single friend.
    return nlohmann::json{{"data", nlohmann::json::array({{{"id", "1000000002"}, {"name", "Test Friend"}}})}}.dump();
  }
  return {};
}

std::vector<SocialSdk::Call> SocialSdk::Calls() {
  const auto& calls = Settled().calls;
  return {calls.begin(), calls.end()};
}

// The fresh state has settingsRead false, so the next use settles the login from the settings
// again.
void SocialSdk::Reset() { Sdk() = State{}; }

}  // namespace sdk
