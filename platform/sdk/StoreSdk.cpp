/*
 * Acts as the in-app store: it sells products from the launch settings, runs one purchase at a
 * time and reports to the app's StoreListener. Initialize must succeed first, since it installs
 * the controller and listener that purchases depend on. InitiatePurchase then marks a purchase as
 * waiting, and DeliverPurchase or FailPurchase ends it, either from a posted answer or directly
 * from a test while purchases are held. A delivery that the listener leaves Pending is remembered
 * until ConfirmPendingPurchase names the same product. Calls are recorded in order, and Reset
 * drops the whole state with the answers still posted.
 */
#include "platform/sdk/StoreSdk.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "platform/sdk/LaterCompletion.h"

namespace sdk {

namespace {

struct Waiting {
  std::string productId;
  std::string payload;
};

// Whether a message is present decides which OnInitializeFailed overload the listener gets.
struct InitFailure {
  InitializationFailureReason reason;
  std::optional<std::string> message;
};

struct State {
  std::deque<StoreSdk::Call> calls;
  // This and the next field are used up by the first call that reads them, so each fails one call
  // only.
  std::optional<InitFailure> nextInitFailure;
  std::optional<InitializationFailureReason> nextFetchFailure;
  bool hold = false;
  bool restoreAnswer = true;
  // Those of the latest successful initialisation.
  std::weak_ptr<StoreListener> listener;
  std::shared_ptr<StoreController> controller;
  // At most one purchase waits. It is set when the purchase is started, not when it is answered,
  // so a second request in the same frame already finds it.
  std::optional<Waiting> waiting;
  // Holds one product id: a later Pending delivery replaces an earlier one that was not confirmed.
  std::optional<std::string> pendingConfirmation;
  // Answers of a reset store are dropped.
  std::shared_ptr<int> generation = std::make_shared<int>(0);
};

State& Sdk() {
  static State state;
  return state;
}

void Record(std::string name, std::vector<std::string> arguments) {
  auto& calls = Sdk().calls;
  calls.push_back({std::move(name), std::move(arguments)});
  while (calls.size() > StoreSdk::MaxKeptCalls) calls.pop_front();
}

void Later(std::function<void()> call) { PostLater(Sdk().generation, std::move(call)); }

// A reason from a setting, when it holds a whole number in [0, last].
template <class Reason>
std::optional<Reason> ReasonSetting(const char* name, int last) {
  // The fallback of -1 lies outside the range because 0 is already a reason. With `last` 2, the
  // values 0 to 2 give a reason, and 3 or -1 give none.
  const int value = engine::LaunchSettings::Get<int>(name, -1);
  if (value < 0 || value > last) return std::nullopt;
  return static_cast<Reason>(value);
}

// A new product as the store sells it, or null when the store does not sell that id.
std::shared_ptr<Product> Sold(const ProductDefinition& definition) {
  const nlohmann::json& settings = engine::LaunchSettings::GetSettings();
  const auto catalogue = settings.is_object() ? settings.find("StoreProducts") : settings.end();
  // Without a catalogue object each id is sold with default facts. With one, only the ids it lists
  // are sold.
  const bool listed = catalogue != settings.end() && catalogue->is_object();
  nlohmann::json facts = nlohmann::json::object();
  if (listed) {
    const auto entry = catalogue->find(definition.id);
    if (entry == catalogue->end()) return nullptr;
    // An entry that is not an object, such as true, still lists the product, and `facts` stays
    // empty so that the defaults below apply.
    if (entry->is_object()) facts = *entry;
  }
  // A key that is absent or does not hold text gives the fallback, so one mistyped fact does not
  // stop the product from being sold.
  auto text = [&](const char* key, const std::string& fallback) {
    const auto it = facts.find(key);
    return it != facts.end() && it->is_string() ? it->get<std::string>() : fallback;
  };
  auto product = std::make_shared<Product>();
  product->definition = definition;
  if (product->definition.storeSpecificId.empty()) product->definition.storeSpecificId = definition.id;
  product->metadata.isoCurrencyCode = text("currency", "USD");
  const auto price = facts.find("price");
  product->metadata.localizedPrice = price != facts.end() && price->is_number() ? price->get<double>() : 0.99;
  product->metadata.localizedPriceString = text("priceText", "$0.99");
  product->metadata.localizedTitle = text("title", definition.id);
  product->metadata.localizedDescription = text("description", definition.id);
  const auto available = facts.find("available");
  // Only an explicit false makes the product unavailable; an absent or non-boolean value leaves it
  // for sale.
  product->availableToPurchase = available == facts.end() || !available->is_boolean() || available->get<bool>();
  return product;
}

std::string TransactionId() {
  // A per-process part keeps receipts unique across runs, the counter (never reset) within one.
  static std::uint64_t count = 0;
  // Two random draws fill the upper and lower halves, and the text uses the low 48 bits. A run
  // value of 0x00AB12CD0042 with the first count gives "GPA.00AB-12CD-0042-00001". Five digits are
  // the least width, and larger counts simply grow longer.
  static const std::uint64_t run = std::random_device{}() * 0x100000000ULL + std::random_device{}();
  char text[64];
  std::snprintf(text, sizeof text, "GPA.%04X-%04X-%04X-%05llu", static_cast<unsigned>(run >> 32 & 0xFFFF),
                static_cast<unsigned>(run >> 16 & 0xFFFF), static_cast<unsigned>(run & 0xFFFF),
                static_cast<unsigned long long>(++count));
  return text;
}

// The listener's OnPurchaseFailed; `endsWaiting`: the answer is that of the waiting purchase.
void Fail(const std::string& productId, PurchaseFailureReason reason, bool endsWaiting) {
  State& state = Sdk();
  // Without a living listener nothing happens at all: no record is made and a waiting purchase
  // stays as it is.
  auto listener = state.listener.lock();
  if (!listener) return;
  // Null when there is no controller or it does not hold the id, so the listener can be given a
  // null product.
  const auto product = state.controller ? state.controller->products().WithID(productId) : nullptr;
  // Refusals pass `endsWaiting` as false, because they may name the very product that waits: a
  // second request for "a" is refused while the first "a" goes on. The slot is freed before the
  // listener is called, so the listener can start another purchase from its callback.
  if (endsWaiting && state.waiting && state.waiting->productId == productId) state.waiting.reset();
  Record("FailPurchase", {productId, PurchaseFailureReasonName(reason)});
  listener->OnPurchaseFailed(product, reason);
}

// Compares pointers, not ids. A product object from an earlier controller is not known here, even
// when this controller sells the same id.
bool Known(const StoreController& controller, const std::shared_ptr<Product>& product) {
  const auto& all = controller.products().all();
  return product && std::find(all.begin(), all.end(), product) != all.end();
}

}  // namespace

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "Unknown";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

const char* PurchaseProcessingResultName(PurchaseProcessingResult result) {
  return result == PurchaseProcessingResult::Complete ? "Complete" : "Pending";
}

// Searches in the order the products were added and returns null when none has the id.
std::shared_ptr<Product> ProductCollection::WithID(const std::string& id) const {
  for (const auto& product : all_) {
    if (product->definition.id == id) return product;
  }
  return nullptr;
}

// The store-specific id starts out equal to the product's own id. Repeated ids are kept here;
// Initialize takes the first and skips the rest.
ConfigurationBuilder& ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
  products_.push_back({id, id, type});
  return *this;
}

