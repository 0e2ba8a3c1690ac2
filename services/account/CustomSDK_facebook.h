#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/SocialSdk.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/YQPassportResult.h"

namespace club {

// The Facebook face of the account SDK: sign-in (turning the social network's profile into a
// passport result for the handler the sign-in was started with), link and feed shares, the
// player's friends and the stored deep link. All static; main thread only.
//
// Each sign-in has a generation number: answers of an earlier sign-in that arrive later are
// logged and dropped, so they never write into the running one's result or the stored profile.
// A sign-in that cannot finish (initialisation failure, login error or cancellation, no profile,
// no user id) reports code 10005 without a message. Raw login answers are logged with their token
// values masked. The access token is never put into the result or stored.
class CustomSDK_facebook {
 public:
  using Callback = std::function<void(const std::string& text)>;

  static constexpr const char* kNicknameKey = "facebook_nickname";
  static constexpr const char* kOpenIdKey = "facebook_openid";
  static constexpr const char* kAvatarKey = "facebook_avatarurl";
  static constexpr const char* kPicturePath = "/me/picture?redirect=0&type=large&height=512&width=512";

  // Stores the mode and the handler, then signs in (initialising the SDK first when needed).
  static void LoginWithFacebook(bool bind, CustomSDK_Passport::PassportHandler handler);

  // Throw std::invalid_argument for a link text that is not an absolute link; do nothing while
  // the SDK is not initialised.
  static void ShareLink(const std::string& title, const std::string& description, const std::string& contentUrl,
                        const std::string& photoUrl);
  static void Invite(const std::string& title, const std::string& description);
  static void Request(const std::string& linkName, const std::string& caption, const std::string& description,
                      const std::string& pictureUrl);
  // The ids of the player's friends, joined with ";".
  static void Friends(Callback callback);
  static void GetApplink(Callback callback);
  static void appLinkCallback();
  static const std::string& deeplinkURL();
  static void deeplinkURL(std::string url);

  // The token values (of keys ending in "token") of a JSON text masked; a text that is not JSON
  // by its length only.
  static std::string Redacted(const std::string& raw);

  static bool BindMode();
  static const std::string& PictureUrl();
  static std::shared_ptr<YQPassportResult> LoginResult();
  static void ResetForTests();

 private:
  using Answer = std::shared_ptr<const sdk::SocialSdk::Result>;
  static void OnInitComplete(std::uint64_t generation);
  static void StartLogin();
  static void FinishLogin();
  static void SaveProfile();
  static void gameLogin();
  static void ReportFailure();
  // False (logged) for an answer of an earlier sign-in.
  static bool Current(std::uint64_t generation, const char* what);
  static void HandleLoginResult(std::uint64_t generation, const Answer& result);
  static void HandleResult(std::uint64_t generation, const Answer& result);
  static void HandleResultIOS(std::uint64_t generation, const Answer& result);
  static void HandleFriendsResult(const Answer& result);
  static void HandlePictureResult(std::uint64_t generation, const Answer& result);
  static void RequestProfile(std::uint64_t generation);
  static void RequestPicture(std::uint64_t generation);
};

}  // namespace club
