#pragma once

#include <array>

#include "platform/engine/math/Rect.h"
#include "platform/engine/Transform.h"

namespace engine {

// The transform of a UI element: a rectangle placed against its parent's rectangle. Anchors are
// fractions (0..1) of the parent's rectangle, the pivot a fraction of the own rectangle; the
// anchored position is the pivot's offset from the anchor reference point, the size delta what the
// own size adds to the anchors' span. A parent without a rect transform counts as a rectangle of
// size zero at its origin. Add it with AddComponent<RectTransform>() (it replaces the plain one).
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  Vector2 GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 anchor) { Change(anchorMin_, anchor); }
  Vector2 GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 anchor) { Change(anchorMax_, anchor); }
  Vector2 GetPivot() const { return pivot_; }
  // Keeps the anchored position (the rectangle moves around the new pivot).
  void SetPivot(Vector2 pivot) { Change(pivot_, pivot); }
  Vector2 GetAnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 position) { Change(anchoredPosition_, position); }
  // The anchored position with the depth (the local z).
  Vector3 GetAnchoredPosition3D() const { return {anchoredPosition_, depth_}; }
  void SetAnchoredPosition3D(const Vector3& position) {
    Change(anchoredPosition_, position.XY());
    Change(depth_, position.z);
  }
  Vector2 GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 size) { Change(sizeDelta_, size); }
  // The lower-left and upper-right corners relative to their anchors.
  Vector2 GetOffsetMin() const;
  void SetOffsetMin(Vector2 offset);
  Vector2 GetOffsetMax() const;
  void SetOffsetMax(Vector2 offset);
  // Sets the size along one axis against the current anchors (the pivot stays put).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The own rectangle after anchoring, in local space (relative to the pivot).
  Rect GetRect() const;
  // The rectangle's corners: left-bottom, left-top, right-top, right-bottom.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // A point of world space in this rectangle's local space (the plane z = 0 ignored); false when
  // the transform has a zero scale and no point maps.
  bool WorldToLocalPoint(const Vector3& worldPoint, Vector2& localPoint) const;
  // A point of this rectangle's local space in another rectangle's local space.
  Vector2 LocalPointIn(const Transform& other, Vector2 localPoint) const;
  bool ContainsWorldPoint(const Vector3& worldPoint) const;

  // The local position follows from the anchoring: x and y are the pivot's place in the parent's
  // space, z is the depth.
  Vector3 GetLocalPosition() const override;
  void SetLocalPosition(const Vector3& position) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void TakePlacement(const Transform& old) override;

 private:
  // Every placement setter goes through here: a real change is a change the layout must see.
  template <class T>
  void Change(T& field, const T& value) {
    const bool changed = !(field == value);
    field = value;  // stored even when equal: -0 stays -0
    if (changed) MarkLayout();
  }
  void MarkLayout() const;
  Rect ParentRect() const;
  // Where the anchored position counts from, in the parent's space.
  Vector2 AnchorReference() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  float depth_ = 0;
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