void StoreController::InitiatePurchase(const std::shared_ptr<Product>& product, const std::string& payload) {
  const std::string id = product ? product->definition.id : std::string();
  Record("InitiatePurchase", {id, payload});
  State& state = Sdk();
  // Known comes first because it also turns away a null product, which the availability test would
  // otherwise dereference.
  if (!Known(*this, product) || !product->availableToPurchase) {
    Later([id] { Fail(id, PurchaseFailureReason::ProductUnavailable, false); });
    return;
  }
  if (state.waiting) {
    // The waiting purchase goes on.
    Later([id] { Fail(id, PurchaseFailureReason::ExistingPurchasePending, false); });
    return;
  }
  // From here on the purchase counts as waiting. When purchases are held no answer is posted, and
  // it stays so until DeliverPurchase or FailPurchase is called for it or a new initialisation
  // clears it.
  state.waiting = Waiting{id, payload};
  if (state.hold) return;
  // Read now, so the outcome belongs to the moment of the request. No valid reason in the setting
  // means that the purchase succeeds.
  const auto failure = ReasonSetting<PurchaseFailureReason>("StorePurchaseOutcome", 7);
  Later([id, failure] {
    // A test may have answered it meanwhile.
    if (!Sdk().waiting || Sdk().waiting->productId != id) return;
    if (failure) {
      StoreSdk::FailPurchase(id, *failure);
    } else {
      StoreSdk::DeliverPurchase(id);
    }
  });
}

