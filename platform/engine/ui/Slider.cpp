/*
 * Keeps a slider's value within its limits and its fill and handle in step with it. Changes go
 * through Set, which clamps, redraws and optionally notifies. Drawing and dragging both work on
 * the normalised value, the share of the way from minimum to maximum, and mirror it for reversed
 * directions. A press either grabs the handle, recording an offset, or jumps to the pointer; later
 * drag events use that same offset, so OnPointerDown has to come first.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/layout/LayoutUtility.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine::UI {

// The drag offset is not copied, as it only has meaning during a drag on the source.
Slider::Slider(const Slider& other)
    : Selectable(other),
      minValue_(other.minValue_),
      maxValue_(other.maxValue_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_),
      direction_(other.direction_),
      fillRect_(other.fillRect_),
      handleRect_(other.handleRect_),
      onValueChanged_(other.onValueChanged_) {}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  fillRect_ = map.Remap(fillRect_);
  handleRect_ = map.Remap(handleRect_);
  onValueChanged_.RemapReferences(map);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the held value within the limits without notifying. Set redraws only on a change, so
  // the visuals are refreshed separately below.
  Set(value_, false);
  UpdateVisuals();
}

float Slider::ClampValue(float value) const {
  // The limits may be given in either order, while std::clamp needs the lower one first.
  float clamped = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  if (wholeNumbers_) clamped = std::round(clamped);
  return clamped;
}

void Slider::Set(float value, bool notify) {
  // NaN and infinities are ignored, leaving the last value in place.
  if (!std::isfinite(value)) return;
  const float clamped = ClampValue(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

float Slider::GetNormalizedValue() const {
  // Equal limits would divide by zero; the slider then reads as being at its start.
  if (minValue_ == maxValue_) return 0;
  // Works for swapped limits too: from 10 down to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetMinValue(float value) {
  if (value == minValue_) return;
  minValue_ = value;
  Set(value_, true);
  // Needed even when the value stays, because its share of the range changes. With 0..10 and value
  // 5, a new minimum of -10 moves the handle from 0.5 to 0.75 though Set returns early.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (value == maxValue_) return;
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  if (value == wholeNumbers_) return;
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  const float normalized = GetNormalizedValue();
  // The fill stretches from the starting end to the value: 0.3 covers 0 to 0.3, or 0.7 to 1 when
  // reversed.
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    if (Reversed())
      SetAxis(anchorMin, axis, 1 - normalized);
    else
      SetAxis(anchorMax, axis, normalized);
    fill->SetAnchorMin(anchorMin);
    fill->SetAnchorMax(anchorMax);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    const float at = Reversed() ? 1 - normalized : normalized;
    // Both anchors meet at one point on the axis, so the handle follows the value without being
    // stretched along it.
    SetAxis(anchorMin, axis, at);
    SetAxis(anchorMax, axis, at);
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
  }
}

bool Slider::MayDrag(const PointerEventData& data) const {
  return IsActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Left;
}

void Slider::OnPointerDown(PointerEventData& data) {
  // Tested before the base handler, so a press that may not drag neither selects the slider nor
  // marks it pressed.
  if (!MayDrag(data)) return;
  Selectable::OnPointerDown(data);
  // Dropped at each press, or a jump to the pointer would be shifted by an earlier grab.
  dragOffset_ = {0, 0};
  const ScreenCamera* camera = data.GetPressEventCamera();
  RectTransform* handle = handleRect_.Get();
  Vector2 local;
  if (handle != nullptr &&
      RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position, camera) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, camera, local)) {
    // Grabbing the handle keeps the value where it is: the drag moves it by the pointer's travel.
    dragOffset_ = local;
  } else {
    UpdateDrag(data);
  }
}

void Slider::OnDrag(PointerEventData& data) {
  // Asked again on each event, so a slider disabled in the middle of a drag stops following the
  // pointer.
  if (MayDrag(data)) UpdateDrag(data);
}

void Slider::UpdateDrag(const PointerEventData& data) {
  // The handle's parent is the track if there is one; otherwise the fill's parent serves, so a
  // slider with only a fill can still be dragged. With neither, the drag does nothing.
  RectTransform* clickRect = nullptr;
  if (RectTransform* handle = handleRect_.Get())
    clickRect = dynamic_cast<RectTransform*>(handle->GetParent());
  if (clickRect == nullptr) {
    if (RectTransform* fill = fillRect_.Get()) clickRect = dynamic_cast<RectTransform*>(fill->GetParent());
  }
  if (clickRect == nullptr) return;
  const int axis = Axis();
  const Rect area = clickRect->GetRect();
  const float length = AxisOf(area.Size(), axis);
  if (length <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, data.position,
                                                                data.GetPressEventCamera(), local))
    return;
  // Distance from the track's lower edge, less the grab offset. On a track from -100 with length
  // 200, a pointer at 50 grabbed 10 off gives 50 + 100 - 10 = 140, a share of 0.7, or 0.3 when
  // reversed.
  const float along = AxisOf(local, axis) - (axis == 0 ? area.x : area.y) - AxisOf(dragOffset_, axis);
  const float normalized = std::clamp(along / length, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1 - normalized : normalized);
}

void Slider::DumpFields(nlohmann::json& fields) const {
  Selectable::DumpFields(fields);
  fields["minValue"] = minValue_;
  fields["maxValue"] = maxValue_;
  fields["wholeNumbers"] = wholeNumbers_;
  fields["value"] = value_;
  fields["direction"] = static_cast<int>(direction_);
}

}  // namespace engine::UI
