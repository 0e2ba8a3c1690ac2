#include "bindings/SystemDelegatesWrap.h"

#include "platform/listview/OrvaneListViewTwo.h"
#include "script/SystemDelegates.h"

namespace club::bindings {

namespace {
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
  Add<System::Action_float_float>(L, "Action_float_float");
  Add<System::Action_int_string>(L, "Action_int_string");
  Add<System::Action_string_string>(L, "Action_string_string");
  Add<System::Action_GameObject>(L, "Action_GameObject");
  Add<System::Func_bool>(L, "Func_bool");
  Add<System::Func_int>(L, "Func_int");
  Add<System::Func_float>(L, "Func_float");
  Add<System::Func_string>(L, "Func_string");
  Add<RecycleScrollView::ItemFactory>(L, "Func_RecycleScrollView_OrvaneListViewTwo_int_RecycleScrollView_OrvanelistVItem2");
  Add<RecycleScrollView::ListItemAction>(L, "Action_RecycleScrollView_OrvaneListViewTwo_RecycleScrollView_OrvanelistVItem2");
  Add<RecycleScrollView::ItemValueAction>(L, "Action_RecycleScrollView_OrvanelistVItem2_object");
}

}  // namespace club::bindings
