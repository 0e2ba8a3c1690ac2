/*
 * Exposes UIRecycleScrollViewAssister to Lua as a MonoBehaviour class. Scripts pass a count and an
 * int-and-string callback to InitListViewContent or OnChangeValue, and a separate integer callback
 * to OnSelectItem.
 */
#include "bindings/ui/ListWraps.h"

#include "ui/lists/UIRecycleScrollViewAssister.h"

namespace club::bindings {

using bridge::Field;
using bridge::Fixed;

void UIRecycleScrollViewAssisterWrap::Register(bridge::LuaState& L) {
  using A = UIRecycleScrollViewAssister;
  L.BeginClass<A, engine::MonoBehaviour>("UIRecycleScrollViewAssister");
  L.Function("Awake", Fixed<&A::Awake>);
  // The lambda takes the callback by value and passes it on as a named object without moving it,
  // as the other callback entries below do.
  L.Function("InitListViewContent", Fixed<[](A* a, int count, System::Action_int_string callback) {
               a->InitListViewContent(count, callback);
             }>);
  L.Function("OnChangeValue", Fixed<[](A* a, int count, System::Action_int_string callback) {
               a->OnChangeValue(count, callback);
             }>);
  L.Function("OnSelectItem", Fixed<[](A* a, System::Action_int callback) { a->OnSelectItem(callback); }>);
  L.Function("UpdateListViewInfo", Fixed<&A::UpdateListViewInfo>);
  L.Function("MovePanelToItemIndex", Fixed<&A::MovePanelToItemIndex>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // The record is a plain host object to scripts: passed around or replaced by nil.
  L.Variable("m_ListViewInitParam", Field<&A::m_ListViewInitParam>);
  L.EndClass();
}

}  // namespace club::bindings
