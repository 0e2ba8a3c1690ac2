/*
 * Exposes UIListView to Lua as a MonoBehaviour class. Scripts call InitListViewContent or
 * OnChangeValue with a count and an int-and-string callback, and the four variables are bound
 * straight to the component's fields, with no accessor in between.
 */
#include "bindings/ui/ListWraps.h"

#include "ui/lists/UIListView.h"

namespace club::bindings {

using bridge::Field;
using bridge::Fixed;

void UIListViewWrap::Register(bridge::LuaState& L) {
  using V = UIListView;
  L.BeginClass<V, engine::MonoBehaviour>("UIListView");
  L.Function("Awake", Fixed<&V::Awake>);
  L.Function("InitListViewContent",
             Fixed<[](V* v, int count, System::Action_int_string callback) { v->InitListViewContent(count, callback); }>);
  L.Function("OnChangeValue",
             Fixed<[](V* v, int count, System::Action_int_string callback) { v->OnChangeValue(count, callback); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("m_Content", Field<&V::m_Content>);
  L.Variable("m_ItemPerfab", Field<&V::m_ItemPerfab>);
  L.Variable("m_dictItems", Field<&V::m_dictItems>);
  L.Variable("m_usingItems", Field<&V::m_usingItems>);
  L.EndClass();
}

}  // namespace club::bindings
