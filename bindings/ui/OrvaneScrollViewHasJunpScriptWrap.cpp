/*
 * Exposes OrvaneScrollViewHasJunpScript to Lua as a MonoBehaviour class whose own method is GoTo,
 * together with the bridge's shared equality and text functions.
 */
#include "bindings/ui/DragScrollWraps.h"
#include "ui/lists/OrvaneScrollViewHasJunpScript.h"

namespace club::bindings {

void OrvaneScrollViewHasJunpScriptWrap::Register(bridge::LuaState& L) {
  using Jump = OrvaneScrollViewHasJunpScript;
  L.BeginClass<Jump, engine::MonoBehaviour>("OrvaneScrollViewHasJunpScript", "OrvaneScrollViewHasJunpScript");
  L.Function("GoTo", bridge::Fixed<&Jump::GoTo>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
