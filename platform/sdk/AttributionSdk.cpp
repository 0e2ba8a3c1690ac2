#include "platform/sdk/AttributionSdk.h"

#include <deque>
#include <stdexcept>
#include <utility>

namespace sdk {

namespace {

struct State {
  bool throws = false;
  std::deque<AttributionSdk::PurchaseReport> purchases;
  std::deque<AttributionSdk::AdData> revenues;
};

State& Sdk() {
  static State state;
  return state;
}

template <typename T>
void Keep(std::deque<T>& kept, T report) {
  kept.push_back(std::move(report));
  while (kept.size() > AttributionSdk::MaxKeptReports) kept.pop_front();
}

}  // namespace

void AttributionSdk::InAppPurchase(const Purchase& product, const Attributes& attributes, bool restored) {
  if (Sdk().throws) throw std::runtime_error("the attribution SDK refused the in-app purchase report");
  // Whatever the caller gave, the attributes stay an object.
  Keep(Sdk().purchases, PurchaseReport{product, attributes.is_object() ? attributes : Attributes::object(), restored});
}

void AttributionSdk::AdRevenue(const AdData& data) {
  if (Sdk().throws) throw std::runtime_error("the attribution SDK refused the ad-revenue report");
  Keep(Sdk().revenues, data);
}

std::vector<AttributionSdk::PurchaseReport> AttributionSdk::PurchaseReports() {
  return {Sdk().purchases.begin(), Sdk().purchases.end()};
}

std::vector<AttributionSdk::AdData> AttributionSdk::AdRevenueReports() {
  return {Sdk().revenues.begin(), Sdk().revenues.end()};
}

void AttributionSdk::SetCallsThrow(bool throws) {
  Sdk().throws = throws;
}

void AttributionSdk::Reset() {
  Sdk() = State();
}

}  // namespace sdk
