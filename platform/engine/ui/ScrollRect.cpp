/*
 * Moves a content rectangle inside a view by drag, wheel, scrollbar or script. Input handlers
 * change the content's anchored position at once; LateUpdate then applies glide and spring-back,
 * measures the drag speed, and, if anything changed, updates the scrollbars and raises the value
 * event. The calculations rest on viewBounds_ and contentBounds_, both in the view's local space,
 * so UpdateBounds has to run after a move or resize and before they are read. Scrollbars feed back
 * through listeners that live from OnEnable to OnDisable.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/layout/LayoutUtility.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Scrollbar.h"

namespace engine::UI {
namespace {

// How far the content follows a pointer that pulls it past the edge: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // Approaches the view size but does not reach it. With a view of 100, a pull of 100 gives (1 - 1
  // / 1.55) * 100, about 35.5; the sign of the pull is kept.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Copies settings and references but leaves out run-time state: drag, velocity, previous-frame
// data and above all the listener ids. Those ids name registrations made by the original, so the
// copy starts without any and hooks its own in OnEnable.
ScrollRect::ScrollRect(const ScrollRect& other)
    : MonoBehaviour(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_),
      horizontalScrollbar_(other.horizontalScrollbar_),
      verticalScrollbar_(other.verticalScrollbar_),
      horizontalVisibility_(other.horizontalVisibility_),
      verticalVisibility_(other.verticalVisibility_),
      horizontalSpacing_(other.horizontalSpacing_),
      verticalSpacing_(other.verticalSpacing_),
      onValueChanged_(other.onValueChanged_) {}

// After copying, the references still name the original's objects; this redirects them through the
// clone map.
void ScrollRect::RemapReferences(const CloneMap& map) {
  content_ = map.Remap(content_);
  viewport_ = map.Remap(viewport_);
  horizontalScrollbar_ = map.Remap(horizontalScrollbar_);
  verticalScrollbar_ = map.Remap(verticalScrollbar_);
  onValueChanged_.RemapReferences(map);
}

// Falls back to the object's own rectangle when no viewport is set; null if its transform is not a
// RectTransform.
RectTransform* ScrollRect::GetViewRect() const {
  if (RectTransform* viewport = viewport_.Get()) return viewport;
  return dynamic_cast<RectTransform*>(GetTransform());
}

void ScrollRect::OnEnable() {
  HookScrollbars();
}

void ScrollRect::OnDisable() {
  UnhookScrollbars();
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {0, 0};
  // Makes the first LateUpdate after enabling refresh the scrollbars and raise the event, even if
  // nothing moved.
  hasPrevData_ = false;
}

void ScrollRect::HookScrollbars() {
  // Unhooking first keeps a repeated call from registering the same bar twice. The listeners
  // capture `this`, so they must be removed before the object goes away.
  UnhookScrollbars();
  if (Scrollbar* bar = horizontalScrollbar_.Get())
    horizontalListener_ =
        bar->GetOnValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 0); });
  if (Scrollbar* bar = verticalScrollbar_.Get())
    verticalListener_ =
        bar->GetOnValueChanged().AddListener([this](float v) { SetNormalizedPosition(v, 1); });
}

// An id of 0 means not registered, so calling this repeatedly does no harm.
void ScrollRect::UnhookScrollbars() {
  if (Scrollbar* bar = horizontalScrollbar_.Get(); bar != nullptr && horizontalListener_ != 0)
    bar->GetOnValueChanged().RemoveListener(horizontalListener_);
  if (Scrollbar* bar = verticalScrollbar_.Get(); bar != nullptr && verticalListener_ != 0)
    bar->GetOnValueChanged().RemoveListener(verticalListener_);
  horizontalListener_ = verticalListener_ = 0;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
  // Must come before the reference changes, or the listener would stay on the old bar. Both bars
  // are released and hooked again together; on an inactive object hooking waits for OnEnable.
  UnhookScrollbars();
  horizontalScrollbar_ = scrollbar;
  if (IsActiveAndEnabled()) HookScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
  UnhookScrollbars();
  verticalScrollbar_ = scrollbar;
  if (IsActiveAndEnabled()) HookScrollbars();
}

// Refreshes both bounds in the view's space. Without a view the old bounds stay; without content
// its bounds are reset.
void ScrollRect::UpdateBounds() {
  RectTransform* view = GetViewRect();
  RectTransform* content = content_.Get();
  if (view == nullptr) return;
  const Rect viewRect = view->GetRect();
  viewBounds_ = {{viewRect.XMin(), viewRect.YMin()}, {viewRect.XMax(), viewRect.YMax()}};
  if (content == nullptr) {
    contentBounds_ = {};
    return;
  }
  // The content's corners in the view's space.
  Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Uses the negated maximum because numeric_limits<float>::min() is the smallest positive value,
  // not the lowest one.
  Vector2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector2 p = view->InverseTransformPoint(corner).XY();
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot.
  const Vector2 pivot = content->GetPivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = AxisOf(viewBounds_.Size(), axis) - AxisOf(max - min, axis);
    if (excess > 0) {
      // The pivot decides which edge stays put. For a view 100 wide and content from 0 to 40 with
      // pivot 0, the excess is 60 and the shift +30, so the centre moves from 20 to 50 and the
      // bounds become 0 to 100: the left edge holds. Pivot 1 holds the right edge.
      const float shift = -excess * (AxisOf(pivot, axis) - 0.5f);
      const float centre = (AxisOf(min, axis) + AxisOf(max, axis)) / 2 + shift;
      const float half = AxisOf(viewBounds_.Size(), axis) / 2;
      SetAxis(min, axis, centre - half);
      SetAxis(max, axis, centre + half);
    }
  }
  contentBounds_ = {min, max};
}

// Returns the correction that, added to a move by `delta`, brings the content back to cover the
// view. With a view of 0 to 100 and content of -10 to 190, a move of +30 puts the left edge at 20,
// so the correction is -20. Disabled axes are left alone, and the 0.001 tolerance keeps rounding
// noise from counting as overshoot.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Vector2 min = contentBounds_.min + delta;
  const Vector2 max = contentBounds_.max + delta;
  if (horizontal_) {
    const float maxOffset = viewBounds_.max.x - max.x;
    const float minOffset = viewBounds_.min.x - min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical_) {
    const float maxOffset = viewBounds_.max.y - max.y;
    const float minOffset = viewBounds_.min.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  const Vector2 current = content->GetAnchoredPosition();
  // A disabled axis keeps its current coordinate, so callers may pass a full two-axis position.
  // Non-finite positions are dropped before they reach the transform.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || position == current) return;
  content->SetAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  // A press stops a running glide, even if no drag follows.
  if (data.button == PointerButton::Left) velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || content_ == nullptr) return;
  RectTransform* view = GetViewRect();
  if (view == nullptr) return;
  UpdateBounds();
  // Remembers where pointer and content were at the start, measured in the view because it does
  // not move along with the content.
  pointerStartLocal_ = {0, 0};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.GetPressEventCamera(),
                                                           pointerStartLocal_);
  contentStartPosition_ = content_->GetAnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  // The velocity is kept, so LateUpdate carries on with the glide if inertia is on.
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerButton::Left || !IsActiveAndEnabled() || content_ == nullptr)
    return;
  RectTransform* view = GetViewRect();
  Vector2 local;
  if (view == nullptr || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                             *view, data.position, data.GetPressEventCamera(), local))
    return;
  UpdateBounds();
  // Computed from the start of the drag rather than from the last event, so errors do not add up
  // and the content returns under the pointer after an overshoot.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds describe the content where it is now, so the correction is asked for with the
  // distance from its current position.
  const Vector2 offset = CalculateOffset(position - content_->GetAnchoredPosition());
  position += offset;
  // The position now sits at the edge; subtracting the damped part lets it out again by less than
  // the pointer pulled. With a correction of 100 in a view of 100 it stays about 35.5 outside.
  if (movementType_ == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActiveAndEnabled() || content_ == nullptr) return;
  UpdateBounds();
  Vector2 delta = data.scrollDelta;
  delta.y *= -1;  // wheel up moves the content down
  // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel scrolls a
  // vertical list: a scroll delta of (3, 1) becomes (3, -1) and then (0, 3).
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  if (data.IsScrolling()) scrolling_ = true;
  Vector2 position = content_->GetAnchoredPosition() + delta * scrollSensitivity_;
  // Other movement types may pass the edge here; an elastic one is pulled back by LateUpdate.
  if (movementType_ == MovementType::Clamped)
    position += CalculateOffset(position - content_->GetAnchoredPosition());
  SetContentAnchoredPosition(position);
}

// Runs after the frame's input. Unscaled time keeps scrolling alive while the game's time scale is
// zero.
void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (content == nullptr) return;
  // Comes before UpdateBounds because it may change the size of the view.
  ExpandViewport();
  UpdateBounds();
  const float deltaTime = Time::GetUnscaledDeltaTime();
  Vector2 offset = CalculateOffset({0, 0});
  // Without elapsed time there is no motion to compute, and the drag speed below would divide by
  // zero.
  if (deltaTime > 0) {
    if (!dragging_ && (offset != Vector2{0, 0} || velocity_ != Vector2{0, 0})) {
      Vector2 position = content->GetAnchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float speed = AxisOf(velocity_, axis);
        if (movementType_ == MovementType::Elastic && AxisOf(offset, axis) != 0) {
          // Wheel input in this frame makes the spring three times slower, so it fights the wheel
          // less.
          const float smoothTime = scrolling_ ? elasticity_ * 3 : elasticity_;
          const float from = AxisOf(position, axis);
          SetAxis(position, axis,
                  Mathf::SmoothDamp(from, from + AxisOf(offset, axis), speed, smoothTime, deltaTime));
          if (std::fabs(speed) < 1) speed = 0;
        } else if (inertia_) {
          // Raising the rate to the elapsed time makes the decay independent of the frame rate: a
          // rate of 0.25 over 0.5 s halves the speed, from 200 to 100. Speeds below 1 are cut to
          // zero so that the glide comes to an end.
          speed *= std::pow(decelerationRate_, deltaTime);
          if (std::fabs(speed) < 1) speed = 0;
          SetAxis(position, axis, AxisOf(position, axis) + speed * deltaTime);
        } else {
          speed = 0;
        }
        SetAxis(velocity_, axis, speed);
      }
      if (movementType_ == MovementType::Clamped) {
        // Asked again for the new position, since the glide may have just crossed the edge.
        offset = CalculateOffset(position - content->GetAnchoredPosition());
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
      // The drag's speed, smoothed over about a tenth of a second.
      const Vector2 newVelocity = (content->GetAnchoredPosition() - prevPosition_) / deltaTime;
      // A frame of 0.02 s takes over a fifth of the new speed, and one of 0.1 s or longer takes
      // all of it. A single jerky frame before release thus does not set the whole glide.
      const float t = std::min(1.0f, deltaTime * 10);
      velocity_ = velocity_ + (newVelocity - velocity_) * t;
    }
  }
  // Comparing with the previous frame catches any cause of change, including scripts that move the
  // content directly.
  if (!hasPrevData_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      content->GetAnchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged_.Invoke(GetNormalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = content->GetAnchoredPosition();
    hasPrevData_ = true;
  }
  UpdateScrollbarVisibility();
  scrolling_ = false;
}

// Gives 0 when the lower or left edges meet and 1 when the upper or right ones do. A view of 0 to
// 100 over content of -50 to 150 gives 50 / 100 = 0.5. The result is not clamped, so overshoot
// falls outside 0 to 1.
float ScrollRect::NormalizedOnAxis(int axis) {
  UpdateBounds();
  const float content = AxisOf(contentBounds_.Size(), axis);
  const float view = AxisOf(viewBounds_.Size(), axis);
  const float viewMin = AxisOf(viewBounds_.min, axis);
  const float contentMin = AxisOf(contentBounds_.min, axis);
  // Content that fits has no range to divide by, so the answer is one of the two ends.
  if (content <= view || Mathf::Approximately(content, view)) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / (content - view);
}

float ScrollRect::GetHorizontalNormalizedPosition() {
  return NormalizedOnAxis(0);
}

float ScrollRect::GetVerticalNormalizedPosition() {
  return NormalizedOnAxis(1);
}

Vector2 ScrollRect::GetNormalizedPosition() {
  return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedPosition(position.x, 0);
  SetNormalizedPosition(position.y, 1);
}

// The inverse of NormalizedOnAxis. In its example, a value of 0.25 wants the content's lower edge
// at -25 instead of -50, so the anchored position grows by 25. It works on a disabled axis too.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* content = content_.Get();
  if (content == nullptr || !std::isfinite(value)) return;
  UpdateBounds();
  const float hidden = AxisOf(contentBounds_.Size(), axis) - AxisOf(viewBounds_.Size(), axis);
  const float contentMin = AxisOf(viewBounds_.min, axis) - value * hidden;
  Vector2 anchored = content->GetAnchoredPosition();
  const float next = AxisOf(anchored, axis) + contentMin - AxisOf(contentBounds_.min, axis);
  // Ignores tiny differences; a real jump also clears that axis's velocity, so an old glide does
  // not carry on from the new place.
  if (std::fabs(AxisOf(anchored, axis) - next) > 0.01f) {
    SetAxis(anchored, axis, next);
    content->SetAnchoredPosition(anchored);
    SetAxis(velocity_, axis, 0);
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  const Vector2 contentSize = contentBounds_.Size();
  const Vector2 viewSize = viewBounds_.Size();
  if (Scrollbar* bar = horizontalScrollbar_.Get()) {
    // The handle shows the visible share and shrinks with overshoot: a view of 100 over content of
    // 200 gives 0.5, but 0.4 when pulled 20 past the edge.
    bar->SetSize(
        contentSize.x > 0 ? std::clamp((viewSize.x - std::fabs(offset.x)) / contentSize.x, 0.0f, 1.0f) : 1);
    // Set without notifying, or the bar's listener would call SetNormalizedPosition and disturb
    // the movement that is being shown.
    bar->SetValueWithoutNotify(NormalizedOnAxis(0));
  }
  if (Scrollbar* bar = verticalScrollbar_.Get()) {
    bar->SetSize(
        contentSize.y > 0 ? std::clamp((viewSize.y - std::fabs(offset.y)) / contentSize.y, 0.0f, 1.0f) : 1);
    bar->SetValueWithoutNotify(NormalizedOnAxis(1));
  }
}

bool ScrollRect::ScrollingNeeded(int axis) const {
  // UpdateBounds widens small content to the view's size, so content that fits compares as equal;
  // the tolerance absorbs rounding.
  return AxisOf(contentBounds_.Size(), axis) > AxisOf(viewBounds_.Size(), axis) + 0.01f;
}

void ScrollRect::UpdateScrollbarVisibility() {
  auto apply = [](Scrollbar* bar, ScrollbarVisibility visibility, bool axisEnabled, bool needed) {
    if (bar == nullptr) return;
    // A permanent bar follows its axis switch; the other modes show the bar when the content is
    // larger than the view.
    const bool show = visibility == ScrollbarVisibility::Permanent ? axisEnabled : needed;
    if (bar->GetGameObject()->ActiveSelf() != show) bar->GetGameObject()->SetActive(show);
  };
  apply(horizontalScrollbar_.Get(), horizontalVisibility_, horizontal_, ScrollingNeeded(0));
  apply(verticalScrollbar_.Get(), verticalVisibility_, vertical_, ScrollingNeeded(1));
}

void ScrollRect::ExpandViewport() {
  // With "expand viewport" the viewport (a stretched child) gives up the room of a shown bar:
  // its width to the vertical bar, its height to the horizontal one.
  RectTransform* viewport = viewport_.Get();
  // Without a separate viewport there is nothing to shrink; resizing the object's own rectangle
  // would change the scroll area itself.
  if (viewport == nullptr || viewport == GetTransform()) return;
  UpdateBounds();
  Vector2 sizeDelta = viewport->GetSizeDelta();
  const Vector2 before = sizeDelta;
  if (Scrollbar* bar = verticalScrollbar_.Get();
      bar != nullptr && verticalVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport) {
    const auto* barRect = dynamic_cast<const RectTransform*>(bar->GetTransform());
    const float width = barRect != nullptr ? barRect->GetRect().width : 0;
    // On a stretched child a negative size delta is the room left free. A bar 20 wide with spacing
    // -3 gives -17, so the two overlap by 3. Both bars are judged by the bounds measured above, so
    // the effect of one on the other shows in the next frame.
    sizeDelta.x = ScrollingNeeded(1) ? -(width + verticalSpacing_) : 0;
  }
  if (Scrollbar* bar = horizontalScrollbar_.Get();
      bar != nullptr && horizontalVisibility_ == ScrollbarVisibility::AutoHideAndExpandViewport) {
    const auto* barRect = dynamic_cast<const RectTransform*>(bar->GetTransform());
    const float height = barRect != nullptr ? barRect->GetRect().height : 0;
    sizeDelta.y = ScrollingNeeded(0) ? -(height + horizontalSpacing_) : 0;
  }
  // Writes to the transform just when the size really changes, as this runs each frame.
  if (!(sizeDelta == before)) viewport->SetSizeDelta(sizeDelta);
}

void ScrollRect::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["horizontal"] = horizontal_;
  fields["vertical"] = vertical_;
  fields["movementType"] = static_cast<int>(movementType_);
  fields["inertia"] = inertia_;
  fields["velocity"] = {velocity_.x, velocity_.y};
  if (const RectTransform* content = content_.Get())
    fields["contentPosition"] = {content->GetAnchoredPosition().x, content->GetAnchoredPosition().y};
}

}  // namespace engine::UI
