// The purchase manager's outcomes and its store start-up, with the scripts' functions as callbacks:
// what each outcome calls, logs, reports, stores and tracks; the payload after a restart; answers
// that match no report or the first of two; a stored list that cannot be read; the attribution
// report; the initialisation with its failures; restore and confirmation; purchases nobody started;
// the store's products as scripts read them.
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/bridge/Texts.h"
#include "tests/services/IAPManagerFixture.h"

namespace club::test {
namespace {

using sdk::StoreSdk;

// Gives coins_100 metadata that differs from the USD and $0.99 the other tests see, and lists
// "off" as a product that cannot be bought. Tests set it before the store initialises.
const nlohmann::json kCatalogue = {
    {"StoreProducts",
     {{"coins_100", {{"currency", "EUR"}, {"price", 4.5}, {"priceText", "4,50 EUR"}, {"title", "Coins"},
                     {"description", "A bag"}}},
      {"off", {{"available", false}}}}}};

// Adds helpers that play the other parties of a purchase: the store refusing it, and the server
// answering a report through the event alone, without a connection.
class IAPManagerOutcomesTest : public IAPManagerFixture {
 protected:
  // Counts what was handed to the store since its last reset, which shows whether a refused
  // request stopped inside the manager.
  static int InitiatedPurchases() {
    int count = 0;
    for (const auto& call : StoreSdk::Calls()) count += call.name == "InitiatePurchase" ? 1 : 0;
    return count;
  }
  // Builds one entry with the field names of the stored list, so a test can place reports under
  // ReceiptKey without buying anything.
  static std::string Report(const std::string& receipt, const std::string& payload) {
    return nlohmann::json{{"kelmId", kKelmId}, {"gameId", 9999}, {"receipt", receipt}, {"failureReasonCode", 0},
                          {"success", true},   {"payload", payload}, {"transactionID", ""}}
        .dump();
  }
  // Without a response the event goes out with no arguments at all, which the handler has to
  // tolerate. The event is immediate, so the stored list can be checked right after the call.
  static void Answer(std::optional<PBPurchaseReportResponse> response) {
    ClientEvent::Args args;
    if (response) args.emplace_back(*response);
    ClientEventManager::GetInstance()->PushImmediateEvent(IAPManager::EventPurchaseReport, std::move(args));
  }
  // A purchase of coins_100 with the payload, held by the store and then refused with the reason.
  void BuyRefused(const std::string& payload, sdk::PurchaseFailureReason reason) {
    // The hold has to be on before the purchase starts, or the store could settle it before
    // FailPurchase names the reason. It is lifted at the end so that later purchases are answered
    // normally again.
    StoreSdk::HoldPurchases(true);
    Run("iap:BuyProductByID('coins_100', '" + payload + "', onResult)");
    StoreSdk::FailPurchase("coins_100", reason);
    StoreSdk::HoldPurchases(false);
  }
  static PBPurchaseReportResponse Response(const std::string& receipt, int errCode = 0) {
    PBPurchaseReportResponse response;
    response.set_receipt(receipt);
    response.set_errcode(errCode);
    return response;
  }
};

// The rows share one manager, one server and one stored list, and they build on each other: the
// stored totals run 1, 1, 1, 1, 2 because a success adds an entry that stays, while a failure or a
// refused request adds none. Moving or inserting a row changes the expected totals and the count
// of purchases handed to the store.
TEST_F(IAPManagerOutcomesTest, EachOutcomeCallsReportsStoresAndTracksAsItShould) {
  engine::LaunchSettings::SetSettings(kCatalogue);
  DevServer server;
  // Reports stay stored: the server answers none of them.
  server.Command({{"cmd", "on"}, {"id", kReportId}, {"action", "drop"}});
  Connect(server);
  ReadyFromLua("'coins_100', 'off'");

  struct Case {
    const char* name;
    std::function<void()> act;
    std::string callbacks;
    // The payload of the case's own report (the stored ones are sent again at every purchase).
    std::string payload;
    // The report the server gets: success and reason; none for a dropped request.
    std::optional<std::pair<bool, int>> report;
    // The size of the whole stored list after the row, not the number of entries the row adds.
    std::size_t stored;
    // An empty text means that the row may add no warning naming IAPManager.
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"success",
       [&] {
         Run("iap:BuyProductByID('coins_100', 'p-ok', onResult)");
         Until([] { return !IAPManager::Instance()->PurchaseInProgress(); });
       },
       "result:product", "p-ok", std::pair{true, 0}, 1, ""},
      {"failure with reason 4",
       [&] { BuyRefused("p-fail", sdk::PurchaseFailureReason::UserCancelled); },
       "result:none", "p-fail", std::pair{false, 4}, 1, "IAPManager OnPurchaseFailed : "},
      // Refused products are answered at once as not started, so that no screen waits for ever.
      {"missing product", [&] { Run("iap:BuyProductByID('nope', 'p', onResult)"); }, "result:none", "p", std::nullopt, 1,
       "IAPManager BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"},
      {"unavailable product", [&] { Run("iap:BuyProductByID('off', 'p', onResult)"); }, "result:none", "p",
       std::nullopt, 1,
       "IAPManager BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"},
      {"purchase in progress",
       [&] {
         StoreSdk::HoldPurchases(true);
         Run("iap:BuyProductByID('coins_100', 'first', onResult)");
         // Answered at once as not started, and not handed to the store.
         Run("iap:BuyProductByID('coins_100', 'second', function(product) note('second:' .. tostring(product)) end)");
         // Reading the notes here also empties them, so the row's own "result:product" speaks for
         // the first purchase alone.
         EXPECT_EQ(Calls(), "second:nil");
         // The three are p-ok, p-fail and first. The missing and the unavailable product were
         // stopped before the store, and so was second.
         EXPECT_EQ(InitiatedPurchases(), 3);
         StoreSdk::DeliverPurchase("coins_100");
         StoreSdk::HoldPurchases(false);
       },
       "result:product", "first", std::pair{true, 0}, 2,
       "IAPManager BuyProductID FAIL. Another purchase is in progress: coins_100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Received(server).size();
    const std::size_t warnings = console.CountContaining(engine::LogType::Warning, "IAPManager");
    c.act();
    // The wait matters for the rows without a report too: finding none proves something only after
    // the network has had frames to send one.
    Frames(10);
    EXPECT_EQ(Calls(), c.callbacks);
    const auto reports = Received(server);
    std::vector<PBPurchaseReportRequest> own;
    // Looking past the old size is not enough, since a stored report can arrive again during a
    // later row. In the last row p-ok may come in beside first, and the payload keeps them apart.
    for (std::size_t i = before; i < reports.size(); ++i) {
      if (reports[i].payload() == c.payload) own.push_back(reports[i]);
    }
    if (c.report) {
      ASSERT_EQ(own.size(), 1u);
      EXPECT_EQ(own[0].success(), c.report->first);
      EXPECT_EQ(own[0].failurereasoncode(), c.report->second);
      EXPECT_EQ(own[0].kelmid(), kKelmId);
      EXPECT_EQ(own[0].gameid(), 9999);
    } else {
      EXPECT_TRUE(own.empty());
    }
    EXPECT_EQ(StoredList().size(), c.stored);
    if (c.warning.empty()) {
      // Earlier rows have already put warnings in the console, so the count has to be unchanged; a
      // search of the text could not show that.
      EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "IAPManager"), warnings);
    } else {
      EXPECT_TRUE(console.Contains(c.warning));
    }
  }

