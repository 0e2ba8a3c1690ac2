// The transform, layout, scroll view and grid operations of the panel manager, on widget addresses,
// and the pointer positions.
#include <array>
#include <cmath>

#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/layout/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/ScrollRect.h"

namespace ClubFramework {

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// The cast gives null for an object whose transform is no RectTransform, so callers treat it
// exactly like a missing object and need only one null check.
RectTransform* RectOf(engine::GameObject* object) {
  return object != nullptr ? dynamic_cast<RectTransform*>(object->GetTransform()) : nullptr;
}

// The object of the transform entry (null when the entry is no transform).
engine::GameObject* TransformObject(const WidgetAddress& at) {
  LuaBehaviour* behaviour = at.Behaviour();
  return behaviour != nullptr ? behaviour->GetGameObjectById(at.widgetId) : nullptr;
}

// The 2D layout transform of the object of a transform entry, or of any entry.
RectTransform* TransformRect(const WidgetAddress& at) { return RectOf(TransformObject(at)); }
// Starts from EntryObject() instead of a transform entry's id. The UI-named setters and getters on
// a widget address use this one, the SetObj and GetObj methods use TransformRect.
RectTransform* AnyRect(const WidgetAddress& at) { return RectOf(at.EntryObject()); }

// Accepts null so that a lookup result can be passed in unchecked. The 2D setter is used because
// callers have only x and y and the depth is not theirs to change.
void SetAnchoredKeepingDepth(RectTransform* rect, Vector2 position) {
  if (rect != nullptr) rect->SetAnchoredPosition(position);
}

// Writes both outputs in either case, so a caller never reads an unset value. A failed lookup
// reads as (0, 0), which cannot be told from a real zero.
void Pair(Vector2 value, bool found, float& x, float& y) {
  x = found ? value.x : 0.0f;
  y = found ? value.y : 0.0f;
}

}  // namespace

void PanelManager::SetObjPosition(const WidgetAddress& at, float x, float y) {
  SetAnchoredKeepingDepth(TransformRect(at), {x, y});
}

// Adds to the current value, so repeated calls accumulate: from (10, 20), two calls with (5, -5)
// end at (20, 10).
void PanelManager::SetObjRelativePosition(const WidgetAddress& at, float dx, float dy) {
  if (RectTransform* rect = TransformRect(at)) rect->SetAnchoredPosition(rect->GetAnchoredPosition() + Vector2{dx, dy});
}

// The setter takes both coordinates, so y is read back and written again: (10, 20) with x = 50
// becomes (50, 20).
void PanelManager::SetObjOffset_X(const WidgetAddress& at, float x) {
  if (RectTransform* rect = TransformRect(at)) rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
}

float PanelManager::GetObjPositionX(const WidgetAddress& at) {
  const RectTransform* rect = TransformRect(at);
  return rect != nullptr ? rect->GetAnchoredPosition().x : 0.0f;
}

float PanelManager::GetObjPositionY(const WidgetAddress& at) {
  const RectTransform* rect = TransformRect(at);
  return rect != nullptr ? rect->GetAnchoredPosition().y : 0.0f;
}

// The size delta is the size relative to the distance between the anchors. It equals the real size
// only when the anchors coincide; on an axis stretched over a parent 400 wide, -20 gives a width
// of 380.
void PanelManager::SetObjSize(const WidgetAddress& at, float width, float height) {
  if (RectTransform* rect = TransformRect(at)) rect->SetSizeDelta({width, height});
}

// Turns from the current orientation, so calls add up: two calls with z = 90 leave the widget
// turned by 180. SetObjRotationAbsolute replaces the angles instead.
void PanelManager::SetObjRotation(const WidgetAddress& at, float x, float y, float z) {
  if (RectTransform* rect = TransformRect(at)) rect->Rotate({x, y, z});
}

