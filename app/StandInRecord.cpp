#include "app/StandInRecord.h"

#include <exception>
#include <string>

#include "core/LocalDatabaseManager.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "platform/sdk/StoreSdk.h"
#include "services/IAPManager.h"

namespace club_client {

namespace {

// The stored reports as their receipts; an unreadable store is reported as such, not hidden.
nlohmann::json PendingReceipts() {
  const std::string text = club::LocalDatabaseManager::GetStringDatabase(club::IAPManager::ReceiptKey);
  nlohmann::json receipts = nlohmann::json::array();
  if (text.empty()) return receipts;
  try {
    for (const auto& report : nlohmann::json::parse(text)) receipts.push_back(report.value("receipt", ""));
  } catch (const std::exception& error) {
    return {{"unreadable", error.what()}};
  }
  return receipts;
}

}  // namespace

nlohmann::json StandInRecord() {
  nlohmann::json store = nlohmann::json::array();
  for (const auto& call : sdk::StoreSdk::Calls()) store.push_back({{"call", call.name}, {"arguments", call.arguments}});
  nlohmann::json analytics = nlohmann::json::array();
  for (const auto& call : sdk::AnalyticsSdk::Calls()) {
    if (call.kind == sdk::AnalyticsSdk::CallKind::Track) {
      analytics.push_back({{"event", call.eventName}, {"properties", call.properties}});
    }
  }
  nlohmann::json messaging = nlohmann::json::array();
  for (const auto& event : sdk::MessagingSdk::LoggedEvents()) {
    nlohmann::json parameters = nlohmann::json::object();
    for (const auto& parameter : event.parameters) parameters[parameter.name] = parameter.value;
    messaging.push_back({{"event", event.name}, {"parameters", std::move(parameters)}});
  }
  return {{"store", std::move(store)},
          {"analytics", std::move(analytics)},
          {"messaging", std::move(messaging)},
          {"pending_purchase_reports", PendingReceipts()}};
}

}  // namespace club_client
