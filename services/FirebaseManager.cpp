/*
 * Connects the messaging SDK in two steps: OnInit asks for the dependency check, and its answer
 * goes to OnDependencies, which switches analytics on and installs the token and message handlers.
 * The handler ids are static, with 0 meaning not installed, and OnRelease removes the handlers by
 * these ids. LogEvent stands apart from that sequence and only turns a JSON object into the SDK's
 * list of text parameters.
 */
#include "services/FirebaseManager.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "core/app/AppConfig.h"
#include "core/log/LogHelper.h"
#include "platform/engine/Console.h"
#include "platform/sdk/MessagingSdk.h"

namespace club {

namespace {

const char* StatusName(std::int32_t status) {
  return sdk::MessagingSdk::DependencyStatusName(static_cast<sdk::MessagingSdk::DependencyStatus>(status));
}

}  // namespace

void FirebaseManager::OnInit() {
  // A duplicate component must not start a second dependency check.
  if (!IsRegisteredInstance()) return;
  // The SDK answers in a later frame; only static state is touched then, so a manager released
  // meanwhile is no matter.
  sdk::MessagingSdk::CheckAndFixDependenciesAsync(
      [](sdk::MessagingSdk::DependencyStatus status) { OnDependencies(static_cast<std::int32_t>(status)); });
}

void FirebaseManager::OnRelease() {
  // The notifications would otherwise outlive the manager and be installed twice by the next one.
  if (tokenHandler_ != 0) sdk::MessagingSdk::RemoveTokenReceived(tokenHandler_);
  if (messageHandler_ != 0) sdk::MessagingSdk::RemoveMessageReceived(messageHandler_);
  tokenHandler_ = 0;
  messageHandler_ = 0;
}

void FirebaseManager::OnDependencies(std::int32_t status) {
  dependencyStatus = status;
  // The status is recorded even after a release, but handlers installed then would have no
  // OnRelease left to remove them.
  if (status != 0 || IsReleased()) {
    if (status != 0)
      engine::Console::LogError(std::string("Could not resolve all Firebase dependencies: ") +
                                StatusName(status));
    return;
  }
  engine::Console::Log(std::string("Firebase init success: ") + StatusName(status));
  sdk::MessagingSdk::SetAnalyticsCollectionEnabled(true);
  // The ids guard against a second answer: a handler already installed is not added again.
  if (tokenHandler_ == 0) {
    tokenHandler_ = sdk::MessagingSdk::AddTokenReceived([](const std::string& token) {
      engine::Console::Log("Firebase Received Registration Token: " + TokenForLog(token));
      MsgToken = token;
    });
  }
  if (messageHandler_ == 0) {
    messageHandler_ = sdk::MessagingSdk::AddMessageReceived([](const sdk::MessagingSdk::Message& message) {
      engine::Console::Log("Firebase Received a new message from: " + message.from);
    });
  }
}

void FirebaseManager::LogEvent(const std::string& eventName, const Parameters& parameters) {
  std::vector<sdk::MessagingSdk::Parameter> list;
  // Parameters that are not an object, such as null or an array, send the event with an empty
  // list.
  if (parameters.is_object()) {
    for (const auto& [key, value] : parameters.items()) list.push_back({key, ValueText(value)});
  }
  try {
    sdk::MessagingSdk::LogEvent(eventName, list);
  } catch (const std::exception& error) {
    engine::Console::LogError("FirebaseManager.LogEvent " + eventName + ": " + error.what());
  }
}

std::string FirebaseManager::ValueText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_integer()) return value.dump();
  // The shortest text that reads back as the same number, with a '.' whatever the locale.
  if (value.is_number_float()) return fmt::format("{}", value.get<double>());
  // Null becomes an empty text, so its key is still sent.
  if (value.is_null()) return {};
  // Arrays and objects become compact JSON; bytes that are not valid UTF-8 are replaced, where the
  // default setting of dump would throw.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string FirebaseManager::TokenForLog(const std::string& token) {
  if constexpr (AppConfig::IsDebug) {
    return token;
  } else {
    return LogHelper::SecretTail(token);
  }
}

void FirebaseManager::ResetForTests() {
  // The static members outlive the instance, so they are put back by hand to their starting
  // values.
  MsgToken.clear();
  dependencyStatus = 7;
  tokenHandler_ = 0;
  messageHandler_ = 0;
  MonoBehaviourSingle<FirebaseManager>::ResetForTests();
}

}  // namespace club