  // The analytics events with their kinds, in order.
  const auto started = Tracked("rechage");
  // One event for each purchase handed to the store: p-ok, p-fail and first. The three requests
  // refused by the manager track nothing. The dumps are compared as text, so the order of the
  // fields counts as well.
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].dump(), R"({"pay_type":"EUR","pay_amount":4.5,"pay_reason":"A bag","is_first_pay":false})");
  const auto failed = Tracked("recharge_fail");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].dump(),
            R"({"order_id":"coins_100","pay_type":"EUR","pay_amount":4.5,"pay_reason":"A bag","is_first_pay":false,)"
            R"("fail_reason":"UserCancelled"})");
  EXPECT_TRUE(console.Contains("UserCancelled"));

  // The attribution report of each success, with the payload.
  const auto attributed = sdk::AttributionSdk::PurchaseReports();
  // Two successes, p-ok and first, give two attribution reports; the cancelled purchase gives
  // none.
  ASSERT_EQ(attributed.size(), 2u);
  EXPECT_EQ(attributed[0].attributes.dump(), R"({"customPayload":"p-ok"})");
  EXPECT_FALSE(attributed[0].restored);
  EXPECT_EQ(attributed[0].product.productId, "coins_100");
  EXPECT_EQ(attributed[0].product.currency, "EUR");
  EXPECT_DOUBLE_EQ(attributed[0].product.price, 4.5);
  // The stored list keeps the order of the purchases, so its first entry belongs to the same
  // purchase as the first attribution report.
  EXPECT_EQ(attributed[0].product.receipt, StoredList()[0]["receipt"]);
  EXPECT_EQ(attributed[1].attributes.dump(), R"({"customPayload":"first"})");
  EXPECT_TRUE(console.Contains("SingularSDK InAppPurchase success"));

  // No receipt reached the log whole.
  for (const auto& report : StoredList()) EXPECT_FALSE(console.Contains(report["receipt"].get<std::string>()));
}

