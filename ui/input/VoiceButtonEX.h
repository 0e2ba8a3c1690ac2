#pragma once

#include <optional>
#include <string>

#include "platform/engine/Task.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {
class Text;
}

namespace club {

// A selectable with its own click event and a voice name that it logs on every click. A submit
// also shows the pressed state for the fade time of its colours (unscaled time).
class VoiceButtonEX : public engine::UI::Selectable,
                      public engine::UI::IPointerClickHandler,
                      public engine::UI::ISubmitHandler {
 public:
  VoiceButtonEX() = default;
  VoiceButtonEX(const VoiceButtonEX& other);

  std::string m_VoiceName;
  engine::UI::UIEvent<>& GetOnClick() { return m_OnClick; }
  const engine::UI::UIEvent<>& GetOnClick() const { return m_OnClick; }
  void SetOnClick(const engine::UI::UIEvent<>& onClick) { m_OnClick = onClick; }

  // The text element of the child "Text", else of the first child; null without one.
  engine::UI::Text* GetLabel() const;
  // The label's text; none without a label.
  std::optional<std::string> GetLabelText() const;
  // Nothing without a label.
  void SetLabelText(const std::string& text);

  void OnPointerClick(engine::UI::PointerEventData& data) override;
  void OnSubmit(engine::UI::BaseEventData& data) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 private:
  // Logs the voice name and raises the click, while active and interactable.
  void Press();
  engine::Task OnFinishSubmit();

  engine::UI::UIEvent<> m_OnClick;
};

}  // namespace club
