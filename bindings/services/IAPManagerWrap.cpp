#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/services/StoreWraps.h"
#include "platform/bridge/Containers.h"
#include "services/IAPManager.h"

namespace club::bindings {

namespace {

using Single = TessorEngine::Utility::MonoBehaviourSingle<IAPManager>;
using TextList = bridge::HostList<std::string>;

void AddProduct(IAPManager* manager, std::shared_ptr<TextList> ids, bridge::FunctionHolder onReady) {
  manager->AddProduct(ids ? std::optional<std::vector<std::string>>(ids->items) : std::nullopt, onReady);
}

}  // namespace

void IAPManagerWrap::Register(bridge::LuaState& L) {
  // The store package's enumerations as scripts meet them: values only, no table.
  L.RegisterEnum<sdk::PurchaseProcessingResult>(
      "sdk.PurchaseProcessingResult",
      {{"Complete", sdk::PurchaseProcessingResult::Complete}, {"Pending", sdk::PurchaseProcessingResult::Pending}});
  L.RegisterEnum<sdk::InitializationFailureReason>(
      "sdk.InitializationFailureReason",
      {{"PurchasingUnavailable", sdk::InitializationFailureReason::PurchasingUnavailable},
       {"NoProductsAvailable", sdk::InitializationFailureReason::NoProductsAvailable},
       {"AppNotKnown", sdk::InitializationFailureReason::AppNotKnown}});
  L.RegisterEnum<sdk::PurchaseFailureReason>(
      "sdk.PurchaseFailureReason",
      {{"PurchasingUnavailable", sdk::PurchaseFailureReason::PurchasingUnavailable},
       {"ExistingPurchasePending", sdk::PurchaseFailureReason::ExistingPurchasePending},
       {"ProductUnavailable", sdk::PurchaseFailureReason::ProductUnavailable},
       {"SignatureInvalid", sdk::PurchaseFailureReason::SignatureInvalid},
       {"UserCancelled", sdk::PurchaseFailureReason::UserCancelled},
       {"PaymentDeclined", sdk::PurchaseFailureReason::PaymentDeclined},
       {"DuplicateTransaction", sdk::PurchaseFailureReason::DuplicateTransaction},
       {"Unknown", sdk::PurchaseFailureReason::Unknown}});

  L.BeginClass<IAPManager, Single>("IAPManager");
  L.Function("AddProduct", bridge::Fixed<&AddProduct>);
  L.Function("IsInitialized", bridge::Fixed<&IAPManager::IsInitialized>);
  L.Function("BuyProductByID", bridge::Fixed<&IAPManager::BuyProductByID>);
  L.Function("DoConfirmPendingPurchaseByID", bridge::Fixed<&IAPManager::DoConfirmPendingPurchaseByID>);
  L.Function("RestorePurchases", bridge::Fixed<&IAPManager::RestorePurchases>);
  L.Function("OnInitialized", bridge::Fixed<[](IAPManager* manager, std::shared_ptr<sdk::StoreController> controller,
                                               std::shared_ptr<sdk::ExtensionProvider> extensions) {
               manager->OnInitialized(controller, extensions);
             }>);
  L.Function("OnInitializeFailed",
             bridge::Overloads<bridge::Case<[](IAPManager* manager, sdk::InitializationFailureReason reason) {
                                 manager->OnInitializeFailed(reason);
                               }>,
                               bridge::Case<[](IAPManager* manager, sdk::InitializationFailureReason reason,
                                               bridge::NullableString message) {
                                 manager->OnInitializeFailed(reason, message.value_or(std::string()));
                               }>>);
  L.Function("ProcessPurchase",
             bridge::Fixed<[](IAPManager* manager, std::shared_ptr<sdk::PurchaseEventArgs> purchase) {
               return manager->ProcessPurchase(purchase);
             }>);
  L.Function("OnPurchaseFailed", bridge::Fixed<[](IAPManager* manager, std::shared_ptr<sdk::Product> product,
                                                  sdk::PurchaseFailureReason reason) {
               manager->OnPurchaseFailed(product, reason);
             }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("Products", bridge::Get<[](IAPManager& manager) { return manager.Products(); }>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