// The issue's road over the store stand-in: after a purchase has its outcome, a purchase the store
// delivers by itself carries neither that purchase's payload nor its script function; while another
// purchase waits, it leaves that one waiting for its own outcome.
TEST_F(IAPManagerOutcomesTest, APurchaseNobodyStartedTakesNoOtherPurchasesPayloadOrFunction) {
  // No server is connected here, so successes stay stored and back() is the newest entry. The list
  // grows from order-A to two entries in the first case; order-B is cancelled and adds nothing,
  // and the second coins_500 makes it three.
  ReadyFromLua("'coins_100', 'coins_500'");
  struct Case {
    const char* name;
    std::function<void()> started;
    std::string calls;
  };
  const std::vector<Case> cases = {
      {"after a success",
       [&] {
         Run("iap:BuyProductByID('coins_100', 'order-A', onResult)");
         ASSERT_TRUE(Until([] { return !IAPManager::Instance()->PurchaseInProgress(); }));
       },
       "result:product"},
      {"after a cancelled purchase",
       [&] { BuyRefused("order-B", sdk::PurchaseFailureReason::UserCancelled); },
       "result:none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.started();
    EXPECT_EQ(Calls(), c.calls);
    // The payload has to be gone once the outcome is in, or the next purchase the store delivers
    // by itself would be reported with it.
    EXPECT_EQ(IAPManager::Instance()->Payload(), "");
    const std::size_t stored = StoredList().size();
    // No script asked for coins_500. The purchase still has to be stored and attributed, because
    // it is a real one, but with an empty payload and without calling onResult.
    ASSERT_FALSE(StoreSdk::DeliverPurchase("coins_500").empty());
    EXPECT_EQ(Calls(), "");
    ASSERT_EQ(StoredList().size(), stored + 1);
    EXPECT_EQ(StoredList().back()["payload"], "");
    EXPECT_EQ(sdk::AttributionSdk::PurchaseReports().back().attributes["customPayload"], "");
  }
  EXPECT_TRUE(console.Contains("IAPManager outcome of a purchase not started in this run: coins_500"));
  EXPECT_EQ(StoredList()[0]["payload"], "order-A");

  // Now coins_100 is still waiting when coins_500 arrives. The foreign outcome must neither use up
  // order-C nor end the purchase in progress; both are left for the delivery of coins_100.
  StoreSdk::HoldPurchases(true);
  Run("iap:BuyProductByID('coins_100', 'order-C', onResult)");
  StoreSdk::DeliverPurchase("coins_500");
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(StoredList().back()["payload"], "");
  EXPECT_TRUE(IAPManager::Instance()->PurchaseInProgress());
  StoreSdk::DeliverPurchase("coins_100");
  StoreSdk::HoldPurchases(false);
  EXPECT_EQ(Calls(), "result:product");
  EXPECT_EQ(StoredList().back()["payload"], "order-C");
  EXPECT_FALSE(IAPManager::Instance()->PurchaseInProgress());
}

// A confirmed purchase lets the next one start while it still waits for its outcome. Each keeps its
// own payload and script function until the store answers for it, in whichever order the answers
// come: the store's refusal of the second one (an earlier purchase is pending) goes to the second.
TEST_F(IAPManagerOutcomesTest, EachStartedPurchaseKeepsItsPayloadAndFunctionUntilItsOwnOutcome) {
  DevServer server;
  server.Command({{"cmd", "on"}, {"id", kReportId}, {"action", "drop"}});
  Connect(server);
  ReadyFromLua("'coins_100', 'coins_500'");
  // Makes a callback that notes its own label with the product id, so Named('A') gives
  // "A:coins_100" for a success and "A:none" when it is handed nil. The label shows whose function
  // was called.
  Run("function Named(name) return function(p) note(name .. ':' .. (p and p.definition.id or 'none')) end end");
  struct Case {
    const char* name;
    const char* second;
    // What the store answers after both purchases have started.
    std::function<void()> answers;
    std::string calls;
    // The purchase ("A" or "B"), success and reason of each report, in the order the server gets them.
    std::vector<std::tuple<std::string, bool, int>> reports;
  };
  // The store refuses the second purchase by itself, but only once frames run. Placing these
  // frames before or after the delivery therefore decides which answer comes first.
  const auto refusal = [this] { Frames(3); };
  // The rows with different products could be matched by product id alone. The two with the same
  // product cannot: there the refusal has to find B and the delivery or cancellation has to find
  // A, although both wait under coins_100.
  const std::vector<Case> cases = {
      {"another product, refused first", "coins_500",
       [&] {
         refusal();
         StoreSdk::DeliverPurchase("coins_100");
       },
       "B:none A:coins_100", {{"B", false, 1}, {"A", true, 0}}},
      {"another product, the first answered first", "coins_500",
       [&] {
         StoreSdk::DeliverPurchase("coins_100");
         refusal();
       },
       "A:coins_100 B:none", {{"A", true, 0}, {"B", false, 1}}},
      {"the same product, refused first", "coins_100",
       [&] {
         refusal();
         StoreSdk::DeliverPurchase("coins_100");
       },
       "B:none A:coins_100", {{"B", false, 1}, {"A", true, 0}}},
      {"the same product, the first cancelled first", "coins_100",
       [&] {
         StoreSdk::FailPurchase("coins_100", sdk::PurchaseFailureReason::UserCancelled);
         refusal();
       },
       "A:none B:none", {{"A", false, 4}, {"B", false, 1}}},
  };
  // Stays on through all the rows, so that A gets no outcome until the row's answers give it one.
  StoreSdk::HoldPurchases(true);
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.name);
    // Payloads of this case's own: stored reports of the cases before are sent again at every purchase.
    const auto payload = [n](const std::string& purchase) { return "order-" + purchase + "-" + std::to_string(n); };
    const std::size_t before = Received(server).size();
    Run("iap:BuyProductByID('coins_100', '" + payload("A") + "', Named('A'))");
    // Confirming A ends the purchase in progress while its outcome is still open. Without this
    // step B would be answered at once as not started, and the count below would stay at one.
    Run("iap:DoConfirmPendingPurchaseByID('coins_100')");
    EXPECT_FALSE(IAPManager::Instance()->PurchaseInProgress());
    Run(std::string("iap:BuyProductByID('") + c.second + "', '" + payload("B") + "', Named('B'))");
    EXPECT_TRUE(IAPManager::Instance()->PurchaseInProgress());
    EXPECT_EQ(IAPManager::Instance()->StartedPurchases(), 2u);
    c.answers();
    // No further frames run before this check: the script functions have been called by the time
    // the store's answers are through. The reports need the network and are waited for below.
    EXPECT_EQ(Calls(), c.calls);
    std::vector<std::tuple<std::string, bool, int>> own;
    // Received returns the whole list on every pass, so the collection starts empty each time;
    // otherwise a report seen twice by the poll would count twice. Reports are taken in order of
    // arrival, which lets the comparison check the order too.
    Until([&] {
      own.clear();
      const auto received = Received(server);
      for (std::size_t i = before; i < received.size(); ++i) {
        for (const char* purchase : {"A", "B"}) {
          if (received[i].payload() == payload(purchase)) {
            own.emplace_back(purchase, received[i].success(), received[i].failurereasoncode());
          }
        }
      }
      return own.size() >= c.reports.size();
    });
    EXPECT_EQ(own, c.reports);
    EXPECT_EQ(IAPManager::Instance()->StartedPurchases(), 0u);
    EXPECT_FALSE(IAPManager::Instance()->PurchaseInProgress());
  }
  // All eight outcomes found the purchase they belonged to; none was treated as one the store
  // delivered by itself.
  EXPECT_FALSE(console.Contains("IAPManager outcome of a purchase not started in this run"));
  StoreSdk::HoldPurchases(false);
}

