#pragma once

#include <functional>

#include "platform/engine/ui/EventData.h"

namespace engine::UI {

// Interfaces that components implement to receive the event system's events on their object.
// Pointer down, up, click, begin drag, drag, end drag, drop and scroll go to the first object from
// the hit one upwards that has a handler of the kind; enter and exit to every object entered or
// left; select, deselect, update-selected and submit to the selected object.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& data) = 0;
};
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& data) = 0;
};
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& data) = 0;
};

// Delivery of one event to handler components (enabled, on active objects), each call guarded.
class ExecuteEvents {
 public:
  // Calls the handler on every matching component of the object; true when there was one.
  template <class Handler, class Data>
  static bool Execute(GameObject* target, Data& data, void (Handler::*call)(Data&));
  // The first object from `start` upwards with a matching component, or null.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* start);
  // Execute on GetEventHandler(start); returns the object that handled it, or null.
  template <class Handler, class Data>
  static GameObject* ExecuteHierarchy(GameObject* start, Data& data, void (Handler::*call)(Data&));

 private:
  static bool ShouldSendTo(Component* component);
  template <class Handler>
  static bool CanHandle(GameObject* object);
  static void Deliver(Component* component, const std::function<void()>& call);
};

template <class Handler, class Data>
bool ExecuteEvents::Execute(GameObject* target, Data& data, void (Handler::*call)(Data&)) {
  if (!IsAlive(target)) return false;
  bool handled = false;
  for (Component* component : target->GetAllComponents()) {
    auto* handler = dynamic_cast<Handler*>(component);
    if (handler == nullptr || !ShouldSendTo(component)) continue;
    handled = true;
    Deliver(component, [&] { (handler->*call)(data); });
  }
  return handled;
}

template <class Handler>
bool ExecuteEvents::CanHandle(GameObject* object) {
  for (Component* component : object->GetAllComponents()) {
    if (dynamic_cast<Handler*>(component) != nullptr && ShouldSendTo(component)) return true;
  }
  return false;
}

template <class Handler>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
  for (GameObject* at = IsAlive(start) ? start : nullptr; at != nullptr; at = at->GetParent()) {
    if (CanHandle<Handler>(at)) return at;
  }
  return nullptr;
}

template <class Handler, class Data>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* start, Data& data, void (Handler::*call)(Data&)) {
  GameObject* target = GetEventHandler<Handler>(start);
  if (target != nullptr) Execute<Handler>(target, data, call);
  return target;
}

}  // namespace engine::UI
