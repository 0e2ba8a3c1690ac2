#include "platform/sdk/AppleIdSdk.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <utility>

#include "platform/engine/LaunchSettings.h"

namespace sdk {

namespace {

struct State {
  std::deque<AppleIdSdk::LoginAnswer> quickLogins;
  std::deque<AppleIdSdk::LoginAnswer> logins;
  std::deque<AppleIdSdk::StateAnswer> states;
  std::optional<std::string> failNextStart;
  std::deque<AppleIdSdk::Call> calls;
  std::vector<AppleIdSdk::Manager*> managers;
  // Revocation notices not yet told, per live manager.
  std::vector<std::pair<AppleIdSdk::Manager*, std::string>> revocations;
};

State& Sdk() {
  static State state;
  return state;
}

void Record(std::string name, std::vector<std::string> arguments) {
  std::deque<AppleIdSdk::Call>& calls = Sdk().calls;
  calls.push_back({std::move(name), std::move(arguments)});
  while (calls.size() > AppleIdSdk::MaxKeptCalls) calls.pop_front();
}

std::string DefaultUser() { return engine::LaunchSettings::Get<std::string>("AppleSignInUser", "001234.standin.0001"); }

AppleIdSdk::LoginAnswer DefaultAnswer(bool withName) {
  auto credential = std::make_shared<AppleIdSdk::Credential>();
  credential->user = DefaultUser();
  if (withName) {
    const std::string nickname = engine::LaunchSettings::Get<std::string>("AppleSignInNickname", "Tester");
    credential->fullName = AppleIdSdk::FullName{nickname, "", nickname};
  }
  return {credential, std::nullopt};
}

template <class T>
std::optional<T> Pop(std::deque<T>& queue) {
  if (queue.empty()) return std::nullopt;
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

std::string AppleIdSdk::ErrorCodeName(AuthorizationErrorCode code) {
  switch (code) {
    case AuthorizationErrorCode::Unknown:
      return "Unknown";
    case AuthorizationErrorCode::Canceled:
      return "Canceled";
    case AuthorizationErrorCode::InvalidResponse:
      return "InvalidResponse";
    case AuthorizationErrorCode::NotHandled:
      return "NotHandled";
    case AuthorizationErrorCode::Failed:
      return "Failed";
  }
  return std::to_string(static_cast<int>(code));
}

AppleIdSdk::Manager::Manager(std::shared_ptr<PayloadDeserializer> deserializer) : deserializer_(std::move(deserializer)) {
  Record("Manager", {deserializer_ ? "deserializer" : "no deserializer"});
  Sdk().managers.push_back(this);
}

AppleIdSdk::Manager::~Manager() {
  State& state = Sdk();
  std::erase(state.managers, this);
  std::erase_if(state.revocations, [this](const auto& entry) { return entry.first == this; });
}

namespace {
std::function<void()> Delivery(AppleIdSdk::LoginAnswer answer, AppleIdSdk::CredentialDone done,
                               AppleIdSdk::ErrorDone failed) {
  return [answer = std::move(answer), done = std::move(done), failed = std::move(failed)] {
    if (answer.error) {
      if (failed) failed(*answer.error);
    } else if (done) {
      done(answer.credential);
    }
  };
}
}  // namespace

void AppleIdSdk::Manager::QuickLogin(const QuickLoginArgs& args, CredentialDone done, ErrorDone failed) {
  Record("QuickLogin", {args.nonce, args.state});
  LoginAnswer answer = Pop(Sdk().quickLogins).value_or(DefaultAnswer(false));
  pending_.push_back(Delivery(std::move(answer), std::move(done), std::move(failed)));
}

void AppleIdSdk::Manager::LoginWithAppleId(const LoginArgs& args, CredentialDone done, ErrorDone failed) {
  Record("LoginWithAppleId", {std::to_string(args.options), args.nonce, args.state});
  if (std::optional<std::string> text = std::exchange(Sdk().failNextStart, std::nullopt)) {
    throw std::runtime_error(*text);
  }
  LoginAnswer answer = Pop(Sdk().logins).value_or(DefaultAnswer(true));
  pending_.push_back(Delivery(std::move(answer), std::move(done), std::move(failed)));
}

void AppleIdSdk::Manager::GetCredentialState(const std::string& user, StateDone done, ErrorDone failed) {
  Record("GetCredentialState", {user});
  StateAnswer answer = Pop(Sdk().states).value_or(StateAnswer{});
  pending_.push_back([answer = std::move(answer), done = std::move(done), failed = std::move(failed)] {
    if (answer.error) {
      if (failed) failed(*answer.error);
    } else if (done) {
      done(answer.state);
    }
  });
}

void AppleIdSdk::Manager::SetCredentialsRevokedCallback(RevokedDone revoked) {
  Record("SetCredentialsRevokedCallback", {revoked ? "set" : "none"});
  revoked_ = std::move(revoked);
}

void AppleIdSdk::Manager::Update() {
  // Answers asked for while these run wait for the next update.
  std::vector<std::function<void()>> due = std::exchange(pending_, {});
  for (auto& deliver : due) deliver();
  std::vector<std::string> notices;
  std::erase_if(Sdk().revocations, [this, &notices](auto& entry) {
    if (entry.first != this) return false;
    notices.push_back(std::move(entry.second));
    return true;
  });
  for (const std::string& text : notices) {
    if (revoked_) revoked_(text);
  }
}

bool AppleIdSdk::IsCurrentPlatformSupported() {
  return engine::LaunchSettings::Get<bool>("AppleSignInSupported", true);
}

void AppleIdSdk::QueueQuickLogin(LoginAnswer answer) { Sdk().quickLogins.push_back(std::move(answer)); }
void AppleIdSdk::QueueLogin(LoginAnswer answer) { Sdk().logins.push_back(std::move(answer)); }
void AppleIdSdk::QueueCredentialState(StateAnswer answer) { Sdk().states.push_back(std::move(answer)); }
void AppleIdSdk::FailNextLoginStart(std::string text) { Sdk().failNextStart = std::move(text); }

void AppleIdSdk::RaiseCredentialsRevoked(std::string text) {
  for (Manager* manager : Sdk().managers) Sdk().revocations.emplace_back(manager, text);
}

std::vector<AppleIdSdk::Call> AppleIdSdk::Calls() {
  const auto& calls = Sdk().calls;
  return {calls.begin(), calls.end()};
}

std::size_t AppleIdSdk::ManagerCount() { return Sdk().managers.size(); }

void AppleIdSdk::Reset() {
  std::vector<Manager*> managers = std::move(Sdk().managers);
  Sdk() = State{};
  // Live managers stay registered (their owners still hold them).
  Sdk().managers = std::move(managers);
}

}  // namespace sdk
