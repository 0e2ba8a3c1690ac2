#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {

// A handle of `size` (share of the track) at `value` (0..1) along its parent, the track. Dragging
// the handle moves it; pressing the track outside it moves one handle size towards the pointer.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Scrollbar() = default;
  Scrollbar(const Scrollbar& other);

  float GetValue() const { return value_; }
  // Held in 0..1 (and to the steps when there are two or more); notifies only on a change.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float GetSize() const { return size_; }
  void SetSize(float size);
  int GetNumberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int steps);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  RectTransform* GetHandleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);
  UIEvent<float>& GetOnValueChanged() { return onValueChanged_; }
  int GetAxis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float Steps(float value) const;
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  bool MayDrag(const PointerEventData& data) const;
  RectTransform* Track() const;
  void UpdateVisuals();

  float value_ = 0;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> handleRect_;
  Vector2 dragOffset_;
  UIEvent<float> onValueChanged_;
};

}  // namespace engine::UI
