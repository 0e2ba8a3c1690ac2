/*
 * Keeps a scrollbar's value and handle in step. Each value change goes through Set, which snaps
 * it, redraws the handle by moving its anchors inside its parent, and then tells listeners if
 * asked. Pointer input ends in SetValue too: a press beside the handle steps by one handle size,
 * while a drag turns the pointer's place on the track into a value. OnBeginDrag has to run before
 * OnDrag, because it records where on the handle the grab happened. Geometry is worked out along
 * one axis, with the reversed directions mirrored at the end.
 */
#include "platform/engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/layout/LayoutUtility.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine::UI {

// The drag offset is left out: it belongs to a drag in progress, which a copy does not take part
// in.
Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other),
      value_(other.value_),
      size_(other.size_),
      numberOfSteps_(other.numberOfSteps_),
      direction_(other.direction_),
      handleRect_(other.handleRect_),
      onValueChanged_(other.onValueChanged_) {}

void Scrollbar::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  handleRect_ = map.Remap(handleRect_);
  onValueChanged_.RemapReferences(map);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// Clamps, then rounds to evenly spaced stops that include both ends. With 5 steps there are 4
// gaps, so 0.6 becomes round(2.4) / 4 = 0.5. A count of 0 or 1 leaves the value continuous, which
// also avoids dividing by zero gaps.
float Scrollbar::Steps(float value) const {
  value = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps_ > 1) {
    const auto steps = static_cast<float>(numberOfSteps_ - 1);
    value = std::round(value * steps) / steps;
  }
  return value;
}

void Scrollbar::Set(float value, bool notify) {
  // NaN would pass through the clamp and never compare equal to the held value, so it is dropped
  // here.
  if (!std::isfinite(value)) return;
  const float held = Steps(value);
  // Compared after snapping, so a drag within one step neither redraws nor notifies.
  if (held == value_) return;
  value_ = held;
  // The handle is moved before listeners run, so they see it at the new value.
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
  if (!std::isfinite(size)) return;
  size_ = std::clamp(size, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
  numberOfSteps_ = std::clamp(steps, 0, 11);
  // Snaps the current value to the new stops, and notifies if that moves it.
  Set(value_, true);
  UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

RectTransform* Scrollbar::Track() const {
  RectTransform* handle = handleRect_.Get();
  return handle != nullptr ? dynamic_cast<RectTransform*>(handle->GetParent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.Get();
  if (handle == nullptr) return;
  const int axis = GetAxis();
  Vector2 anchorMin{0, 0};
  Vector2 anchorMax{1, 1};
  const float start = value_ * (1 - size_);
  if (Reversed()) {
    SetAxis(anchorMin, axis, 1 - start - size_);
    SetAxis(anchorMax, axis, 1 - start);
  } else {
    SetAxis(anchorMin, axis, start);
    SetAxis(anchorMax, axis, start + size_);
  }
  handle->SetAnchorMin(anchorMin);
  handle->SetAnchorMax(anchorMax);
}

bool Scrollbar::MayDrag(const PointerEventData& data) const {
  return IsActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Left;
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  if (!MayDrag(data)) return;
  Selectable::OnPointerDown(data);
  RectTransform* handle = handleRect_.Get();
  RectTransform* track = Track();
  if (handle == nullptr || track == nullptr) return;
  const ScreenCamera* camera = data.GetPressEventCamera();
  // A press on the handle itself is left for the drag to deal with.
  if (RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position, camera)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, camera, local))
    return;
  // The point is local to the handle, so its sign tells which side was pressed. Reversed
  // directions flip the meaning: a press on the positive side then lowers the value. SetValue
  // clamps the step at the ends, so 0.9 plus 0.2 stops at 1.
  const float along = AxisOf(local, GetAxis());
  const bool towardsEnd = (along > 0) != Reversed();
  SetValue(value_ + (towardsEnd ? size_ : -size_));
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  // Cleared first, so a drag that began outside the handle centres it on the pointer and does not
  // reuse an older grab.
  dragOffset_ = {0, 0};
  RectTransform* handle = handleRect_.Get();
  if (!MayDrag(data) || handle == nullptr) return;
  const ScreenCamera* camera = data.GetPressEventCamera();
  Vector2 local;
  // Uses the press position, since the pointer may have moved on by the time the drag begins.
  if (RectTransformUtility::RectangleContainsScreenPoint(*handle, data.pressPosition, camera) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.pressPosition, camera, local))
    dragOffset_ = local - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& data) {
  RectTransform* handle = handleRect_.Get();
  RectTransform* track = Track();
  if (!MayDrag(data) || handle == nullptr || track == nullptr) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, data.position,
                                                                data.GetPressEventCamera(), local))
    return;
  const int axis = GetAxis();
  const Rect area = track->GetRect();
  const float trackLength = AxisOf(area.Size(), axis);
  const float remaining = trackLength * (1 - size_);
  // A handle as long as its track has no travel, and the division below would be by zero.
  if (remaining <= 0) return;
  // Where the handle's lower corner goes so that the grabbed point stays under the pointer.
  const float corner = AxisOf(local, axis) - AxisOf(dragOffset_, axis) - (axis == 0 ? area.x : area.y) -
                       trackLength * size_ / 2;
  // For a track from -100 with length 200, size 0.2 and no grab offset, a pointer at 0 gives
  // corner 0 + 100 - 20 = 80 and travel 160, so the value is 0.5. Pointers beyond the track give
  // values outside 0..1, which SetValue clamps.
  const float value = corner / remaining;
  SetValue(Reversed() ? 1 - value : value);
}

void Scrollbar::DumpFields(nlohmann::json& fields) const {
  Selectable::DumpFields(fields);
  fields["value"] = value_;
  fields["size"] = size_;
  fields["numberOfSteps"] = numberOfSteps_;
  fields["direction"] = static_cast<int>(direction_);
}

}  // namespace engine::UI
