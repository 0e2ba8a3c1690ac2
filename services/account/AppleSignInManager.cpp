#include "services/account/AppleSignInManager.h"

#include <exception>

#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/Console.h"

namespace club {

using sdk::AppleIdSdk;

namespace {
std::string ErrorText(const AppleIdSdk::Error& error) {
  return AppleIdSdk::ErrorCodeName(error.code) + " " + error.text;
}
}  // namespace

void AppleSignInManager::OnInit() {
  result_ = std::make_shared<YQPassportResult>();
  result_->User = std::make_shared<YQUser>();
  if (AppleIdSdk::IsCurrentPlatformSupported()) {
    manager_ = std::make_unique<AppleIdSdk::Manager>(std::make_shared<AppleIdSdk::PayloadDeserializer>());
    manager_->SetCredentialsRevokedCallback([this](const std::string& text) { OnCredentialsRevoked(text); });
  }
}

void AppleSignInManager::OnRelease() { manager_.reset(); }

void AppleSignInManager::Update() {
  if (manager_) manager_->Update();
}

void AppleSignInManager::SignIn(CustomSDK_Passport::PassportHandler handler) {
  handler_ = std::move(handler);
  if (!manager_) {
    // Without Apple sign-in on this platform no answer would ever come.
    engine::Console::LogWarning("Sign in with Apple is not supported on this platform");
    Report(YQResult::UnknownError);
    return;
  }
  const std::string stored = LocalDatabaseManager::GetStringDatabase(kUserIdKey);
  if (stored.empty()) {
    QuickLogin();
    return;
  }
  userId_ = stored;
  nickname_ = LocalDatabaseManager::GetStringDatabase(kNicknameKey);
  CheckCredentialState(userId_);
}

void AppleSignInManager::TakeCredential(const AppleIdSdk::Credential& credential, const char* openIdLabel,
                                        bool alwaysLogNickname) {
  userId_ = credential.user;
  LocalDatabaseManager::SetStringDatabase(kUserIdKey, userId_);
  engine::Console::LogWarning(openIdLabel + userId_);
  if (!credential.appleId) return;
  if (credential.fullName) {
    nickname_ = credential.fullName->nickname;
    LocalDatabaseManager::SetStringDatabase(kNicknameKey, nickname_);
  }
  if (credential.fullName || alwaysLogNickname) engine::Console::LogWarning("Nickname " + nickname_);
}

void AppleSignInManager::QuickLogin() {
  manager_->QuickLogin(
      {"", ""},
      [this](const std::shared_ptr<const AppleIdSdk::Credential>& credential) {
        if (!credential) {
          engine::Console::LogWarning("Quick Login Failed ,credential is null");
          FullLogin();
          return;
        }
        TakeCredential(*credential, "OpenId  ", false);
        Report(YQResult::Success);
      },
      [this](const AppleIdSdk::Error& error) {
        engine::Console::LogWarning("Quick Login Failed " + ErrorText(error));
        FullLogin();
      });
}

void AppleSignInManager::FullLogin() {
  try {
    manager_->LoginWithAppleId(
        {AppleIdSdk::IncludeFullName | AppleIdSdk::IncludeEmail, "", ""},
        [this](const std::shared_ptr<const AppleIdSdk::Credential>& credential) {
          if (!credential) {
            engine::Console::LogWarning("Sign in with Apple failed ,credential is nulll");
            Report(YQResult::UnknownError);
            return;
          }
          TakeCredential(*credential, "OpenId ", true);
          Report(YQResult::Success);
        },
        [this](const AppleIdSdk::Error& error) {
          engine::Console::LogWarning("Sign in with Apple failed " + ErrorText(error));
          Report(YQResult::UnknownError);
        });
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("Sign in with Apple could not start: ") + error.what());
    Report(YQResult::UnknownError);
  }
}

void AppleSignInManager::CheckCredentialState(const std::string& userId) {
  manager_->GetCredentialState(
      userId,
      [this](AppleIdSdk::CredentialState state) {
        switch (state) {
          case AppleIdSdk::CredentialState::Revoked:
          case AppleIdSdk::CredentialState::NotFound:
            LocalDatabaseManager::SetStringDatabase(kUserIdKey, "");
            userId_.clear();
            nickname_.clear();
            Report(kRevoked);
            return;
          case AppleIdSdk::CredentialState::Authorized:
            Report(YQResult::Success);
            return;
          case AppleIdSdk::CredentialState::Transferred:
            // The stored id is kept: the account service decides what a transferred id becomes.
            engine::Console::LogWarning("Apple credential state Transferred");
            Report(YQResult::UnknownError);
            return;
        }
      },
      [this](const AppleIdSdk::Error& error) {
        engine::Console::LogWarning("Error while trying to get credential state " + ErrorText(error));
        FullLogin();
      });
}

void AppleSignInManager::OnCredentialsRevoked(const std::string& /*text*/) {
  LocalDatabaseManager::SetStringDatabase(kUserIdKey, "");
  Report(kCredentialsRevoked);
}

void AppleSignInManager::Report(std::int32_t code) {
  if (!handler_) return;
  auto social = std::make_shared<YQSocialUser>();
  social->OpenId = userId_;
  social->Nickname = nickname_;
  social->AvatarUrl = "";
  social->Type = SocialType::SIWA;
  result_->Code = code;
  result_->User->Siwa = std::move(social);
  // A copy: the handler may start another sign-in while it runs.
  CustomSDK_Passport::PassportHandler handler = handler_;
  handler(PassportAction::Login, result_);
}

}  // namespace club