// Started purchases without an outcome are bounded: the next one is answered at once as not started.
TEST_F(IAPManagerOutcomesTest, AtMostSixteenStartedPurchasesWaitForTheirOutcome) {
  // The confirmation after every purchase lets the next one start, since otherwise the second
  // would be refused as already in progress. No frames run in the loop, so the store's refusals
  // have not come in and all sixteen are still waiting when the seventeenth is tried.
  ReadyFromLua("'coins_100'");
  StoreSdk::HoldPurchases(true);
  for (std::size_t i = 0; i < IAPManager::MaxStartedPurchases; ++i) {
    Run("iap:BuyProductByID('coins_100', 'p', onResult) iap:DoConfirmPendingPurchaseByID('coins_100')");
  }
  EXPECT_EQ(Calls(), "");
  Run("iap:BuyProductByID('coins_100', 'p', onResult)");
  // The single note belongs to the refused seventeenth request; the sixteen waiting ones have
  // called nothing, and their number is unchanged.
  EXPECT_EQ(Calls(), "result:none");
  EXPECT_TRUE(console.Contains("IAPManager BuyProductID FAIL. Too many purchases wait for their outcome: 16"));
  EXPECT_EQ(IAPManager::Instance()->StartedPurchases(), IAPManager::MaxStartedPurchases);
  StoreSdk::HoldPurchases(false);
}

// A destroyed manager (a script still holding it) calls no script function when the store answers
// what it started, and takes nothing from the store: a purchase stays pending with the store.
TEST_F(IAPManagerOutcomesTest, ADestroyedManagerCallsNoScriptFunctionAndNoLongerAnswersTheStore) {
  // Each row starts something while the manager is alive, and its answer runs after the release.
  // The pending value is the product the store still holds for confirmation: coins_100 after a
  // delivery nobody took, nothing in the other rows.
  struct Case {
    const char* name;
    std::function<void()> started;
    std::function<void()> answer;
    std::optional<std::string> pending;
  };
  const std::vector<Case> cases = {
      {"an initialisation", [&] { Run("iap:AddProduct(Ids('coins_100'), onReady)"); }, [&] { Frames(2); },
       std::nullopt},
      {"a failed initialisation",
       [&] {
         StoreSdk::FailNextInitialization(sdk::InitializationFailureReason::AppNotKnown);
         Run("iap:AddProduct(Ids('coins_100'), onReady)");
       },
       [&] { Frames(2); }, std::nullopt},
      {"a purchase",
       [&] {
         ReadyFromLua("'coins_100'");
         StoreSdk::HoldPurchases(true);
         Run("iap:BuyProductByID('coins_100', 'p', onResult)");
       },
       [&] { StoreSdk::DeliverPurchase("coins_100"); }, "coins_100"},
      {"a failed purchase",
       [&] {
         ReadyFromLua("'coins_100'");
         StoreSdk::HoldPurchases(true);
         Run("iap:BuyProductByID('coins_100', 'p', onResult)");
       },
       [&] { StoreSdk::FailPurchase("coins_100", sdk::PurchaseFailureReason::UserCancelled); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows must not see each other's state, so the store, the manager and the stored list are
    // all cleared before the script fetches a new manager.
    StoreSdk::Reset();
    IAPManager::ResetForTests();
    LocalDatabaseManager::SetStringDatabase(IAPManager::ReceiptKey, "");
    Run("iap = Lua2CsBridge.GetIapManger()");
    c.started();
    // The purchase rows pass through ReadyFromLua and the initialisation rows do not run a frame,
    // so their answer is still open here. Whatever was noted until now is dropped.
    Calls();
    const std::size_t warnings = console.CountContaining(engine::LogType::Warning, "IAPManager is destroyed");
    // The script's global iap still refers to the manager, so the object outlives its release and
    // the store can still reach it with an answer.
    IAPManager::ReleaseSingle();
    c.answer();
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(StoreSdk::PendingConfirmation(), c.pending);
    // The delivered purchase is not saved by the dead manager. Since it stays pending with the
    // store as well, it is not lost.
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "IAPManager is destroyed"), warnings + 1);
  }
  // Lets go of the last destroyed manager before the fixture tears down.
  Run("iap = nil");
}

