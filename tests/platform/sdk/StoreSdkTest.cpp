// The store-purchasing stand-in: initialisation answered a frame later (catalogue from the settings
// or the defaults, failures from tests and settings), purchases with unique receipts and their
// outcomes, fetches, confirmation of pending purchases and the Apple restore.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "platform/sdk/StoreSdk.h"

namespace {

using namespace sdk;

// Notes every answer as one line.
class Listener : public StoreListener {
 public:
  void OnInitialized(const std::shared_ptr<StoreController>& c, const std::shared_ptr<ExtensionProvider>& e) override {
    controller = c;
    extensions = e;
    heard.push_back("initialized:" + std::to_string(c->products().all().size()));
  }
  void OnInitializeFailed(InitializationFailureReason reason) override {
    heard.push_back(std::string("failed:") + InitializationFailureReasonName(reason));
  }
  // The store calls this form when the failure carries a message. The extra ":message" part lets a
  // test tell which of the two overloads ran.
  void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override {
    heard.push_back(std::string("failed:") + InitializationFailureReasonName(reason) + ":" + message);
  }
  // Gives back whatever the test has put in result; with Pending the purchase stays open until
  // ConfirmPendingPurchase. A missing receipt is kept as an empty string so that receipts has one
  // entry for each purchase heard.
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) override {
    heard.push_back("purchase:" + purchase.purchasedProduct->definition.id);
    receipts.push_back(purchase.purchasedProduct->receipt.value_or(""));
    return result;
  }
  // The product is null when the purchase was for one the store does not have, so it is noted as
  // "null" rather than dereferenced.
  void OnPurchaseFailed(const std::shared_ptr<Product>& product, PurchaseFailureReason reason) override {
    heard.push_back("purchaseFailed:" + (product ? product->definition.id : std::string("null")) + ":" +
                    PurchaseFailureReasonName(reason));
  }

  std::shared_ptr<StoreController> controller;
  std::shared_ptr<ExtensionProvider> extensions;
  std::vector<std::string> heard;
  std::vector<std::string> receipts;
  PurchaseProcessingResult result = PurchaseProcessingResult::Complete;
};

// Settings and store state are static and outlast a test, so both are cleared before and after
// each one. The listener belongs to the test object and stays alive across ticks, which matters
// because an answer to a listener that is gone is dropped.
class StoreSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    StoreSdk::Reset();
  }
  void TearDown() override {
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
    StoreSdk::Reset();
  }
  static ConfigurationBuilder Config(const std::vector<std::string>& ids) {
    auto builder = ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
    for (const auto& id : ids) builder.AddProduct(id, ProductType::Consumable);
    return builder;
  }
  // Initialises and waits for the answer.
  void Ready(const std::vector<std::string>& ids) {
    StoreSdk::Initialize(listener, Config(ids));
    player.Tick(1, 0.0);
    ASSERT_TRUE(listener->controller);
    listener->heard.clear();
  }
  engine::Player player;
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(StoreSdkTest, InitialisationAnswersInALaterFrameWithTheCatalogue) {
  // The repeated coins_100 counts once, so three ids give "initialized:2".
  StoreSdk::Initialize(listener, Config({"coins_100", "coins_500", "coins_100"}));
  EXPECT_TRUE(listener->heard.empty());
  player.Tick(1, 0.0);
  ASSERT_EQ(listener->heard, std::vector<std::string>{"initialized:2"});
  // Without a catalogue setting, every product asked for is sold with the default facts.
  const auto product = listener->controller->products().WithID("coins_100");
  ASSERT_TRUE(product);
  EXPECT_EQ(product->metadata.isoCurrencyCode, "USD");
  EXPECT_DOUBLE_EQ(product->metadata.localizedPrice, 0.99);
  EXPECT_EQ(product->metadata.localizedPriceString, "$0.99");
  EXPECT_EQ(product->metadata.localizedTitle, "coins_100");
  EXPECT_TRUE(product->availableToPurchase);
  EXPECT_FALSE(product->hasReceipt());
  EXPECT_FALSE(listener->controller->products().WithID("coins_900"));
  ASSERT_EQ(StoreSdk::Calls().size(), 1u);
  EXPECT_EQ(StoreSdk::Calls()[0].name, "Initialize");

  // With the setting only the listed products are sold, with their facts.
  engine::LaunchSettings::SetSettings({{"StoreProducts",
                                        {{"gems", {{"currency", "EUR"}, {"price", 4.5}, {"priceText", "4,50 €"},
                                                   {"title", "Gems"}, {"description", "A bag"}, {"available", false}}}}}});
  auto second = std::make_shared<Listener>();
  // The new settings take hold for this initialisation without a Reset in between. coins_100 is
  // asked for but not listed, so one product is left.
  StoreSdk::Initialize(second, Config({"gems", "coins_100"}));
  player.Tick(1, 0.0);
  ASSERT_EQ(second->heard, std::vector<std::string>{"initialized:1"});
  const auto gems = second->controller->products().WithID("gems");
  ASSERT_TRUE(gems);
  EXPECT_EQ(gems->metadata.isoCurrencyCode, "EUR");
  EXPECT_DOUBLE_EQ(gems->metadata.localizedPrice, 4.5);
  EXPECT_EQ(gems->metadata.localizedPriceString, "4,50 €");
  EXPECT_EQ(gems->metadata.localizedDescription, "A bag");
  // A product marked unavailable still appears in the catalogue; an attempt to buy one fails with
  // ProductUnavailable.
  EXPECT_FALSE(gems->availableToPurchase);
}

