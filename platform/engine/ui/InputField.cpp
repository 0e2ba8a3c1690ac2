/*
 * Keeps one string, the field's text, in step with its label, its placeholder and the on-screen
 * keyboard. Typed and assigned text alike goes through Set, which filters it with Process, writes
 * the result back to an open keyboard and notifies listeners only if the stored text changed. An
 * open keyboard is what marks the field as being edited: ActivateInputField opens it,
 * ProcessKeyboard polls it, and DeactivateInputField drops it and fires the end-edit event.
 */
#include "platform/engine/ui/InputField.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/text/Text.h"

namespace engine::UI {
namespace {

// True for bytes of the form 10xxxxxx (0x80 to 0xBF), which continue a UTF-8 character and never
// start one.
bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The UTF-8 sequences of a text, one per character.
std::vector<std::string_view> Characters(const std::string& text) {
  // The views point into the given string, so it must outlive them unchanged. An empty text gives
  // no characters.
  std::vector<std::string_view> characters;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    // A character ends where the next byte starts a new one, or at the end of the text: the bytes
    // 61 C3 A9 split into 61 and C3 A9.
    if (i == text.size() || !IsContinuation(text[i])) {
      characters.emplace_back(text.data() + start, i - start);
      start = i;
    }
  }
  return characters;
}

bool IsDigit(std::string_view c) {
  return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

bool IsAsciiLetter(std::string_view c) {
  return c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z'));
}

}  // namespace

// The open keyboard and the text saved for cancelling are left out, so a copy starts unfocused
// even when its source is being edited.
InputField::InputField(const InputField& other)
    : Selectable(other),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      inputType_(other.inputType_),
      contentType_(other.contentType_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      onValueChanged_(other.onValueChanged_),
      onEndEdit_(other.onEndEdit_) {}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  textComponent_ = map.Remap(textComponent_);
  placeholder_ = map.Remap(placeholder_);
  onValueChanged_.RemapReferences(map);
  onEndEdit_.RemapReferences(map);
}

// Refused characters don't use up the limit, because only kept ones are counted. As a decimal
// number, "1-2.5.0" becomes "12.50": the minus is not first and the second point is one too many.
// With a limit of 3 it stops at "12.".
std::string InputField::Process(const std::string& text) const {
  std::string result;
  int count = 0;
  bool hasPoint = false;
  for (std::string_view c : Characters(text)) {
    if (characterLimit_ > 0 && count >= characterLimit_) break;
    // The explicit length matters: built from the bare literal, the view would end at the zero
    // byte and be empty, matching nothing.
    if (c == std::string_view("\0", 1)) continue;
    bool allowed = true;
    switch (contentType_) {
      case ContentType::IntegerNumber:
      case ContentType::Pin:
        allowed = IsDigit(c) || (c == "-" && result.empty());
        break;
      case ContentType::DecimalNumber:
        allowed = IsDigit(c) || (c == "-" && result.empty()) || (c == "." && !hasPoint);
        hasPoint = hasPoint || c == ".";
        break;
      case ContentType::Alphanumeric:
        allowed = IsDigit(c) || IsAsciiLetter(c);
        break;
      default:
        break;
    }
    if (!allowed) continue;
    result.append(c);
    ++count;
  }
  return result;
}

void InputField::Set(const std::string& text, bool notify) {
  const std::string processed = Process(text);
  // This comes before the early return because a refused character leaves text_ unchanged while
  // the keyboard still shows it: typing "12a" into an integer field holding "12" must put the
  // keyboard back to "12".
  if (keyboard_ != nullptr) keyboard_->SetText(processed);
  if (processed == text_) return;
  text_ = processed;
  UpdateLabel();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0 || limit == characterLimit_) return;
  characterLimit_ = limit;
  // Passing text_ itself is fine, since Set builds the processed copy before assigning.
  Set(text_, true);
}

void InputField::SetInputType(InputType type) {
  if (type == inputType_) return;
  inputType_ = type;
  UpdateLabel();
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  switch (type) {
    case ContentType::Autocorrected:
      inputType_ = InputType::AutoCorrect;
      break;
    case ContentType::Password:
    case ContentType::Pin:
      inputType_ = InputType::Password;
      break;
    default:
      inputType_ = InputType::Standard;
      break;
  }
  Set(text_, true);
  // Set returns early when the text stays the same, yet the input type may have switched between
  // plain and hidden, so the label is refreshed here regardless.
  UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.Get()) {
    // One asterisk per character, not per byte, so a two-byte letter shows as one.
    label->SetText(inputType_ == InputType::Password ? std::string(Characters(text_).size(), '*') : text_);
  }
  if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Applies the rules to the stored text without telling listeners; the label is then updated
  // separately because Set skips it when nothing changed.
  Set(text_, false);
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::ActivateInputField() {
  if (keyboard_ != nullptr || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Kept so that DeactivateInputField can restore it after a cancel.
  originalText_ = text_;
  keyboard_ = TouchScreenKeyboard::Open({.text = text_,
                                         .autocorrection = inputType_ == InputType::AutoCorrect,
                                         .multiline = false,
                                         .secure = inputType_ == InputType::Password,
                                         .characterLimit = characterLimit_});
}

void InputField::DeactivateInputField() {
  if (keyboard_ == nullptr) return;
  // Cancelling gives back the text from before the edit.
  if (keyboard_->GetStatus() == TouchScreenKeyboard::Status::Canceled) {
    // Released before Set, which would otherwise write the restored text to the cancelled
    // keyboard. In both branches listeners already find the field unfocused.
    keyboard_.reset();
    Set(originalText_, true);
  } else {
    keyboard_.reset();
  }
  onEndEdit_.Invoke(text_);
}

void InputField::ProcessKeyboard() {
  if (keyboard_ == nullptr) return;
  // Text from a cancelled keyboard is not taken. Otherwise the last typed text is stored before
  // the check below can end the edit, so end-edit listeners receive it.
  if (keyboard_->GetStatus() != TouchScreenKeyboard::Status::Canceled && keyboard_->GetText() != text_)
    Set(keyboard_->GetText(), true);
  // The second null check is needed because a value listener called by Set may have ended the
  // edit, for instance by disabling the field.
  if (keyboard_ != nullptr && !keyboard_->IsActive()) DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

void InputField::DumpFields(nlohmann::json& fields) const {
  Selectable::DumpFields(fields);
  // Hidden text is masked in the dump too, though its length still shows.
  fields["text"] = inputType_ == InputType::Password ? std::string(Characters(text_).size(), '*') : text_;
  fields["characterLimit"] = characterLimit_;
  fields["inputType"] = static_cast<int>(inputType_);
  fields["contentType"] = static_cast<int>(contentType_);
  fields["focused"] = IsFocused();
}

}  // namespace engine::UI
