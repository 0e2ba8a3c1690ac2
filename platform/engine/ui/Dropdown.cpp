/*
 * Keeps a list of options and a chosen index, and mirrors the chosen option in an optional caption
 * text and caption image. Edits of the options, the index or the caption objects end in
 * RefreshShownValue, the one place that writes to those two objects. Only Set can notify
 * listeners; edits of the option list refresh the caption silently.
 */
#include "platform/engine/ui/Dropdown.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"

namespace engine::UI {

Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      options_(other.options_),
      value_(other.value_),
      captionText_(other.captionText_),
      captionImage_(other.captionImage_),
      onValueChanged_(other.onValueChanged_) {}

// The copy constructor takes over the source's caption references and listeners as they are; here
// they go through the clone map.
void Dropdown::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  captionText_ = map.Remap(captionText_);
  captionImage_ = map.Remap(captionImage_);
  onValueChanged_.RemapReferences(map);
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options_.push_back({text, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
  if (options_.empty()) return;
  // With three options, 7 is held as 2 and -1 as 0. The empty check comes first because clamp
  // needs an upper bound not below the lower one.
  const int held = std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
  if (held == value_) return;
  // Stored and shown before listeners run, so they see the new value and caption.
  value_ = held;
  RefreshShownValue();
  if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // Stays null for an index outside the list, which blanks the caption and disables the image.
  const OptionData* shown = nullptr;
  if (value_ >= 0 && value_ < static_cast<int>(options_.size()))
    shown = &options_[static_cast<std::size_t>(value_)];
  if (Text* caption = captionText_.Get()) caption->SetText(shown != nullptr ? shown->text : "");
  if (Image* image = captionImage_.Get()) {
    Sprite* sprite = shown != nullptr && IsAlive(shown->image) ? shown->image.get() : nullptr;
    image->SetSprite(sprite);
    // An option without a live sprite switches the image off; choosing one that has a sprite
    // switches it on again.
    image->SetEnabled(sprite != nullptr);
  }
}

void Dropdown::SetCaptionText(Text* text) {
  captionText_ = text;
  RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
  captionImage_ = image;
  RefreshShownValue();
}

void Dropdown::DumpFields(nlohmann::json& fields) const {
  Selectable::DumpFields(fields);
  nlohmann::json options = nlohmann::json::array();
  for (const OptionData& option : options_) options.push_back(option.text);
  fields["options"] = std::move(options);
  fields["value"] = value_;
}

}  // namespace engine::UI
