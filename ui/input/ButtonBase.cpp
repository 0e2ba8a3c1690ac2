/*
 * Each press or release runs the toolkit button's own handling first, then the feedback hook if
 * the button is enabled and interactable, and last the onPress handlers, which are told either
 * way. Subclasses supply the feedback by overriding the two tween hooks. The static helpers find
 * or add a button on an object and attach a click action.
 */
#include "ui/input/ButtonBase.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/input/ButtonScale.h"

namespace GameUI {

engine::Transform* ButtonBase::GetTTween() const {
  engine::Transform* own = GetTransform();
  if (own == nullptr) return nullptr;
  return own->GetChildCount() > 0 ? own->GetChild(0) : own;
}

void ButtonBase::OnPointerDown(engine::UI::PointerEventData& data) {
  engine::UI::Button::OnPointerDown(data);
  if (MayPlayFeedback()) PlayTweenDown();
  onPress.Invoke(true);
}

void ButtonBase::OnPointerUp(engine::UI::PointerEventData& data) {
  engine::UI::Button::OnPointerUp(data);
  if (MayPlayFeedback()) PlayTweenUp();
  onPress.Invoke(false);
}

ButtonBase* ButtonBase::SetEventListener(engine::GameObject* object, System::Action onClick, ButtonTweenType type) {
  if (!engine::IsAlive(object)) return nullptr;
  ButtonBase* button = object->GetComponent<ButtonBase>();
  // A button already on the object is kept as it is, so `type` counts only when one has to be
  // added.
  if (button == nullptr) button = CreateButtonBase(object, type);
  if (button == nullptr) return nullptr;
  // Every call adds one more listener; passing the same action twice makes it run twice per click.
  if (onClick) button->GetOnClick().AddListener([onClick] { onClick(); });
  return button;
}

ButtonBase* ButtonBase::CreateButtonBase(engine::GameObject* object, ButtonTweenType type) {
  if (!engine::IsAlive(object)) return nullptr;
  ButtonBase* button = nullptr;
  switch (type) {
    case ButtonTweenType::None:
      button = object->AddComponent<ButtonBase>();
      break;
    case ButtonTweenType::Scale:
      button = object->AddComponent<ButtonScale>();
      break;
  }
  if (button != nullptr) button->SetTransition(Transition::None);
  return button;
}

void ButtonBase::OnDestroy() {
  engine::UI::Button::OnDestroy();
  onPress.Clear();
}

void ButtonBase::DumpFields(nlohmann::json& fields) const {
  engine::UI::Button::DumpFields(fields);
  fields["duration"] = duration;
}

}  // namespace GameUI