void PanelManager::SetObjRotationAbsolute(const WidgetAddress& at, float x, float y, float z) {
  if (RectTransform* rect = TransformRect(at)) rect->SetLocalEulerAngles({x, y, z});
}

// Moves the widget targetWidgetId to the place of the addressed widget; the addressed one stays
// where it is. Both ids belong to the same behaviour. World positions are copied, so the two may
// have different parents.
void PanelManager::ResetObj(const WidgetAddress& at, std::int32_t targetWidgetId) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr) return;
  engine::GameObject* source = behaviour->GetGameObjectById(at.widgetId);
  // The second lookup is skipped when the source is missing, so the one test of target below
  // covers both objects.
  engine::GameObject* target = source != nullptr ? behaviour->GetGameObjectById(targetWidgetId) : nullptr;
  if (target != nullptr) target->GetTransform()->SetPosition(source->GetTransform()->GetPosition());
}

// ObjectPath is built from these names, so a rename changes what GetPath returns and which notices
// SetObjectActive matches.
void PanelManager::SetObjName(const WidgetAddress& at, const std::string& name) {
  if (engine::GameObject* object = TransformObject(at)) object->SetName(name);
}

// Siblings are drawn in their order, so the first one lies behind the others where they overlap,
// and the last one in front.
void PanelManager::SetObjFirstSibling(const WidgetAddress& at) {
  if (engine::GameObject* object = TransformObject(at)) object->GetTransform()->SetAsFirstSibling();
}

void PanelManager::SetObjLastSibling(const WidgetAddress& at) {
  if (engine::GameObject* object = TransformObject(at)) object->GetTransform()->SetAsLastSibling();
}

void PanelManager::SetSiblingIndex(const WidgetAddress& at, std::int32_t index) {
  if (engine::GameObject* object = TransformObject(at)) {
    // A negative index is raised to 0 before the cast; converted directly, -1 would become the
    // largest size_t.
    object->GetTransform()->SetSiblingIndex(static_cast<std::size_t>(std::max(index, 0)));
  }
}

// Copies the widget's object under the same parent, gives the copy its own control behaviour and
// registers that with the addressed behaviour. The result is the id of the new control in that
// behaviour, or INVALID_ID when a step fails.
std::int32_t PanelManager::CloneGameObject(const WidgetAddress& at, const std::optional<std::string>& name) {
  LuaBehaviour* behaviour = at.Behaviour();
  engine::GameObject* source = behaviour != nullptr ? behaviour->GetGameObjectById(at.widgetId) : nullptr;
  if (source == nullptr) return LuaBehaviour::INVALID_ID;
  engine::GameObject* parent = source->GetParent();
  engine::GameObject* copy = engine::Instantiate(source);
  if (copy == nullptr) return LuaBehaviour::INVALID_ID;
  // A missing or empty name leaves the copy with the name Instantiate gave it.
  if (name && !name->empty()) copy->SetName(*name);
  engine::Transform* copyTransform = copy->GetTransform();
  // Reparenting with the true flag keeps the world placement by recalculating the local values.
  // The source's local scale and position must therefore be written afterwards, or the copy would
  // not line up with it.
  copyTransform->SetParent(parent != nullptr ? parent->GetTransform() : nullptr, true);
  copyTransform->SetLocalScale(source->GetTransform()->GetLocalScale());
  copyTransform->SetLocalPosition(source->GetTransform()->GetLocalPosition());
  // The source may be a hidden template; the copy is shown in any case, and the source's own state
  // is not changed.
  copy->SetActive(true);
  PlaceFirstUnderReverseGrid(copy, parent);
  // Called only for its effect on the source, the result is not used. It comes after Instantiate,
  // so a component added here is not part of this copy. The copy also uses GetOrAddComponent
  // because it may have brought one along from the source.
  source->GetOrAddComponent<ControlLuaBehaviour>();
  auto* control = copy->GetOrAddComponent<ControlLuaBehaviour>();
  if (control == nullptr) return LuaBehaviour::INVALID_ID;
  // Two levels of registration: the copy's transform goes into its own control, then the control
  // into the addressed behaviour. Only the second id is returned.
  control->AddBehaviour(copyTransform);
  return behaviour->AddBehaviour(control);
}

