#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// The attribution service's SDK as the app sees it: the in-app purchase report and the
// ad-revenue report. No service is reached from this machine; every report is kept, in order, so
// that the app (and its tests) can see what would have been sent. While `SetCallsThrow` is on,
// every report throws std::runtime_error instead and is not kept. Main thread only.
class AttributionSdk {
 public:
  // Extra attributes of a purchase report, an ordered JSON object (kinds and order kept).
  using Attributes = nlohmann::ordered_json;

  // What the report reads of the purchased product.
  struct Purchase {
    std::string productId;
    // ISO currency code and the localised price of the product.
    std::string currency;
    double price = 0.0;
    // The store's receipt of the transaction (the proof of purchase).
    std::string receipt;
  };

  struct PurchaseReport {
    Purchase product;
    Attributes attributes = Attributes::object();
    bool restored = false;
  };

  // One paid advert impression.
  struct AdData {
    // The advert network ("Admob").
    std::string adPlatform;
    std::string currency;
    double revenue = 0.0;
  };

  // Reports beyond this many drop the oldest, so a long run does not grow without bound.
  static constexpr std::size_t MaxKeptReports = 4096;

  static void InAppPurchase(const Purchase& product, const Attributes& attributes, bool restored);
  static void AdRevenue(const AdData& data);

  static std::vector<PurchaseReport> PurchaseReports();
  static std::vector<AdData> AdRevenueReports();

  // The service refuses: every report throws until switched off (tests).
  static void SetCallsThrow(bool throws);

  // Everything back to the start (tests).
  static void Reset();
};

}  // namespace sdk
