/*
 * Exposes UIPageDotMgr to Lua as a MonoBehaviour class. Its methods, including the engine
 * callbacks Awake and LateUpdate, are bound by member pointer and so keep the signatures of the
 * class; its three variables are bound directly to fields.
 */
#include "bindings/ui/ListWraps.h"

#include "ui/lists/UIPageDotMgr.h"

namespace club::bindings {

using bridge::Field;
using bridge::Fixed;

void UIPageDotMgrWrap::Register(bridge::LuaState& L) {
  using M = UIPageDotMgr;
  L.BeginClass<M, engine::MonoBehaviour>("UIPageDotMgr");
  L.Function("Awake", Fixed<&M::Awake>);
  L.Function("LateUpdate", Fixed<&M::LateUpdate>);
  L.Function("InitListViewContent", Fixed<&M::InitListViewContent>);
  L.Function("OnChangeValue", Fixed<&M::OnChangeValue>);
  L.Function("SetSelect", Fixed<&M::SetSelect>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.Variable("m_DotPerfab", Field<&M::m_DotPerfab>);
  L.Variable("m_MaxLimit", Field<&M::m_MaxLimit>);
  L.Variable("m_Dots", Field<&M::m_Dots>);
  L.EndClass();
}

}  // namespace club::bindings
