// The purchase manager against the devserver, driven from Lua: the purchase, the script's callback,
// the report as the server received it and its answer removing the stored entry; reports that get
// no answer stay stored and go out again (also from the next start's manager); nothing goes out,
// and no connection failure is raised, before there is a connection.
#include "tests/services/IAPManagerFixture.h"

namespace club::test {
namespace {

using IAPManagerLuaTest = IAPManagerFixture;

TEST_F(IAPManagerLuaTest, PurchaseIsReportedAndKeptUntilTheServerAnswersIt) {
  DevServer server;
  Connect(server);
  ReadyFromLua("'coins_100'");

  Run("iap:BuyProductByID('coins_100', 'order-1', onResult)");
  ASSERT_TRUE(Until([] { return !IAPManager::Instance()->PurchaseInProgress(); }));
  EXPECT_EQ(Calls(), "result:product");
  const auto product = GlobalValue<std::shared_ptr<sdk::Product>>("bought");
  ASSERT_TRUE(product && product->receipt);
  const std::string receipt = *product->receipt;

  const auto reports = ReceivedAtLeast(server, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kelmid(), kKelmId);
  EXPECT_EQ(reports[0].gameid(), 9999);
  EXPECT_EQ(reports[0].receipt(), receipt);
  EXPECT_TRUE(reports[0].success());
  EXPECT_EQ(reports[0].failurereasoncode(), 0);
  EXPECT_EQ(reports[0].payload(), "order-1");
  EXPECT_EQ(reports[0].transactionid(), "");

  // The server's answer with the receipt removes the stored report.
  ASSERT_TRUE(Until([] { return StoredList().empty(); }));
  EXPECT_TRUE(console.Contains("IAPManager jsonObjs len : 1"));
  // The receipt itself never reaches the log.
  EXPECT_FALSE(console.Contains(receipt));
  EXPECT_TRUE(console.Contains("IAPManager Receipt: " + IAPManager::MaskedReceipt(receipt)));
}

TEST_F(IAPManagerLuaTest, UnansweredReportStaysAndGoesOutAgainUntilAnswered) {
  DevServer server;
  server.Command({{"cmd", "on"}, {"id", kReportId}, {"action", "drop"}});
  Connect(server);
  ReadyFromLua("'coins_100'");
  Run("iap:BuyProductByID('coins_100', 'order-2', onResult)");
  ASSERT_EQ(ReceivedAtLeast(server, 1).size(), 1u);
  Frames(30);
  const nlohmann::json stored = StoredList();
  ASSERT_EQ(stored.size(), 1u);
  const std::string receipt = stored[0]["receipt"];
  EXPECT_EQ(stored[0]["payload"], "order-2");
  EXPECT_EQ(stored[0]["kelmId"], kKelmId);
  EXPECT_EQ(stored[0]["gameId"], 9999);
  EXPECT_EQ(stored[0]["success"], true);

  // The next AddProduct made while connected sends it again; it stays until answered.
  Run("iap:AddProduct(Ids('coins_100'), nil)");
  auto reports = ReceivedAtLeast(server, 2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].receipt(), receipt);
  Frames(30);
  EXPECT_EQ(StoredList().size(), 1u);

  // The next start's manager over the same stored preferences sends it too.
  IAPManager::ReleaseSingle();
  IAPManager::ResetForTests();
  sdk::StoreSdk::Reset();
  server.Command({{"cmd", "off"}, {"id", kReportId}});
  Run("Lua2CsBridge.GetIapManger():AddProduct(Ids('coins_100'), onReady)");
  reports = ReceivedAtLeast(server, 3);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[2].receipt(), receipt);
  EXPECT_EQ(reports[2].payload(), "order-2");
  ASSERT_TRUE(Until([] { return StoredList().empty(); }));
}

TEST_F(IAPManagerLuaTest, NothingGoesOutBeforeThereIsAConnection) {
  DevServer server;
  std::vector<std::string> trace;
  ListenTo({NetManager::EventConnectionLost}, trace);
  // A report of an earlier run waits under the key.
  const std::string waiting =
      R"([{"kelmId":"kelm-4242","gameId":9999,"receipt":"R-old","failureReasonCode":0,"success":true,"payload":"p","transactionID":""}])";
  LocalDatabaseManager::SetStringDatabase(IAPManager::ReceiptKey, waiting);

  ReadyFromLua("'coins_100'");
  Frames(20);
  EXPECT_EQ(EventCount(trace, NetManager::EventConnectionLost), 0);
  EXPECT_EQ(Stored(), waiting);

  // A failure made offline is logged and dropped; a success is kept for later.
  sdk::StoreSdk::HoldPurchases(true);
  Run("iap:BuyProductByID('coins_100', 'offline', onResult)");
  sdk::StoreSdk::FailPurchase("coins_100", sdk::PurchaseFailureReason::PaymentDeclined);
  EXPECT_TRUE(console.Contains("IAPManager report dropped: no connection to the game server"));
  Run("iap:BuyProductByID('coins_100', 'offline-2', onResult)");
  sdk::StoreSdk::DeliverPurchase("coins_100");
  Frames(20);
  EXPECT_EQ(EventCount(trace, NetManager::EventConnectionLost), 0);
  EXPECT_EQ(StoredList().size(), 2u);
  EXPECT_TRUE(Received(server).empty());

  // Once connected, the next AddProduct sends both, in stored order.
  Connect(server);
  Run("iap:AddProduct(Ids('coins_100'), nil)");
  const auto reports = ReceivedAtLeast(server, 2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].receipt(), "R-old");
  EXPECT_EQ(reports[1].payload(), "offline-2");
  ASSERT_TRUE(Until([] { return StoredList().empty(); }));
  EXPECT_EQ(EventCount(trace, NetManager::EventConnectionLost), 0);
}

}  // namespace
}  // namespace club::test