// Asks the address directly for a RectTransform, without the step through the object that the
// SetObj methods take. When there is none, the call does nothing.
void PanelManager::SetLocalScale(const WidgetAddress& at, float x, float y, float z) {
  if (auto* rect = at.Get<RectTransform>()) rect->SetLocalScale({x, y, z});
}

void PanelManager::SetLocalPosition(const WidgetAddress& at, float x, float y, float z) {
  if (auto* rect = at.Get<RectTransform>()) rect->SetLocalPosition({x, y, z});
}

void PanelManager::GetLocalPosition(const WidgetAddress& at, float& x, float& y, float& z) {
  const auto* rect = at.Get<RectTransform>();
  // Falls back to a default vector, so all three outputs are written even when the lookup fails.
  const Vector3 position = rect != nullptr ? rect->GetLocalPosition() : Vector3{};
  x = position.x;
  y = position.y;
  z = position.z;
}

// Replaces the angles relative to the parent, so a turned parent still turns the widget.
// SetUIRotation sets world angles.
void PanelManager::SetLocalRotation(const WidgetAddress& at, float x, float y, float z) {
  if (auto* rect = at.Get<RectTransform>()) rect->SetLocalEulerAngles({x, y, z});
}

void PanelManager::SetSizeDelta(const WidgetAddress& at, float width, float height) {
  if (auto* rect = at.Get<RectTransform>()) rect->SetSizeDelta({width, height});
}

void PanelManager::GetSizeDelta(const WidgetAddress& at, float& width, float& height) {
  const auto* rect = at.Get<RectTransform>();
  // Arguments are evaluated before Pair runs, so its found flag cannot protect the call on rect;
  // the null test has to stand here as well.
  Pair(rect != nullptr ? rect->GetSizeDelta() : Vector2{}, rect != nullptr, width, height);
}

void PanelManager::SetAnchoredPosition(const WidgetAddress& at, float x, float y) {
  SetAnchoredKeepingDepth(at.Get<RectTransform>(), {x, y});
}

void PanelManager::GetAnchoredPosition(const WidgetAddress& at, float& x, float& y) {
  const auto* rect = at.Get<RectTransform>();
  Pair(rect != nullptr ? rect->GetAnchoredPosition() : Vector2{}, rect != nullptr, x, y);
}

// Moves the lower left corner, measured from the lower left anchor, while the upper right one
// stays, so the size changes too. On a stretched widget (10, 20) leaves a gap of 10 on the left
// and 20 at the bottom.
void PanelManager::SetOffsetMin(const WidgetAddress& at, float x, float y) {
  if (auto* rect = at.Get<RectTransform>()) rect->SetOffsetMin({x, y});
}

void PanelManager::GetOffsetMin(const WidgetAddress& at, float& x, float& y) {
  const auto* rect = at.Get<RectTransform>();
  Pair(rect != nullptr ? rect->GetOffsetMin() : Vector2{}, rect != nullptr, x, y);
}

// The counterpart for the upper right corner, measured from the upper right anchor. A gap needs
// negative values here: (-10, -20) on a stretched widget leaves 10 on the right and 20 at the top.
void PanelManager::SetOffsetMax(const WidgetAddress& at, float x, float y) {
  if (auto* rect = at.Get<RectTransform>()) rect->SetOffsetMax({x, y});
}

void PanelManager::GetOffsetMax(const WidgetAddress& at, float& x, float& y) {
  const auto* rect = at.Get<RectTransform>();
  Pair(rect != nullptr ? rect->GetOffsetMax() : Vector2{}, rect != nullptr, x, y);
}

