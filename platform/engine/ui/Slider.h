#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {

// A value between a minimum and a maximum, shown by a fill (stretched from the start) and a handle
// (placed at the value), and set by pressing or dragging inside the handle's or the fill's parent.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Slider() = default;
  Slider(const Slider& other);

  float GetValue() const { return value_; }
  // Clamps to the range (rounded with whole numbers); notifies only when the value changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float GetNormalizedValue() const;
  void SetNormalizedValue(float value);
  float GetMinValue() const { return minValue_; }
  // A new limit re-clamps the value through the notifying setter.
  void SetMinValue(float value);
  float GetMaxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool GetWholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);
  RectTransform* GetFillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* GetHandleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);
  UIEvent<float>& GetOnValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  int Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  bool MayDrag(const PointerEventData& data) const;
  void UpdateDrag(const PointerEventData& data);
  void UpdateVisuals();

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  Vector2 dragOffset_;
  UIEvent<float> onValueChanged_;
};

}  // namespace engine::UI
