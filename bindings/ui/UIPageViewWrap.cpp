/*
 * Exposes UIPageView to Lua as a MonoBehaviour class. Init takes an integer callback, JumpTo and
 * the two drag handlers can be called from scripts, and m_speed and m_turnPageParam are bound as
 * fields that scripts can read and write.
 */
#include "bindings/ui/ListWraps.h"

#include "ui/lists/UIPageView.h"

namespace club::bindings {

using bridge::Field;
using bridge::Fixed;
using engine::UI::PointerEventData;

void UIPageViewWrap::Register(bridge::LuaState& L) {
  using V = UIPageView;
  L.BeginClass<V, engine::MonoBehaviour>("UIPageView");
  L.Function("Init", Fixed<[](V* v, System::Action_int callback) { v->Init(callback); }>);
  L.Function("JumpTo", Fixed<&V::JumpTo>);
  // The handlers do not read the event: nil is accepted.
  L.Function("OnBeginDrag", Fixed<[](V* v, PointerEventData* event) { v->OnBeginDrag(event); }>);
  L.Function("OnEndDrag", Fixed<[](V* v, PointerEventData* event) { v->OnEndDrag(event); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("m_speed", Field<&V::m_speed>);
  L.Variable("m_turnPageParam", Field<&V::m_turnPageParam>);
  L.EndClass();
}

}  // namespace club::bindings