// Sizes the widget after the image's sprite, so a size set earlier is lost.
void PanelManager::SetNativeSize(const WidgetAddress& at) {
  if (auto* image = at.Get<engine::UI::Image>()) image->SetNativeSize();
}

// The flag picks the coordinate system: offset from the anchors, or world position. The same
// numbers generally mean different places in the two.
void PanelManager::SetUIPosition(const WidgetAddress& at, float x, float y, bool anchored) {
  RectTransform* rect = AnyRect(at);
  if (rect == nullptr) return;
  if (anchored) {
    rect->SetAnchoredPosition({x, y});
  } else {
    // The world setter takes three coordinates; z is read back so that only x and y move.
    rect->SetPosition({x, y, rect->GetPosition().z});
  }
}

void PanelManager::SetUIPosition(const WidgetAddress& at, float x, float y) { SetUIPosition(at, x, y, true); }

// Reads the anchored position, so it matches SetUIPosition in its anchored mode and not a world
// position set with anchored = false.
void PanelManager::GetUIPosition(const WidgetAddress& at, float& x, float& y) {
  const RectTransform* rect = AnyRect(at);
  Pair(rect != nullptr ? rect->GetAnchoredPosition() : Vector2{}, rect != nullptr, x, y);
}

// Gives the world position. No cast to RectTransform is involved, so an object with a plain
// transform is answered too.
void PanelManager::GetUI3DPosition(const WidgetAddress& at, float& x, float& y, float& z) {
  const engine::GameObject* object = at.EntryObject();
  const Vector3 position = object != nullptr ? object->GetTransform()->GetPosition() : Vector3{};
  x = position.x;
  y = position.y;
  z = position.z;
}

void PanelManager::SetUIScale(const WidgetAddress& at, float x, float y, float z) {
  if (RectTransform* rect = AnyRect(at)) rect->SetLocalScale({x, y, z});
}

void PanelManager::SetUIScaleWithGameView(const WidgetAddress& at, float x, float y, float z) {
  RectTransform* rect = AnyRect(at);
  if (rect == nullptr) return;
  // Without the callback the widget keeps the scale it has, as there is no camera scale to work
  // from.
  if (!getCameraScale) {
    engine::Console::LogWarning("PanelManager.SetUIScaleWithGameView getCameraScale is null");
    return;
  }
  const float scale = getCameraScale();
  // Passes on half of the camera scale above 1: a scale of 1.6 gives 0.6 * 0.5 + 1 = 1.3, so x = 2
  // becomes 2.6. A scale of 1 or less leaves the given values as they are, so widgets are never
  // shrunk by it.
  const float factor = scale > 1 ? (scale - 1) * 0.5f + 1 : 1.0f;
  rect->SetLocalScale({factor * x, factor * y, factor * z});
}

void PanelManager::SetUISize(const WidgetAddress& at, float width, float height) {
  if (RectTransform* rect = AnyRect(at)) rect->SetSizeDelta({width, height});
}

// Reads the laid-out rectangle, not the size delta that SetUISize writes. On a stretched widget
// the two differ: a delta of -20 in a parent 400 wide reads back as 380.
void PanelManager::GetUISize(const WidgetAddress& at, float& width, float& height) {
  const RectTransform* rect = AnyRect(at);
  const engine::Rect area = rect != nullptr ? rect->GetRect() : engine::Rect{};
  width = area.width;
  height = area.height;
}

void PanelManager::SetUIRotation(const WidgetAddress& at, float x, float y, float z) {
  if (RectTransform* rect = AnyRect(at)) rect->SetEulerAngles({x, y, z});
}

