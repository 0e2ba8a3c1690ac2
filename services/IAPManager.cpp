/*
 * Runs store purchases for the scripts and reports their outcomes to the game server. AddProduct
 * starts the store or fetches more products, and BuyProductByID notes a purchase in started_ and
 * hands it to the store. The answer comes back through ProcessPurchase or OnPurchaseFailed to
 * OnPurchaseResult, which finds the matching entry, calls its script function and sends a report.
 * Successful reports with a receipt are first stored under ReceiptKey; TrySendPurchaseData sends
 * them again until OnPurchaseReportResponse removes them. The store's controller and extensions
 * are static, so they outlast a single manager object.
 */
#include "services/IAPManager.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app/AppConfig.h"
#include "core/app/AppContainer.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/app/ManagerNames.h"
#include "net/socket/NetManager.h"
#include "net/socket/SocketMessages.pb.h"
#include "platform/bridge/Call.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/sdk/AttributionSdk.h"
#include "services/TdManager.h"

namespace club {

namespace {

using Json = nlohmann::ordered_json;
using TessorEngine::ClientEvents::ClientEventManager;

constexpr const char* kNoConnection = "no connection to the game server";

// The stored form of a report. The member names must stay the same as those FromJson reads,
// because lists written by an earlier run are read back through them. The receipt is written whole
// here; only Masked shortens it for the log.
Json ToJson(const PBPurchaseReportRequest& report) {
  Json json = Json::object();
  json["kelmId"] = report.kelmid();
  json["gameId"] = report.gameid();
  json["receipt"] = report.receipt();
  json["failureReasonCode"] = report.failurereasoncode();
  json["success"] = report.success();
  json["payload"] = report.payload();
  json["transactionID"] = report.transactionid();
  return json;
}

// A stored report; nullopt when a member has the wrong kind. Missing members keep their defaults.
std::optional<PBPurchaseReportRequest> FromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  PBPurchaseReportRequest report;
  // One member of the wrong kind rejects the whole report, but reading goes on to the end and the
  // verdict is given once, after the last member.
  bool sound = true;
  auto text = [&](const char* key, auto set) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_string()) {
      sound = false;
      return;
    }
    set(it->template get<std::string>());
  };
  auto number = [&](const char* key, auto set) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    // The range is checked before the cast, so a stored 2147483648 rejects the report instead of
    // turning into a negative number.
    if (!it->is_number_integer() || it->template get<std::int64_t>() < INT32_MIN ||
        it->template get<std::int64_t>() > INT32_MAX) {
      sound = false;
      return;
    }
    set(static_cast<std::int32_t>(it->template get<std::int64_t>()));
  };
  text("kelmId", [&](std::string v) { report.set_kelmid(std::move(v)); });
  number("gameId", [&](std::int32_t v) { report.set_gameid(v); });
  text("receipt", [&](std::string v) { report.set_receipt(std::move(v)); });
  number("failureReasonCode", [&](std::int32_t v) { report.set_failurereasoncode(v); });
  if (const auto it = json.find("success"); it != json.end()) {
    if (it->is_boolean()) {
      report.set_success(it->get<bool>());
    } else {
      sound = false;
    }
  }
  text("payload", [&](std::string v) { report.set_payload(std::move(v)); });
  text("transactionID", [&](std::string v) { report.set_transactionid(std::move(v)); });
  if (!sound) return std::nullopt;
  return report;
}

// The pending list: empty text is an empty list; nullopt when the text is not a list of reports.
std::optional<std::vector<Json>> ParseList(const std::string& text) {
  if (text.empty()) return std::vector<Json>{};
  // With exceptions switched off, text that is not JSON comes back as a discarded value rather
  // than a throw.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_array()) return std::nullopt;
  std::vector<Json> reports;
  for (auto& entry : json) {
    // FromJson serves only as a check here. The entry itself is kept as JSON, so members FromJson
    // does not know survive when the list is written back. One bad entry fails the whole list, and
    // callers then treat the stored text as unreadable instead of losing part of it.
    if (!FromJson(entry)) return std::nullopt;
    reports.push_back(std::move(entry));
  }
  return reports;
}

