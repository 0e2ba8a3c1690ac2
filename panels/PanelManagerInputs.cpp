// The input control operations of the panel manager (buttons, toggles, sliders, input fields and
// dropdowns), on widget addresses.
#include <stdexcept>

#include "panels/PanelManager.h"
#include "core/text/TextUnescape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/tween/Shortcuts.h"
#include "ui/input/VoiceButtonEX.h"

namespace ClubFramework {

namespace {

using engine::UI::Button;
using engine::UI::Dropdown;
using engine::UI::InputField;
using engine::UI::Slider;
using engine::UI::Toggle;

// The label is found by name: a direct child of the button called "Text". If the child is renamed
// or moved, or has no text component, the result is null; SetButtonValue then does nothing and
// GetButtonValue returns an empty string.
engine::UI::Text* ButtonLabel(const WidgetAddress& at) {
  Button* button = at.Get<Button>();
  if (button == nullptr) return nullptr;
  engine::Transform* child = button->GetTransform()->Find("Text");
  return child != nullptr ? child->GetGameObject()->GetComponent<engine::UI::Text>() : nullptr;
}

engine::UI::Text* ExButtonLabel(const WidgetAddress& at) {
  club::VoiceButtonEX* button = at.Get<club::VoiceButtonEX>();
  if (button == nullptr) return nullptr;
  // The path goes down two levels, to a child "image" and then its child "Text", so this kind of
  // button needs a different layout from the plain one above.
  engine::Transform* child = button->GetTransform()->Find("image/Text");
  return child != nullptr ? child->GetGameObject()->GetComponent<engine::UI::Text>() : nullptr;
}

// The dropdown operations take every child level as a control behaviour.
Dropdown* DropdownAt(const WidgetAddress& at) {
  // This is why the operations below do not use at.Get, which the other controls rely on: the
  // owner has to be resolved as a control at whatever depth it lies.
  LuaBehaviour* behaviour = at.owner.ControlBehaviour();
  return behaviour != nullptr ? behaviour->GetBehaviour<Dropdown>(at.widgetId) : nullptr;
}

}  // namespace

void PanelManager::SetButtonEnable(const WidgetAddress& at, bool interactable) {
  // At depth 2 the owner is resolved as a control behaviour, at any other depth in the usual way.
  // The other button operations do not make this distinction, so a change to the lookup here does
  // not carry over to them.
  LuaBehaviour* behaviour = at.owner.depth == 2 ? at.owner.ControlBehaviour() : at.Behaviour();
  Button* button = behaviour != nullptr ? behaviour->GetBehaviour<Button>(at.widgetId) : nullptr;
  if (button != nullptr) button->SetInteractable(interactable);
}

void PanelManager::SetButtonValue(const WidgetAddress& at, const std::string& text) {
  if (engine::UI::Text* label = ButtonLabel(at)) label->SetText(text);
}

std::string PanelManager::GetButtonValue(const WidgetAddress& at) {
  const engine::UI::Text* label = ButtonLabel(at);
  // An empty string stands both for a missing label and for a label without text.
  return label != nullptr ? label->GetText() : std::string();
}

void PanelManager::ButtonAddClick(const WidgetAddress& at, const System::Action& callback) {
  // A missing button is no error here, where the behaviour's own member raises.
  if (at.Get<Button>() == nullptr) return;
  // The button was checked through the address, but the behaviour does the registering under the
  // widget id, so that ButtonRemoveClick can find the listener again by the same id.
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->AddButtonClick(at.widgetId, callback);
}

void PanelManager::ButtonRemoveClick(const WidgetAddress& at) {
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->RemoveButtonClick(at.widgetId);
}

void PanelManager::SetExButtonEnable(const WidgetAddress& at, bool interactable) {
  // The button is looked up through the address at every depth, without the special case of
  // SetButtonEnable.
  if (club::VoiceButtonEX* button = at.Get<club::VoiceButtonEX>()) button->SetInteractable(interactable);
}

void PanelManager::SetExButtonValue(const WidgetAddress& at, const std::string& text) {
  if (engine::UI::Text* label = ExButtonLabel(at)) label->SetText(text);
}

std::string PanelManager::GetExButtonValue(const WidgetAddress& at) {
  const engine::UI::Text* label = ExButtonLabel(at);
  return label != nullptr ? label->GetText() : std::string();
}

void PanelManager::SetToggleEnable(const WidgetAddress& at, bool enabled) {
  if (Toggle* toggle = at.Get<Toggle>()) toggle->SetInteractable(enabled);
}

void PanelManager::SetToggleisOn(const WidgetAddress& at, bool on) {
  if (Toggle* toggle = at.Get<Toggle>()) toggle->SetIsOn(on);
}

bool PanelManager::GetToggleValue(const WidgetAddress& at) {
  const Toggle* toggle = at.Get<Toggle>();
  // False means either switched off or not found.
  return toggle != nullptr && toggle->GetIsOn();
}

void PanelManager::AddToggleChange(const WidgetAddress& at, const System::Action_bool& callback) {
  // A missing toggle ends the call quietly, and the callback is then not kept anywhere.
  if (at.Get<Toggle>() == nullptr) return;
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->AddToggleChange(at.widgetId, callback);
}

void PanelManager::RemoveToggleChange(const WidgetAddress& at) {
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->RemoveToggleChange(at.widgetId);
}

void PanelManager::SetSliderValue(const WidgetAddress& at, float value) {
  // The value is not compared with the slider's minimum and maximum here; any limiting is left to
  // the slider.
  if (Slider* slider = at.Get<Slider>()) slider->SetValue(value);
}

void PanelManager::SetSliderMinValue(const WidgetAddress& at, float value) {
  if (Slider* slider = at.Get<Slider>()) slider->SetMinValue(value);
}

void PanelManager::SetSliderMaxValue(const WidgetAddress& at, float value) {
  if (Slider* slider = at.Get<Slider>()) slider->SetMaxValue(value);
}

float PanelManager::GetSliderValue(const WidgetAddress& at) {
  const Slider* slider = at.Get<Slider>();
  // Zero is also the answer for a missing slider, here and in the two range getters below, so it
  // does not prove that the slider exists.
  return slider != nullptr ? slider->GetValue() : 0.0f;
}

float PanelManager::GetSliderMinValue(const WidgetAddress& at) {
  const Slider* slider = at.Get<Slider>();
  return slider != nullptr ? slider->GetMinValue() : 0.0f;
}

float PanelManager::GetSliderMaxValue(const WidgetAddress& at) {
  const Slider* slider = at.Get<Slider>();
  return slider != nullptr ? slider->GetMaxValue() : 0.0f;
}

void PanelManager::ChangeSliderValue(const WidgetAddress& at, float target, float duration) {
  Slider* slider = at.Get<Slider>();
  if (slider == nullptr) return;
  // The tween runs on after this call returns, so its two functions hold a reference that they
  // test at each use instead of the bare pointer.
  engine::Ref<Slider> held(slider);
  // No start value is passed: the tween takes it from the first function. A slider standing at 0.2
  // with target 0.8 and duration 2 moves from 0.2 to 0.8 over that time, each step being written
  // by the second function.
  auto tweener = tween::To<float>(
      [held] {
        const Slider* alive = held.Get();
        return alive != nullptr ? alive->GetValue() : 0.0f;
      },
      [held](const float& value) {
        if (Slider* alive = held.Get()) alive->SetValue(value);
      },
      target, duration);
  // The tween dies with the slider's object.
  tweener->SetTarget(slider->GetGameObject());
}

void PanelManager::AddSliderChange(const WidgetAddress& at, const System::Action_float& callback) {
  if (at.Get<Slider>() == nullptr) return;
  // As with the buttons and toggles, the behaviour keeps the listener under the widget id, and
  // RemoveSliderChange takes it away by that id.
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->AddSliderChange(at.widgetId, callback);
}

void PanelManager::RemoveSliderChange(const WidgetAddress& at) {
  if (LuaBehaviour* behaviour = at.Behaviour()) behaviour->RemoveSliderChange(at.widgetId);
}

void PanelManager::SetInputFieldValue(const WidgetAddress& at, const std::string& text) {
  if (InputField* input = at.Get<InputField>()) input->SetText(text);
}

std::string PanelManager::GetInputFieldValue(const WidgetAddress& at) {
  const InputField* input = at.Get<InputField>();
  return input != nullptr ? input->GetText() : std::string();
}

void PanelManager::SetInputLimit(const WidgetAddress& at, std::int32_t limit) {
  // A negative limit leaves the present one in place, while zero is passed on.
  if (limit < 0) return;
  if (InputField* input = at.Get<InputField>()) input->SetCharacterLimit(limit);
}

void PanelManager::SetInputType(const WidgetAddress& at, std::int32_t type) {
  // The range test guards the cast below: 0, 1 and 2 are passed on, while -1 or 3 leaves the
  // field's type unchanged.
  if (type < 0 || type > 2) return;
  if (InputField* input = at.Get<InputField>()) input->SetInputType(static_cast<InputField::InputType>(type));
}

// The selection is made on the touch keyboard and not on the field itself, so without an open
// keyboard the call has no effect.
void PanelManager::SelectInputAll(const WidgetAddress& at) {
  const InputField* input = at.Get<InputField>();
  if (input == nullptr) return;
  // The length is counted in UTF-16 units, not in the bytes of the string, which can be more once
  // the text holds characters beyond ASCII. The text "abc" gives 3 and the selection {0, 3}; an
  // empty text gives 0 and is skipped.
  const std::int32_t length = Utf16Length(input->GetText());
  engine::UI::TouchScreenKeyboard* keyboard = input->GetKeyboard();
  if (length < 1 || keyboard == nullptr || !keyboard->IsActive()) return;
  // The whole text (a selection one short of the end would leave the last character out).
  keyboard->SetSelection({0, length});
}

void PanelManager::InitDropdownValue(const WidgetAddress& at, const std::shared_ptr<bridge::StringArray>& options,
                                     std::int32_t selected) {
  LuaBehaviour* behaviour = at.owner.ControlBehaviour();
  // The widget is tested before the list, so a null list is an error only when the dropdown
  // exists; for a missing dropdown the call ends quietly.
  if (behaviour == nullptr || behaviour->GetBehaviour<Dropdown>(at.widgetId) == nullptr) return;
  if (!options) throw std::invalid_argument("PanelManager.InitDropdownValue: the option list is null");
  // The behaviour receives a pointer into the script's array, not a copy made here. The selected
  // index is not checked against the number of options at this point.
  behaviour->InitDropdownView(at.widgetId, &options->items, selected);
}

std::string PanelManager::GetCurDropdowmValue(const WidgetAddress& at) {
  const Dropdown* dropdown = DropdownAt(at);
  // The value is read from the caption that the dropdown displays, not from its option list. A
  // missing dropdown or caption gives an empty string.
  const engine::UI::Text* caption = dropdown != nullptr ? dropdown->GetCaptionText() : nullptr;
  return caption != nullptr ? caption->GetText() : std::string();
}

void PanelManager::AddDropdownChange(const WidgetAddress& at, const System::Action_int& callback) {
  LuaBehaviour* behaviour = at.owner.ControlBehaviour();
  // The behaviour found here does both the check and the registering, so both look at the same
  // owner. At.Behaviour could resolve to a different one.
  if (behaviour != nullptr && behaviour->GetBehaviour<Dropdown>(at.widgetId) != nullptr) {
    behaviour->AddDropDownChange(at.widgetId, callback);
  }
}

void PanelManager::RemoveDropdownChange(const WidgetAddress& at) {
  // This must resolve the owner in the same way as AddDropdownChange, or the request would not
  // reach the behaviour that holds the listener. The dropdown itself need not exist any more.
  if (LuaBehaviour* behaviour = at.owner.ControlBehaviour()) behaviour->RemoveDropDownChange(at.widgetId);
}

}  // namespace ClubFramework