void PanelManager::SetUIAnchorType(const WidgetAddress& at, std::int32_t type) {
  RectTransform* rect = AnyRect(at);
  if (rect == nullptr) return;
  struct Preset {
    Vector2 anchorMin, anchorMax, pivot;
  };
  // The type is the index into this table, so the order of the rows is part of the interface. Each
  // edge row puts the pivot on the same edge as the anchors: with type 1 an anchored position of 0
  // sets the widget's left side flush with the parent's, and its height follows the parent.
  static constexpr std::array<Preset, 5> kPresets = {{
      {{0, 0}, {1, 1}, {0.5f, 0.5f}},  // stretch over the parent
      {{0, 0}, {0, 1}, {0, 0.5f}},     // left edge
      {{1, 0}, {1, 1}, {1, 0.5f}},     // right edge
      {{0, 1}, {1, 1}, {0.5f, 1}},     // top edge
      {{0, 0}, {1, 0}, {0.5f, 0}},     // bottom edge
  }};
  // A type outside 0 to 4 keeps the present anchors and pivot, but the position is still reset
  // below.
  if (type >= 0 && type < static_cast<std::int32_t>(kPresets.size())) {
    const Preset& preset = kPresets[static_cast<std::size_t>(type)];
    rect->SetAnchorMin(preset.anchorMin);
    rect->SetAnchorMax(preset.anchorMax);
    rect->SetPivot(preset.pivot);
  }
  // The anchored position runs from the anchors to the pivot, so it is zeroed after both are in
  // place. The size delta is not touched; under type 0 the widget fills its parent exactly when
  // that delta is (0, 0).
  rect->SetAnchoredPosition({0, 0});
}

// Both values are relative to the current anchors. When combined with SetUIAnchorType, call this
// second, since that method resets the position.
void PanelManager::SetUIPos_Size(const WidgetAddress& at, float x, float y, float width, float height) {
  RectTransform* rect = AnyRect(at);
  if (rect == nullptr) return;
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
}

// Does the same as SetSiblingIndex, clamp included, but finds the object through EntryObject().
void PanelManager::SetSibling_Index(const WidgetAddress& at, std::int32_t index) {
  if (engine::GameObject* object = at.EntryObject()) {
    object->GetTransform()->SetSiblingIndex(static_cast<std::size_t>(std::max(index, 0)));
  }
}

// The parent ids form an address whose depth depends on which of them are -1: (7, -1, -1, 3) means
// widget 3 of panel 7, and (7, 2, -1, 3) means widget 3 of child 2 in panel 7.
void PanelManager::SetParent(const WidgetAddress& at, std::int32_t parentPanelId, std::int32_t parentChildId,
                             std::int32_t parentGrandChildId, std::int32_t parentWidgetId) {
  engine::GameObject* object = at.EntryObject();
  if (object == nullptr) return;
  engine::GameObject* parent = nullptr;
  // Without a parent panel the object's present parent is used again. An object at the scene root
  // has none, so nothing happens.
  if (parentPanelId == -1) {
    parent = object->GetParent();
  } else if (parentChildId == -1 && parentGrandChildId == -1) {
    parent = WidgetAddress(parentPanelId, parentWidgetId).EntryObject();
  } else if (parentGrandChildId == -1) {
    parent = WidgetAddress(parentPanelId, parentChildId, parentWidgetId).EntryObject();
  } else {
    parent = WidgetAddress(parentPanelId, parentChildId, parentGrandChildId, parentWidgetId).EntryObject();
  }
  // The engine refuses the object itself or one of its descendants as the parent.
  if (parent != nullptr) object->GetTransform()->SetParent(parent->GetTransform(), true);
}

// These are screen coordinates; GetUIMousePos gives the pointer in the canvas's own coordinates.
void PanelManager::GetMousePos(float& x, float& y, float& z) {
  const Vector3 position = engine::Input::GetMousePosition();
  x = position.x;
  y = position.y;
  z = position.z;
}

