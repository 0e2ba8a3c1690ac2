/*
 * Collects the children a group arranges and turns positions measured from the top left into
 * anchors, size and anchored position. The horizontal calculation fills rectChildren_, derived
 * groups store their totals through SetLayoutInputForAxis, and GetStartOffset and
 * SetChildAlongAxis then serve the placement steps. Enabling a group registers it with the
 * LayoutRebuilder, which drives these steps.
 */
#include "platform/engine/ui/layout/LayoutGroup.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/engine/ui/layout/LayoutUtility.h"

namespace engine::UI {

void LayoutGroup::OnEnable() {
  LayoutRebuilder::Register(this);
}

RectTransform* LayoutGroup::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(GetTransform());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  const Transform* transform = GetTransform();
  for (std::size_t i = 0; i < transform->GetChildCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(transform->GetChild(i));
    if (child == nullptr || !child->GetGameObject()->ActiveSelf()) continue;
    // Skipped children stay out of rectChildren_, so they are neither measured nor moved through
    // that list.
    if (LayoutUtility::IgnoresLayout(*child)) continue;
    rectChildren_.push_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Reads the enum value as row * 3 + column. Value 5 gives 5 % 3 = 2, so 1.0 horizontally (right),
// and 5 / 3 = 1, so 0.5 vertically (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int alignment = static_cast<int>(childAlignment_);
  return axis == 0 ? static_cast<float>(alignment % 3) * 0.5f : static_cast<float>(alignment / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding +
                         static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  const RectTransform* rect = GetRectTransform();
  const float available = rect != nullptr ? AxisOf(rect->GetRect().Size(), axis) : 0;
  // With 200 available, content of 120 and padding of 10 on both sides, the surplus is 60; centred
  // content starts at 10 + 60 * 0.5 = 40. Content that is too large makes the surplus negative, so
  // centred or end-aligned content starts before the padding edge.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, AxisOf(child.GetSizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // x is measured from the left edge, y from the top edge (downwards).
  const float anchor = axis == 0 ? 0.0f : 1.0f;
  Vector2 anchorMin = child.GetAnchorMin();
  Vector2 anchorMax = child.GetAnchorMax();
  // Both anchors go to the same edge, so the size delta set below is the actual size on this axis,
  // whatever the parent measures.
  SetAxis(anchorMin, axis, anchor);
  SetAxis(anchorMax, axis, anchor);
  child.SetAnchorMin(anchorMin);
  child.SetAnchorMax(anchorMax);
  Vector2 sizeDelta = child.GetSizeDelta();
  SetAxis(sizeDelta, axis, size);
  child.SetSizeDelta(sizeDelta);
  const float pivot = AxisOf(child.GetPivot(), axis);
  Vector2 position = child.GetAnchoredPosition();
  // The anchored position locates the pivot, and y grows upwards. On y, pos 10, size 40 and pivot
  // 0.5 give -10 - 20 = -30, a pivot 30 below the parent's top edge.
  SetAxis(position, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
  child.SetAnchoredPosition(position);
}

void LayoutGroup::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["padding"] = {padding_.left, padding_.right, padding_.top, padding_.bottom};
  fields["childAlignment"] = static_cast<int>(childAlignment_);
}

}  // namespace engine::UI
