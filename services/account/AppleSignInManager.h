#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/MonoBehaviourSingle.h"
#include "platform/sdk/AppleIdSdk.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/YQPassportResult.h"

namespace club {

// Sign in with an Apple ID for the passport face. A returning player (a stored "AppleUserId") is
// checked by credential state; a new one gets the quick login, then when needed the full login.
// The SDK answers during this component's per-frame update. Outcomes reach the handler of the
// running sign-in as one result object refilled at each report: 0, 10005 (the sign-in failed,
// gave no credential, could not start, the platform has no Apple sign-in, or the credential was
// transferred), 51005 (the stored credential is revoked or unknown: the stored id is cleared) or
// 51008 (the platform revoked the credentials). Main thread only.
class AppleSignInManager : public TessorEngine::Utility::MonoBehaviourSingle<AppleSignInManager> {
 public:
  static constexpr const char* kUserIdKey = "AppleUserId";
  static constexpr const char* kNicknameKey = "AppleNickname";
  static constexpr std::int32_t kRevoked = 51005;
  static constexpr std::int32_t kCredentialsRevoked = 51008;

  void SignIn(CustomSDK_Passport::PassportHandler handler);

  const std::string& UserId() const { return userId_; }
  const std::string& Nickname() const { return nickname_; }
  bool HasSdkManager() const { return static_cast<bool>(manager_); }

 protected:
  void OnInit() override;
  void OnRelease() override;
  void Update() override;

 private:
  void QuickLogin();
  void FullLogin();
  void CheckCredentialState(const std::string& userId);
  void OnCredentialsRevoked(const std::string& text);
  void Report(std::int32_t code);
  // Takes the credential's user (and the nickname, when it has a full name) and stores them.
  void TakeCredential(const sdk::AppleIdSdk::Credential& credential, const char* openIdLabel, bool alwaysLogNickname);

  std::unique_ptr<sdk::AppleIdSdk::Manager> manager_;
  std::string userId_;
  std::string nickname_;
  CustomSDK_Passport::PassportHandler handler_;
  std::shared_ptr<YQPassportResult> result_;
};

}  // namespace club