// Scripts count the store's products and read them, and the purchased one handed to their function.
TEST_F(IAPManagerOutcomesTest, ScriptsReadTheStoresProductsAndThePurchasedOne) {
  engine::LaunchSettings::SetSettings(kCatalogue);
  ReadyFromLua("'coins_100', 'off'");
  // The unavailable product is counted too; scripts tell it apart by availableToPurchase.
  EXPECT_EQ(Eval("iap.Products.Count"), "2");
  Run("p = iap.Products[0] m = p.metadata");
  EXPECT_EQ(Eval("table.concat({p.definition.id, p.definition.storeSpecificId, m.localizedPriceString, "
                 "m.isoCurrencyCode, m.localizedPrice, m.localizedTitle, m.localizedDescription, "
                 "tostring(p.availableToPurchase), tostring(p.receipt), tostring(p.hasReceipt)}, '|')"),
            "coins_100|coins_100|4,50 EUR|EUR|4.5|Coins|A bag|true|nil|false");
  EXPECT_EQ(Eval("tostring(iap.Products[1].availableToPurchase)"), "false");
  // Two reads of one index compare equal, so scripts can use == on products.
  EXPECT_EQ(Eval("iap.Products[0] == iap.Products[0]"), "true");

  Run("iap:BuyProductByID('coins_100', 'p', onResult)");
  ASSERT_TRUE(Until([] { return !IAPManager::Instance()->PurchaseInProgress(); }));
  ASSERT_EQ(Calls(), "result:product");
  EXPECT_EQ(Eval("bought.definition.id .. '|' .. tostring(bought.hasReceipt)"), "coins_100|true");
  // The receipt was nil before the purchase. Now the script reads the same text that went into the
  // stored report.
  EXPECT_EQ(Eval("bought.receipt"), StoredList()[0]["receipt"].get<std::string>());
  // The product handed to onResult equals the entry in the list, so a script can look it up there,
  // as IndexOf does below.
  EXPECT_EQ(Eval("bought == iap.Products[0]"), "true");

  const std::vector<std::pair<std::string, std::string>> misuse = {
      {"return iap.Products[2]", "index 2 is out of range (count 2)"},
      {"bought.receipt = 'forged'", bridge::texts::ReadOnlyVariable("sdk.Product", "receipt")},
      {"bought.definition.id = 'coins_999'", bridge::texts::ReadOnlyVariable("sdk.ProductDefinition", "id")},
      {"bought.price = 1", bridge::texts::NoSuchMember("sdk.Product", "price")},
      {"iap.Products.Count = 0", bridge::texts::ReadOnlyVariable("System.Collections.Generic.ReadOnlyList_Product",
                                                                  "Count")},
  };
  // The messages are compared whole. Index 2 is the first one past a list of two, and price is no
  // member of the product because scripts read it as metadata.localizedPrice.
  for (const auto& [code, expected] : misuse) EXPECT_EQ(ErrorOf(code), expected) << code;

  // No script changes the store's list for the other readers, whatever it passes.
  const std::vector<std::string> changes = {
      "iap.Products:Add(bought)", "iap.Products:Add(5)", "iap.Products:Insert(0, bought)", "iap.Products:Remove(bought)",
      "iap.Products:RemoveAt(0)", "iap.Products:Clear()", "iap.Products[0] = bought", "iap.Products[1] = nil",
      "local list = iap.Products list.Clear(list)"};
  // The read-only answer comes whatever the arguments are: Add(5) gives it instead of a complaint
  // about the type, and so does a call with a dot and the list passed by hand.
  for (const auto& code : changes) EXPECT_EQ(ErrorOf(code), bridge::texts::kReadOnlyCollection) << code;
  EXPECT_EQ(IAPManager::Instance()->Products()->items.size(), 2u);
  // Reading stays possible in both styles. The positions are those of the C# side and start at 0,
  // so IndexOf gives 0 for coins_100, while ToTable gives a Lua table of length 2.
  EXPECT_EQ(Eval("iap.Products.Count .. ' ' .. #iap.Products .. ' ' .. iap.Products:IndexOf(bought) .. ' ' .. "
                 "tostring(iap.Products:Contains(bought)) .. ' ' .. #iap.Products:ToTable()"),
            "2 2 0 true 2");
  Run("ids = {} for i, p in iap.Products:GetEnumerator() do ids[#ids + 1] = i .. '=' .. p.definition.id end");
  EXPECT_EQ(Eval("table.concat(ids, ',')"), "0=coins_100,1=off");
}

