#pragma once

#include <memory>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/TouchScreenKeyboard.h"
#include "platform/engine/ui/UIEvent.h"
#include "platform/engine/ui/text/Text.h"

namespace engine::UI {

// An editable text. Every way in (the setter, the keyboard) runs the same rules: characters the
// content type does not allow are dropped, then the text is cut to the character limit (counted
// in Unicode characters); listeners hear only real changes. Clicking the field opens the on-screen
// keyboard; closing it (done, cancel, focus lost) or deselecting ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Password = 7,
    Pin = 8
  };

  InputField() = default;
  InputField(const InputField& other);

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  int GetCharacterLimit() const { return characterLimit_; }
  // 0 means no limit; negative values are refused. A lower limit cuts the current text.
  void SetCharacterLimit(int limit);
  InputType GetInputType() const { return inputType_; }
  void SetInputType(InputType type);
  ContentType GetContentType() const { return contentType_; }
  // Also sets the input type that goes with it (password types hide the text).
  void SetContentType(ContentType type);

  Text* GetTextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* GetPlaceholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  UIEvent<std::string>& GetOnValueChanged() { return onValueChanged_; }
  UIEvent<std::string>& GetOnEndEdit() { return onEndEdit_; }

  bool IsFocused() const { return keyboard_ != nullptr; }
  // The open on-screen keyboard, null while not editing.
  TouchScreenKeyboard* GetKeyboard() const { return keyboard_.get(); }
  void ActivateInputField();
  void DeactivateInputField();
  // Takes what was typed on the keyboard and ends the edit when it closed (the frame's late pass).
  void ProcessKeyboard();

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { ProcessKeyboard(); }

 private:
  void Set(const std::string& text, bool notify);
  std::string Process(const std::string& text) const;
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  InputType inputType_ = InputType::Standard;
  ContentType contentType_ = ContentType::Standard;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  UIEvent<std::string> onValueChanged_;
  UIEvent<std::string> onEndEdit_;
  std::shared_ptr<TouchScreenKeyboard> keyboard_;
  std::string originalText_;
};

}  // namespace engine::UI
