/*
 * Registers the component with LayoutRebuilder when it is enabled, and resizes its rectangle one
 * axis at a time when the layout calls arrive.
 */
#include "platform/engine/ui/layout/ContentSizeFitter.h"

#include <nlohmann/json.hpp>

#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/layout/LayoutRebuilder.h"
#include "platform/engine/ui/layout/LayoutUtility.h"

namespace engine::UI {

void ContentSizeFitter::OnEnable() {
  LayoutRebuilder::Register(this);
}

// Axis 0 is horizontal and any other value vertical. An unconstrained axis, or a transform that is
// not a RectTransform, is left untouched. The size is asked for at the moment of the call, so it
// reflects the layout state at that time.
void ContentSizeFitter::FitAlongAxis(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
  auto* rect = dynamic_cast<RectTransform*>(GetTransform());
  if (mode == FitMode::Unconstrained || rect == nullptr) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                              : LayoutUtility::GetPreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["horizontalFit"] = static_cast<int>(horizontalFit_);
  fields["verticalFit"] = static_cast<int>(verticalFit_);
}

}  // namespace engine::UI
