/*
 * Fills the two feedback hooks with scale tweens on the transform from GetTTween.
 */
#include "ui/input/ButtonScale.h"

#include <nlohmann/json.hpp>

#include "platform/engine/assets/FieldValues.h"

namespace GameUI {

void ButtonScale::PlayTweenDown() { feedback::TweenScale(GetTTween(), pressScale, duration, tween::Ease::OutBack); }

// The goal is an absolute scale of 1, so the animated transform should be laid out at scale 1.
void ButtonScale::PlayTweenUp() { feedback::TweenScale(GetTTween(), {1, 1, 1}, duration, m_AnimationCurveUp); }

void ButtonScale::DumpFields(nlohmann::json& fields) const {
  ButtonBase::DumpFields(fields);
  fields["pressScale"] = engine::field_values::ToJson(pressScale);
}

}  // namespace GameUI