// An empty list gives the text "[]", not an empty text, so a reader has to handle both as nothing
// pending.
std::string Dump(const std::vector<Json>& reports) {
  Json array = Json::array();
  for (const auto& report : reports) array.push_back(report);
  return array.dump();
}

// A report or list as the log shows it: every receipt masked.
Json Masked(Json json) {
  // Works on its own copy, so the receipt in the caller's list stays whole. Entries that are not
  // objects or have no text receipt pass through unchanged.
  if (json.is_object()) {
    if (auto it = json.find("receipt"); it != json.end() && it->is_string()) {
      *it = IAPManager::MaskedReceipt(it->get<std::string>());
    }
  }
  return json;
}

std::string MaskedList(const std::vector<Json>& reports) {
  Json array = Json::array();
  for (const auto& report : reports) array.push_back(Masked(report));
  return array.dump();
}

// Gives only the length, because text that cannot be parsed cannot have its receipts masked
// either.
std::string UnreadableNote(const std::string& text) {
  return "(not a list of reports, " + std::to_string(text.size()) + " chars)";
}

// The signed-in player's account id, or empty.
std::string KelmId() { return IAPManager::SignIn.accountId ? IAPManager::SignIn.accountId() : std::string(); }

// The game server's network manager, or null.
QVNetwork::NetManager* Network() {
  return IAPManager::SignIn.network ? IAPManager::SignIn.network() : nullptr;
}

// The purchase properties of the analytics events, in their order.
TdManager::Properties PayProperties(const sdk::Product& product) {
  TdManager::Properties properties = TdManager::Properties::object();
  properties["pay_type"] = product.metadata.isoCurrencyCode;
  properties["pay_amount"] = product.metadata.localizedPrice;
  properties["pay_reason"] = product.metadata.localizedDescription;
  properties["is_first_pay"] = false;
  return properties;
}

void Track(const std::string& eventName, const TdManager::Properties& properties) {
  // Analytics must not interrupt a purchase: in OnPurchaseResult an exception from here would skip
  // the report to the server that follows.
  try {
    if (TdManager* analytics = TdManager::Instance()) analytics->Track(eventName, properties);
  } catch (const std::exception& error) {
    engine::Console::LogError("IAPManager analytics event " + eventName + " failed: " + error.what());
  }
}

std::string ProductText(const std::shared_ptr<sdk::Product>& product) {
  if (!product) return "(no product)";
  const auto& m = product->metadata;
  const auto& d = product->definition;
  return "metadata {" + m.localizedTitle + "|" + m.localizedPriceString + "|" + m.localizedDescription + "|" +
         m.isoCurrencyCode + "} definition {" + d.id + "|" + d.storeSpecificId + "}";
}

}  // namespace

std::string IAPManager::MaskedReceipt(const std::string& receipt) {
  // At most the last six characters are shown: a receipt of 10 characters ending in "abcdef" gives
  // "10 chars ...abcdef", and an empty one gives "0 chars ...". The minimum also keeps the start
  // position of substr from going below zero.
  const std::size_t shown = receipt.size() < 6 ? receipt.size() : 6;
  return std::to_string(receipt.size()) + " chars ..." + receipt.substr(receipt.size() - shown);
}

void IAPManager::ResetForTests() {
  MonoBehaviourSingle<IAPManager>::ResetForTests();
  // These are static and not part of the instance, so resetting the base class alone would leave
  // the next test with a store that looks ready.
  storeController_.reset();
  extensionProvider_.reset();
}

// ---------------------------------------------------------------- life cycle

void IAPManager::OnInit() {
  engine::Console::Log("IAPManager OnInit");
  // Made before the registration check, so a second component has a list too; OnInitialized adds
  // to it without testing for null.
  products_ = std::make_shared<ProductList>();
  productIds_.clear();
  retryCount_ = 0;
  // A second component of the type leaves the reports to the instance.
  if (!IsRegisteredInstance()) return;
  if (ClientEventManager* hub = ClientEventManager::GetInstance()) hub->AddListener(EventPurchaseReport, onReport_);
}

