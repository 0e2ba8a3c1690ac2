#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/ScreenCamera.h"

namespace engine::UI {

class Graphic;

// One graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int depth = -1;        // place in the drawing order
  int sortingLayer = 0;  // the drawing rank of the canvas's sorting layer
  int sortingOrder = 0;
  Vector2 screenPosition;
  const ScreenCamera* camera = nullptr;

  bool IsValid() const { return gameObject != nullptr; }
};

// What every event handler receives.
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  GameObject* GetSelectedObject() const { return selected.Get(); }
  // A handler may mark the event as used (callers that care read it).
  void Use() { used = true; }

  Ref<GameObject> selected;
  bool used = false;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// The state of one pointer (a finger, the mouse, or the test pointer) across its press.
class PointerEventData : public BaseEventData {
 public:
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
  GameObject* GetPointerEnter() const { return pointerEnter.Get(); }
  GameObject* GetPointerPress() const { return pointerPress.Get(); }
  GameObject* GetPointerDrag() const { return pointerDrag.Get(); }
  // The camera of the canvas hit when pressed (null for overlays).
  const ScreenCamera* GetPressEventCamera() const { return pointerPressRaycast.camera; }
  const ScreenCamera* GetEnterEventCamera() const { return pointerCurrentRaycast.camera; }

  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  int clickCount = 0;
  float clickTime = 0;
  bool pressed = false;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;
  std::vector<Ref<GameObject>> hovered;
};

}  // namespace engine::UI
