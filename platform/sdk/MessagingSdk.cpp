/*
 * Answers the app's messaging calls from one process-wide state and the launch settings. A
 * dependency check fixes its status at once and answers through Later; when that status is
 * Available, the configured token is posted behind it and RaiseTokenReceived hands it to the
 * handlers registered by then. The token is not kept for handlers added afterwards. Handlers,
 * logged events and counters share one State, so Reset clears them together and cuts off answers
 * still on their way.
 */
#include "platform/sdk/MessagingSdk.h"

#include <deque>
#include <map>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "platform/sdk/LaterCompletion.h"

namespace sdk {

namespace {

struct State {
  bool collection = false;
  bool logThrows = false;
  // Both handler maps draw on this counter, so between resets a token handler and a message
  // handler never have the same id.
  int nextId = 1;
  int checks = 0;
  std::map<int, MessagingSdk::TokenHandler> tokenHandlers;
  std::map<int, MessagingSdk::MessageHandler> messageHandlers;
  std::deque<MessagingSdk::LoggedEvent> events;
  // Answers of a reset SDK are dropped.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
};

State& Sdk() {
  static State state;
  return state;
}

// An absent setting means a working SDK, while a present but unusable one means UnavailableOther.
// For example 3 gives UnavilableMissing, and both 9 and the text "3" give UnavailableOther. The
// range check comes before the cast, so the result is one of the enum's named values.
MessagingSdk::DependencyStatus ConfiguredStatus() {
  const nlohmann::json& settings = engine::LaunchSettings::GetSettings();
  const auto found = settings.is_object() ? settings.find("MessagingDependencyStatus") : settings.end();
  if (!settings.is_object() || found == settings.end()) return MessagingSdk::DependencyStatus::Available;
  if (!found->is_number_integer()) return MessagingSdk::DependencyStatus::UnavailableOther;
  const auto value = found->get<std::int64_t>();
  if (value < 0 || value > 7) return MessagingSdk::DependencyStatus::UnavailableOther;
  return static_cast<MessagingSdk::DependencyStatus>(value);
}

// An empty result stands for no token: the setting is absent, is not text or is itself empty.
std::string ConfiguredToken() {
  const nlohmann::json& settings = engine::LaunchSettings::GetSettings();
  if (!settings.is_object()) return {};
  const auto found = settings.find("MessagingToken");
  return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Ties the call to the current generation. Reset replaces that pointer, the weak reference held by
// PostLater expires, and the call is skipped.
void Later(std::function<void()> call) { PostLater(Sdk().generation, std::move(call)); }

}  // namespace

const char* MessagingSdk::DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavilableMissing:
      return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

void MessagingSdk::CheckAndFixDependenciesAsync(CheckDone done) {
  ++Sdk().checks;
  const DependencyStatus status = ConfiguredStatus();
  Later([status, done = std::move(done)] {
    if (done) done(status);
    if (status != DependencyStatus::Available) return;
    // The registration answers after the check: handlers installed by `done` hear it.
    const std::string token = ConfiguredToken();
    // Posted from inside the check's own answer, which puts the token behind `done` rather than
    // beside it.
    if (!token.empty()) Later([token] { RaiseTokenReceived(token); });
  });
}

void MessagingSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  Sdk().collection = enabled;
}

bool MessagingSdk::IsAnalyticsCollectionEnabled() {
  return Sdk().collection;
}

int MessagingSdk::AddTokenReceived(TokenHandler handler) {
  const int id = Sdk().nextId++;
  Sdk().tokenHandlers.emplace(id, std::move(handler));
  return id;
}

int MessagingSdk::AddMessageReceived(MessageHandler handler) {
  const int id = Sdk().nextId++;
  Sdk().messageHandlers.emplace(id, std::move(handler));
  return id;
}

void MessagingSdk::RemoveTokenReceived(int id) {
  Sdk().tokenHandlers.erase(id);
}

void MessagingSdk::RemoveMessageReceived(int id) {
  Sdk().messageHandlers.erase(id);
}

std::size_t MessagingSdk::TokenHandlerCount() {
  return Sdk().tokenHandlers.size();
}

std::size_t MessagingSdk::MessageHandlerCount() {
  return Sdk().messageHandlers.size();
}

// Handlers run in ascending id, which is the order they were added. One added during the round
// waits for the next token, and one removed during it is still called this time.
void MessagingSdk::RaiseTokenReceived(const std::string& token) {
  // A copy: a handler may remove itself.
  const auto handlers = Sdk().tokenHandlers;
  for (const auto& [id, handler] : handlers) handler(token);
}

void MessagingSdk::RaiseMessageReceived(const Message& message) {
  const auto handlers = Sdk().messageHandlers;
  for (const auto& [id, handler] : handlers) handler(message);
}

void MessagingSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  // Thrown before anything is stored, so a refused event does not show up in LoggedEvents.
  if (Sdk().logThrows) throw std::runtime_error("the messaging SDK refused the event " + name);
  auto& events = Sdk().events;
  events.push_back({name, parameters});
  while (events.size() > MaxKeptEvents) events.pop_front();
}

void MessagingSdk::SetLogEventThrows(bool throws) {
  Sdk().logThrows = throws;
}

std::vector<MessagingSdk::LoggedEvent> MessagingSdk::LoggedEvents() {
  return {Sdk().events.begin(), Sdk().events.end()};
}

int MessagingSdk::CheckCount() {
  return Sdk().checks;
}

// Assigns into the same static object, so references to it stay valid. Ids start at 1 again, so an
// id from before the reset must not be used to remove a handler.
void MessagingSdk::Reset() {
  Sdk() = State();
}

}  // namespace sdk