// AddProduct is not called here, so the store has not been started. The script still gets its
// answer within the call, which keeps a screen from waiting for an outcome that cannot come.
TEST_F(IAPManagerOutcomesTest, AStoreNotInitialisedAnswersTheScriptAtOnce) {
  Run("iap = Lua2CsBridge.GetIapManger() iap:BuyProductByID('coins_100', 'p', onResult)");
  EXPECT_EQ(Calls(), "result:none");
  EXPECT_TRUE(console.Contains("IAPManager BuyProductID FAIL. Not initialized."));
  EXPECT_TRUE(console.Contains("IAPManager Purchasing isInitialized: False"));
  // A nil callback has to be accepted as well, and none of the three calls may reach the store, as
  // the empty call list below shows.
  Run("iap:BuyProductByID('coins_100', 'p', nil) iap:DoConfirmPendingPurchaseByID('coins_100') iap:RestorePurchases()");
  EXPECT_TRUE(console.Contains("IAPManager DoConfirmPendingPurchaseByID coins_100"));
  EXPECT_TRUE(console.Contains("IAPManager  Not initialized."));
  // The restore stops at the check for initialisation, before it logs anything under its own name.
  EXPECT_FALSE(console.Contains("RestorePurchases"));
  EXPECT_TRUE(StoreSdk::Calls().empty());
  EXPECT_EQ(Stored(), "");
}

TEST_F(IAPManagerOutcomesTest, APurchaseAnsweredAfterARestartCarriesTheStoredPayload) {
  ReadyFromLua("'coins_100'");
  StoreSdk::HoldPurchases(true);
  Run("iap:BuyProductByID('coins_100', 'pay-77', onResult)");
  // The payload is written down when the purchase starts, not when it ends, because the manager's
  // own copy is lost if the app stops in between.
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase(IAPManager::PayloadKey), "pay-77");

  // The next start: a new manager, the store answers the deferred purchase after initialising.
  IAPManager::ReleaseSingle();
  IAPManager::ResetForTests();
  ReadyFromLua("'coins_100'");
  // The new manager has no payload in memory, so the pay-77 expected below can only come from the
  // preferences.
  EXPECT_EQ(IAPManager::Instance()->Payload(), "");
  StoreSdk::DeliverPurchase("coins_100");
  const nlohmann::json stored = StoredList();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["payload"], "pay-77");
  EXPECT_EQ(sdk::AttributionSdk::PurchaseReports().back().attributes["customPayload"], "pay-77");
  // No script function was given to this manager.
  EXPECT_EQ(Calls(), "");
}

TEST_F(IAPManagerOutcomesTest, AnAnswerRemovesOnlyTheFirstReportWithItsReceipt) {
  // Creates the manager, which no other step of this test does; without it nobody would handle the
  // events pushed below.
  IAPManager::Instance();
  const std::string list = "[" + Report("R1", "first") + "," + Report("R2", "other") + "," + Report("R1", "second") + "]";
  LocalDatabaseManager::SetStringDatabase(IAPManager::ReceiptKey, list);

  // No argument, no receipt, a receipt nobody has: nothing changes.
  Answer(std::nullopt);
  Answer(Response(""));
  Answer(Response("R9"));
  EXPECT_EQ(Stored(), list);

  // Two entries carry R1. The answer takes the first, so [R1 first, R2 other, R1 second] becomes
  // [R2 other, R1 second]. The answer for R2 then leaves just the second R1, which still waits for
  // an answer of its own.
  Answer(Response("R1"));
  nlohmann::json stored = StoredList();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["receipt"], "R2");
  EXPECT_EQ(stored[1]["payload"], "second");
  EXPECT_TRUE(console.Contains("IAPManager jsonObjs len : 3"));
  // Whatever its error code, an answer removes its report.
  Answer(Response("R2", 5));
  stored = StoredList();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["payload"], "second");
}

TEST_F(IAPManagerOutcomesTest, AStoredListThatCannotBeReadIsKeptThenMovedAside) {
  // Four ways to be unreadable: text that is not JSON, a list whose items are not objects, a
  // receipt that is not a string, and a single report without a list around it.
  const std::vector<std::string> unreadable = {"{not a list", "[1,2]", R"([{"receipt":5}])", R"({"receipt":"x"})"};
  ReadyFromLua("'coins_100'");
  for (std::size_t i = 0; i < unreadable.size(); ++i) {
    SCOPED_TRACE(unreadable[i]);
    LocalDatabaseManager::SetStringDatabase(IAPManager::ReceiptKey, unreadable[i]);
    // Re-sending and answering leave it as it is.
    Run("iap:AddProduct(Ids('coins_100'), nil)");
    // The last value contains the very receipt "x", yet it must stay, because it is not inside a
    // list.
    Answer(Response("x"));
    EXPECT_EQ(Stored(), unreadable[i]);
    // The log gives the length and not the content, which may hold receipts: "[1,2]" is reported
    // as 5 chars.
    EXPECT_TRUE(console.Contains("IAPManager ReceiptKey (not a list of reports, " +
                                 std::to_string(unreadable[i].size()) + " chars)"));
    // The next save moves it aside, each under a key of its own, before writing the new list.
    Run("iap:BuyProductByID('coins_100', 'p', nil)");
    ASSERT_TRUE(Until([] { return !IAPManager::Instance()->PurchaseInProgress(); }));
    // The first value goes to ReceiptKey.bad and the later ones to ReceiptKey.bad.2, .3 and .4, so
    // no value set aside is overwritten by the next.
    const std::string aside = i == 0 ? "ReceiptKey.bad" : "ReceiptKey.bad." + std::to_string(i + 1);
    EXPECT_EQ(LocalDatabaseManager::GetStringDatabase(aside), unreadable[i]);
    // The new list starts with the purchase just made; nothing from the unreadable text is carried
    // over.
    ASSERT_EQ(StoredList().size(), 1u);
    EXPECT_EQ(StoredList()[0]["payload"], "p");
  }
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("ReceiptKey.bad"), unreadable[0]);
}

