/*
 * Lays children out in a single row or column. CalcAlongAxis adds up or compares the children's
 * sizes and stores the totals, and SetChildrenAlongAxis later reads those totals to share out the
 * real size, so the calculation for an axis must come first. Both get each child's sizes from
 * GetChildSizes, which keeps measuring and placing consistent. The isVertical flag tells the
 * direction of the line, and each routine handles both the axis along it and the one across it.
 */
#include "platform/engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/layout/LayoutUtility.h"

namespace engine::UI {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool control,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child counts with its present size as both minimum and preferred. Forced
  // expansion below still gives it a share of at least 1, while a larger flexible value is kept.
  if (!control) {
    min = AxisOf(child.GetSizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    const LayoutSizes sizes = LayoutUtility::GetSizes(child, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const auto padding = static_cast<float>(axis == 0 ? GetPadding().Horizontal() : GetPadding().Vertical());
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  float totalMin = padding;
  float totalPreferred = padding;
  float totalFlexible = 0;
  // True for the axis across the line: a vertical group on axis 0 or a horizontal group on axis 1.
  // There the largest child decides, while along the line sizes add up.
  const bool alongOtherAxis = isVertical != (axis == 1);
  for (const RectTransform* child : rectChildren_) {
    float min = 0, preferred = 0, flexible = 0;
    GetChildSizes(*child, axis, control, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // The loop adds a gap after every child, so the last one is removed; an empty group has none to
  // remove.
  if (!alongOtherAxis && !rectChildren_.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* self = GetRectTransform();
  if (self == nullptr) return;
  const float size = AxisOf(self->GetRect().Size(), axis);
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  const float alignment = GetAlignmentOnAxis(axis);
  const auto padding = static_cast<float>(axis == 0 ? GetPadding().Horizontal() : GetPadding().Vertical());
  const bool alongOtherAxis = isVertical != (axis == 1);
  if (alongOtherAxis) {
    const float innerSize = size - padding;
    for (RectTransform* child : rectChildren_) {
      float min = 0, preferred = 0, flexible = 0;
      GetChildSizes(*child, axis, control, forceExpand, min, preferred, flexible);
      // A child with min 20 and preferred 50 in an inner size of 80 gets 50, or all 80 if it is
      // flexible. The inner max keeps the clamp's bounds in order when min exceeds preferred.
      const float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      const float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float offsetInCell = (required - AxisOf(child->GetSizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? GetPadding().left : GetPadding().top);
  float flexibleMultiplier = 0;
  // Space beyond the preferred total either shifts the whole line by alignment, when nothing is
  // flexible, or is divided by flexible weight. A surplus of 100 over weights 1 and 3 gives 25 per
  // unit, so 25 and 75.
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
    else if (GetTotalFlexibleSize(axis) > 0)
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0;
  // Between the two totals, children grow evenly from minimum to preferred. With totals 110 and
  // 210 and a size of 160 the factor is 0.5, so a child with min 50 and preferred 100 gets 75.
  // Equal totals skip the division by zero.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = std::clamp(
        (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
  for (RectTransform* child : rectChildren_) {
    float min = 0, preferred = 0, flexible = 0;
    GetChildSizes(*child, axis, control, forceExpand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The child keeps its size and is only moved within its slot: 60 wide in a slot of 100 with
      // alignment 0.5 shifts it by 20.
      const float offsetInCell = (childSize - AxisOf(child->GetSizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing_;
  }
}

void HorizontalOrVerticalLayoutGroup::DumpFields(nlohmann::json& fields) const {
  LayoutGroup::DumpFields(fields);
  fields["spacing"] = spacing_;
  fields["childControlWidth"] = childControlWidth_;
  fields["childControlHeight"] = childControlHeight_;
  fields["childForceExpandWidth"] = childForceExpandWidth_;
  fields["childForceExpandHeight"] = childForceExpandHeight_;
}

}  // namespace engine::UI