void StoreController::FetchAdditionalProducts(const std::vector<ProductDefinition>& products, FetchDone onSuccess,
                                              FetchFailed onFailure) {
  std::vector<std::string> ids;
  for (const auto& definition : products) ids.push_back(definition.id);
  Record("FetchAdditionalProducts", ids);
  // Taken when the call is made, so of two fetches in one frame the first gets the failure
  // whatever the order of answers.
  const auto failure = std::exchange(Sdk().nextFetchFailure, std::nullopt);
  // The answer holds the controller weakly and does not keep it alive. The shared pointer has to
  // come from the state, as `this` alone cannot give one; for a controller that is not the current
  // one it stays empty, and no products are added.
  std::weak_ptr<StoreController> self =
      Sdk().controller.get() == this ? std::weak_ptr<StoreController>(Sdk().controller) : std::weak_ptr<StoreController>();
  Later([self, products, failure, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
    if (failure) {
      if (onFailure) onFailure(*failure);
      return;
    }
    if (auto controller = self.lock()) {
      for (const auto& definition : products) {
        // Products already held keep their object, so pointers the app has stay known and their
        // receipts are not lost. Ids that the store does not sell are left out without a failure.
        if (controller->products_.WithID(definition.id)) continue;
        if (auto product = Sold(definition)) controller->products_.all_.push_back(std::move(product));
      }
    }
    if (onSuccess) onSuccess();
  });
}

void StoreController::ConfirmPendingPurchase(const std::shared_ptr<Product>& product) {
  const std::string id = product ? product->definition.id : std::string();
  Record("ConfirmPendingPurchase", {id});
  // An id other than the remembered one changes nothing. The call is recorded either way, with an
  // empty id for a null product.
  if (Sdk().pendingConfirmation == id) Sdk().pendingConfirmation.reset();
}

void AppleExtensions::RestoreTransactions(std::function<void(bool)> done) {
  Record("RestoreTransactions", {});
  const bool answer = Sdk().restoreAnswer;
  Later([answer, done = std::move(done)] {
    if (done) done(answer);
  });
}

void StoreSdk::Initialize(std::weak_ptr<StoreListener> listener, const ConfigurationBuilder& configuration) {
  std::vector<std::string> ids;
  for (const auto& definition : configuration.products()) ids.push_back(definition.id);
  Record("Initialize", ids);
  // A failure queued by FailNextInitialization goes before the setting and is used up here, while
  // the setting is read anew for each call that has none queued.
  std::optional<InitFailure> failure = std::exchange(Sdk().nextInitFailure, std::nullopt);
  if (!failure) {
    if (auto reason = ReasonSetting<InitializationFailureReason>("StoreInitFailure", 2)) failure = InitFailure{*reason, {}};
  }
  Later([listener = std::move(listener), definitions = configuration.products(), failure] {
    // The listener is held weakly until the answer, so an app that has let it go hears nothing and
    // the current controller stays in place.
    auto target = listener.lock();
    if (!target) return;
    if (failure) {
      if (failure->message) {
        target->OnInitializeFailed(failure->reason, *failure->message);
      } else {
        target->OnInitializeFailed(failure->reason);
      }
      return;
    }
    auto controller = std::make_shared<StoreController>();
    for (const auto& definition : definitions) {
      // The first definition of an id wins, which keeps WithID unambiguous.
      if (controller->products_.WithID(definition.id)) continue;
      if (auto product = Sold(definition)) controller->products_.all_.push_back(std::move(product));
    }
    if (controller->products_.all_.empty()) {
      target->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
      return;
    }
    State& state = Sdk();
    // The state changes only once success is certain, so a failed attempt leaves an earlier
    // controller working. It changes before OnInitialized, so that the listener can buy from
    // inside that callback. A purchase waiting from before is forgotten.
    state.controller = controller;
    state.listener = listener;
    state.waiting.reset();
    target->OnInitialized(controller, std::make_shared<ExtensionProvider>());
  });
}

