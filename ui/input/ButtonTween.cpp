/*
 * Adds feedback from outside a button: Start finds the ButtonBase on the same object and
 * subscribes to its onPress, each report then passes through OnPress to the scale and colour
 * tweens, and OnDestroy unsubscribes. The animated transform and the duration are asked of the
 * button at each use, while colours, scale and curve are this component's own. Until Start has
 * found a button, the other methods do nothing.
 */
#include "ui/input/ButtonTween.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/assets/FieldValues.h"

namespace GameUI {

// The button reference and the press handler stay empty in the copy. The handler is bound to the
// component that made it, so a copied one would drive the original.
ButtonTween::ButtonTween(const ButtonTween& other)
    : engine::MonoBehaviour(other),
      m_IsColor(other.m_IsColor),
      pressColor(other.pressColor),
      recursive(other.recursive),
      m_IsSacle(other.m_IsSacle),
      pressScale(other.pressScale),
      m_AnimationCurveUp(other.m_AnimationCurveUp) {}

void ButtonTween::Start() {
  m_ButtonBase = GetComponent<ButtonBase>();
  ButtonBase* button = m_ButtonBase.Get();
  if (button == nullptr) return;
  // The button's list may hold the handler longer than this component lives, so it captures a Ref
  // and not `this`.
  engine::Ref<ButtonTween> self(this);
  pressHandler_ = System::Action_bool([self](bool press) {
    if (ButtonTween* tween = self.Get()) tween->OnPress(press);
  });
  // The handler is also kept in a field, because OnDestroy must pass it to Remove.
  button->onPress.Add(pressHandler_);
}

// Puts the target back to its released look at once, without a tween, so that a press cut short by
// disabling does not still show when the component comes back.
void ButtonTween::OnEnable() {
  ButtonBase* button = m_ButtonBase.Get();
  if (button == nullptr) return;
  if (m_IsSacle) {
    if (engine::Transform* target = button->GetTTween()) target->SetLocalScale({1, 1, 1});
  }
  if (m_IsColor) Do_PlayNoTweenColor(button->GetTTween(), engine::Color::White(), recursive);
}

void ButtonTween::OnDestroy() {
  if (ButtonBase* button = m_ButtonBase.Get(); button != nullptr && pressHandler_) button->onPress.Remove(pressHandler_);
  pressHandler_ = nullptr;
}

void ButtonTween::OnPress(bool press) {
  ButtonBase* button = m_ButtonBase.Get();
  // The button reports presses even while it is not interactable, so that has to be checked again
  // here.
  if (!IsEnabled() || button == nullptr || !button->IsInteractable()) return;
  if (press) {
    PlayTweenDown();
  } else {
    PlayTweenUp();
  }
}

void ButtonTween::PlayTweenDown() {
  ButtonBase* button = m_ButtonBase.Get();
  if (button == nullptr) return;
  if (m_IsSacle) feedback::TweenScale(button->GetTTween(), pressScale, button->duration, tween::Ease::OutBack);
  if (m_IsColor) Do_PlayTweenColor(button->GetTTween(), pressColor, button->duration, recursive);
}

void ButtonTween::PlayTweenUp() {
  ButtonBase* button = m_ButtonBase.Get();
  if (button == nullptr) return;
  if (m_IsSacle) feedback::TweenScale(button->GetTTween(), {1, 1, 1}, button->duration, m_AnimationCurveUp);
  if (m_IsColor) Do_PlayTweenColor(button->GetTTween(), engine::Color::White(), button->duration, recursive);
}

void ButtonTween::Do_PlayTweenColor(engine::Transform* _tTween, engine::Color _color, float _duration,
                                    bool _recursive) {
  feedback::TweenColor(_tTween, _color, _duration, _recursive);
}

void ButtonTween::Do_PlayNoTweenColor(engine::Transform* _tTween, engine::Color _color, bool _recursive) {
  feedback::SetColor(_tTween, _color, _recursive);
}

void ButtonTween::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["m_IsColor"] = m_IsColor;
  fields["m_IsSacle"] = m_IsSacle;
  fields["recursive"] = recursive;
  fields["pressColor"] = engine::field_values::ToJson(pressColor);
  fields["pressScale"] = engine::field_values::ToJson(pressScale);
}

}  // namespace GameUI
