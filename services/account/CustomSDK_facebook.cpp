#include "services/account/CustomSDK_facebook.h"

#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app/AppConfig.h"
#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

using sdk::SocialSdk;

struct FacebookState {
  bool bindMode = false;
  std::string pictureUrl;
  CustomSDK_facebook::Callback applinkCallback;
  CustomSDK_facebook::Callback friendsCallback;
  std::shared_ptr<YQPassportResult> loginResult;
  CustomSDK_Passport::PassportHandler loginCallback;
  std::string deeplinkURL;
  // The running sign-in; answers carry the number of the sign-in that asked.
  std::uint64_t generation = 0;
};

FacebookState& State() {
  static FacebookState state;
  return state;
}

void Log(const std::string& text) { engine::Console::Log(text); }

YQSocialUser& Facebook() { return *State().loginResult->User->Facebook; }

std::shared_ptr<YQPassportResult> NewLoginResult() {
  auto result = std::make_shared<YQPassportResult>();
  result->User = std::make_shared<YQUser>();
  result->User->Facebook = std::make_shared<YQSocialUser>();
  YQSocialUser& social = *result->User->Facebook;
  social.Nickname = "";
  social.OpenId = "";
  social.AvatarUrl = "";
  social.Type = SocialType::FB;
  return result;
}

// The text of a JSON value: a text as it is, a number in decimal, anything else empty.
std::string TextOf(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  if (found == object.end()) return {};
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number()) return found->dump();
  return {};
}

bool EndsWithToken(const std::string& key) {
  static constexpr std::string_view kSuffix = "token";
  if (key.size() < kSuffix.size()) return false;
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(key[key.size() - kSuffix.size() + i])));
    if (c != kSuffix[i]) return false;
  }
  return true;
}

void Mask(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (EndsWithToken(it.key()) && !it->is_structured()) {
        *it = "****";
      } else {
        Mask(*it);
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) Mask(item);
  }
}

// scheme "://" host, as an absolute link is written.
bool IsAbsoluteLink(const std::string& text) {
  const std::size_t colon = text.find("://");
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  const std::size_t host = colon + 3;
  return host < text.size() && text[host] != '/' && text[host] != '?' && text[host] != '#' &&
         text.find_first_of(" \t\r\n") == std::string::npos;
}

void RequireLink(const char* operation, const char* what, const std::string& text) {
  if (!IsAbsoluteLink(text)) {
    throw std::invalid_argument(std::string(operation) + ": the " + what + " is not an absolute link");
  }
}

// The log text of a graph answer (without the success branch's own text).
std::string ResponseText(const SocialSdk::Result& result, const char* successHead) {
  if (!result.error.empty()) return "Error Response:\n" + result.error;
  if (result.cancelled) return "Cancelled Response:\n" + result.rawResult;
  if (result.rawResult.empty()) return "Empty Response\n";
  return successHead + result.rawResult;
}

}  // namespace

void CustomSDK_facebook::LoginWithFacebook(bool bind, CustomSDK_Passport::PassportHandler handler) {
  FacebookState& state = State();
  state.bindMode = bind;
  state.loginCallback = std::move(handler);
  const std::uint64_t generation = ++state.generation;
  if (SocialSdk::IsInitialized()) {
    SocialSdk::ActivateApp();
    StartLogin();
    return;
  }
  SocialSdk::Init([generation] { OnInitComplete(generation); }, [](bool /*isGameShown*/) {});
}

void CustomSDK_facebook::OnInitComplete(std::uint64_t generation) {
  if (!Current(generation, "initialisation")) return;
  if (!SocialSdk::IsInitialized()) {
    Log("Failed to Initialize the Facebook SDK");
    State().loginResult = NewLoginResult();
    ReportFailure();
    return;
  }
  SocialSdk::ActivateApp();
  StartLogin();
}

void CustomSDK_facebook::StartLogin() {
  FacebookState& state = State();
  state.loginResult = NewLoginResult();
  const bool loggedIn = SocialSdk::IsLoggedIn();
  Log(std::string("loginSdk:") + (loggedIn ? "True" : "False"));
  const std::uint64_t generation = state.generation;
  const std::string storedId = LocalDatabaseManager::GetStringDatabase(kOpenIdKey);
  if (loggedIn && !storedId.empty() && !state.bindMode) {
    YQSocialUser& social = Facebook();
    social.Nickname = LocalDatabaseManager::GetStringDatabase(kNicknameKey);
    social.OpenId = storedId;
    social.AvatarUrl = LocalDatabaseManager::GetStringDatabase(kAvatarKey);
    FinishLogin();
    RequestPicture(generation);
    return;
  }
  const std::vector<std::string> permissions{"public_profile"};
  if (SocialSdk::Platform() == "iOS") {
    SocialSdk::LogInWithTracking(SocialSdk::LoginTracking::Enabled, permissions, AppConfig::FacebookLoginNonce,
                                 [generation](const Answer& result) { HandleResultIOS(generation, result); });
  } else {
    SocialSdk::LogInWithReadPermissions(
        permissions, [generation](const Answer& result) { HandleLoginResult(generation, result); });
  }
}

