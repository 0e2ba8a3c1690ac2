#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "ui/input/ButtonBase.h"

namespace GameUI {

// Gives the touch feedback (scale and/or colour, as ButtonScale and ButtonColor do) to the
// ButtonBase on its object, found at the first frame.
class ButtonTween : public engine::MonoBehaviour {
 public:
  ButtonTween() = default;
  // Copies keep the settings and find their button again at their first frame.
  ButtonTween(const ButtonTween& other);

  engine::Ref<ButtonBase> m_ButtonBase;
  bool m_IsColor = true;
  engine::Color pressColor = feedback::kPressColor;
  bool recursive = true;
  bool m_IsSacle = true;
  engine::Vector3 pressScale = feedback::kPressScale;
  tween::AnimationCurve m_AnimationCurveUp = feedback::DefaultReleaseCurve();

  // The press report of the button: feedback while this component is enabled and the button interactable.
  void OnPress(bool press);
  void PlayTweenDown();
  void PlayTweenUp();
  void Do_PlayTweenColor(engine::Transform* _tTween, engine::Color _color, float _duration, bool _recursive);
  void Do_PlayNoTweenColor(engine::Transform* _tTween, engine::Color _color, bool _recursive);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  System::Action_bool pressHandler_;
};

}  // namespace GameUI