void StoreSdk::FailNextInitialization(InitializationFailureReason reason, std::optional<std::string> message) {
  Sdk().nextInitFailure = InitFailure{reason, std::move(message)};
}

void StoreSdk::FailNextFetch(InitializationFailureReason reason) {
  Sdk().nextFetchFailure = reason;
}

void StoreSdk::HoldPurchases(bool hold) {
  Sdk().hold = hold;
}

// Works without a waiting purchase too, in which case the payload is empty. It returns the
// receipt, or an empty string when the listener is gone or the product is not held.
std::string StoreSdk::DeliverPurchase(const std::string& productId) {
  State& state = Sdk();
  auto listener = state.listener.lock();
  const auto product = state.controller ? state.controller->products().WithID(productId) : nullptr;
  if (!listener || !product) return {};
  std::string payload;
  if (state.waiting && state.waiting->productId == productId) {
    payload = state.waiting->payload;
    // Freed before ProcessPurchase, so that the listener can start the next purchase while
    // handling this one.
    state.waiting.reset();
  }
  const std::string transaction = TransactionId();
  const nlohmann::json inner = {{"orderId", transaction}, {"productId", productId}, {"developerPayload", payload}};
  // "Payload" holds the inner object as text, not as nested JSON, so a reader has to parse the
  // receipt and then parse that string again.
  const std::string receipt =
      nlohmann::json{{"Store", "GooglePlay"}, {"TransactionID", transaction}, {"Payload", inner.dump()}}.dump();
  // The listener receives this same product object, so the receipt and transaction id must be in
  // place before ProcessPurchase is called.
  product->receipt = receipt;
  product->transactionID = transaction;
  Record("DeliverPurchase", {productId, transaction});
  const PurchaseProcessingResult result = listener->ProcessPurchase(PurchaseEventArgs{product});
  Record("ProcessPurchase", {productId, PurchaseProcessingResultName(result)});
  // Stored after the listener has returned. A Complete result does not clear an id that is still
  // pending from an earlier delivery.
  if (result == PurchaseProcessingResult::Pending) Sdk().pendingConfirmation = productId;
  return receipt;
}

void StoreSdk::FailPurchase(const std::string& productId, PurchaseFailureReason reason) {
  Fail(productId, reason, true);
}

void StoreSdk::SetRestoreAnswer(bool answer) {
  Sdk().restoreAnswer = answer;
}

std::optional<std::string> StoreSdk::WaitingPurchase() {
  const auto& waiting = Sdk().waiting;
  return waiting ? std::optional<std::string>(waiting->productId) : std::nullopt;
}

std::optional<std::string> StoreSdk::PendingConfirmation() {
  return Sdk().pendingConfirmation;
}

std::vector<StoreSdk::Call> StoreSdk::Calls() {
  return {Sdk().calls.begin(), Sdk().calls.end()};
}

// The transaction counter lies outside State, so ids stay unique across resets. A controller that
// the app still holds is no longer the current one, and purchases need a new Initialize.
void StoreSdk::Reset() {
  Sdk() = State();
}

}  // namespace sdk
