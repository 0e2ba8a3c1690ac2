/*
 * Turns touches, the mouse and test calls into pointer, drag, scroll and selection events for
 * handler components. ProcessInput and the static test calls drive the same Press, Move and
 * Release, which find the topmost graphic under the point, update the hover chain and send events
 * to handlers. A pointer's state lives in a map under its id from first use until ForgetPointer,
 * so a Press must precede the Moves and Release that belong to it. Handlers get that state by
 * reference and can change it, so it is read again between events. All pointers share one
 * selection.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Guard.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/SortingLayer.h"
#include "platform/engine/ui/UISystem.h"

namespace engine::UI {

// ---- delivery ----

bool ExecuteEvents::ShouldSendTo(Component* component) {
  if (component == nullptr || component->IsDestroyed()) return false;
  // A Behaviour has its own enabled flag; for other components only the object's active state
  // counts.
  if (auto* behaviour = dynamic_cast<Behaviour*>(component)) return behaviour->IsActiveAndEnabled();
  GameObject* object = component->GetGameObject();
  return object != nullptr && object->ActiveInHierarchy();
}

// Execute makes its handler calls through here, so the guard sits in one place for all event
// kinds.
void ExecuteEvents::Deliver(Component* component, const std::function<void()>& call) {
  Guarded(component, call);
}

namespace {

constexpr float kDoubleClickSeconds = 0.3f;

// Walks up from `a` and, at each step, along the whole chain above `b`, so the first match is the
// deepest common object. If one object is above the other, that upper object is the result. Null
// when either is null or they share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x != nullptr; x = x->GetParent()) {
    for (GameObject* y = b; y != nullptr; y = y->GetParent()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

// The pointer-data reference stays valid across handler calls: std::map nodes do not move.
EventSystemState& State() {
  return UISystem::Get().Events();
}

}  // namespace

// ---- raycasts ----

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> hits;
  // Batches and their graphics come in drawing order, so both loops run backwards to list the
  // topmost hit first. RaycastTop relies on this and takes the front without sorting.
  std::vector<DrawBatch> batches = UISystem::Get().BuildDrawOrder();
  for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
    const ScreenCamera* camera = batch->canvas->GetRenderCamera();
    for (auto it = batch->graphics.rbegin(); it != batch->graphics.rend(); ++it) {
      Graphic* graphic = *it;
      // The flag and depth tests come first, then the rectangle, and last the graphic's own
      // Raycast, which can still refuse the point.
      if (!graphic->GetRaycastTarget() || graphic->GetDepth() < 0) continue;
      const RectTransform* rect = graphic->GetRectTransform();
      if (rect == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera))
        continue;
      if (!graphic->Raycast(screenPoint, camera)) continue;
      RaycastResult hit;
      hit.gameObject = graphic->GetGameObject();
      hit.graphic = graphic;
      hit.depth = graphic->GetDepth();
      // The layer's rank in the drawing order is stored, not its id, so that hits can be compared.
      hit.sortingLayer = SortingLayer::GetLayerValueFromID(batch->canvas->GetSortingLayerID());
      hit.sortingOrder = batch->canvas->GetSortingOrder();
      hit.screenPosition = screenPoint;
      hit.camera = camera;
      hits.push_back(std::move(hit));
    }
  }
  return hits;
}

RaycastResult EventSystemState::RaycastTop(Vector2 position) {
  std::vector<RaycastResult> hits = EventSystem::RaycastAll(position);
  if (hits.empty()) {
    // A miss gives a result whose IsValid is false but which still carries the position.
    RaycastResult none;
    none.screenPosition = position;
    return none;
  }
  return hits.front();
}

// ---- pointers ----

PointerEventData& EventSystemState::PointerFor(int pointerId) {
  // Creates the state only on first use; later calls return the same entry with its press and
  // hover history. The reference must not be used after ForgetPointer erases the entry.
  auto [it, added] = pointers_.try_emplace(pointerId);
  if (added) it->second.pointerId = pointerId;
  return it->second;
}

PointerEventData* EventSystemState::FindPointer(int pointerId) {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

// Moves the pointer from the object it was over to `target`, sending exits from the old object
// upwards and then enters from the new one upwards, both stopping below their common root. Going
// from Panel/A to Panel/B, A gets an exit and B an enter, while Panel gets neither.
void EventSystemState::UpdateHover(PointerEventData& data, GameObject* target) {
  if (target == nullptr || data.pointerEnter == nullptr) {
    // The list is moved out first, so handlers that touch `hovered` can't disturb this loop.
    std::vector<Ref<GameObject>> left = std::move(data.hovered);
    data.hovered.clear();
    for (Ref<GameObject>& object : left)
      ExecuteEvents::Execute(object.Get(), data, &IPointerExitHandler::OnPointerExit);
    data.pointerEnter = nullptr;
    if (target == nullptr) return;
  }
  if (data.pointerEnter == target) return;
  // Null when nothing was entered before, so the second loop then enters the target and everything
  // above it.
  GameObject* root = CommonRoot(data.pointerEnter.Get(), target);
  for (GameObject* at = data.pointerEnter.Get(); at != nullptr && at != root; at = at->GetParent()) {
    ExecuteEvents::Execute(at, data, &IPointerExitHandler::OnPointerExit);
    std::erase_if(data.hovered, [at](const Ref<GameObject>& h) { return h.Get() == at || h == nullptr; });
  }
  data.pointerEnter = target;
  for (GameObject* at = target; at != nullptr && at != root; at = at->GetParent()) {
    ExecuteEvents::Execute(at, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(at);
  }
}

void EventSystemState::DeselectIfSelectionChanged(GameObject* current, BaseEventData& /*data*/) {
  // Compares the nearest select handler at or above the pressed object with the selection, so
  // pressing a child of the selected object keeps it selected. A press on nothing, or on something
  // without such a handler, clears the selection. The new object isn't selected here; that is left
  // to handlers.
  GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
  if (selectHandler != selected_.Get()) SetSelected(nullptr);
}