TEST_F(IAPManagerOutcomesTest, AFailedAttributionReportIsLoggedAndThePurchaseGoesOn) {
  ReadyFromLua("'coins_100'");
  sdk::AttributionSdk::SetCallsThrow(true);
  Run("iap:BuyProductByID('coins_100', 'p', onResult)");
  ASSERT_TRUE(Until([] { return !IAPManager::Instance()->PurchaseInProgress(); }));
  EXPECT_EQ(Calls(), "result:product");
  EXPECT_TRUE(console.Contains("SingularSDK InAppPurchase fail:the attribution SDK refused the in-app purchase report"));
  EXPECT_EQ(StoredList().size(), 1u);
  EXPECT_TRUE(console.Contains("IAPManager payload : p"));
}

TEST_F(IAPManagerOutcomesTest, AScriptCallbackThatFailsCostsNoReport) {
  ReadyFromLua("'coins_100'");
  // The Lua error must not travel up into the handling of the outcome, where it could keep the
  // purchase from being stored and attributed.
  Run("iap:BuyProductByID('coins_100', 'p', function() error('script broke') end)");
  ASSERT_TRUE(Until([] { return !IAPManager::Instance()->PurchaseInProgress(); }));
  EXPECT_TRUE(console.Contains("IAPManager BuyProductByID callback failed"));
  EXPECT_EQ(StoredList().size(), 1u);
  EXPECT_EQ(sdk::AttributionSdk::PurchaseReports().size(), 1u);
}

