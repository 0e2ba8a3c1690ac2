/*
 * Measures a text and resizes the rectangle above it to fit. Start and outside callers both go
 * through Refresh, which looks up its two objects once, compares the preferred width with the last
 * one, and only then sets size, position and text placement in that order. The later steps use the
 * new width and height.
 */
#include "ui/text/TextBubbleAutoSize.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/text/Text.h"

namespace club {

TextBubbleAutoSize::TextBubbleAutoSize(const TextBubbleAutoSize& other)
    : engine::MonoBehaviour(other),
      m_offset_x(other.m_offset_x),
      m_offset_y(other.m_offset_y),
      m_min_size(other.m_min_size),
      m_text_offset(other.m_text_offset),
      m_iscenter(other.m_iscenter),
      m_multline(other.m_multline),
      m_isFlip(other.m_isFlip),
      m_Lower_corner_alignment(other.m_Lower_corner_alignment) {}

void TextBubbleAutoSize::Start() { Refresh(); }

void TextBubbleAutoSize::Refresh() {
  // The lookup happens once even if it finds nothing, so a text or parent added or changed
  // afterwards is not picked up.
  if (!taken_) {
    taken_ = true;
    text_ = GetComponent<engine::UI::Text>();
    if (engine::Transform* own = GetTransform()) bubble_ = dynamic_cast<engine::RectTransform*>(own->GetParent());
  }
  engine::UI::Text* text = text_.Get();
  engine::RectTransform* bubble = bubble_.Get();
  if (text == nullptr || bubble == nullptr) return;
  const float preferredWidth = text->GetPreferredWidth();
  if (std::fabs(lastWidth_ - preferredWidth) <= 0.01f) return;
  lastWidth_ = preferredWidth;
  const float oldHeight = bubble->GetSizeDelta().y;

  const float needed = preferredWidth + m_offset_x;
  float width = m_min_size + m_offset_x;
  // With the defaults, a preferred width of 390 needs 492 and gets 602, while 420 needs 522 and
  // gets 522. If m_multline is set and the text's rectangle is 400 wide, a preferred width of 600
  // gets 502 instead of 702.
  if (needed >= m_min_size) {
    const engine::RectTransform* textRect = text->GetRectTransform();
    const float textWidth = textRect != nullptr ? textRect->GetRect().width : needed;
    width = m_multline && textWidth < needed ? textWidth + m_offset_x : needed;
  }
  const float height = text->GetPreferredHeight() + m_offset_y;
  bubble->SetSizeDelta({width, height});
  // Moving by half the growth holds the bottom edge still when the pivot is at mid-height: from
  // 200 to 260 the bubble rises by 30. oldHeight therefore has to be read before SetSizeDelta.
  if (m_Lower_corner_alignment) {
    engine::Vector2 position = bubble->GetAnchoredPosition();
    position.y += (height - oldHeight) / 2;
    bubble->SetAnchoredPosition(position);
  }
  if (!m_iscenter) {
    if (auto* textRect = dynamic_cast<engine::RectTransform*>(text->GetTransform())) {
      // Half the horizontal margin from the left, or from the right when flipped: at width 602 and
      // margin 102, x is 51 or 551.
      const float x = m_isFlip ? width - m_offset_x / 2 : m_offset_x / 2;
      textRect->SetAnchoredPosition({x, m_text_offset});
    }
  }
}

void TextBubbleAutoSize::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["m_offset_x"] = m_offset_x;
  fields["m_offset_y"] = m_offset_y;
  fields["m_min_size"] = m_min_size;
  fields["m_text_offset"] = m_text_offset;
  fields["m_iscenter"] = m_iscenter;
  fields["m_multline"] = m_multline;
  fields["m_isFlip"] = m_isFlip;
  fields["m_Lower_corner_alignment"] = m_Lower_corner_alignment;
}

}  // namespace club
