/*
 * Derives a rectangle and a local position from anchors, pivot, anchored position and size delta.
 * Nothing derived is stored: GetRect and AnchorReference ask the parent for its rectangle on each
 * call, which recurses up the chain of rect parents, so a parent's resize shows at once. The
 * setters work backwards, turning a wanted edge, size or position into the stored fields, and pass
 * through Change so that the layout is marked.
 */
#include "platform/engine/RectTransform.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/LayoutMarks.h"

namespace engine {
namespace {

nlohmann::json ToJson(Vector2 v) {
  return nlohmann::json::array({v.x, v.y});
}

}  // namespace

// With size delta 100, pivot 0.5 and anchored position 0 this gives -50 on both axes.
Vector2 RectTransform::GetOffsetMin() const {
  return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  // Taken before either field changes, since GetOffsetMin reads both. Moving the left offset from
  // -50 to -70 at pivot 0.5 gives a change of -20: the size delta grows from 100 to 120 and the
  // position shifts by -10, so the right offset stays at -10 + 60 = 50.
  const Vector2 change = offset - GetOffsetMin();
  Change(sizeDelta_, sizeDelta_ - change);
  Change(anchoredPosition_, anchoredPosition_ + Vector2::Scale(change, Vector2{1, 1} - pivot_));
}

Vector2 RectTransform::GetOffsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 change = offset - GetOffsetMax();
  Change(sizeDelta_, sizeDelta_ + change);
  // The lower-left offset stays put: the size grows by the change, and the pivot moves by its own
  // fraction of that growth.
  Change(anchoredPosition_, anchoredPosition_ + Vector2::Scale(change, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 parentSize = ParentRect().Size();
  Vector2 sizeDelta = sizeDelta_;
  if (axis == Axis::Horizontal) {
    // Inverts the sum in GetRect. In a parent 200 wide with anchors 0 and 1, a size of 150 needs a
    // delta of -50.
    sizeDelta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
  Change(sizeDelta_, sizeDelta);
}

void RectTransform::MarkLayout() const {
  LayoutMarks::Mark(this);
}

Rect RectTransform::ParentRect() const {
  const auto* parent = dynamic_cast<const RectTransform*>(GetParent());
  // Without a rect parent the anchors' span is zero, so the size is the size delta alone.
  return parent != nullptr ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const {
  const Rect parent = ParentRect();
  const Vector2 anchorMin = parent.Min() + Vector2::Scale(parent.Size(), anchorMin_);
  const Vector2 anchorMax = parent.Min() + Vector2::Scale(parent.Size(), anchorMax_);
  // With anchors apart, the reference lies between them at the pivot's fraction; with equal
  // anchors it is that single point.
  return anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot_);
}

Rect RectTransform::GetRect() const {
  const Vector2 span = Vector2::Scale(ParentRect().Size(), anchorMax_ - anchorMin_);
  const Vector2 size = span + sizeDelta_;
  // The pivot is the local origin: a 100 by 40 rectangle with pivot (0.5, 0) starts at (-50, 0).
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = GetRect();
  return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
          Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  for (Vector3& corner : corners) corner = TransformPoint(corner);
  return corners;
}

bool RectTransform::WorldToLocalPoint(const Vector3& worldPoint, Vector2& localPoint) const {
  const Vector3 scale = GetLossyScale();
  if (scale.x == 0 || scale.y == 0) return false;
  localPoint = InverseTransformPoint(worldPoint).XY();
  // A tiny scale or extreme input can still overflow. localPoint has been written by then, so
  // callers must go by the result.
  return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

Vector2 RectTransform::LocalPointIn(const Transform& other, Vector2 localPoint) const {
  return other.InverseTransformPoint(TransformPoint(Vector3{localPoint, 0})).XY();
}

bool RectTransform::ContainsWorldPoint(const Vector3& worldPoint) const {
  Vector2 local;
  return WorldToLocalPoint(worldPoint, local) && GetRect().Contains(local);
}

Vector3 RectTransform::GetLocalPosition() const {
  return {AnchorReference() + anchoredPosition_, depth_};
}

void RectTransform::SetLocalPosition(const Vector3& position) {
  // Stored relative to the current anchor reference, so later changes to the anchors, the pivot or
  // the parent's rectangle can move the element.
  Change(anchoredPosition_, position.XY() - AnchorReference());
  Change(depth_, position.z);
}

void RectTransform::TakePlacement(const Transform& old) {
  Transform::TakePlacement(old);
  // Re-expresses the old local position through this object's own anchors, so replacing the
  // transform leaves the element in place.
  SetLocalPosition(old.GetLocalPosition());
}

void RectTransform::DumpFields(nlohmann::json& fields) const {
  Transform::DumpFields(fields);
  fields["anchorMin"] = ToJson(anchorMin_);
  fields["anchorMax"] = ToJson(anchorMax_);
  fields["pivot"] = ToJson(pivot_);
  fields["anchoredPosition"] = ToJson(anchoredPosition_);
  fields["sizeDelta"] = ToJson(sizeDelta_);
  // The rectangle is a computed result, dumped beside the stored fields it follows from.
  const Rect r = GetRect();
  fields["rect"] = nlohmann::json::array({r.x, r.y, r.width, r.height});
}

}  // namespace engine
