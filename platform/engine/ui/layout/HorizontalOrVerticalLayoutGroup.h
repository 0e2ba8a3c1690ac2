/*
 * Declares the row and column groups, which differ only in the isVertical flag they pass on. Each
 * of the four layout steps forwards to CalcAlongAxis or SetChildrenAlongAxis with an axis, 0 for
 * horizontal and 1 for vertical. The horizontal calculation has to run before the other steps,
 * because its base call collects the children for the whole pass. Setters store through
 * ChangeLayoutSetting, so a changed value marks the group's transform for the next layout pass.
 */
#pragma once

#include "platform/engine/ui/layout/LayoutGroup.h"

namespace engine::UI {

// Places children in a row or a column with spacing. With "control" on an axis the group sets the
// children's sizes from their layout sizes; with "force expand" it hands out the spare room as if
// every child were flexible.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float GetSpacing() const { return spacing_; }
  void SetSpacing(float spacing) { ChangeLayoutSetting(*this, spacing_, spacing); }
  bool GetChildControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool value) { ChangeLayoutSetting(*this, childControlWidth_, value); }
  bool GetChildControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool value) { ChangeLayoutSetting(*this, childControlHeight_, value); }
  bool GetChildForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool value) { ChangeLayoutSetting(*this, childForceExpandWidth_, value); }
  bool GetChildForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool value) { ChangeLayoutSetting(*this, childForceExpandHeight_, value); }

  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool control, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;

  float spacing_ = 0;
  bool childControlWidth_ = true;
  bool childControlHeight_ = true;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    // Must come first: the base step clears and refills rectChildren_, which would otherwise still
    // hold the children of an earlier pass.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  // Does not collect children again; rectChildren_ keeps what the horizontal step found.
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

// isVertical stays true on both axes here: axis 1 is the one the children are stacked along, axis
// 0 the one across the column. In a row the roles are swapped.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine::UI