void CustomSDK_facebook::FinishLogin() {
  SaveProfile();
  gameLogin();
}

void CustomSDK_facebook::SaveProfile() {
  const YQSocialUser& social = Facebook();
  LocalDatabaseManager::SetStringDatabase(kNicknameKey, social.Nickname.value_or(""));
  LocalDatabaseManager::SetStringDatabase(kOpenIdKey, social.OpenId.value_or(""));
  LocalDatabaseManager::SetStringDatabase(kAvatarKey, social.AvatarUrl.value_or(""));
}

void CustomSDK_facebook::gameLogin() {
  Log("CustomSDK_facebook gameLogin");
  FacebookState& state = State();
  state.loginResult->Code = YQResult::Success;
  // A copy: the handler may start another sign-in while it runs.
  if (CustomSDK_Passport::PassportHandler handler = state.loginCallback) {
    handler(PassportAction::Login, state.loginResult);
  } else {
    Log("loginCallback is null");
  }
}

void CustomSDK_facebook::ReportFailure() {
  FacebookState& state = State();
  state.loginResult->Code = YQResult::UnknownError;
  state.loginResult->Message.reset();
  if (CustomSDK_Passport::PassportHandler handler = state.loginCallback) {
    handler(PassportAction::Login, state.loginResult);
  } else {
    Log("loginCallback is null");
  }
}

bool CustomSDK_facebook::Current(std::uint64_t generation, const char* what) {
  if (generation == State().generation) return true;
  Log(std::string("facebook ") + what + " answer of an earlier sign-in dropped");
  return false;
}

void CustomSDK_facebook::RequestProfile(std::uint64_t generation) {
  SocialSdk::GraphGet(SocialSdk::kMePath, [generation](const Answer& result) { HandleResult(generation, result); });
}

void CustomSDK_facebook::RequestPicture(std::uint64_t generation) {
  SocialSdk::GraphGet(kPicturePath, [generation](const Answer& result) { HandlePictureResult(generation, result); });
}

void CustomSDK_facebook::HandleLoginResult(std::uint64_t generation, const Answer& result) {
  if (!Current(generation, "login")) return;
  if (!result) {
    Log("facebook result is null");
    ReportFailure();
    return;
  }
  if (!result->error.empty()) {
    Log("facebook login error:" + result->error);
    ReportFailure();
    return;
  }
  if (result->cancelled) {
    Log("facebook login Cancelled:" + Redacted(result->rawResult));
    ReportFailure();
    return;
  }
  Log("facebook login Response:" + Redacted(result->rawResult));
  const nlohmann::json answer = nlohmann::json::parse(result->rawResult, nullptr, false);
  if (!answer.is_discarded()) {
    Facebook().OpenId = TextOf(answer, "user_id");
    if (!Facebook().OpenId->empty()) FinishLogin();
  }
  RequestProfile(generation);
  RequestPicture(generation);
}

void CustomSDK_facebook::HandleResult(std::uint64_t generation, const Answer& result) {
  if (!Current(generation, "/me")) return;
  const std::string raw = result ? result->rawResult : std::string();
  Log("HandleResult android:" + raw);
  const bool wasEmpty = Facebook().OpenId.value_or("").empty();
  const nlohmann::json answer = nlohmann::json::parse(raw, nullptr, false);
  const std::string id = TextOf(answer, "id");
  if (answer.is_discarded() || id.empty()) {
    Log(std::string("facebook error:") + (answer.is_discarded() ? "the answer is not JSON" : "the answer has no id") +
        (result && !result->error.empty() ? " (" + result->error + ")" : ""));
    // The profile read before stays; without any id no sign-in can follow.
    if (wasEmpty) ReportFailure();
    return;
  }
  Facebook().Nickname = TextOf(answer, "name");
  Facebook().OpenId = id;
  SaveProfile();
  if (wasEmpty) FinishLogin();
}

void CustomSDK_facebook::HandleResultIOS(std::uint64_t generation, const Answer& result) {
  if (!Current(generation, "login")) return;
  Log("HandleResultIOS:" + Redacted(result ? result->rawResult : std::string()));
  const std::optional<SocialSdk::Profile> profile = SocialSdk::CurrentProfile();
  if (!profile) {
    Log("HandleResultIOS profile is null:");
    ReportFailure();
    return;
  }
  YQSocialUser& social = Facebook();
  social.Nickname = profile->name;
  social.OpenId = profile->userId;
  social.AvatarUrl = profile->imageUrl;
  FinishLogin();
}

