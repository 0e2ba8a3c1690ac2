/*
 * Makes callback types and typed containers known to the script bridge, so that scripts can build
 * and receive them by name. Delegates go through one helper that registers the type and its
 * constructor together, while containers are registered one by one inside a submodule. The code
 * opens only that submodule, so the module "System" has to be the current one when either Register
 * runs. Each container is given a short name and a full one that must end alike.
 */
#include "bindings/SystemDelegatesWrap.h"

#include "assets/web/LoadWebImageMgr.h"
#include "platform/bridge/Containers.h"
#include "platform/listview/OrvaneListViewTwo.h"
#include "platform/sdk/StoreSdk.h"
#include "core/events/SystemDelegates.h"
#include "services/CustomProduct.h"
#include "services/account/AccountCallbacks.h"

namespace club::bindings {

namespace {
// For "Action_int" the type is registered as "System.Action_int", while the constructor goes into
// the current module under the short name. D appears in no parameter, so each call has to name it.
template <class D>
void Add(bridge::LuaState& L, const char* name) {
  L.RegisterDelegate<D>(std::string("System.") + name);
  L.Function(name, bridge::DelegateConstructor<D>);
}
}  // namespace

void SystemDelegatesWrap::Register(bridge::LuaState& L) {
  Add<System::Action>(L, "Action");
  Add<System::Action_int>(L, "Action_int");
  Add<System::Action_float>(L, "Action_float");
  Add<System::Action_bool>(L, "Action_bool");
  Add<System::Action_string>(L, "Action_string");
  Add<System::Action_int_int>(L, "Action_int_int");
  Add<System::Action_int_int_int>(L, "Action_int_int_int");
  Add<System::Action_float_float>(L, "Action_float_float");
  Add<System::Action_int_string>(L, "Action_int_string");
  Add<System::Action_string_string>(L, "Action_string_string");
  Add<System::Action_GameObject>(L, "Action_GameObject");
  // The script name comes from the string alone, not from the C++ type: scripts know this callback
  // as Action_Texture2D, and renaming the C++ alias would not affect them.
  Add<club::LoadWebImageMgr::TextureCallback>(L, "Action_Texture2D");
  Add<System::Func_bool>(L, "Func_bool");
  Add<System::Func_int>(L, "Func_int");
  Add<System::Func_float>(L, "Func_float");
  Add<System::Func_string>(L, "Func_string");
  // The three list view callbacks differ in what they take, so each has a name of its own; scripts
  // must use these strings exactly.
  Add<RecycleScrollView::ItemFactory>(L, "Func_RecycleScrollView_OrvaneListViewTwo_int_RecycleScrollView_OrvanelistVItem2");
  Add<RecycleScrollView::ListItemAction>(L, "Action_RecycleScrollView_OrvaneListViewTwo_RecycleScrollView_OrvanelistVItem2");
  Add<RecycleScrollView::ItemValueAction>(L, "Action_RecycleScrollView_OrvanelistVItem2_object");
  Add<System::Action_YQResult>(L, "Action_YQResult");
  Add<System::Action_YQPassportHandlerType_YQPassportResult>(L, "Action_YQPassportHandlerType_YQPassportResult");
  Add<System::Action_YQSize>(L, "Action_YQSize");
}

void SystemCollectionsWrap::Register(bridge::LuaState& L) {
  L.BeginModule("Collections.Generic");
  // The account records' dictionary form keeps the records' order.
  bridge::RegisterDictionary<std::string, bridge::Variant, bridge::InsertionOrderMap<std::string, bridge::Variant>>(
      L, "Dictionary_string_object", "System.Collections.Generic.Dictionary_string_object");
  // No map type is passed here, unlike above, so this dictionary uses the default one and asks for
  // no particular order.
  bridge::RegisterDictionary<std::string, std::string>(L, "Dictionary_string_string",
                                                       "System.Collections.Generic.Dictionary_string_string");
  // The simple list's and the page dots' scene objects.
  bridge::RegisterList<engine::Ref<engine::GameObject>>(L, "List_GameObject", "System.Collections.Generic.List_GameObject");
  // The dropdown's option texts and the store's product ids.
  bridge::RegisterList<std::string>(L, "List_string", "System.Collections.Generic.List_string");
  // The store's products handed to the script when the store is ready.
  bridge::RegisterList<std::shared_ptr<CustomProduct>>(L, "List_CustomProduct",
                                                       "System.Collections.Generic.List_CustomProduct");
  // The store's own products (the purchase manager's Products).
  bridge::RegisterList<std::shared_ptr<sdk::Product>>(L, "List_Product", "System.Collections.Generic.List_Product");
  // The purchase manager's Products: scripts read the store's list but cannot change it.
  bridge::RegisterReadOnlyList<std::shared_ptr<sdk::Product>>(L, "ReadOnlyList_Product",
                                                              "System.Collections.Generic.ReadOnlyList_Product");
  // The values are engine::Ref handles, the same element type as in List_GameObject.
  bridge::RegisterDictionary<std::string, engine::Ref<engine::GameObject>>(
      L, "Dictionary_string_GameObject", "System.Collections.Generic.Dictionary_string_GameObject");
  // Closes the submodule, so that whatever the caller registers next does not land in it.
  L.EndModule();
}

}  // namespace club::bindings
