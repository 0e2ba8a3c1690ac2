/*
 * Declares the scroll view component: its settings, its pointer handlers and the state it carries
 * from one event or frame to the next. Most settings sit behind inline setters that only store a
 * value, so changing one moves nothing by itself. Axes are passed as integers, 0 for horizontal
 * and 1 for vertical. The private fields fall into references and settings, then the running
 * state: bounds now and before, velocity, drag start points and scrollbar listener numbers.
 * OnEnable, OnDisable and LateUpdate are overridden, so part of the work is tied to the
 * component's life cycle and not to input.
 */
#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {

// Moves its content inside a viewport (its own rectangle when none is set): by pointer drags and
// the scroll wheel, then in the frame's late pass by inertia and the elastic spring back. Positions
// are the content's anchored position; the normalised position is 0..1 per axis (0 = the content's
// left / bottom edge at the view's).
class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  // The numbers are written out, so reordering the names does not change what a cast to int
  // yields.
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

  // Declaring the copy constructor below suppresses the implicit default one, so it is asked for
  // here.
  ScrollRect() = default;
  // Written by hand, so a field added to this class starts at its default in a copy unless the
  // constructor names it.
  ScrollRect(const ScrollRect& other);

  // Null while no content is set, so callers have to check. The setter stores the reference and
  // neither moves the new content nor resets the velocity.
  RectTransform* GetContent() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  RectTransform* GetViewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  // The viewport, else the scroll view's own rectangle.
  RectTransform* GetViewRect() const;
  bool GetHorizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool GetVertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType GetMovementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  float GetElasticity() const { return elasticity_; }
  void SetElasticity(float value) { elasticity_ = value; }
  bool GetInertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  float GetDecelerationRate() const { return decelerationRate_; }
  // Stored as given, with no range check; the same goes for the elasticity and sensitivity
  // setters.
  void SetDecelerationRate(float value) { decelerationRate_ = value; }
  float GetScrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }
  Vector2 GetVelocity() const { return velocity_; }
  // Replaces the velocity outright and does not add to it; it applies even while a drag is under
  // way.
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  // Clears only the velocity: the content stays where it is and a drag in progress stays in
  // progress.
  void StopMovement() { velocity_ = {0, 0}; }
  bool IsDragging() const { return dragging_; }

  Scrollbar* GetHorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* scrollbar);
  Scrollbar* GetVerticalScrollbar() const { return verticalScrollbar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* scrollbar);
  ScrollbarVisibility GetHorizontalScrollbarVisibility() const { return horizontalVisibility_; }
  void SetHorizontalScrollbarVisibility(ScrollbarVisibility v) { horizontalVisibility_ = v; }
  ScrollbarVisibility GetVerticalScrollbarVisibility() const { return verticalVisibility_; }
  void SetVerticalScrollbarVisibility(ScrollbarVisibility v) { verticalVisibility_ = v; }
  float GetHorizontalScrollbarSpacing() const { return horizontalSpacing_; }
  void SetHorizontalScrollbarSpacing(float spacing) { horizontalSpacing_ = spacing; }
  float GetVerticalScrollbarSpacing() const { return verticalSpacing_; }
  void SetVerticalScrollbarSpacing(float spacing) { verticalSpacing_ = spacing; }

  // Not const, unlike the plain getters, so it cannot be asked of a const ScrollRect.
  Vector2 GetNormalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  float GetHorizontalNormalizedPosition();
  // Forwards to the private two-argument overload with axis 0; the vertical setter passes 1.
  // Setting 0.25 here therefore names the horizontal axis alone, while the public Vector2 overload
  // takes both at once.
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float GetVerticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  // Hears the normalised position whenever the content, its size or the view changed.
  UIEvent<Vector2>& GetOnValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  // The four Ref fields and the event can point at objects outside this component. A Ref added
  // later has to go through the map as well, or a clone keeps pointing at the source's object.
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // A rectangle held as two corners: min (-50, 0) and max (150, 300) give a size of (200, 300).
  // The defaulted comparison goes member by member, so two bounds of equal size at different
  // places differ.
  struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };

  void UpdateBounds();
  // Const, with the movement passed in as an argument, so an offset can be asked for without
  // changing the view's own fields.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedOnAxis(int axis);
  void UpdateScrollbars(Vector2 offset);
  void UpdateScrollbarVisibility();
  void ExpandViewport();
  void HookScrollbars();
  void UnhookScrollbars();
  bool ScrollingNeeded(int axis) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  ScrollbarVisibility horizontalVisibility_ = ScrollbarVisibility::Permanent;
  ScrollbarVisibility verticalVisibility_ = ScrollbarVisibility::Permanent;
  float horizontalSpacing_ = -3;
  float verticalSpacing_ = -3;
  UIEvent<Vector2> onValueChanged_;

  Bounds viewBounds_;
  Bounds contentBounds_;
  Bounds prevViewBounds_;
  Bounds prevContentBounds_;
  Vector2 prevPosition_;
  // False at first, while the prev fields above still hold their initial values and not a recorded
  // state.
  bool hasPrevData_ = false;
  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  int horizontalListener_ = 0;
  int verticalListener_ = 0;
};

}  // namespace engine::UI
