// The script tables of the purchase manager and the local store, used from Lua as a script author
// would, wrong arguments included.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app/LocalDatabaseManager.h"
#include "platform/bridge/Bridge.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/sdk/StoreSdk.h"
#include "services/IAPManager.h"
#include "tests/net/NetLuaFixture.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Clears the store's static call record around each test, so a test can count its own store calls
// from zero.
class StoreTablesTest : public NetLuaFixture {
 protected:
  // The store and the manager are reset before the base set-up, so that it does not start with
  // state from an earlier test.
  void SetUp() override {
    sdk::StoreSdk::Reset();
    IAPManager::ResetForTests();
    NetLuaFixture::SetUp();
  }
  void TearDown() override {
    sdk::StoreSdk::Reset();
    NetLuaFixture::TearDown();
  }

  // Each chunk raises an error whose first line contains the text.
  void ExpectErrors(const Rows& rows) {
    for (const auto& [code, expected] : rows) {
      const std::string error = ErrorOf(code);
      // Looks for a fragment, not the whole text, so a row may give just the part that matters,
      // such as "bad argument #4 to 'BuyProductByID'".
      EXPECT_NE(error.find(expected), std::string::npos) << code << "\n  raised: " << error;
    }
  }

};

TEST_F(StoreTablesTest, NamesInRegistrationOrder) {
  using Names = std::vector<std::string>;
  // Order counts, since the vectors are compared element by element. GetInstance and Instance are
  // absent because they belong to the base table checked next, through which scripts reach
  // IAPManager.Instance.
  EXPECT_EQ(bridge::conformance::Names(*Lua(), "IAPManager"),
            (Names{"__gc", "AddProduct", "IsInitialized", "BuyProductByID", "DoConfirmPendingPurchaseByID",
                   "RestorePurchases", "OnInitialized", "OnInitializeFailed", "ProcessPurchase", "OnPurchaseFailed",
                   "__eq", "__tostring", "Products"}));
  EXPECT_EQ(bridge::conformance::BaseName(*Lua(), "IAPManager"), "TessorEngine.Utility.MonoBehaviourSingle<IAPManager>");
  EXPECT_EQ(bridge::conformance::Names(*Lua(), "LocalDatabaseManager"),
            (Names{"__gc", "SetStringDatabase", "GetStringDatabase", "SetIntDatabase", "GetIntDatabase",
                   "SetBoolDatabase", "GetBoolDatabase", "ExistKey", "DeleteKey", "__eq", "__tostring"}));
  EXPECT_EQ(bridge::conformance::BaseName(*Lua(), "LocalDatabaseManager"), "engine.Component");
  // A new list turns into its type's name as text, which shows that the table exists and its
  // constructor works.
  EXPECT_EQ(Eval("System.Collections.Generic.List_CustomProduct.New()"), "System.Collections.Generic.List_CustomProduct");
}

TEST_F(StoreTablesTest, PurchaseManagerCountsTypesAndNilInstance) {
  // Globals, so every row below can use the same manager and list.
  Run("iap = Lua2CsBridge.GetIapManger() ids = System.Collections.Generic.List_string.New()");
  // OnInitializeFailed has two forms, so a wrong count is reported against the method by name.
  // Methods with a single form report the count itself.
  const std::string invalidFailed = "invalid arguments to method: IAPManager.OnInitializeFailed";
  // A colon call counts iap as the first argument: iap:AddProduct(ids) has 2, and the 5 in
  // iap:BuyProductByID('a', 'p', 5) is argument #4. The IsInitialized(nil) row uses a dot, so its
  // count is right and the nil instance is what fails. Products belongs to an instance, so reading
  // it from the table raises an error.
  ExpectErrors({
      {"iap:AddProduct(ids)", texts::NoOverload(2)},
      {"iap:AddProduct(ids, nil, nil)", texts::NoOverload(4)},
      {"iap:IsInitialized(1)", texts::NoOverload(2)},
      {"iap:BuyProductByID('a', 'p')", texts::NoOverload(3)},
      {"iap:DoConfirmPendingPurchaseByID()", texts::NoOverload(1)},
      {"iap:RestorePurchases(1)", texts::NoOverload(2)},
      {"iap:OnInitialized(nil)", texts::NoOverload(2)},
      {"iap:ProcessPurchase()", texts::NoOverload(1)},
      {"iap:OnPurchaseFailed(nil)", texts::NoOverload(2)},
      {"iap:OnInitializeFailed()", invalidFailed},
      {"iap:OnInitializeFailed(reason, 'm', 'extra')", invalidFailed},
      // A Lua table is no host list: the error names the list type.
      {"iap:AddProduct({'a'}, nil)", texts::Expected("System.Collections.Generic.List_string", "table")},
      {"iap:BuyProductByID('a', 'p', 5)", "bad argument #4 to 'BuyProductByID'"},
      {"IAPManager.IsInitialized(nil)", std::string(texts::kNullReference)},
      {"return IAPManager.Products", texts::AttemptToIndex("Products")},
  });
  // The misuse called nothing: the store was never asked.
  EXPECT_TRUE(sdk::StoreSdk::Calls().empty());
  EXPECT_FALSE(console.Contains("IAPManager Purchasing isInitialized"));
}