TEST_F(StoreSdkTest, InitialisationFailures) {
  struct Case {
    const char* name;
    nlohmann::json settings;
    std::optional<InitializationFailureReason> fail;
    std::optional<std::string> message;
    std::vector<std::string> ids;
    std::string heard;
  };
  // StoreInitFailure is a number standing for a reason: 1 gives NoProductsAvailable, while 3 is
  // past the range and is ignored. The row that lists just "b" but asks for "a" sells nothing, and
  // an empty catalogue counts as NoProductsAvailable as well.
  const std::vector<Case> cases = {
      {"test, one-argument form", nlohmann::json::object(), InitializationFailureReason::PurchasingUnavailable,
       std::nullopt, {"a"}, "failed:PurchasingUnavailable"},
      {"test, with a message", nlohmann::json::object(), InitializationFailureReason::AppNotKnown, "not published",
       {"a"}, "failed:AppNotKnown:not published"},
      {"setting", {{"StoreInitFailure", 1}}, std::nullopt, std::nullopt, {"a"}, "failed:NoProductsAvailable"},
      {"no product sold", {{"StoreProducts", {{"b", nlohmann::json::object()}}}}, std::nullopt, std::nullopt, {"a"},
       "failed:NoProductsAvailable"},
      {"a setting out of range is no failure", {{"StoreInitFailure", 3}}, std::nullopt, std::nullopt, {"a"},
       "initialized:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LaunchSettings::SetSettings(c.settings);
    // The store is not reset between rows, so a failure set here has to be used up by one
    // initialisation, and SetSettings has to replace the old object whole; the last row, which
    // succeeds, depends on both.
    if (c.fail) StoreSdk::FailNextInitialization(*c.fail, c.message);
    auto heard = std::make_shared<Listener>();
    StoreSdk::Initialize(heard, Config(c.ids));
    player.Tick(1, 0.0);
    EXPECT_EQ(heard->heard, std::vector<std::string>{c.heard});
  }
  // A listener gone before the answer hears nothing (and nothing breaks).
  auto gone = std::make_shared<Listener>();
  StoreSdk::Initialize(gone, Config({"a"}));
  gone.reset();
  player.Tick(1, 0.0);
  // A reset store answers no more.
  StoreSdk::Initialize(listener, Config({"a"}));
  StoreSdk::Reset();
  player.Tick(1, 0.0);
  EXPECT_TRUE(listener->heard.empty());
}

TEST_F(StoreSdkTest, PurchasesSucceedWithUniqueReceiptsCarryingThePayload) {
  Ready({"coins_100"});
  const auto product = listener->controller->products().WithID("coins_100");
  std::set<std::string> receipts;
  for (int i = 0; i < 3; ++i) {
    // Each round is finished before the next begins, since a purchase started while another waits
    // would fail as pending. WaitingPurchase names the product until the tick delivers the answer.
    listener->controller->InitiatePurchase(product, "payload-" + std::to_string(i));
    EXPECT_EQ(StoreSdk::WaitingPurchase(), "coins_100");
    player.Tick(1, 0.0);
    EXPECT_FALSE(StoreSdk::WaitingPurchase());
    ASSERT_EQ(listener->receipts.size(), static_cast<std::size_t>(i + 1));
    const auto receipt = nlohmann::json::parse(listener->receipts.back());
    EXPECT_EQ(receipt["Store"], "GooglePlay");
    // The receipt is JSON whose Payload is itself a string of JSON, so it takes a second parse to
    // reach developerPayload, the text given to InitiatePurchase.
    EXPECT_EQ(nlohmann::json::parse(receipt["Payload"].get<std::string>())["developerPayload"],
              "payload-" + std::to_string(i));
    EXPECT_EQ(product->transactionID, receipt["TransactionID"]);
    receipts.insert(listener->receipts.back());
  }
  EXPECT_EQ(receipts.size(), 3u);
  EXPECT_EQ(listener->heard, std::vector<std::string>(3, "purchase:coins_100"));
}

TEST_F(StoreSdkTest, PurchaseFailuresAndHeldPurchases) {
  engine::LaunchSettings::SetSettings(
      {{"StoreProducts", {{"coins", nlohmann::json::object()}, {"off", {{"available", false}}}}}});
  Ready({"coins", "off"});
  auto& controller = *listener->controller;
  const auto coins = controller.products().WithID("coins");

  // Unavailable, unknown and null products fail as unavailable.
  controller.InitiatePurchase(controller.products().WithID("off"), "p");
  // This product was never in the catalogue, so the listener gets null in its place, the same as
  // for the null purchase below.
  controller.InitiatePurchase(std::make_shared<Product>(), "p");
  controller.InitiatePurchase(nullptr, "p");
  player.Tick(1, 0.0);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"purchaseFailed:off:ProductUnavailable",
                                                       "purchaseFailed:null:ProductUnavailable",
                                                       "purchaseFailed:null:ProductUnavailable"}));
  listener->heard.clear();

  // Held: a second purchase meanwhile fails as pending; the test answers the first.
  StoreSdk::HoldPurchases(true);
  controller.InitiatePurchase(coins, "first");
  controller.InitiatePurchase(coins, "second");
  // Three frames show that a held purchase does not complete as frames pass; the refusal of the
  // second one is not held and arrives as usual.
  player.Tick(3, 0.0);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"purchaseFailed:coins:ExistingPurchasePending"});
  EXPECT_EQ(StoreSdk::WaitingPurchase(), "coins");
  // Answers given by the test reach the listener inside the call, with no tick: the waiting
  // purchase is gone on the next line. An id the store does not know is reported with a null
  // product.
  StoreSdk::FailPurchase("coins", PurchaseFailureReason::UserCancelled);
  EXPECT_FALSE(StoreSdk::WaitingPurchase());
  StoreSdk::FailPurchase("ghost", PurchaseFailureReason::Unknown);
  EXPECT_EQ(listener->heard.back(), "purchaseFailed:null:Unknown");

  // A delivery the store makes by itself (deferred or restored); a pending result waits for the
  // confirmation.
  listener->result = PurchaseProcessingResult::Pending;
  // This works with no purchase waiting, the last one having just failed. An empty return value
  // marks an unknown id.
  EXPECT_FALSE(StoreSdk::DeliverPurchase("coins").empty());
  EXPECT_TRUE(StoreSdk::DeliverPurchase("ghost").empty());
  EXPECT_EQ(StoreSdk::PendingConfirmation(), "coins");
  controller.ConfirmPendingPurchase(coins);
  EXPECT_FALSE(StoreSdk::PendingConfirmation());

  // The outcome setting fails every purchase with its reason.
  StoreSdk::HoldPurchases(false);
  // This replaces the whole settings object, StoreProducts included, yet "coins" fails with
  // PaymentDeclined and not ProductUnavailable: the catalogue made at initialisation stays in
  // force. The outcome is looked up later, so a change after initialisation takes effect.
  engine::LaunchSettings::SetSettings({{"StorePurchaseOutcome", 5}});
  listener->heard.clear();
  controller.InitiatePurchase(coins, "x");
  player.Tick(1, 0.0);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"purchaseFailed:coins:PaymentDeclined"});
}