void CustomSDK_facebook::HandleFriendsResult(const Answer& result) {
  Log("facebook HandleFriendsResult");
  if (!result) {
    Log("result is null");
    return;
  }
  // SDK errors never stop the app: a failure here is logged, not passed back into the SDK.
  try {
    std::string text = ResponseText(*result, "");
    if (result->error.empty() && !result->cancelled && !result->rawResult.empty()) {
      const nlohmann::json answer = nlohmann::json::parse(result->rawResult);
      std::string joined;
      if (answer.is_object() && answer.contains("data") && answer["data"].is_array()) {
        bool first = true;
        for (const nlohmann::json& entry : answer["data"]) {
          if (!first) joined += ";";
          joined += TextOf(entry, "id");
          first = false;
        }
      }
      Log("strCallback:" + joined);
      if (Callback callback = State().friendsCallback) callback(joined);
    }
    Log(text);
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("facebook HandleFriendsResult failed: ") + error.what());
  }
}

void CustomSDK_facebook::HandlePictureResult(std::uint64_t generation, const Answer& result) {
  if (!Current(generation, "picture")) return;
  if (!result) {
    Log("result is null");
    return;
  }
  try {
    const std::string text = ResponseText(*result, "Success Response:\n");
    if (result->error.empty() && !result->cancelled && !result->rawResult.empty()) {
      const nlohmann::json answer = nlohmann::json::parse(result->rawResult);
      if (answer.is_object() && answer.contains("data")) {
        FacebookState& state = State();
        state.pictureUrl = TextOf(answer["data"], "url");
        if (state.loginResult && state.loginResult->User && state.loginResult->User->Facebook) {
          Facebook().AvatarUrl = state.pictureUrl;
          LocalDatabaseManager::SetStringDatabase(kAvatarKey, state.pictureUrl);
        }
        Log("facebook picture:" + state.pictureUrl);
      }
    }
    Log(text);
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("facebook HandlePictureResult failed: ") + error.what());
  }
}

void CustomSDK_facebook::ShareLink(const std::string& title, const std::string& description,
                                   const std::string& contentUrl, const std::string& photoUrl) {
  RequireLink("ShareLink", "content link", contentUrl);
  RequireLink("ShareLink", "photo link", photoUrl);
  if (!SocialSdk::IsInitialized()) return;
  SocialSdk::ShareLink(contentUrl, title, description, photoUrl);
}

void CustomSDK_facebook::Invite(const std::string& title, const std::string& description) {
  RequireLink("Invite", "content link", AppConfig::FacebookContentUrl);
  if (!SocialSdk::IsInitialized()) return;
  SocialSdk::ShareLink(AppConfig::FacebookContentUrl, title, description, "");
}

void CustomSDK_facebook::Request(const std::string& linkName, const std::string& caption,
                                 const std::string& description, const std::string& pictureUrl) {
  RequireLink("Request", "content link", AppConfig::FacebookContentUrl);
  RequireLink("Request", "picture link", pictureUrl);
  if (!SocialSdk::IsInitialized()) return;
  SocialSdk::FeedShare("", AppConfig::FacebookContentUrl, linkName, caption, description, pictureUrl, "");
}

void CustomSDK_facebook::Friends(Callback callback) {
  Log("facebook friends:");
  if (!SocialSdk::IsInitialized()) return;
  State().friendsCallback = std::move(callback);
  SocialSdk::GraphGet(SocialSdk::kFriendsPath, [](const Answer& result) { HandleFriendsResult(result); });
}

void CustomSDK_facebook::GetApplink(Callback callback) {
  State().applinkCallback = std::move(callback);
  appLinkCallback();
}

void CustomSDK_facebook::appLinkCallback() {
  FacebookState& state = State();
  if (state.applinkCallback && !state.deeplinkURL.empty()) {
    Callback callback = state.applinkCallback;
    callback(state.deeplinkURL);
  }
}

const std::string& CustomSDK_facebook::deeplinkURL() { return State().deeplinkURL; }
void CustomSDK_facebook::deeplinkURL(std::string url) { State().deeplinkURL = std::move(url); }

std::string CustomSDK_facebook::Redacted(const std::string& raw) {
  nlohmann::json answer = nlohmann::json::parse(raw, nullptr, false);
  if (answer.is_discarded()) return "(" + std::to_string(raw.size()) + " bytes, not JSON)";
  Mask(answer);
  return answer.dump();
}

bool CustomSDK_facebook::BindMode() { return State().bindMode; }
const std::string& CustomSDK_facebook::PictureUrl() { return State().pictureUrl; }
std::shared_ptr<YQPassportResult> CustomSDK_facebook::LoginResult() { return State().loginResult; }

void CustomSDK_facebook::ResetForTests() { State() = FacebookState{}; }

}  // namespace club
