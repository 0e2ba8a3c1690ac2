#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class RectTransform;
}
namespace engine::UI {
class Text;
}

namespace club {

// Sits on a text inside a speech-bubble background (the text's parent) and sizes the bubble to
// the text: margins, a minimum width, an optional width cap for wrapping texts, and an optional
// placement of the text inside the bubble. Runs at start and whenever the panel manager sets the
// text (Refresh).
class TextBubbleAutoSize : public engine::MonoBehaviour {
 public:
  TextBubbleAutoSize() = default;
  // Copies keep the settings; they find their text and bubble and measure afresh.
  TextBubbleAutoSize(const TextBubbleAutoSize& other);

  float m_offset_x = 102;
  float m_offset_y = 160;
  // Texts whose width plus m_offset_x stays below it get a bubble of m_min_size + m_offset_x
  // (m_offset_x wider than a text just at the threshold gets).
  float m_min_size = 500;
  float m_text_offset = 25;
  bool m_iscenter = true;
  bool m_multline = true;
  bool m_isFlip = false;
  bool m_Lower_corner_alignment = false;

  // Nothing without a text on the object or a rectangle above it, or when the text's preferred
  // width is within 0.01 of the last one measured.
  void Refresh();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::UI::Text> text_;
  engine::Ref<engine::RectTransform> bubble_;
  bool taken_ = false;
  float lastWidth_ = 0;
};

}  // namespace club
