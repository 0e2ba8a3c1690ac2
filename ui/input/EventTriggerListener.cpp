/*
 * Turns the toolkit's event callbacks on one object into lists of handlers that other code can
 * join. Get finds or creates the hub, callers add to the list of the event they want, and each
 * callback passes its list to Raise, which calls the handlers with the hub's object. OnDestroy
 * empties the lists.
 */
#include "ui/input/EventTriggerListener.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace club {

// Only the bases are copied; the handler lists and `param` are default-built, so `param` is not
// carried over either.
EventTriggerListener::EventTriggerListener(const EventTriggerListener& other)
    : engine::MonoBehaviour(other),
      engine::UI::IPointerClickHandler(other),
      engine::UI::IPointerDownHandler(other),
      engine::UI::IPointerEnterHandler(other),
      engine::UI::IPointerExitHandler(other),
      engine::UI::IPointerUpHandler(other),
      engine::UI::ISelectHandler(other),
      engine::UI::IUpdateSelectedHandler(other),
      engine::UI::IBeginDragHandler(other),
      engine::UI::IDragHandler(other),
      engine::UI::IEndDragHandler(other) {}

// Looking before adding lets separate callers share one hub: handlers they add through Get end up
// in the same lists.
EventTriggerListener* EventTriggerListener::Get(engine::GameObject* object) {
  if (!engine::IsAlive(object)) return nullptr;
  if (auto* hub = object->GetComponent<EventTriggerListener>()) return hub;
  return object->AddComponent<EventTriggerListener>();
}

EventTriggerListener* EventTriggerListener::Get(engine::Transform* transform) {
  return engine::IsAlive(transform) ? Get(transform->GetGameObject()) : nullptr;
}

// With no object to hand over, the event is dropped and no handler runs.
void EventTriggerListener::Raise(const Handlers& handlers) {
  engine::GameObject* object = GetGameObject();
  if (object != nullptr) handlers.Invoke(object);
}

// The event data stops here, in this and the callbacks below: handlers learn which object was hit,
// but not the pointer position or button.
void EventTriggerListener::OnPointerClick(engine::UI::PointerEventData&) { Raise(onClick); }
void EventTriggerListener::OnPointerDown(engine::UI::PointerEventData&) { Raise(onDown); }
void EventTriggerListener::OnPointerEnter(engine::UI::PointerEventData&) { Raise(onEnter); }
void EventTriggerListener::OnPointerExit(engine::UI::PointerEventData&) { Raise(onExit); }
void EventTriggerListener::OnPointerUp(engine::UI::PointerEventData&) { Raise(onUp); }
void EventTriggerListener::OnSelect(engine::UI::BaseEventData&) { Raise(onSelect); }
void EventTriggerListener::OnUpdateSelected(engine::UI::BaseEventData&) { Raise(onUpdateSelect); }
void EventTriggerListener::OnBeginDrag(engine::UI::PointerEventData&) { Raise(onBeginDrag); }
void EventTriggerListener::OnDrag(engine::UI::PointerEventData&) { Raise(onDrag); }
void EventTriggerListener::OnEndDrag(engine::UI::PointerEventData&) { Raise(onEndDrag); }

void EventTriggerListener::OnDestroy() {
  // The fields are listed by hand, here and in DumpFields; a new event field has to be added to
  // both.
  for (Handlers* handlers : {&onClick, &onDown, &onEnter, &onExit, &onUp, &onSelect, &onUpdateSelect,
                             &onBeginDrag, &onDrag, &onEndDrag}) {
    handlers->Clear();
  }
  // Assigning an empty Variant lets go of whatever the owner had stored.
  param = bridge::Variant();
}

void EventTriggerListener::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  const std::pair<const char*, const Handlers*> named[] = {
      {"onClick", &onClick},       {"onDown", &onDown},     {"onEnter", &onEnter},
      {"onExit", &onExit},         {"onUp", &onUp},         {"onSelect", &onSelect},
      {"onUpdateSelect", &onUpdateSelect}, {"onBeginDrag", &onBeginDrag}, {"onDrag", &onDrag},
      {"onEndDrag", &onEndDrag}};
  for (const auto& [name, handlers] : named) {
    // Events without handlers are left out. With two click handlers and nothing else, this loop
    // adds just onClick with the value 2.
    if (!handlers->IsEmpty()) fields[name] = handlers->Count();
  }
}

}  // namespace club
