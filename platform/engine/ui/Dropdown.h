#pragma once

#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine::UI {


// A choice among options (a text and an optional image each). The caption shows the chosen one.
class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;  // held, as an image holds its sprite
  };

  Dropdown() = default;
  Dropdown(const Dropdown& other);

  const std::vector<OptionData>& GetOptions() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  // Empties the list; the value goes back to 0 without a notice.
  void ClearOptions();

  int GetValue() const { return value_; }
  // Held within the options (nothing happens while there are none); refreshes the caption and
  // notifies only when the held value differs from the current one.
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  void RefreshShownValue();

  Text* GetCaptionText() const { return captionText_.Get(); }
  void SetCaptionText(Text* text);
  Image* GetCaptionImage() const { return captionImage_.Get(); }
  void SetCaptionImage(Image* image);
  UIEvent<int>& GetOnValueChanged() { return onValueChanged_; }

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;

 private:
  void Set(int value, bool notify);

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<Text> captionText_;
  Ref<Image> captionImage_;
  UIEvent<int> onValueChanged_;
};

}  // namespace engine::UI
