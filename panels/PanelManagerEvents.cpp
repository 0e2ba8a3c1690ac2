// The pointer, drag and select events of widgets, button clicks and input edits, on widget
// addresses.
#include <utility>

#include "panels/PanelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/input/VoiceButtonEX.h"

namespace ClubFramework {

namespace {

using club::EventTriggerListener;
using Handler = EventTriggerListener::ObjectEventHandler;
using HandlerField = EventTriggerListener::Handlers EventTriggerListener::*;

// A handler of its own for each binding (so that binding twice calls twice); an empty callback
// gives a handler that does nothing.
Handler CallbackHandler(const System::Action& callback) {
  // The object that the event reports is dropped, since the script's callback takes no arguments.
  // The callback is copied into the handler, which outlives this call.
  return Handler([callback](engine::GameObject*) {
    if (callback) callback();
  });
}

// All the SetEvent operations come through here; the member pointer picks which event list of the
// hub receives the handler. Handlers add up: setting an event twice keeps both callbacks, so a
// script that wants to replace one must call the matching DelEvent operation first.
void Bind(const WidgetAddress& at, HandlerField field, const System::Action& callback) {
  Handler handler = CallbackHandler(callback);
  // The handler is not returned or stored elsewhere, so a script has no means to remove just this
  // one later. Without a hub it is simply discarded.
  if (EventTriggerListener* hub = EventTriggerListener::Get(at.EntryObject())) (hub->*field).Add(std::move(handler));
}

// Removes every handler of the event, whoever added it; a hub is added to an object without one.
void Unbind(const WidgetAddress& at, HandlerField field) {
  EventTriggerListener* hub = EventTriggerListener::Get(at.EntryObject());
  if (hub == nullptr || (hub->*field).IsEmpty()) return;
  // The loop walks a copy, because Remove changes the list that is being emptied. With handlers A
  // and B, the copy still holds B after A has gone from the hub.
  const auto snapshot = (hub->*field).Handlers();
  for (const Handler& handler : snapshot) (hub->*field).Remove(handler);
}

}  // namespace

void PanelManager::SetEventClickDown(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onDown, callback);
}
void PanelManager::SetEventClickUp(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onUp, callback);
}
void PanelManager::SetEventClickEnter(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onEnter, callback);
}
void PanelManager::SetEventClickExit(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onExit, callback);
}
void PanelManager::SetEventClick(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onClick, callback);
}
void PanelManager::SetEventBeginDrag(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onBeginDrag, callback);
}
void PanelManager::SetEventDrag(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onDrag, callback);
}
void PanelManager::SetEventEndDrag(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onEndDrag, callback);
}
// Selection goes through the same hub as the pointer events, so the rules of Bind hold for it too.
void PanelManager::SetEventSelect(const WidgetAddress& at, const System::Action& callback) {
  Bind(at, &EventTriggerListener::onSelect, callback);
}

void PanelManager::DelEventClickDown(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onDown); }
void PanelManager::DelEventClickUp(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onUp); }
void PanelManager::DelEventClickEnter(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onEnter); }
void PanelManager::DelEventClickExit(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onExit); }
void PanelManager::DelEventClick(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onClick); }
void PanelManager::DelEventBeginDrag(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onBeginDrag); }
// This also removes the relays added by OnValueChangeVec3, as they sit in the same onDrag list.
void PanelManager::DelEventDrag(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onDrag); }
void PanelManager::DelEventEndDrag(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onEndDrag); }
void PanelManager::DelEventSelect(const WidgetAddress& at) { Unbind(at, &EventTriggerListener::onSelect); }

// Despite the name, this binds to the drag event and passes no vector. The string is ignored, and
// the address is built from the two ids alone, so it reaches a widget directly on a panel.
void PanelManager::OnValueChangeVec3(std::int32_t panelId, std::int32_t widgetId, const std::string&,
                                     std::int32_t value, const System::Action_int_int& callback) {
  // The number is fixed when the relay is made and goes first, the widget id second: for widget 7
  // and value 3 each drag event calls callback(3, 7). Nothing is read from the widget when the
  // event arrives.
  Handler relay([callback, value, widgetId](engine::GameObject*) {
    if (callback) callback(value, widgetId);
  });
  if (EventTriggerListener* hub = EventTriggerListener::Get(WidgetAddress(panelId, widgetId).EntryObject())) {
    // Repeated calls add further relays, each with its own value, and each drag event then runs
    // all of them.
    hub->onDrag.Add(std::move(relay));
  }
}

void PanelManager::ExButtonAddClick(const WidgetAddress& at, const System::Action& callback) {
  // A missing button is no error here, where the behaviour's own member raises.
  if (at.Get<club::VoiceButtonEX>() == nullptr) return;
  // The click is registered by the behaviour under the widget id, not in the event hub, so
  // DelEventClick does not remove it; ExButtonRemoveClick is its counterpart.
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->AddExButtonClick(at.widgetId, callback);
}

void PanelManager::ExButtonRemoveClick(const WidgetAddress& at) {
  // No button check is made here, so the removal is passed on even when the button itself has
  // gone.
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->RemoveExButtonClick(at.widgetId);
}

// The result tells whether the behaviour was found, not whether a listener was added: an existing
// behaviour without an input field at this id still gives true.
bool PanelManager::OnValueChanged(const WidgetAddress& at, const System::Action_string& callback) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr) return false;
  if (behaviour->GetBehaviour<engine::UI::InputField>(at.widgetId) != nullptr)
    behaviour->OnValueChanged(at.widgetId, callback);
  return true;
}

bool PanelManager::RemoveValueChanged(const WidgetAddress& at) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr) return false;
  // The input field is not looked up first, so the behaviour gets the request even if the field no
  // longer exists.
  behaviour->RemoveOnValueChanged(at.widgetId);
  return true;
}

}  // namespace ClubFramework