TEST_F(IAPManagerOutcomesTest, InitialisationThenAFetchOfTheNewIdsOnly) {
  // The doubled 'a' is taken once, and the ids keep the order in which they first appear. They
  // wait in ProductIds until the store has answered, and the list is empty after that.
  Run("iap = Lua2CsBridge.GetIapManger() iap:AddProduct(Ids('a', 'b', 'a'), onReady)");
  EXPECT_EQ(IAPManager::Instance()->ProductIds(), (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(Until([] { return IAPManager::Instance()->IsInitialized(); }));
  EXPECT_EQ(Calls(), "ready:a/USD/$0.99,b/USD/$0.99");
  EXPECT_TRUE(console.Contains("IAPManager OnInitialized Succ !"));
  EXPECT_TRUE(console.Contains("a|$0.99|a|USD"));
  EXPECT_TRUE(IAPManager::Instance()->ProductIds().empty());
  EXPECT_EQ(IAPManager::Instance()->RetryCount(), 0);
  EXPECT_EQ(IAPManager::Instance()->Products()->items.size(), 2u);

  // The store is already running, so this call becomes a fetch with the ids it was given: b again
  // although it is known, and c. The earlier a is not asked for a second time.
  Run("iap:AddProduct(Ids('b', 'c'), onReady)");
  EXPECT_EQ(IAPManager::Instance()->ProductIds(), (std::vector<std::string>{"b", "c"}));
  ASSERT_EQ(StoreSdk::Calls().back().name, "FetchAdditionalProducts");
  EXPECT_EQ(StoreSdk::Calls().back().arguments, (std::vector<std::string>{"b", "c"}));
  // Marks the end of the log so far, so that the search below sees only lines written by the
  // fetch.
  const std::size_t lines = console.Count();
  Frames(2);
  const auto texts = console.Texts();
  const std::vector<std::string> fetched(texts.begin() + static_cast<std::ptrdiff_t>(lines), texts.end());
  const auto at = std::find(fetched.begin(), fetched.end(), "IAPManager Fetched successfully!");
  ASSERT_NE(at, fetched.end());
  // The success line and the three product lines after it have to exist before the range at + 1 to
  // at + 4 may be read.
  ASSERT_GE(fetched.end() - at, 4);
  // The log names all the products the store now knows, including a from the initialisation, and
  // not just those fetched.
  EXPECT_EQ((std::vector<std::string>(at + 1, at + 4)), (std::vector<std::string>{"a", "b", "c"}));
  // No second onReady, and the products list stays as the initialisation left it.
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(IAPManager::Instance()->Products()->items.size(), 2u);

  StoreSdk::FailNextFetch(sdk::InitializationFailureReason::PurchasingUnavailable);
  // Without ids and callback the call still starts a fetch, which is enough to let the prepared
  // failure come through.
  Run("iap:AddProduct(nil, nil)");
  Frames(2);
  EXPECT_TRUE(console.Contains("IAPManager Fetching failed for the specified reason: PurchasingUnavailable"));
}

TEST_F(IAPManagerOutcomesTest, InitialisationFailuresWarnByReasonAndALaterAddProductTriesAgain) {
  struct Case {
    sdk::InitializationFailureReason reason;
    std::optional<std::string> message;
    std::string warning;
  };
  // The messages cover absent, filled and empty. Only "no catalogue" is expected as a second
  // warning after the one for the reason; an empty message must not log a blank line.
  const std::vector<Case> cases = {
      {sdk::InitializationFailureReason::PurchasingUnavailable, std::nullopt,
       "IAPManager Billing disabled! Ask the user if billing is disabled in device settings."},
      {sdk::InitializationFailureReason::NoProductsAvailable, "no catalogue",
       "IAPManager No products available for purchase! Developer configuration error; check product metadata!"},
      {sdk::InitializationFailureReason::AppNotKnown, "",
       "IAPManager Is your App correctly uploaded on the relevant publisher console?"},
  };
  Run("iap = Lua2CsBridge.GetIapManger()");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // Counts warnings of every origin, so the comparison below also fails if something else warns
    // during the row.
    const std::size_t warnings = console.Count(engine::LogType::Warning);
    StoreSdk::FailNextInitialization(c.reason, c.message);
    Run("iap:AddProduct(Ids('coins_100'), onReady)");
    Frames(2);
    EXPECT_FALSE(IAPManager::Instance()->IsInitialized());
    EXPECT_EQ(Calls(), "");
    const auto texts = console.Texts(engine::LogType::Warning);
    std::vector<std::string> added(texts.begin() + static_cast<std::ptrdiff_t>(warnings), texts.end());
    std::vector<std::string> expected{c.warning};
    if (c.message && !c.message->empty()) expected.push_back(*c.message);
    EXPECT_EQ(added, expected);
  }
  // Each AddProduct started its own initialisation; no retry ran by itself.
  int initialisations = 0;
  for (const auto& call : StoreSdk::Calls()) initialisations += call.name == "Initialize" ? 1 : 0;
  // One for each row. An automatic retry would have raised this number.
  EXPECT_EQ(initialisations, 3);
  EXPECT_EQ(IAPManager::Instance()->RetryCount(), 0);
  Run("iap:AddProduct(Ids('coins_100'), onReady)");
  ASSERT_TRUE(Until([] { return IAPManager::Instance()->IsInitialized(); }));
  // The function was passed in four calls but is noted once: the failed attempts neither called it
  // nor left it waiting for the later success.
  EXPECT_EQ(Calls(), "ready:coins_100/USD/$0.99");
}

TEST_F(IAPManagerOutcomesTest, RestoreOnAndroidOnlyLogsAndOnIosAsksTheStore) {
  ReadyFromLua("'coins_100'");
  Run("iap:RestorePurchases()");
  EXPECT_TRUE(console.Contains("IAPManager RestorePurchases FAIL. Not supported on this platform. Current = Android"));
  EXPECT_FALSE(console.Contains("IAPManager RestorePurchases started ..."));

  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  Run("iap:RestorePurchases()");
  EXPECT_TRUE(console.Contains("IAPManager RestorePurchases started ..."));
  ASSERT_EQ(StoreSdk::Calls().back().name, "RestoreTransactions");
  // No frame runs between the two requests, yet the log shows True for the first and False for the
  // second: a request keeps the answer that was set when it was made.
  StoreSdk::SetRestoreAnswer(false);
  Run("iap:RestorePurchases()");
  Frames(2);
  EXPECT_TRUE(console.Contains("IAPManager RestorePurchases continuing: True. If no further messages, no purchases "
                               "available to restore."));
  EXPECT_TRUE(console.Contains("IAPManager RestorePurchases continuing: False."));
}

TEST_F(IAPManagerOutcomesTest, AConfirmationActsOnlyBetweenAPurchaseStartAndItsOutcome) {
  ReadyFromLua("'coins_100'");
  // An empty id is turned away with a log line of its own before the store is involved.
  Run("iap:DoConfirmPendingPurchaseByID('')");
  EXPECT_TRUE(console.Contains("IAPManager productId is null."));
  Run("iap:DoConfirmPendingPurchaseByID('coins_100')");
  // The store is ready but no purchase has been started, so the last call it saw must be something
  // other than a confirmation.
  EXPECT_NE(StoreSdk::Calls().back().name, "ConfirmPendingPurchase");

  // The hold keeps the outcome away, which places the confirmation below between the start and the
  // outcome.
  StoreSdk::HoldPurchases(true);
  Run("iap:BuyProductByID('coins_100', 'p', onResult)");
  EXPECT_TRUE(IAPManager::Instance()->PurchaseInProgress());
  Run("iap:DoConfirmPendingPurchaseByID('coins_100')");
  EXPECT_EQ(StoreSdk::Calls().back().name, "ConfirmPendingPurchase");
  // The confirmation alone ends the purchase in progress; the store has not answered yet.
  EXPECT_FALSE(IAPManager::Instance()->PurchaseInProgress());
}

}  // namespace
}  // namespace club::test
