#include <memory>

#include "bindings/services/StoreWraps.h"
#include "platform/sdk/StoreSdk.h"

namespace club::bindings {

void ProductWrap::Register(bridge::LuaState& L) {
  // Read-only: the store owns its products. The definition and the metadata are handed out as
  // copies of their own (a product's members share its address, so they get no proxies of theirs).
  L.BeginClass<sdk::Product>("Product", "sdk.Product");
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("definition", bridge::Get<[](sdk::Product& product) {
               return std::make_shared<sdk::ProductDefinition>(product.definition);
             }>,
             nullptr);
  L.Variable("metadata", bridge::Get<[](sdk::Product& product) {
               return std::make_shared<sdk::ProductMetadata>(product.metadata);
             }>,
             nullptr);
  L.Variable("availableToPurchase", bridge::Get<&sdk::Product::availableToPurchase>, nullptr);
  L.Variable("receipt", bridge::Get<&sdk::Product::receipt>, nullptr);
  L.Variable("transactionID", bridge::Get<&sdk::Product::transactionID>, nullptr);
  L.Variable("hasReceipt", bridge::Get<&sdk::Product::hasReceipt>, nullptr);
  L.EndClass();

  L.BeginClass<sdk::ProductDefinition>("ProductDefinition", "sdk.ProductDefinition");
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("id", bridge::Get<&sdk::ProductDefinition::id>, nullptr);
  L.Variable("storeSpecificId", bridge::Get<&sdk::ProductDefinition::storeSpecificId>, nullptr);
  L.EndClass();

  L.BeginClass<sdk::ProductMetadata>("ProductMetadata", "sdk.ProductMetadata");
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("localizedPriceString", bridge::Get<&sdk::ProductMetadata::localizedPriceString>, nullptr);
  L.Variable("localizedTitle", bridge::Get<&sdk::ProductMetadata::localizedTitle>, nullptr);
  L.Variable("localizedDescription", bridge::Get<&sdk::ProductMetadata::localizedDescription>, nullptr);
  L.Variable("isoCurrencyCode", bridge::Get<&sdk::ProductMetadata::isoCurrencyCode>, nullptr);
  L.Variable("localizedPrice", bridge::Get<&sdk::ProductMetadata::localizedPrice>, nullptr);
  L.EndClass();
}

}  // namespace club::bindings
