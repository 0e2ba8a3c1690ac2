#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "core/events/ClientEventManager.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/bridge/Containers.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/sdk/StoreSdk.h"
#include "services/CustomProduct.h"

namespace QVNetwork {
class NetManager;
}

namespace club {

class PBPurchaseReportRequest;

// The purchase manager (single instance, made on first use): loads the store's consumable
// products for the scripts, buys one with an opaque payload and tells the script the outcome.
// Every outcome is reported to the game server (message 20007001); a successful report is kept
// under "ReceiptKey" until the server's answer with the same receipt (client event 100022)
// removes it, and is sent again at every AddProduct and every BuyProductByID made while the
// store is ready. Reports go out only over a running connection. Main thread only.
//
// The script's function and the payload belong to the purchase that was started with them and
// are let go when its outcome arrives. A confirmed purchase lets a new one start while it still
// waits for its own outcome, so each started purchase is kept, oldest first, until the store
// answers for its product. An outcome of another product (a deferred or restored purchase nobody
// started in this run) calls no script function; it is reported with the payload stored by a
// purchase of an earlier run, or with none.
//
// A destroyed manager calls no script function and no longer answers the store: a purchase it
// hears of is left pending with the store, which delivers it again at the next start.
//
// Receipts are proofs of purchase: the log shows only their length and last characters.
class IAPManager : public TessorEngine::Utility::MonoBehaviourSingle<IAPManager>, public sdk::StoreListener {
 public:
  // Scripts read the store's products but cannot change them.
  using ProductList = bridge::HostReadOnlyList<std::shared_ptr<sdk::Product>>;
  using CustomProductList = bridge::HostList<std::shared_ptr<CustomProduct>>;
  using ClientEvent = TessorEngine::ClientEvents::ClientEvent;

  // What the manager needs of the sign-in manager, which sits above the services: the signed-in
  // player's account id (empty when none) and the game server's network manager (null when none).
  // The start-up installs both; without them there is no account and no network.
  struct SignInAccess {
    std::function<std::string()> accountId;
    std::function<QVNetwork::NetManager*()> network;
  };
  static inline SignInAccess SignIn;

  static constexpr int MsgPurchaseReport = 20007001;
  static constexpr int EventPurchaseReport = 100022;
  static constexpr const char* ReceiptKey = "ReceiptKey";
  // Spelled so: the stored key of the last started purchase's payload.
  static constexpr const char* PayloadKey = "PayloadtKey";
  // An unreadable pending list is moved here (or to the first free "ReceiptKey.bad.N").
  static constexpr const char* BadReceiptKey = "ReceiptKey.bad";
  // Started purchases still waiting for their outcome; a purchase beyond them is refused at once.
  static constexpr std::size_t MaxStartedPurchases = 16;

  // Records the ids (each once) and the function, then initialises the store or, once it is
  // ready, fetches the products of this list; then re-sends the pending reports. Null ids: none.
  void AddProduct(const std::optional<std::vector<std::string>>& productIds, const bridge::FunctionHolder& onReady);
  // Both the controller and the extension provider are present (logged at every call).
  bool IsInitialized();
  void BuyProductByID(const std::string& productId, const std::string& payload, const bridge::FunctionHolder& onResult);
  void DoConfirmPendingPurchaseByID(const std::string& productId);
  // Apple platforms only; the others log that it is not supported.
  void RestorePurchases();
  // The store's products, filled at initialisation.
  const std::shared_ptr<ProductList>& Products() const { return products_; }

  // ---- the store's listener ----
  void OnInitialized(const std::shared_ptr<sdk::StoreController>& controller,
                     const std::shared_ptr<sdk::ExtensionProvider>& extensions) override;
  void OnInitializeFailed(sdk::InitializationFailureReason reason) override;
  void OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) override;
  // Always Complete: the server checks the purchase through the report.
  sdk::PurchaseProcessingResult ProcessPurchase(const sdk::PurchaseEventArgs& purchase) override;
  // A null-safe form for scripts (nil arguments: no product).
  sdk::PurchaseProcessingResult ProcessPurchase(const std::shared_ptr<sdk::PurchaseEventArgs>& purchase);
  void OnPurchaseFailed(const std::shared_ptr<sdk::Product>& product, sdk::PurchaseFailureReason reason) override;

  // The listener of client event 100022: removes the first pending report with the answer's receipt.
  void OnPurchaseReportResponse(ClientEvent& event);

  // ---- state, for tests ----
  bool PurchaseInProgress() const { return purchaseInProgress_; }
  std::size_t StartedPurchases() const { return started_.size(); }
  const std::vector<std::string>& ProductIds() const { return productIds_; }
  std::int32_t RetryCount() const { return retryCount_; }
  // The payload of the latest started purchase without an outcome, or empty.
  const std::string& Payload() const;
  // The single-instance state and the store's controller and extensions (kept for the process).
  static void ResetForTests();

  // "<length> chars ...<last 6>": how a receipt appears in the log.
  static std::string MaskedReceipt(const std::string& receipt);

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  struct StartedPurchase {
    std::string productId;
    std::string payload;
    bridge::FunctionHolder onResult;
    bool confirmed = false;
  };

  // False once the manager is destroyed: its answers to the store are ignored (logged).
  bool Answering(const char* what) const;
  // The started purchase that the outcome of the product answers, or started_.end().
  std::deque<StartedPurchase>::iterator AnsweredPurchase(bool success, const std::shared_ptr<sdk::Product>& product,
                                                         sdk::PurchaseFailureReason reason);
  void OnPurchaseResult(bool success, const std::shared_ptr<sdk::Product>& product, sdk::PurchaseFailureReason reason);
  void SavePendingReport(const PBPurchaseReportRequest& report);
  void TrySendPurchaseData();
  // Over a running connection only; false when it was not sent.
  static bool SendReport(const PBPurchaseReportRequest& report);
  void FetchAdditional(const std::vector<std::string>& ids);
  void StartInitialization(const std::vector<std::string>& ids);
  static void CallScript(const bridge::FunctionHolder& function, const char* what,
                         const std::shared_ptr<sdk::Product>& product);

  // The latest started purchase waits for its outcome and is not confirmed.
  bool purchaseInProgress_ = false;
  std::shared_ptr<ProductList> products_ = std::make_shared<ProductList>();
  // Every started purchase without an outcome, oldest first (at most MaxStartedPurchases).
  std::deque<StartedPurchase> started_;
  // The stored payload ("PayloadtKey") no longer belongs to a purchase without an outcome: a
  // purchase of this run wrote it, or an outcome nobody asked for has used it.
  bool storedPayloadUsed_ = false;
  bridge::FunctionHolder initCallback_;
  std::vector<std::string> productIds_;
  // No failed initialisation is retried by itself (scripts call AddProduct again): the count stays
  // 0 and is set to 0 again at every successful initialisation.
  std::int32_t retryCount_ = 0;
  TessorEngine::ClientEvents::ClientEventManager::EventDelegate onReport_{this, &IAPManager::OnPurchaseReportResponse};

  // Shared by every instance for the rest of the process.
  static inline std::shared_ptr<sdk::StoreController> storeController_;
  static inline std::shared_ptr<sdk::ExtensionProvider> extensionProvider_;
};

}  // namespace club