TEST_F(StoreSdkTest, FetchesAddProductsOnceAndRestoreAnswers) {
  Ready({"a"});
  auto& controller = *listener->controller;
  std::vector<std::string> heard;
  // "a" is already in the catalogue and is not added again, so one old and two requested products
  // make 2, not 3; the new one goes to the end.
  controller.FetchAdditionalProducts({{"a", "a"}, {"b", "b"}}, [&] { heard.push_back("fetched"); },
                                     [&](InitializationFailureReason r) { heard.push_back(InitializationFailureReasonName(r)); });
  EXPECT_TRUE(heard.empty());
  player.Tick(1, 0.0);
  EXPECT_EQ(heard, std::vector<std::string>{"fetched"});
  ASSERT_EQ(controller.products().all().size(), 2u);
  EXPECT_EQ(controller.products().all()[1]->definition.id, "b");

  // A failed fetch reports through the second callback and leaves the catalogue as it was, so the
  // count stays at 2.
  StoreSdk::FailNextFetch(InitializationFailureReason::PurchasingUnavailable);
  controller.FetchAdditionalProducts({{"c", "c"}}, [&] { heard.push_back("fetched"); },
                                     [&](InitializationFailureReason r) { heard.push_back(InitializationFailureReasonName(r)); });
  player.Tick(1, 0.0);
  EXPECT_EQ(heard.back(), "PurchasingUnavailable");
  EXPECT_EQ(controller.products().all().size(), 2u);

  std::vector<bool> restored;
  listener->extensions->GetAppleExtensions()->RestoreTransactions([&](bool ok) { restored.push_back(ok); });
  // Changed between two requests that are answered in the same frame. The result is true, then
  // false, so each request keeps the answer that was set when it was made.
  StoreSdk::SetRestoreAnswer(false);
  listener->extensions->GetAppleExtensions()->RestoreTransactions([&](bool ok) { restored.push_back(ok); });
  player.Tick(1, 0.0);
  EXPECT_EQ(restored, (std::vector<bool>{true, false}));
}

}  // namespace
