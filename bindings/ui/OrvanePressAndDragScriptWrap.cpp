/*
 * Exposes OrvanePressAndDragScript to Lua: its three pointer handlers, three delegate members and
 * the slider. Register opens the class on top of engine::MonoBehaviour, adds the entries and
 * closes it again. RegisterDelegates puts the delegate constructor in a static library of the
 * class's name as well.
 */
#include "bindings/ui/DragScrollWraps.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/Slider.h"
#include "ui/input/OrvanePressAndDragScript.h"

namespace club::bindings {

using Relay = OrvanePressAndDragScript;
using engine::UI::PointerEventData;

namespace {

// Builds the accessor pair for one delegate member, chosen at compile time by its member pointer.
// The getter returns a copy of the handler, and the setter moves the one it is given into the
// relay, replacing the previous one.
template <Relay::OnDragEventHandler Relay::*Member>
bridge::VariableFunctions HandlerField() {
  return {bridge::Get<[](Relay& r) { return r.*Member; }>,
          bridge::Set<[](Relay& r, Relay::OnDragEventHandler handler) { r.*Member = std::move(handler); }>};
}

}  // namespace

void OrvanePressAndDragScriptWrap::Register(bridge::LuaState& L) {
  using bridge::Fixed;
  L.RegisterDelegate<Relay::OnDragEventHandler>("OrvanePressAndDragScript.OnDragEventHandler");
  L.BeginClass<Relay, engine::MonoBehaviour>("OrvanePressAndDragScript", "OrvanePressAndDragScript");
  L.Function("OnPointerDown", Fixed<[](Relay* r, PointerEventData* data) { r->OnPointerDown(data); }>);
  L.Function("OnDrag", Fixed<[](Relay* r, PointerEventData* data) { r->OnDrag(data); }>);
  L.Function("OnPointerUp", Fixed<[](Relay* r, PointerEventData* data) { r->OnPointerUp(data); }>);
  L.Function("__eq", &bridge::EngineEquals);
  L.Function("__tostring", &bridge::ObjectToString);
  // Read and written through accessors, so that a destroyed relay refuses them like a nil one.
  L.Variable("mOnBeginDragHandler", HandlerField<&Relay::mOnBeginDragHandler>());
  L.Variable("mOnDragHandler", HandlerField<&Relay::mOnDragHandler>());
  L.Variable("mOnEndDragHandler", HandlerField<&Relay::mOnEndDragHandler>());
  // The getter unwraps the stored reference with Get(), while the setter assigns a plain Slider
  // pointer to it.
  L.Variable("slider", bridge::Get<[](Relay& r) { return r.slider.Get(); }>,
             bridge::Set<[](Relay& r, engine::UI::Slider* slider) { r.slider = slider; }>);
  L.Function("OnDragEventHandler", bridge::DelegateConstructor<Relay::OnDragEventHandler>);
  L.EndClass();
}

void OrvanePressAndDragScriptWrap::RegisterDelegates(bridge::LuaState& L) {
  L.BeginStaticLibrary("OrvanePressAndDragScript");
  L.Function("OnDragEventHandler", bridge::DelegateConstructor<Relay::OnDragEventHandler>);
  L.EndStaticLibrary();
}

}  // namespace club::bindings
