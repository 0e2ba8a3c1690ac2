#pragma once

#include <string>
#include <vector>

#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/text/SpriteTextRecords.h"

namespace club {

// A test text whose links ("<a href=..>words</a>") show in blue with a blue underline hanging below
// the words; a click on a link is only logged.
class TestText : public engine::UI::Text, public engine::UI::IPointerClickHandler {
 public:
  TestText() = default;
  TestText(const TestText& other) : Text(other), m_OnHrefClick(other.m_OnHrefClick) {}

  std::vector<LinkRecord> m_links;

  // Nothing here raises it.
  HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
  const HrefClickEvent& onHrefClick() const { return m_OnHrefClick; }
  void set_onHrefClick(const HrefClickEvent& event) { m_OnHrefClick = event; }

  std::string BuildLinkText();
  void AddUnderlineQuad(engine::UI::VertexHelper& buffer, const engine::UI::UIVertex (&underscore)[4],
                        engine::Vector3 from, engine::Vector3 to);
  void OnPointerClick(engine::UI::PointerEventData& data) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override {
    Text::RemapReferences(map);
    m_OnHrefClick.RemapReferences(map);
  }

 protected:
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;

 private:
  HrefClickEvent m_OnHrefClick;
};

}  // namespace club
