#pragma once

#include "platform/tween/AnimationCurve.h"
#include "ui/input/ButtonBase.h"

namespace GameUI {

// A ButtonBase whose feedback scales its animated transform: to `pressScale` on press (ease
// OutBack), back to 1 on release along `m_AnimationCurveUp`.
class ButtonScale : public ButtonBase {
 public:
  engine::Vector3 pressScale = feedback::kPressScale;
  tween::AnimationCurve m_AnimationCurveUp = feedback::DefaultReleaseCurve();

  void PlayTweenDown() override;
  void PlayTweenUp() override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;
};

}  // namespace GameUI
