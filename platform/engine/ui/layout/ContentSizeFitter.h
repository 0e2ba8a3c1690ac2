/*
 * Holds one fit mode per axis and forwards the two layout calls to a shared routine, with 0 for
 * horizontal and 1 for vertical.
 */
#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/ui/layout/LayoutElement.h"

namespace engine::UI {

// Sizes its own rectangle to its layout size (minimum or preferred) on each chosen axis.
class ContentSizeFitter : public MonoBehaviour, public ILayoutSelfController {
 public:
  // The numbers are stored in templates and dumps, so existing values must keep theirs.
  // Unconstrained leaves the axis alone.
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode GetHorizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode mode) { ChangeLayoutSetting(*this, horizontalFit_, mode); }
  FitMode GetVerticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode mode) { ChangeLayoutSetting(*this, verticalFit_, mode); }

  void SetLayoutHorizontal() override { FitAlongAxis(0); }
  void SetLayoutVertical() override { FitAlongAxis(1); }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;

 private:
  void FitAlongAxis(int axis);

  // With both defaults in place the component changes no size until a mode is set.
  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine::UI
