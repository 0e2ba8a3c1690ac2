/*
 * Passes a pointer click on an object to the handler stored on it, which receives the object.
 * Owners reach the component through Get and set the handler on it.
 */
#include "platform/listview/ClickEventListener.h"

#include "platform/engine/GameObject.h"

namespace RecycleScrollView {

ClickEventListener::ClickEventListener(const ClickEventListener& other)
    : engine::MonoBehaviour(other), engine::UI::IPointerClickHandler(other) {}

ClickEventListener* ClickEventListener::Get(engine::GameObject* object) {
  if (!engine::IsAlive(object)) return nullptr;
  if (auto* listener = object->GetComponent<ClickEventListener>()) return listener;
  return object->AddComponent<ClickEventListener>();
}

void ClickEventListener::OnPointerClick(engine::UI::PointerEventData&) {
  engine::GameObject* object = GetGameObject();
  // A copy, so that a handler that replaces itself finishes on its own wrapper.
  const ClickEventHandler handler = handler_;
  if (object != nullptr && handler) handler(object);
}

// An empty handler replaces the old one, so whatever the old one captured is let go here.
void ClickEventListener::OnDestroy() { handler_ = ClickEventHandler(); }

}  // namespace RecycleScrollView
