#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The store-purchasing package as the app sees it: a configuration of products for the standard
// store module, an initialisation answered to a listener, a controller with the store's products,
// purchases with a developer payload, fetches of more products, confirmation of pending purchases
// and the Apple extension's restore. No store is reached from this machine. Main thread only;
// answers arrive in the completion phase of a later frame, except those tests raise themselves.
//
// Launch settings steer it:
// - "StoreProducts": an object of product id -> {"currency", "price" (a number), "priceText",
//   "title", "description", "available"}; only these products are sold. Without the setting every
//   product asked for is sold as "USD", 0.99, "$0.99", titled and described by its id.
// - "StoreInitFailure": 0-2, every initialisation fails with that reason.
// - "StorePurchaseOutcome": -1 (the default) every purchase succeeds, 0-7 it fails with that reason.
// Every receipt the store hands out is unique.

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// What the listener tells the store about a delivered purchase.
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

enum class InitializationFailureReason { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

enum class PurchaseFailureReason {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};

const char* InitializationFailureReasonName(InitializationFailureReason reason);
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);
const char* PurchaseProcessingResultName(PurchaseProcessingResult result);

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
  // The price as the store shows it ("$0.99").
  std::string localizedPriceString;
  std::string localizedTitle;
  std::string localizedDescription;
  // ISO 4217 code of the price's currency.
  std::string isoCurrencyCode;
  // The price as a decimal number.
  double localizedPrice = 0.0;
};

// One product of the store. The receipt and transaction id are those of its latest purchase.
class Product {
 public:
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = true;
  std::optional<std::string> receipt;
  std::optional<std::string> transactionID;

  bool hasReceipt() const { return receipt.has_value() && !receipt->empty(); }
};

class ProductCollection {
 public:
  // Null when the store has no product of that id.
  std::shared_ptr<Product> WithID(const std::string& id) const;
  const std::vector<std::shared_ptr<Product>>& all() const { return all_; }

 private:
  friend class StoreController;
  friend class StoreSdk;
  std::vector<std::shared_ptr<Product>> all_;
};

// The controller handed over by a successful initialisation.
class StoreController {
 public:
  using FetchDone = std::function<void()>;
  using FetchFailed = std::function<void(InitializationFailureReason reason)>;

  const ProductCollection& products() const { return products_; }
  // The outcome reaches the listener: ProcessPurchase or OnPurchaseFailed.
  void InitiatePurchase(const std::shared_ptr<Product>& product, const std::string& payload);
  // Adds the products the store sells (each once) and answers in a later frame.
  void FetchAdditionalProducts(const std::vector<ProductDefinition>& products, FetchDone onSuccess,
                               FetchFailed onFailure);
  // Finishes a purchase that the listener left pending.
  void ConfirmPendingPurchase(const std::shared_ptr<Product>& product);

 private:
  friend class StoreSdk;
  ProductCollection products_;
};

class AppleExtensions {
 public:
  // The answer (true: the restore went through) comes in a later frame; restored purchases
  // arrive through the listener's ProcessPurchase.
  void RestoreTransactions(std::function<void(bool)> done);
};

class ExtensionProvider {
 public:
  AppleExtensions* GetAppleExtensions() { return &apple_; }

 private:
  AppleExtensions apple_;
};

struct PurchaseEventArgs {
  std::shared_ptr<Product> purchasedProduct;
};

// What the app implements to hear the store.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(const std::shared_ptr<StoreController>& controller,
                             const std::shared_ptr<ExtensionProvider>& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
  // `product` is null when the store knows no product for the answer.
  virtual void OnPurchaseFailed(const std::shared_ptr<Product>& product, PurchaseFailureReason reason) = 0;
};

struct StandardPurchasingModule {
  static StandardPurchasingModule Instance() { return {}; }
  std::string storeName = "GooglePlay";
};

class ConfigurationBuilder {
 public:
  static ConfigurationBuilder Instance(const StandardPurchasingModule& module) { return ConfigurationBuilder(module); }
  ConfigurationBuilder& AddProduct(const std::string& id, ProductType type);
  const std::vector<ProductDefinition>& products() const { return products_; }
  const StandardPurchasingModule& module() const { return module_; }

 private:
  explicit ConfigurationBuilder(StandardPurchasingModule module) : module_(std::move(module)) {}
  StandardPurchasingModule module_;
  std::vector<ProductDefinition> products_;
};

class StoreSdk {
 public:
  struct Call {
    std::string name;
    std::vector<std::string> arguments;
  };

  // Answers the listener in a later frame; it is held weakly (a listener gone hears nothing).
  static void Initialize(std::weak_ptr<StoreListener> listener, const ConfigurationBuilder& configuration);

  // ---- tests ----
  // The next initialisation fails with the reason (and the message, through the two-argument form).
  static void FailNextInitialization(InitializationFailureReason reason,
                                     std::optional<std::string> message = std::nullopt);
  // The next fetch fails with the reason.
  static void FailNextFetch(InitializationFailureReason reason);
  // While on, started purchases wait for DeliverPurchase or FailPurchase.
  static void HoldPurchases(bool hold);
  // The product's purchase goes through (the waiting one, or one the store delivers by itself: a
  // deferred or restored purchase): a new receipt, then the listener's ProcessPurchase at once.
  // Returns the receipt; empty when no listener or no such product.
  static std::string DeliverPurchase(const std::string& productId);
  // The listener's OnPurchaseFailed at once (the product null when the store has none of the id).
  static void FailPurchase(const std::string& productId, PurchaseFailureReason reason);
  static void SetRestoreAnswer(bool answer);
  // The product id of the purchase that waits for its outcome, or of one left pending.
  static std::optional<std::string> WaitingPurchase();
  static std::optional<std::string> PendingConfirmation();

  static std::vector<Call> Calls();
  static constexpr std::size_t MaxKeptCalls = 4096;
  // Everything back to the start; answers on their way are dropped.
  static void Reset();

 private:
  friend class StoreController;
  friend class AppleExtensions;
};

}  // namespace sdk
