#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/EventData.h"

namespace engine::UI {

// The pointer and selection events of the current player's UI. Every frame, in the input phase,
// the touches (or, without touches, the mouse's primary button and position) are raycast against
// the drawn graphics, topmost first, and turned into pointer events for handler components (see
// EventHandlers.h); the selected object then gets its update-selected event.
class EventSystem {
 public:
  static GameObject* GetCurrentSelectedGameObject();
  // Sends deselect to the old and select to the new object (nothing when it is the same).
  static void SetSelectedGameObject(GameObject* object);
  // Every graphic under the point that takes raycasts, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // Whether the pointer (-1: the mouse; a finger id) is over a UI object now.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // Pixels a pressed pointer must move before a drag begins (10 unless set).
  static float GetPixelDragThreshold();
  static void SetPixelDragThreshold(float pixels);
  // Switches the per-frame processing of touches and the mouse (the test calls below still work).
  static bool IsInputEnabled();
  static void SetInputEnabled(bool enabled);

  // Test calls, carried out at once with a pointer of their own, through the same raycasts and
  // event rules as fed input. They return the object that took the click (null when none), or
  // for drags the object that took the drag.
  static GameObject* ClickAt(Vector2 screenPoint);
  // Clicks the centre of the object's rectangle on the screen; whatever is drawn on top there
  // takes the click. Null when the object has no rectangle on a canvas.
  static GameObject* Click(GameObject* object);
  // By path as GameObject::Find takes it ("Canvas/Panel/Button").
  static GameObject* Click(std::string_view path);
  static GameObject* DragAt(Vector2 from, Vector2 to, int steps = 5);
  static GameObject* Drag(GameObject* object, Vector2 delta, int steps = 5);
  static GameObject* Drag(std::string_view path, Vector2 delta, int steps = 5);
  // Sends a scroll event at the point; returns the object that took it.
  static GameObject* ScrollAt(Vector2 screenPoint, Vector2 delta);
  // Sends a submit event to the selected object and the objects above it (the first with a
  // handler takes it); returns that object, null when nothing is selected or none handles it.
  static GameObject* Submit();
  // The centre of the object's rectangle in screen pixels; false without a rectangle on a canvas.
  static bool ScreenPointOf(GameObject* object, Vector2& screenPoint);
  // A point in the object's local rectangle space in screen pixels; false without a rectangle on
  // a canvas.
  static bool ScreenPointOf(GameObject* object, Vector2 local, Vector2& screenPoint);
};

// The pointers and selection behind EventSystem (one per player, inside the UI system).
class EventSystemState {
 public:
  static constexpr int kTestPointer = -100;
  static constexpr int kMousePointer = -1;

  // The input phase: fed touches and mouse become pointer events.
  void ProcessInput();
  void Press(int pointerId, Vector2 position);
  void Move(int pointerId, Vector2 position);
  // Returns the object that took a click, if any.
  GameObject* Release(int pointerId, Vector2 position, bool cancelled = false);
  GameObject* Scroll(Vector2 position, Vector2 delta);
  void SetSelected(GameObject* object);
  GameObject* GetSelected() const { return selected_.Get(); }
  PointerEventData* FindPointer(int pointerId);
  void ForgetPointer(int pointerId) { pointers_.erase(pointerId); }

  float dragThreshold = 10;
  bool inputEnabled = true;

 private:
  PointerEventData& PointerFor(int pointerId);
  void UpdateHover(PointerEventData& data, GameObject* target);
  void ProcessDrag(PointerEventData& data);
  void DeselectIfSelectionChanged(GameObject* current, BaseEventData& data);
  RaycastResult RaycastTop(Vector2 position);

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
  Vector2 lastMouse_;
  bool mouseSeen_ = false;
};

}  // namespace engine::UI
