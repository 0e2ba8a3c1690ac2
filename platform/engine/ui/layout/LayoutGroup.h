/*
 * Declares the shared base of layout groups, which is both measured by its parent, as an
 * ILayoutElement, and places its own children, as an ILayoutController. A derived group computes
 * its totals in the calculation steps and stores them per axis; the size getters then hand these
 * stored values to whoever measures the group. The getters compute nothing, so they are current
 * only after the calculation step of their axis has run.
 */
#pragma once

#include <vector>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/layout/LayoutElement.h"
#include "platform/engine/ui/text/TextGenerator.h"

namespace engine::UI {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  // ChangeLayoutSetting needs this comparison to tell whether new padding really differs and calls
  // for a layout.
  bool operator==(const RectOffset&) const = default;
};

// Base of the groups that place their active children (those not ignoring layout). Children are
// placed from the parent's left and top edges: their anchors on a placed axis move to that edge.
class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutController {
 public:
  const RectOffset& GetPadding() const { return padding_; }
  void SetPadding(const RectOffset& padding) { ChangeLayoutSetting(*this, padding_, padding); }
  TextAnchor GetChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment) { ChangeLayoutSetting(*this, childAlignment_, alignment); }

  void CalculateLayoutInputHorizontal() override;
  float GetMinWidth() const override { return totalMin_[0]; }
  float GetPreferredWidth() const override { return totalPreferred_[0]; }
  float GetFlexibleWidth() const override { return totalFlexible_[0]; }
  float GetMinHeight() const override { return totalMin_[1]; }
  float GetPreferredHeight() const override { return totalPreferred_[1]; }
  float GetFlexibleHeight() const override { return totalFlexible_[1]; }
  // Below the default priority 1 of a LayoutElement, so a size set there overrides the one
  // computed by the group on the same object.
  int GetLayoutPriority() const override { return 0; }

  const std::vector<RectTransform*>& GetRectChildren() const { return rectChildren_; }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  // An override in a derived group has to call this one, or the group does not get registered for
  // the layout pass.
  void OnEnable() override;

  RectTransform* GetRectTransform() const;
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetAlignmentOnAxis(int axis) const;
  // Where content of `requiredSpaceWithoutPadding` starts so that it sits at the child alignment.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Moves the child but keeps its current size delta as its size on that axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

  // Not owned, and refilled only by the horizontal calculation; between passes it may not match
  // the present children.
  std::vector<RectTransform*> rectChildren_;

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  // In this and the next two arrays, index 0 is horizontal and index 1 vertical.
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace engine::UI