void IAPManager::OnRelease() {
  // A destroyed manager calls no script function: the functions it holds go now.
  initCallback_ = nullptr;
  started_.clear();
  // With started_ empty no purchase can be in progress, so the flag is cleared together with the
  // list.
  purchaseInProgress_ = false;
  if (!ClientEventManager::HasInstance() || ClientEventManager::IsReleased()) return;
  if (ClientEventManager* hub = ClientEventManager::GetInstance()) hub->RemoveListener(EventPurchaseReport, onReport_);
}

// ---------------------------------------------------------------- script operations

void IAPManager::AddProduct(const std::optional<std::vector<std::string>>& productIds,
                            const bridge::FunctionHolder& onReady) {
  // Replaces the function of an earlier call; OnInitialized is where it is called. A missing id
  // list is treated as an empty one.
  initCallback_ = onReady;
  const std::vector<std::string> ids = productIds.value_or(std::vector<std::string>{});
  for (const auto& id : ids) {
    if (std::find(productIds_.begin(), productIds_.end(), id) == productIds_.end()) productIds_.push_back(id);
  }
  if (IsInitialized()) {
    FetchAdditional(ids);
  } else {
    StartInitialization(ids);
  }
  TrySendPurchaseData();
}

void IAPManager::StartInitialization(const std::vector<std::string>& ids) {
  auto builder = sdk::ConfigurationBuilder::Instance(sdk::StandardPurchasingModule::Instance());
  for (const auto& id : ids) builder.AddProduct(id, sdk::ProductType::Consumable);
  // The store receives only a weak pointer and so does not keep the manager alive. A manager that
  // no shared_ptr owns locks to null; that is logged, and the store is then started without a
  // listener.
  std::shared_ptr<IAPManager> self = std::dynamic_pointer_cast<IAPManager>(weak_from_this().lock());
  if (!self) engine::Console::LogError("IAPManager is not on a scene object: the store cannot answer it");
  sdk::StoreSdk::Initialize(std::weak_ptr<sdk::StoreListener>(std::shared_ptr<sdk::StoreListener>(self)), builder);
}

// Must be called only while IsInitialized holds, since the controller is used without a check. The
// callbacks capture nothing and touch only static state, so they do not depend on this manager
// still existing when the answer comes.
void IAPManager::FetchAdditional(const std::vector<std::string>& ids) {
  std::vector<sdk::ProductDefinition> definitions;
  for (const auto& id : ids) definitions.push_back({id, id, sdk::ProductType::Consumable});
  storeController_->FetchAdditionalProducts(
      definitions,
      [] {
        engine::Console::Log("IAPManager Fetched successfully!");
        // Tested again because the answer may come after the controller has been reset.
        if (!storeController_) return;
        for (const auto& product : storeController_->products().all()) engine::Console::Log(product->definition.id);
      },
      [](sdk::InitializationFailureReason reason) {
        engine::Console::Log(std::string("IAPManager Fetching failed for the specified reason: ") +
                             sdk::InitializationFailureReasonName(reason));
      });
}

// Both handles are needed: purchases use the controller, restoring uses the extensions. Each call
// writes a log line.
bool IAPManager::IsInitialized() {
  const bool ready = storeController_ != nullptr && extensionProvider_ != nullptr;
  engine::Console::Log(std::string("IAPManager Purchasing isInitialized: ") + (ready ? "True" : "False"));
  return ready;
}

