#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The social network SDK as the app sees it: initialisation, the activate-app event, sign-in
// (read permissions; on iOS with tracking and a nonce), the current profile, graph GET requests,
// link and feed sharing. Nothing leaves the machine: every call is recorded in order, and
// answers arrive in the completion phase of a later frame. Main thread only.
//
// Launch settings steer it: "SocialInitFails" (initialisation leaves the SDK uninitialised),
// "SocialLoggedIn" (a user is signed in from the start), "SocialUserId", "SocialUserName",
// "SocialAccessToken" (the test user), "SocialPlatform" ("Android" unless set). By default a
// login answers as the test user, and "/me", the picture and "/me/friends" answer for them.
class SocialSdk {
 public:
  // A login or graph answer.
  struct Result {
    std::string error;
    bool cancelled = false;
    std::string rawResult;
  };
  // A null answer is the SDK giving no result object.
  using ResultHandler = std::function<void(const std::shared_ptr<const Result>& result)>;
  using InitDone = std::function<void()>;
  using HideUnity = std::function<void(bool isGameShown)>;

  struct Profile {
    std::string name;
    std::string userId;
    std::string imageUrl;
  };

  enum class LoginTracking { Enabled = 0, Limited = 1 };

  struct Call {
    std::string name;
    std::vector<std::string> arguments;
  };

  static constexpr const char* kMePath = "/me";
  static constexpr const char* kFriendsPath = "/me/friends";

  // `onInit` runs in a later frame whether or not initialisation worked (IsInitialized tells).
  static void Init(InitDone onInit, HideUnity onHideUnity);
  static bool IsInitialized();
  static void ActivateApp();
  static bool IsLoggedIn();
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions, ResultHandler done);
  static void LogInWithTracking(LoginTracking tracking, const std::vector<std::string>& permissions,
                                const std::string& nonce, ResultHandler done);
  // "Android", "iOS", ... as the SDK reports the platform it runs on.
  static std::string Platform();
  // Present once a user is signed in (tests may set another).
  static std::optional<Profile> CurrentProfile();
  static void GraphGet(const std::string& path, ResultHandler done);
  static void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                        const std::string& photoUrl);
  static void FeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                        const std::string& linkCaption, const std::string& linkDescription,
                        const std::string& picture, const std::string& mediaSource);

  // Tests: the next login answers with `result` (null: no result object), in queue order.
  static void QueueLoginAnswer(std::shared_ptr<const Result> result);
  // Tests: the next GET of `path` answers with `result`.
  static void QueueGraphAnswer(const std::string& path, std::shared_ptr<const Result> result);
  static void SetCurrentProfile(std::optional<Profile> profile);
  static void SetLoggedIn(bool loggedIn);

  // The default answers for the test user.
  static std::string DefaultLoginRaw();
  static std::string DefaultGraphRaw(const std::string& path);

  static std::vector<Call> Calls();
  static constexpr std::size_t MaxKeptCalls = 4096;
  // Everything back to the start, the settings read again; answers on their way are dropped.
  static void Reset();
};

}  // namespace sdk