void PanelManager::GetUIMousePos(float& x, float& y) {
  // This far-off pair means "no position" and stays when the canvas is not found or the conversion
  // fails. Zero would not do, because (0, 0) is a real point, the pivot of the canvas.
  x = -10000;
  y = -10000;
  engine::GameObject* root = engine::GameObject::Find("Canvas");
  const auto* canvas = root != nullptr ? root->GetComponent<engine::UI::Canvas>() : nullptr;
  RectTransform* rect = RectOf(root);
  if (canvas == nullptr || rect == nullptr) return;
  Vector2 local{};
  // The canvas's render camera is passed so that the point is projected the way the canvas is
  // drawn. The result is relative to the pivot of the canvas rectangle and is copied out only on
  // success.
  if (engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *rect, engine::Input::GetMousePosition().XY(), canvas->GetRenderCamera(), local)) {
    x = local.x;
    y = local.y;
  }
}

void PanelManager::SetScrollRectVertical(const WidgetAddress& at, bool vertical) {
  if (auto* scroll = at.Get<engine::UI::ScrollRect>()) scroll->SetVertical(vertical);
}

void PanelManager::SetScrollRectHorizontal(const WidgetAddress& at, bool horizontal) {
  if (auto* scroll = at.Get<engine::UI::ScrollRect>()) scroll->SetHorizontal(horizontal);
}

// Adds to the listeners already there, so registering the same callback twice runs it twice per
// change. The two values are the normalized scroll position, not pixels.
void PanelManager::AddScrollRectChange(const WidgetAddress& at, const System::Action_float_float& callback) {
  auto* scroll = at.Get<engine::UI::ScrollRect>();
  if (scroll == nullptr || !callback) return;
  // The callback is captured by value, because the listener outlives the caller's reference.
  scroll->GetOnValueChanged().AddListener([callback](Vector2 position) { callback(position.x, position.y); });
}

// Clears the whole event: AddScrollRectChange keeps no handle by which a single callback could be
// taken out.
void PanelManager::RemoveScrollValueChanged(const WidgetAddress& at) {
  if (auto* scroll = at.Get<engine::UI::ScrollRect>()) scroll->GetOnValueChanged().RemoveAllListeners();
}

// Ends the inertia; the content stays at the place it has reached.
void PanelManager::StopMovement(const WidgetAddress& at) {
  if (auto* scroll = at.Get<engine::UI::ScrollRect>()) scroll->StopMovement();
}

void PanelManager::SetGridLayoutGroupSpacing(const WidgetAddress& at, std::int32_t x, std::int32_t y) {
  if (auto* grid = at.Get<engine::UI::GridLayoutGroup>()) {
    grid->SetSpacing({static_cast<float>(x), static_cast<float>(y)});
  }
}

void PanelManager::GetGridLayoutGroupSpacing(const WidgetAddress& at, float& x, float& y) {
  const auto* grid = at.Get<engine::UI::GridLayoutGroup>();
  Pair(grid != nullptr ? grid->GetSpacing() : Vector2{}, grid != nullptr, x, y);
}

// Places targetWidgetId at the addressed widget's position plus an offset; the addressed widget is
// only read. From (100, 50, 0) with dx = 0 and dy = -30 the target lands at (100, 20, 0), so the
// depth is taken over unchanged.
void PanelManager::SetObjPositionByTemplate(const WidgetAddress& at, std::int32_t targetWidgetId, float dx, float dy) {
  LuaBehaviour* behaviour = at.Behaviour();
  if (behaviour == nullptr) return;
  auto* source = behaviour->GetBehaviour<engine::Transform>(at.widgetId);
  auto* target = source != nullptr ? behaviour->GetBehaviour<engine::Transform>(targetWidgetId) : nullptr;
  // Casting a null pointer gives null again, so the check below covers missing entries as well as
  // transforms without a 2D layout.
  auto* from = dynamic_cast<RectTransform*>(source);
  auto* to = dynamic_cast<RectTransform*>(target);
  if (from != nullptr && to != nullptr) to->SetAnchoredPosition3D(from->GetAnchoredPosition3D() + Vector3{dx, dy, 0});
}

}  // namespace ClubFramework