void IAPManager::BuyProductByID(const std::string& productId, const std::string& payload,
                                const bridge::FunctionHolder& onResult) {
  // Each refusal in this method calls onResult without a product, which is how the script sees a
  // failure. Once the purchase is in started_, the function is kept there until OnPurchaseResult
  // calls it.
  if (!IsInitialized()) {
    CallScript(onResult, "BuyProductByID", nullptr);
    engine::Console::LogWarning("IAPManager BuyProductID FAIL. Not initialized.");
    return;
  }
  // Each attempt to buy also sends the waiting reports again, even if one of the checks below then
  // refuses the purchase.
  TrySendPurchaseData();
  // One purchase at a time: a second one is answered at once as a failure, so that its screen
  // does not wait for an outcome that never comes.
  if (purchaseInProgress_) {
    CallScript(onResult, "BuyProductByID", nullptr);
    engine::Console::LogWarning("IAPManager BuyProductID FAIL. Another purchase is in progress: " +
                                (started_.empty() ? std::string() : started_.back().productId));
    return;
  }
  // A confirmed purchase no longer blocks the next one but stays in started_ until its outcome.
  // Buying A, confirming it and buying B leaves two entries, so repeating this without outcomes
  // would let the list grow without a limit.
  if (started_.size() >= MaxStartedPurchases) {
    CallScript(onResult, "BuyProductByID", nullptr);
    engine::Console::LogWarning("IAPManager BuyProductID FAIL. Too many purchases wait for their outcome: " +
                                std::to_string(started_.size()));
    return;
  }
  const auto product = storeController_->products().WithID(productId);
  if (!product || !product->availableToPurchase) {
    // Answered at once, as the other refusals are: no purchase starts, so no outcome would come.
    CallScript(onResult, "BuyProductByID", nullptr);
    engine::Console::LogWarning(
        "IAPManager BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  // The entry and the flag are set before InitiatePurchase, so that an answer given during that
  // call already finds its purchase. Added afterwards, the entry would miss such an answer and
  // wait for one that has already passed.
  started_.push_back({productId, payload, onResult, false});
  // The key holds a single payload. Writing it replaces what an earlier run left there, so from
  // now on the stored text must not be given to a purchase that this run did not start.
  storedPayloadUsed_ = true;
  LocalDatabaseManager::SetStringDatabase(PayloadKey, payload);
  purchaseInProgress_ = true;
  storeController_->InitiatePurchase(product, payload);
  Track("rechage", PayProperties(*product));
}

void IAPManager::DoConfirmPendingPurchaseByID(const std::string& productId) {
  engine::Console::Log("IAPManager DoConfirmPendingPurchaseByID " + productId);
  if (!IsInitialized()) {
    engine::Console::Log("IAPManager  Not initialized.");
    return;
  }
  if (productId.empty()) {
    engine::Console::Log("IAPManager productId is null.");
    return;
  }
  const auto product = storeController_->products().WithID(productId);
  // Nothing happens unless a purchase is in progress, so a second confirmation in a row is
  // ignored, as is one for a product the store does not know or does not offer.
  if (product && product->availableToPurchase && purchaseInProgress_) {
    storeController_->ConfirmPendingPurchase(product);
    // The purchase keeps its payload and function until its own outcome arrives.
    if (!started_.empty()) started_.back().confirmed = true;
    // Lets BuyProductByID start the next purchase although the confirmed one may still be waiting
    // for its outcome.
    purchaseInProgress_ = false;
  }
}

void IAPManager::RestorePurchases() {
  if (!IsInitialized()) return;
  // Only the Apple platforms go on to the store's restore call; elsewhere the request ends with a
  // log line.
  const engine::RuntimePlatform platform = engine::Application::GetPlatform();
  if (platform != engine::RuntimePlatform::IPhonePlayer && platform != engine::RuntimePlatform::OSXPlayer) {
    engine::Console::Log(std::string("IAPManager RestorePurchases FAIL. Not supported on this platform. Current = ") +
                         engine::RuntimePlatformName(platform));
    return;
  }
  engine::Console::Log("IAPManager RestorePurchases started ...");
  extensionProvider_->GetAppleExtensions()->RestoreTransactions([](bool result) {
    engine::Console::Log(std::string("IAPManager RestorePurchases continuing: ") + (result ? "True" : "False") +
                         ". If no further messages, no purchases available to restore.");
  });
}

// ---------------------------------------------------------------- the store's answers

const std::string& IAPManager::Payload() const {
  // Returned by reference, so the empty text has to live longer than the call. Otherwise the
  // payload is that of the latest started purchase, confirmed or not.
  static const std::string none;
  return started_.empty() ? none : started_.back().payload;
}

bool IAPManager::Answering(const char* what) const {
  // A shared_ptr can keep the C++ object alive after its component has been destroyed, so the
  // store's answers ask here before they change any state or call a script.
  if (!IsDestroyed()) return true;
  engine::Console::LogWarning(std::string("IAPManager is destroyed: the store's ") + what + " is not taken");
  return false;
}

void IAPManager::OnInitialized(const std::shared_ptr<sdk::StoreController>& controller,
                               const std::shared_ptr<sdk::ExtensionProvider>& extensions) {
  if (!Answering("initialisation")) return;
  engine::Console::Log("IAPManager OnInitialized Succ !");
  // Both handles are stored before the script function runs, so a script that buys from inside its
  // onReady already finds the store initialised.
  storeController_ = controller;
  extensionProvider_ = extensions;
  if (controller) {
    for (const auto& product : controller->products().all()) products_->items.push_back(product);
  }
  if (initCallback_) {
    // Scripts get plain copies of id, currency and price text rather than the store's products. A
    // null controller still calls the function, with an empty list.
    auto list = std::make_shared<CustomProductList>();
    if (controller) {
      for (const auto& product : controller->products().all()) {
        auto custom = std::make_shared<CustomProduct>();
        custom->ProductId = product->definition.id;
        custom->Currency = product->metadata.isoCurrencyCode;
        custom->Price = product->metadata.localizedPriceString;
        const auto& m = product->metadata;
        engine::Console::Log(m.localizedTitle + "|" + m.localizedPriceString + "|" + m.localizedDescription + "|" +
                             m.isoCurrencyCode);
        list->items.push_back(std::move(custom));
      }
    }
    // A failing script is logged here, so the clearing of the ids and the retry count below still
    // takes place.
    try {
      initCallback_->Call(list);
    } catch (const std::exception& error) {
      engine::Console::LogError(std::string("IAPManager onReady failed: ") + error.what());
    }
  }
  productIds_.clear();
  retryCount_ = 0;
}

void IAPManager::OnInitializeFailed(sdk::InitializationFailureReason reason) {
  OnInitializeFailed(reason, std::string());
}

void IAPManager::OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) {
  if (!Answering("initialisation failure")) return;
  switch (reason) {
    case sdk::InitializationFailureReason::PurchasingUnavailable:
      engine::Console::LogWarning("IAPManager Billing disabled! Ask the user if billing is disabled in device settings.");
      break;
    case sdk::InitializationFailureReason::NoProductsAvailable:
      engine::Console::LogWarning(
          "IAPManager No products available for purchase! Developer configuration error; check product metadata!");
      break;
    case sdk::InitializationFailureReason::AppNotKnown:
      engine::Console::LogWarning("IAPManager Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
  if (!message.empty()) engine::Console::LogWarning(message);
}

sdk::PurchaseProcessingResult IAPManager::ProcessPurchase(const sdk::PurchaseEventArgs& purchase) {
  // Left pending, the purchase is delivered again at the next start rather than lost.
  if (!Answering("purchase")) return sdk::PurchaseProcessingResult::Pending;
  const auto& product = purchase.purchasedProduct;
  if (product) {
    engine::Console::Log("IAPManager Purchase OK: " + product->definition.id);
    engine::Console::Log("IAPManager Receipt: " + MaskedReceipt(product->receipt.value_or("")));
  } else {
    engine::Console::LogError("IAPManager Purchase OK for no known product: reported without a receipt");
  }
  // The reason is only a filler: for a success neither the matching nor the report looks at it.
  OnPurchaseResult(true, product, sdk::PurchaseFailureReason::Unknown);
  // Complete is returned only after OnPurchaseResult has stored the report of a purchase with a
  // receipt. Completing first would let the store finish a transaction whose receipt exists
  // nowhere else in this code.
  return sdk::PurchaseProcessingResult::Complete;
}

sdk::PurchaseProcessingResult IAPManager::ProcessPurchase(const std::shared_ptr<sdk::PurchaseEventArgs>& purchase) {
  // A null argument becomes an event without a product and takes the same path as a success for no
  // known product.
  return ProcessPurchase(purchase ? *purchase : sdk::PurchaseEventArgs{});
}

void IAPManager::OnPurchaseFailed(const std::shared_ptr<sdk::Product>& product, sdk::PurchaseFailureReason reason) {
  if (!Answering("purchase failure")) return;
  OnPurchaseResult(false, product, reason);
  engine::Console::LogWarning(std::string("IAPManager OnPurchaseFailed : receipt ") +
                              (product ? MaskedReceipt(product->receipt.value_or("")) : std::string("(none)")) + ", " +
                              ProductText(product) + ", reason " + sdk::PurchaseFailureReasonName(reason));
}

// Finds the started purchase that an answer belongs to; end() means that none does, and
// OnPurchaseResult then treats it as a purchase from outside this run. The list is in starting
// order, so the front is the oldest and the back the latest.
std::deque<IAPManager::StartedPurchase>::iterator IAPManager::AnsweredPurchase(
    bool success, const std::shared_ptr<sdk::Product>& product, sdk::PurchaseFailureReason reason) {
  if (started_.empty()) return started_.end();
  // A failure the store knows no product for answers the latest purchase; a success without a
  // product answers none.
  if (!product) return success ? started_.end() : std::prev(started_.end());
  const auto ofProduct = [&product](const StartedPurchase& started) {
    return started.productId == product->definition.id;
  };
  // The store refuses a new purchase while an earlier one waits: the refusal is the latest one's.
  if (!success && reason == sdk::PurchaseFailureReason::ExistingPurchasePending) {
    // With A, B, A started, this refusal for A picks the third entry, while any other answer for A
    // picks the first one below.
    const auto latest = std::find_if(started_.rbegin(), started_.rend(), ofProduct);
    // The base of a reverse iterator points one element further on, so stepping back once gives
    // the element that was found.
    return latest == started_.rend() ? started_.end() : std::prev(latest.base());
  }
  // Otherwise the store answers a product's purchases in the order they were started.
  return std::find_if(started_.begin(), started_.end(), ofProduct);
}

void IAPManager::OnPurchaseResult(bool success, const std::shared_ptr<sdk::Product>& product,
                                  sdk::PurchaseFailureReason reason) {
  const auto answered = AnsweredPurchase(success, product, reason);
  const bool asked = answered != started_.end();
  std::string payload;
  bridge::FunctionHolder callback;
  if (asked) {
    // The purchase ends here: its function and payload go with it.
    payload = std::move(answered->payload);
    callback = std::move(answered->onResult);
    // Removed before the script function is called, so a callback that starts another purchase
    // meets a list without this one. The payload and function were moved out first because erasing
    // invalidates the iterator.
    started_.erase(answered);
    // The newest remaining entry decides. If A was confirmed and B started after it, A's outcome
    // leaves B unconfirmed and the flag true, so a third purchase is still refused. If A was the
    // only entry, the flag becomes false.
    purchaseInProgress_ = !started_.empty() && !started_.back().confirmed;
  } else {
    // Not the started purchase (which still waits for its own outcome): a stored payload is
    // this purchase's own only when no purchase of this run has written the key since.
    if (!storedPayloadUsed_) payload = LocalDatabaseManager::GetStringDatabase(PayloadKey);
    // The stored payload goes to one outcome at most; a later one that matches no started purchase
    // is reported with an empty payload.
    storedPayloadUsed_ = true;
    engine::Console::Log("IAPManager outcome of a purchase not started in this run: " +
                         (product ? product->definition.id : std::string("(no product)")));
  }
  PBPurchaseReportRequest report;
  report.set_kelmid(KelmId());
  report.set_gameid(AppConfig::GameId);
  // Without a product the receipt stays empty, which later decides that the report is not kept.
  if (product) report.set_receipt(product->receipt.value_or(""));
  report.set_success(success);
  report.set_payload(payload);
  if (success) {
    if (product && callback) CallScript(callback, "BuyProductByID", product);
    // Without a receipt no answer can ever remove it: such a report is sent once, not kept.
    if (!report.receipt().empty()) SavePendingReport(report);
    if (product) {
      // The attribution call is a side matter: its failure is logged, and the report to the server
      // still goes out.
      try {
        Json attributes = Json::object();
        attributes["customPayload"] = payload;
        sdk::AttributionSdk::InAppPurchase({product->definition.id, product->metadata.isoCurrencyCode,
                                            product->metadata.localizedPrice, product->receipt.value_or("")},
                                           attributes, false);
        engine::Console::Log("SingularSDK InAppPurchase success");
      } catch (const std::exception& error) {
        engine::Console::Log(std::string("SingularSDK InAppPurchase fail:") + error.what());
      }
    }
  } else {
    report.set_failurereasoncode(static_cast<std::int32_t>(reason));
    // The call without an argument tells the script that the purchase failed.
    if (callback) CallScript(callback, "BuyProductByID", nullptr);
    if (product) {
      TdManager::Properties properties = TdManager::Properties::object();
      // This field carries the product's id. The same pay fields that BuyProductByID tracks are
      // added after it, then the reason by name.
      properties["order_id"] = product->definition.id;
      const TdManager::Properties pay = PayProperties(*product);
      for (const auto& [key, value] : pay.items()) properties[key] = value;
      properties["fail_reason"] = sdk::PurchaseFailureReasonName(reason);
      Track("recharge_fail", properties);
    }
  }
  engine::Console::Log("IAPManager payload : " + payload);
  // What a missing connection means depends on the report: a success with a receipt is already in
  // the database and waits there, while a failure or a report without a receipt was never stored
  // and is lost apart from its log line.
  if (!SendReport(report)) {
    if (success && !report.receipt().empty()) {
      engine::Console::Log(std::string("IAPManager report kept for the next connection: ") + kNoConnection);
    } else {
      engine::Console::LogWarning(std::string("IAPManager report dropped: ") + kNoConnection + " " +
                                  Masked(ToJson(report)).dump());
    }
  }
}

void IAPManager::CallScript(const bridge::FunctionHolder& function, const char* what,
                            const std::shared_ptr<sdk::Product>& product) {
  // The function is optional, so an absent one is passed over silently.
  if (!function) return;
  try {
    if (product) {
      function->Call(product);
    } else {
      function->Call();
    }
  } catch (const std::exception& error) {
    // The report goes on: the store has finished the transaction.
    engine::Console::LogError(std::string("IAPManager ") + what + " callback failed: " + error.what());
  }
}

// ---------------------------------------------------------------- the pending reports

void IAPManager::SavePendingReport(const PBPurchaseReportRequest& report) {
  const std::string stored = LocalDatabaseManager::GetStringDatabase(ReceiptKey);
  std::optional<std::vector<Json>> reports = ParseList(stored);
  if (!reports) {
    // Kept where it can be found again, never overwritten.
    std::string aside = BadReceiptKey;
    // Looks for a free name: the plain key first, then the key with ".2", ".3" and so on. If the
    // plain key and ".2" both hold text, ".3" is taken; a key that exists with empty text counts
    // as free.
    for (int n = 2; LocalDatabaseManager::ExistKey(aside) && !LocalDatabaseManager::GetStringDatabase(aside).empty();
         ++n) {
      aside = std::string(BadReceiptKey) + "." + std::to_string(n);
    }
    // The unreadable text is written to its new key before ReceiptKey is replaced below, so at no
    // point is it missing from both.
    LocalDatabaseManager::SetStringDatabase(aside, stored);
    engine::Console::LogError(std::string("IAPManager ") + ReceiptKey + " " + UnreadableNote(stored) + " moved to " +
                              aside);
    // Starts a new empty list, so the current report is stored even though the old text could not
    // be read.
    reports.emplace();
  }
  reports->push_back(ToJson(report));
  // The whole list is written back each time under the one key, with the new report last, so
  // reports are sent again in the order they were saved.
  LocalDatabaseManager::SetStringDatabase(ReceiptKey, Dump(*reports));
  engine::Console::Log("IAPManager pbString : " + MaskedList(*reports));
}

void IAPManager::TrySendPurchaseData() {
  engine::Console::Log("IAPManager TrySendPurchaseData ");
  const std::string stored = LocalDatabaseManager::GetStringDatabase(ReceiptKey);
  if (stored.empty()) return;
  const std::optional<std::vector<Json>> reports = ParseList(stored);
  if (!reports) {
    engine::Console::LogError(std::string("IAPManager ") + ReceiptKey + " " + UnreadableNote(stored) +
                              " is left as it is; nothing is sent");
    return;
  }
  if (reports->empty()) return;
  // Asked once before the loop, so a missing connection gives one log line with the number of
  // waiting reports instead of one for each report.
  if (QVNetwork::NetManager* net = Network(); net == nullptr || !net->isAlive()) {
    engine::Console::Log("IAPManager TrySendPurchaseData " + std::to_string(reports->size()) + " reports wait: " +
                         kNoConnection);
    return;
  }
  // Each report stays until the server's answer with its receipt removes it.
  for (const auto& json : *reports) {
    engine::Console::Log("IAPManager TrySendPurchaseData " + Masked(json).dump());
    // The dereference holds because ParseList has already passed each entry through FromJson. The
    // result is ignored: a report that does not go out is still in the database for the next
    // attempt.
    SendReport(*FromJson(json));
  }
}

// True means only that the report was handed to the network layer. Whether the server took it is
// known when OnPurchaseReportResponse arrives, so nothing is removed from the database here.
bool IAPManager::SendReport(const PBPurchaseReportRequest& report) {
  QVNetwork::NetManager* net = Network();
  // Without a running connection the socket layer would raise a connection failure.
  if (net == nullptr || !net->isAlive()) return false;
  net->SendProto(MsgPurchaseReport, report);
  return true;
}

void IAPManager::OnPurchaseReportResponse(ClientEvent& event) {
  PBPurchaseReportResponse response;
  // An event whose first argument is not a purchase response is ignored.
  if (!event.TryGetArg(0, response)) return;
  const std::string stored = LocalDatabaseManager::GetStringDatabase(ReceiptKey);
  std::optional<std::vector<Json>> reports = ParseList(stored);
  engine::Console::Log("IAPManager SaveReceiptData : " +
                       (stored.empty() ? std::string() : reports ? MaskedList(*reports) : UnreadableNote(stored)));
  if (stored.empty()) return;
  // Unreadable text is neither changed nor cleared here; it is SavePendingReport that moves it
  // aside when the next report has to be stored.
  if (!reports) {
    engine::Console::LogError(std::string("IAPManager ") + ReceiptKey + " " + UnreadableNote(stored) +
                              " is left as it is");
    return;
  }
  engine::Console::Log("IAPManager jsonObjs len : " + std::to_string(reports->size()));
  // An answer without a receipt matches nothing; any other answer removes its report, whatever its errCode.
  if (response.receipt().empty()) return;
  for (auto it = reports->begin(); it != reports->end(); ++it) {
    // A stored report without a receipt reads as an empty text and cannot match, since an empty
    // answer has already returned above.
    if (it->value("receipt", std::string()) == response.receipt()) {
      reports->erase(it);
      LocalDatabaseManager::SetStringDatabase(ReceiptKey, Dump(*reports));
      // Stops at the first match, because erasing has invalidated the iterator. Two stored reports
      // with the same receipt therefore need two answers.
      return;
    }
  }
}

}  // namespace club
