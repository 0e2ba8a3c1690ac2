#include "app/StandInRecord.h"

#include <exception>
#include <string>

#include "core/app/LocalDatabaseManager.h"
#include "platform/engine/Application.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "platform/sdk/StoreSdk.h"
#include "services/IAPManager.h"
#include "services/OrvaneAppLinkObject.h"

namespace club_client {

namespace {

// The stored reports as their receipts; an unreadable store is reported as such, not hidden.
nlohmann::json PendingReceipts() {
  const std::string text = club::LocalDatabaseManager::GetStringDatabase(club::IAPManager::ReceiptKey);
  nlohmann::json receipts = nlohmann::json::array();
  // Nothing stored gives an empty array, so "none pending" stays distinct from the object returned
  // for an unreadable store.
  if (text.empty()) return receipts;
  try {
    // A report without a receipt still adds an empty string, so the array's length matches the
    // number of stored reports.
    for (const auto& report : nlohmann::json::parse(text)) receipts.push_back(report.value("receipt", ""));
  } catch (const std::exception& error) {
    // Receipts collected before the failure are dropped: the result is either the whole array or
    // this one-key object, never a mix.
    return {{"unreadable", error.what()}};
  }
  return receipts;
}

// Each showing of a rewarded advert: its unit id, the steps the advert SDK raised, the reward.
nlohmann::json AdvertShowings() {
  nlohmann::json showings = nlohmann::json::array();
  for (const auto& showing : sdk::AdsSdk::Showings()) {
    nlohmann::json steps = nlohmann::json::array();
    for (const auto step : showing.raised) steps.push_back(sdk::AdsSdk::StepName(step));
    nlohmann::json reward = nullptr;
    // Without a reward the key stays in the entry as null.
    if (showing.reward) reward = {{"type", showing.reward->type}, {"amount", showing.reward->amount}};
    showings.push_back({{"unit_id", showing.unitId}, {"steps", std::move(steps)}, {"reward", std::move(reward)}});
  }
  return showings;
}

}  // namespace

nlohmann::json StandInRecord() {
  nlohmann::json store = nlohmann::json::array();
  for (const auto& call : sdk::StoreSdk::Calls()) store.push_back({{"call", call.name}, {"arguments", call.arguments}});
  nlohmann::json analytics = nlohmann::json::array();
  for (const auto& call : sdk::AnalyticsSdk::Calls()) {
    // Calls of other kinds are left out, so this array can be shorter than the SDK's own list.
    if (call.kind == sdk::AnalyticsSdk::CallKind::Track) {
      analytics.push_back({{"event", call.eventName}, {"properties", call.properties}});
    }
  }
  nlohmann::json messaging = nlohmann::json::array();
  for (const auto& event : sdk::MessagingSdk::LoggedEvents()) {
    // Starting from an object makes an event without parameters report {} instead of null; if a
    // name repeats, the last value stays.
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& parameter : event.parameters) parameters[parameter.name] = parameter.value;
    messaging.push_back({{"event", event.name}, {"parameters", std::move(parameters)}});
  }
  return {{"store", std::move(store)},
          {"analytics", std::move(analytics)},
          {"messaging", std::move(messaging)},
          {"pending_purchase_reports", PendingReceipts()},
          {"adverts", AdvertShowings()},
          {"app_link",
           {{"launch_url", engine::Application::GetAbsoluteURL()},
            {"kept", club::OrvaneAppLinkObject::CachedSingularDDLMessage}}}};
}

}  // namespace club_client