void EventSystemState::SetSelected(GameObject* object) {
  if (selected_.Get() == object) return;
  BaseEventData data;
  GameObject* old = selected_.Get();
  // Changed before any handler runs, so a handler that asks for the selection already gets the new
  // object.
  selected_ = object;
  data.selected = object;
  if (old != nullptr) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  // A deselect handler may itself have selected something else; the select event for this object
  // is then skipped.
  if (object != nullptr && selected_.Get() == object)
    ExecuteEvents::Execute(object, data, &ISelectHandler::OnSelect);
}

void EventSystemState::Press(int pointerId, Vector2 position) {
  PointerEventData& data = PointerFor(pointerId);
  // Hover handlers see the jump from the last position; the delta is zeroed below before the press
  // events go out.
  data.delta = position - data.position;
  data.position = position;
  data.pointerCurrentRaycast = RaycastTop(position);
  GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
  UpdateHover(data, current);

  data.pressed = true;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  data.selected = selected_;
  // Runs before pointer down, so a handler that selects its object on the press isn't undone by
  // this step.
  DeselectIfSelectionChanged(current, data);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy(current, data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not pointer down still counts as pressed, otherwise Release
  // could not click it.
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  const float now = Time::GetUnscaledTime();
  // Times are taken at the press, and lastPress is set by Release. Presses on one object at 1.0 s
  // and 1.2 s count 1 and 2; a third at 1.6 s is 0.4 s later and starts again at 1.
  if (pressed != nullptr && pressed == data.lastPress.Get() && now - data.clickTime < kDoubleClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = current;
  // Looked up separately from the pressed object: a button inside a scrolling area can be the
  // press while the area takes the drag.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
  if (data.pointerDrag != nullptr) {
    ExecuteEvents::Execute(data.pointerDrag.Get(), data,
                           &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void EventSystemState::ProcessDrag(PointerEventData& data) {
  if (!data.pressed || data.pointerDrag == nullptr) return;
  if (!data.dragging && data.IsPointerMoving()) {
    const Vector2 moved = data.position - data.pressPosition;
    // With the threshold at 10, a move of (6, 8) from the press position is exactly 10 long and
    // starts the drag. The distance is measured from the press, so small steps add up.
    if (!data.useDragThreshold || moved.Magnitude() >= dragThreshold) {
      ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
    }
  }
  // Checked again because the begin-drag handler may have cleared pointerDrag. The move that
  // begins a drag also goes on to send the first drag event.
  if (!data.dragging || data.pointerDrag == nullptr) return;
  if (data.pointerPress != data.pointerDrag) {
    // A drag of something else than the pressed object ends that press without a click.
    ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  if (data.IsPointerMoving()) ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystemState::Move(int pointerId, Vector2 position) {
  PointerEventData& data = PointerFor(pointerId);
  data.delta = position - data.position;
  data.position = position;
  data.pointerCurrentRaycast = RaycastTop(position);
  UpdateHover(data, data.pointerCurrentRaycast.gameObject.Get());
  ProcessDrag(data);
}

GameObject* EventSystemState::Release(int pointerId, Vector2 position, bool cancelled) {
  PointerEventData& data = PointerFor(pointerId);
  // Catches up on hover and drag when the pointer is lifted somewhere new. A pointer that was
  // never pressed only gets this move and then returns null.
  if (data.position.x != position.x || data.position.y != position.y || !data.pressed)
    Move(pointerId, position);
  if (!data.pressed) return nullptr;
  // Kept as a Ref and resolved only at the return, after the later handlers have run.
  Ref<GameObject> clicked;
  GameObject* current = data.pointerCurrentRaycast.gameObject.Get();
  // Goes to the pressed object even if the pointer has left it, and also on a cancel.
  ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  // A click needs the release to land on the pressed object or something below it whose nearest
  // click handler is that object. A cancel, or a drag that took over the press, rules it out.
  if (!cancelled && data.pointerPress != nullptr && data.pointerPress == clickHandler &&
      data.eligibleForClick) {
    clicked = data.pointerPress;
    ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerClickHandler::OnPointerClick);
  }
  if (!cancelled && data.pointerDrag != nullptr && data.dragging) {
    // The drop goes to what lies under the pointer, before the dragged object gets its end drag.
    ExecuteEvents::ExecuteHierarchy(current, data, &IDropHandler::OnDrop);
  }
  // Null after a drag that took over the press, so the next press starts a new click count.
  data.lastPress = data.pointerPress;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.eligibleForClick = false;
  data.pressed = false;
  // Not tied to `cancelled`: a begun drag gets its end even when the touch is cancelled, though no
  // drop.
  if (data.pointerDrag != nullptr && data.dragging) {
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
  }
  data.dragging = false;
  data.pointerDrag = nullptr;
  // A lifted finger (or the test pointer) leaves everything it was over; the mouse stays.
  if (pointerId != kMousePointer) UpdateHover(data, nullptr);
  return clicked.Get();
}

GameObject* EventSystemState::Scroll(Vector2 position, Vector2 delta) {
  // Borrows the test pointer without updating hover, so a scroll sends no enter or exit. ScrollAt
  // forgets the pointer afterwards.
  PointerEventData& data = PointerFor(kTestPointer);
  data.delta = {};
  data.position = position;
  data.pointerCurrentRaycast = RaycastTop(position);
  data.scrollDelta = delta;
  GameObject* handled = ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.Get(), data,
                                                        &IScrollHandler::OnScroll);
  // Cleared so that IsScrolling holds only while the scroll event is being delivered.
  data.scrollDelta = {};
  return handled;
}

void EventSystemState::ProcessInput() {
  if (inputEnabled) {
    const std::vector<Touch> touches = Input::GetTouches();
    // The mouse is read only in frames without touches.
    if (!touches.empty()) {
      for (const Touch& touch : touches) {
        switch (touch.phase) {
          case TouchPhase::Began:
            Press(touch.fingerId, touch.position);
            break;
          case TouchPhase::Moved:
            Move(touch.fingerId, touch.position);
            break;
          case TouchPhase::Stationary:
            break;
          case TouchPhase::Ended:
          case TouchPhase::Canceled:
            Release(touch.fingerId, touch.position, touch.phase == TouchPhase::Canceled);
            // Must follow Release, which still works on the entry; the finger's next touch then
            // starts with fresh state.
            ForgetPointer(touch.fingerId);
            break;
        }
      }
    } else {
      const Vector2 mouse = Input::GetMousePosition().XY();
      // The first reading always counts as moved, but unless the button is held it is only
      // recorded, so the mouse causes no hover until it really moves.
      const bool moved = !mouseSeen_ || mouse.x != lastMouse_.x || mouse.y != lastMouse_.y;
      if (Input::GetMouseButtonDown(0)) {
        Press(kMousePointer, mouse);
      } else if (moved && (mouseSeen_ || Input::GetMouseButton(0))) {
        Move(kMousePointer, mouse);
      }
      // Tested apart from the press, so a button pressed and released within one frame still gives
      // a full click.
      if (Input::GetMouseButtonUp(0)) Release(kMousePointer, mouse);
      if (moved) {
        mouseSeen_ = true;
        lastMouse_ = mouse;
      }
    }
  }
  // Outside the input switch: the selected object gets its update even while input is disabled.
  if (GameObject* selected = selected_.Get()) {
    BaseEventData data;
    data.selected = selected;
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  }
}

// ---- the facade ----

GameObject* EventSystem::GetCurrentSelectedGameObject() {
  // Without a UI system the answer is simply null, and IsPointerOverGameObject likewise answers
  // false.
  UISystem* system = UISystem::Find();
  return system != nullptr ? system->Events().GetSelected() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  State().SetSelected(object);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  UISystem* system = UISystem::Find();
  if (system == nullptr) return false;
  PointerEventData* data = system->Events().FindPointer(pointerId);
  return data != nullptr && data->pointerEnter != nullptr;
}

float EventSystem::GetPixelDragThreshold() {
  return State().dragThreshold;
}

void EventSystem::SetPixelDragThreshold(float pixels) {
  // Negative values are held at 0, with which any movement of a pressed pointer starts a drag.
  State().dragThreshold = pixels >= 0 ? pixels : 0;
}

bool EventSystem::IsInputEnabled() {
  return State().inputEnabled;
}

void EventSystem::SetInputEnabled(bool enabled) {
  State().inputEnabled = enabled;
}

bool EventSystem::ScreenPointOf(GameObject* object, Vector2& screenPoint) {
  if (!IsAlive(object)) return false;
  auto* rect = dynamic_cast<RectTransform*>(object->GetTransform());
  if (rect == nullptr) return false;
  // Uses the rectangle's centre rather than the object's origin, which lies at the pivot and may
  // be off-centre.
  return ScreenPointOf(object, rect->GetRect().Center(), screenPoint);
}

bool EventSystem::ScreenPointOf(GameObject* object, Vector2 local, Vector2& screenPoint) {
  if (!IsAlive(object)) return false;
  auto* rect = dynamic_cast<RectTransform*>(object->GetTransform());
  if (rect == nullptr) return false;
  Canvas* canvas = nullptr;
  // Takes the nearest object, starting with this one, that has an enabled canvas; its camera
  // decides how world points map to the screen.
  for (GameObject* at = object; at != nullptr && canvas == nullptr; at = at->GetParent()) {
    for (Canvas* c : at->GetComponents<Canvas>()) {
      if (c->IsEnabled()) {
        canvas = c;
        break;
      }
    }
  }
  if (canvas == nullptr) return false;
  const Vector3 world = rect->TransformPoint(Vector3(local, 0));
  screenPoint = RectTransformUtility::WorldToScreenPoint(canvas->GetRenderCamera(), world);
  return true;
}

GameObject* EventSystem::ClickAt(Vector2 screenPoint) {
  EventSystemState& state = State();
  state.Press(EventSystemState::kTestPointer, screenPoint);
  Ref<GameObject> clicked = state.Release(EventSystemState::kTestPointer, screenPoint);
  // Drops the test pointer's press and hover history, so successive test clicks don't add up to a
  // double click.
  state.ForgetPointer(EventSystemState::kTestPointer);
  return clicked.Get();
}

GameObject* EventSystem::Click(GameObject* object) {
  Vector2 point;
  if (!ScreenPointOf(object, point)) return nullptr;
  return ClickAt(point);
}

GameObject* EventSystem::Click(std::string_view path) {
  return Click(GameObject::Find(path));
}

GameObject* EventSystem::DragAt(Vector2 from, Vector2 to, int steps) {
  EventSystemState& state = State();
  // At least one step, which avoids a division by zero below and makes sure the pointer reaches
  // the end point.
  steps = std::max(1, steps);
  state.Press(EventSystemState::kTestPointer, from);
  for (int i = 1; i <= steps; ++i) {
    // From x = 0 to 100 in 5 steps the pointer visits 20, 40, 60, 80 and 100; with a threshold of
    // 10 the drag begins at 20.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    state.Move(EventSystemState::kTestPointer, from + (to - from) * t);
  }
  PointerEventData* data = state.FindPointer(EventSystemState::kTestPointer);
  // Read before Release, which clears both the dragging flag and pointerDrag. Null when the
  // movement stayed under the threshold or nothing took the drag.
  Ref<GameObject> dragged = data->dragging ? data->pointerDrag : Ref<GameObject>();
  state.Release(EventSystemState::kTestPointer, to);
  state.ForgetPointer(EventSystemState::kTestPointer);
  return dragged.Get();
}

GameObject* EventSystem::Drag(GameObject* object, Vector2 delta, int steps) {
  Vector2 point;
  if (!ScreenPointOf(object, point)) return nullptr;
  return DragAt(point, point + delta, steps);
}

GameObject* EventSystem::Drag(std::string_view path, Vector2 delta, int steps) {
  return Drag(GameObject::Find(path), delta, steps);
}

GameObject* EventSystem::Submit() {
  GameObject* selected = State().GetSelected();
  if (selected == nullptr) return nullptr;
  BaseEventData data;
  data.selected = selected;
  // The search starts at the selected object and goes upwards, so a parent can take the submit for
  // a child without a handler.
  return ExecuteEvents::ExecuteHierarchy(selected, data, &ISubmitHandler::OnSubmit);
}

GameObject* EventSystem::ScrollAt(Vector2 screenPoint, Vector2 delta) {
  GameObject* handled = State().Scroll(screenPoint, delta);
  State().ForgetPointer(EventSystemState::kTestPointer);
  return handled;
}

}  // namespace engine::UI
