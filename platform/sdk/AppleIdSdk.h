#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The platform's Apple ID sign-in SDK as the app sees it. A manager (made with a payload
// deserializer) runs quick logins, Apple ID logins and credential-state queries; their answers,
// and the credentials-revoked notice, are delivered by the manager's Update, which the app calls
// every frame (an answer never arrives inside the call that asked for it). Every call is recorded
// in order. Main thread only.
//
// Launch settings: "AppleSignInSupported" (default true), "AppleSignInUser" and
// "AppleSignInNickname" (the default user). By default a quick login and an Apple ID login answer
// with that user (the Apple ID login with a full name), and the credential state is Authorized.
class AppleIdSdk {
 public:
  enum class CredentialState { Revoked = 0, Authorized = 1, NotFound = 2, Transferred = 3 };
  enum class AuthorizationErrorCode { Unknown = 1000, Canceled = 1001, InvalidResponse = 1002, NotHandled = 1003, Failed = 1004 };
  static std::string ErrorCodeName(AuthorizationErrorCode code);
  enum LoginOptions : int { None = 0, IncludeFullName = 1, IncludeEmail = 2 };

  struct FullName {
    std::string givenName;
    std::string familyName;
    std::string nickname;
  };
  // An Apple ID credential carries the full name (when the user shared it) and the e-mail; a
  // password credential only the user.
  struct Credential {
    std::string user;
    bool appleId = true;
    std::optional<FullName> fullName;
    std::string email;
  };
  struct Error {
    AuthorizationErrorCode code = AuthorizationErrorCode::Unknown;
    std::string text;
  };
  // A login answer: an error, else the credential (null: none given).
  struct LoginAnswer {
    std::shared_ptr<const Credential> credential;
    std::optional<Error> error;
  };
  struct StateAnswer {
    CredentialState state = CredentialState::Authorized;
    std::optional<Error> error;
  };
  struct QuickLoginArgs {
    std::string nonce;
    std::string state;
  };
  struct LoginArgs {
    int options = None;
    std::string nonce;
    std::string state;
  };
  struct Call {
    std::string name;
    std::vector<std::string> arguments;
  };

  using CredentialDone = std::function<void(const std::shared_ptr<const Credential>& credential)>;
  using ErrorDone = std::function<void(const Error& error)>;
  using StateDone = std::function<void(CredentialState state)>;
  using RevokedDone = std::function<void(const std::string& text)>;

  class PayloadDeserializer {};

  class Manager {
   public:
    explicit Manager(std::shared_ptr<PayloadDeserializer> deserializer);
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    ~Manager();

    void QuickLogin(const QuickLoginArgs& args, CredentialDone done, ErrorDone failed);
    // Throws std::runtime_error when a test asked the next start to fail.
    void LoginWithAppleId(const LoginArgs& args, CredentialDone done, ErrorDone failed);
    void GetCredentialState(const std::string& user, StateDone done, ErrorDone failed);
    void SetCredentialsRevokedCallback(RevokedDone revoked);
    // Delivers the answers asked for before this call.
    void Update();

   private:
    std::shared_ptr<PayloadDeserializer> deserializer_;
    std::vector<std::function<void()>> pending_;
    RevokedDone revoked_;
  };

  static bool IsCurrentPlatformSupported();

  // Tests: the next answers, in queue order.
  static void QueueQuickLogin(LoginAnswer answer);
  static void QueueLogin(LoginAnswer answer);
  static void QueueCredentialState(StateAnswer answer);
  // Tests: the next LoginWithAppleId throws while starting.
  static void FailNextLoginStart(std::string text);
  // Tests: the platform revokes the credentials; live managers tell at their next Update.
  static void RaiseCredentialsRevoked(std::string text);

  static std::vector<Call> Calls();
  static constexpr std::size_t MaxKeptCalls = 4096;
  static std::size_t ManagerCount();
  static void Reset();
};

}  // namespace sdk
