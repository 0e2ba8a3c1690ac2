/*
 * Exposes OrvaneUIDragerScript to Lua as a MonoBehaviour class, with its three event setters and
 * its three drag handlers.
 */
#include "bindings/ui/DragScrollWraps.h"
#include "platform/engine/ui/EventData.h"
#include "ui/input/OrvaneUIDragerScript.h"

namespace club::bindings {

void OrvaneUIDragerScriptWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  using Drager = OrvaneUIDragerScript;
  using engine::UI::PointerEventData;
  L.BeginClass<Drager, engine::MonoBehaviour>("OrvaneUIDragerScript", "OrvaneUIDragerScript");
  L.Function("SetBeginDragEvent", Fixed<&Drager::SetBeginDragEvent>);
  L.Function("SetDragEvent", Fixed<&Drager::SetDragEvent>);
  L.Function("SetEndDragEvent", Fixed<&Drager::SetEndDragEvent>);
  // The lambda fixes the signature to a Drager and a PointerEventData pointer, as in the two
  // handlers below; the setters above are bound by member pointer and take their signature from
  // the class.
  L.Function("OnBeginDrag", Fixed<[](Drager* d, PointerEventData* data) { d->OnBeginDrag(data); }>);
  L.Function("OnDrag", Fixed<[](Drager* d, PointerEventData* data) { d->OnDrag(data); }>);
  L.Function("OnEndDrag", Fixed<[](Drager* d, PointerEventData* data) { d->OnEndDrag(data); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  L.EndClass();
}

}  // namespace club::bindings
