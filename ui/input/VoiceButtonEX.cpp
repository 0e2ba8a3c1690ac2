/*
 * A selectable that logs its voice name and invokes its click event, by left click or by submit.
 * Both routes meet in Press, which checks that the button is active and interactable. Submit also
 * shows the pressed look for a moment and lets a coroutine take it back.
 */
#include "ui/input/VoiceButtonEX.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

VoiceButtonEX::VoiceButtonEX(const VoiceButtonEX& other)
    : engine::UI::Selectable(other),
      engine::UI::IPointerClickHandler(other),
      engine::UI::ISubmitHandler(other),
      m_VoiceName(other.m_VoiceName),
      m_OnClick(other.m_OnClick) {}

// Prefers a child named "Text" and falls back to the first child. The fallback looks at names
// only: if "Text" exists but has no Text component, the result is null.
engine::UI::Text* VoiceButtonEX::GetLabel() const {
  engine::Transform* own = GetTransform();
  if (own == nullptr) return nullptr;
  engine::Transform* holder = own->Find("Text");
  if (holder == nullptr && own->GetChildCount() > 0) holder = own->GetChild(0);
  return holder != nullptr ? holder->GetGameObject()->GetComponent<engine::UI::Text>() : nullptr;
}

// An empty optional means there is no label, which differs from a label whose text is empty.
std::optional<std::string> VoiceButtonEX::GetLabelText() const {
  engine::UI::Text* label = GetLabel();
  if (label == nullptr) return std::nullopt;
  return label->GetText();
}

void VoiceButtonEX::SetLabelText(const std::string& text) {
  if (engine::UI::Text* label = GetLabel()) label->SetText(text);
}

void VoiceButtonEX::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  engine::Console::Log("Player Voice " + m_VoiceName, this);
  m_OnClick.Invoke();
}

void VoiceButtonEX::OnPointerClick(engine::UI::PointerEventData& data) {
  if (data.button != engine::UI::PointerButton::Left) return;
  Press();
}

void VoiceButtonEX::OnSubmit(engine::UI::BaseEventData&) {
  Press();
  // A click handler may have switched the button off.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // A submit has no pointer release to end the pressed look, so it is set here and the coroutine
  // ends it.
  DoStateTransition(SelectionState::Pressed, false);
  StartCoroutine(OnFinishSubmit());
}

// Uses unscaled time, so the look also ends while the game is paused by time scale. With a fade of
// 0.1 s and frames of 0.03 s it waits four frames (0.03, 0.06, 0.09, 0.12); with a fade of 0 it
// does not wait.
engine::Task VoiceButtonEX::OnFinishSubmit() {
  const float fadeTime = GetColors().fadeDuration;
  float elapsed = 0;
  while (elapsed < fadeTime) {
    elapsed += engine::Time::GetUnscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  // The state is read now, not remembered from the start, so a selection change during the wait is
  // respected.
  DoStateTransition(GetCurrentSelectionState(), false);
}

void VoiceButtonEX::RemapReferences(const engine::CloneMap& map) {
  engine::UI::Selectable::RemapReferences(map);
  // The click event is copied with the component, so its references must be remapped too.
  m_OnClick.RemapReferences(map);
}

void VoiceButtonEX::DumpFields(nlohmann::json& fields) const {
  engine::UI::Selectable::DumpFields(fields);
  fields["m_VoiceName"] = m_VoiceName;
}

}  // namespace club