TEST_F(StoreTablesTest, PurchaseManagerCallsFromLua) {
  Run("iap = Lua2CsBridge.GetIapManger()");
  // The reasons are host enum values, handed to Lua as globals so that the chunks can pass them
  // with their own type.
  SetGlobal("noProducts", sdk::InitializationFailureReason::NoProductsAvailable);
  SetGlobal("declined", sdk::PurchaseFailureReason::PaymentDeclined);
  // The one- and two-argument forms, chosen by the count; a nil message is none.
  Run("iap:OnInitializeFailed(noProducts)");
  Run("iap:OnInitializeFailed(noProducts, 'the catalogue is empty')");
  Run("iap:OnInitializeFailed(noProducts, nil)");
  // All three calls log the fixed warning, while the text appears once, from the call that
  // supplied it.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "IAPManager No products available for purchase!"), 3u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "the catalogue is empty"), 1u);
  // The message may be nil but the reason may not.
  EXPECT_EQ(ErrorOf("iap:OnInitializeFailed(nil)"), texts::kNullReference);
  // The failure reason converts, the product may be nil; the processing result comes back.
  Run("iap:OnPurchaseFailed(nil, declined)");
  EXPECT_TRUE(console.Contains("reason PaymentDeclined"));
  // A nil product is accepted here, and the returned enum value reads as its name.
  EXPECT_EQ(Eval("iap:ProcessPurchase(nil)"), "Complete");
  EXPECT_EQ(Eval("iap:IsInitialized()"), "false");
  EXPECT_EQ(Eval("iap.Products ~= nil"), "true");
  EXPECT_EQ(Eval("iap == Lua2CsBridge.GetIapManger()"), "true");
  // The bridge's getter and the singleton property lead to the same manager.
  EXPECT_EQ(Eval("iap == IAPManager.Instance"), "true");
  // A list of ids and nil for it both start the store.
  Run("ids = System.Collections.Generic.List_string.New() ids:Add('a') ids:Add('b') iap:AddProduct(ids, nil)");
  Run("iap:AddProduct(nil, nil)");
  // Read after both AddProduct calls, so the first entry belongs to the list and the second to
  // nil.
  const auto calls = sdk::StoreSdk::Calls();
  // Fatal on a wrong count, because the next lines index both entries.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(calls[1].arguments.empty());
  // The nil call sent no ids to the store, yet the manager still holds a and b from the first
  // call: nil adds nothing and clears nothing.
  EXPECT_EQ(IAPManager::Instance()->ProductIds(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StoreTablesTest, LocalStoreEdgeCases) {
  // The getter for strings works with or without a default, so 0 and 3 arguments both end in this
  // text. The int and bool getters need their default, and a key alone is refused with a count of
  // 1. These are dot calls, so no instance is counted.
  const std::string invalidGet = "invalid arguments to method: LocalDatabaseManager.GetStringDatabase";
  ExpectErrors({
      {"LocalDatabaseManager.GetIntDatabase('k')", texts::NoOverload(1)},
      {"LocalDatabaseManager.GetBoolDatabase('k')", texts::NoOverload(1)},
      {"LocalDatabaseManager.GetStringDatabase()", invalidGet},
      {"LocalDatabaseManager.GetStringDatabase('k', 0, 0)", invalidGet},
      {"LocalDatabaseManager.SetStringDatabase('k')", texts::NoOverload(1)},
      {"LocalDatabaseManager.SetIntDatabase('k', {})", "bad argument #2 to 'SetIntDatabase'"},
      {"LocalDatabaseManager.ExistKey()", texts::NoOverload(0)},
  });
  Run("LocalDatabaseManager.SetStringDatabase('name', 'Ada')");
  // A missing key and an empty key both read as empty text, so ExistKey is what tells a missing
  // key from a stored empty one.
  const Rows reads = {
      {"LocalDatabaseManager.GetStringDatabase('name')", "Ada"},
      {"LocalDatabaseManager.GetStringDatabase('name', nil)", "Ada"},
      {"LocalDatabaseManager.GetStringDatabase('missing')", ""},
      {"LocalDatabaseManager.GetStringDatabase('')", ""},
      {"LocalDatabaseManager.GetIntDatabase('missing', 0)", "0"},
      {"LocalDatabaseManager.ExistKey('name')", "true"},
      {"LocalDatabaseManager.ExistKey('')", "false"},
  };
  for (const auto& [expression, expected] : reads) EXPECT_EQ(Eval(expression), expected) << expression;

  // Every Lua value but nil and false stores 1: the number 0 too.
  const Rows flags = {{"0", "1"}, {"true", "1"}, {"'no'", "1"}, {"{}", "1"}, {"false", "0"}, {"nil", "0"}};
  // Each pass overwrites the same key, so a value left by the row before would show up as a
  // mismatch wherever the expected result changes.
  for (const auto& [value, stored] : flags) {
    Run("LocalDatabaseManager.SetBoolDatabase('flag', " + value + ")");
    // Reading the flag with the int getter shows the stored number itself: 'no' is stored as 1,
    // and the bool getter then gives true.
    EXPECT_EQ(std::to_string(LocalDatabaseManager::GetIntDatabase("flag")), stored) << value;
    EXPECT_EQ(Eval("LocalDatabaseManager.GetBoolDatabase('flag', false)"), stored == "1" ? "true" : "false");
  }
  // Numbers are truncated to 32 bits; numeric texts are numbers.
  Run("LocalDatabaseManager.SetIntDatabase('n', 7.9)");
  // The fraction is dropped, not rounded: 7.9 gives 7 and not 8.
  EXPECT_EQ(Eval("LocalDatabaseManager.GetIntDatabase('n', 0)"), "7");
  Run("LocalDatabaseManager.SetIntDatabase('n', '12')");
  EXPECT_EQ(LocalDatabaseManager::GetIntDatabase("n"), 12);

  // An empty key leaves the stored preferences unchanged.
  const std::vector<std::string> before = {LocalDatabaseManager::GetStringDatabase("name"),
                                           std::to_string(LocalDatabaseManager::GetIntDatabase("n"))};
  // All five calls share one chunk, so an error in one would stop those after it. A nil key for
  // the string setter is treated like an empty one and raises nothing.
  Run("LocalDatabaseManager.SetStringDatabase('', 'x') LocalDatabaseManager.SetIntDatabase('', 3)"
      " LocalDatabaseManager.SetBoolDatabase('', true) LocalDatabaseManager.SetStringDatabase(nil, 'x')"
      " LocalDatabaseManager.DeleteKey('')");
  // Asks the preferences directly, so the answer does not depend on how ExistKey treats an empty
  // key.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(""));
  EXPECT_EQ(before, (std::vector<std::string>{LocalDatabaseManager::GetStringDatabase("name"),
                                              std::to_string(LocalDatabaseManager::GetIntDatabase("n"))}));

  Run("LocalDatabaseManager.DeleteKey('name')");
  EXPECT_EQ(Eval("LocalDatabaseManager.ExistKey('name')"), "false");
  // The component's equality: both nil, or the same live object.
  EXPECT_EQ(Eval("LocalDatabaseManager.__eq(nil, nil)"), "true");
  // __eq is called by name because Lua's own == does not consult it when one side is nil.
  EXPECT_EQ(Eval("LocalDatabaseManager.__eq(Lua2CsBridge.GetIapManger(), nil)"), "false");
  // Two separate calls return the same live manager, so the result is true.
  EXPECT_EQ(Eval("LocalDatabaseManager.__eq(Lua2CsBridge.GetIapManger(), Lua2CsBridge.GetIapManger())"), "true");
}

}  // namespace
}  // namespace club::test
