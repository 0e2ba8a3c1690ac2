// The attribution SDK stand-in: both reports kept in order with what they carried, the switch that
// makes them throw (and keeps nothing while on), the bound on what is kept.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/sdk/AttributionSdk.h"

namespace {

using sdk::AttributionSdk;

class AttributionSdkTest : public ::testing::Test {
 protected:
  // The reports and the switch are static state shared by the whole process, so they are reset on
  // both sides of each test; otherwise one test's reports would show up in the next.
  void SetUp() override { AttributionSdk::Reset(); }
  void TearDown() override { AttributionSdk::Reset(); }
};

TEST_F(AttributionSdkTest, ReportsAreKeptInOrderWithWhatTheyCarried) {
  AttributionSdk::Attributes attributes = AttributionSdk::Attributes::object();
  attributes["customPayload"] = "order-17";
  attributes["count"] = 2;
  AttributionSdk::InAppPurchase({"coins_100", "USD", 0.99, "receipt-A"}, attributes, false);
  AttributionSdk::AdRevenue({"Admob", "EUR", 1.5});
  // Attributes that are not an object are kept as an empty object.
  AttributionSdk::InAppPurchase({"coins_500", "JPY", 480.0, "receipt-B"}, "not an object", true);

  const auto purchases = AttributionSdk::PurchaseReports();
  // An ASSERT, not an EXPECT, because the lines below index into the list.
  ASSERT_EQ(purchases.size(), 2u);
  EXPECT_EQ(purchases[0].product.productId, "coins_100");
  EXPECT_EQ(purchases[0].product.currency, "USD");
  EXPECT_DOUBLE_EQ(purchases[0].product.price, 0.99);
  EXPECT_EQ(purchases[0].product.receipt, "receipt-A");
  // The text is compared in the order the keys were added: customPayload stays before count, which
  // sorting by name would reverse.
  EXPECT_EQ(purchases[0].attributes.dump(), R"({"customPayload":"order-17","count":2})");
  EXPECT_FALSE(purchases[0].restored);
  EXPECT_EQ(purchases[1].product.productId, "coins_500");
  // The string passed as attributes was replaced by an empty object, but the report itself was
  // kept, with its product and restored flag.
  EXPECT_TRUE(purchases[1].attributes.is_object());
  EXPECT_TRUE(purchases[1].attributes.empty());
  EXPECT_TRUE(purchases[1].restored);

  const auto revenues = AttributionSdk::AdRevenueReports();
  ASSERT_EQ(revenues.size(), 1u);
  EXPECT_EQ(revenues[0].adPlatform, "Admob");
  EXPECT_EQ(revenues[0].currency, "EUR");
  EXPECT_DOUBLE_EQ(revenues[0].revenue, 1.5);
}

TEST_F(AttributionSdkTest, TheSwitchMakesEveryReportThrowAndKeepsNothing) {
  AttributionSdk::SetCallsThrow(true);
  EXPECT_THROW(AttributionSdk::InAppPurchase({"coins_100", "USD", 0.99, "r"}, {}, false), std::runtime_error);
  EXPECT_THROW(AttributionSdk::AdRevenue({"Admob", "USD", 0.5}), std::runtime_error);
  // EXPECT_THROW checks only the type, so the call is repeated here to look at the message, which
  // must say which kind of report failed. That something is thrown at all is already checked
  // above.
  try {
    AttributionSdk::AdRevenue({"Admob", "USD", 0.5});
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("ad-revenue"), std::string::npos) << error.what();
  }
  // Three calls have thrown by now, and none may have left a report.
  EXPECT_TRUE(AttributionSdk::PurchaseReports().empty());
  EXPECT_TRUE(AttributionSdk::AdRevenueReports().empty());

  AttributionSdk::SetCallsThrow(false);
  AttributionSdk::AdRevenue({"Admob", "USD", 0.5});
  // Exactly one: the refused calls were not stored for later delivery.
  EXPECT_EQ(AttributionSdk::AdRevenueReports().size(), 1u);

  // A reset switches it off too.
  AttributionSdk::SetCallsThrow(true);
  AttributionSdk::Reset();
  EXPECT_NO_THROW(AttributionSdk::InAppPurchase({"coins_100", "USD", 0.99, "r"}, {}, false));
  // The revenue report kept before the reset is gone as well.
  EXPECT_TRUE(AttributionSdk::AdRevenueReports().empty());
}

TEST_F(AttributionSdkTest, OnlyTheNewestReportsAreKept) {
  // Each report carries its index as revenue, so the values show which ones survive. With a bound
  // of 10, for example, 13 reports numbered 0 to 12 go in, 0 to 2 are dropped, and 3 to 12 remain.
  for (std::size_t i = 0; i < AttributionSdk::MaxKeptReports + 3; ++i) {
    AttributionSdk::AdRevenue({"Admob", "USD", static_cast<double>(i)});
  }
  const auto revenues = AttributionSdk::AdRevenueReports();
  // Must hold before front and back are used, since both are undefined on an empty list.
  ASSERT_EQ(revenues.size(), AttributionSdk::MaxKeptReports);
  EXPECT_DOUBLE_EQ(revenues.front().revenue, 3.0);
  // The last index sent is the bound plus 3, minus 1.
  EXPECT_DOUBLE_EQ(revenues.back().revenue, static_cast<double>(AttributionSdk::MaxKeptReports + 2));
}

}  // namespace
