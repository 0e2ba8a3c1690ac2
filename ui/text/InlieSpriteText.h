#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/text/SpriteAsset.h"
#include "ui/text/SpriteTextRecords.h"

namespace club {

class SpriteGraphic;
class SpriteMeshManager;

// A chat text with atlas pictures for its quad tags and blue, underlined, clickable links. The
// pictures of every such text are drawn together by the scene's SpriteMeshManager; the text only
// keeps its tags, links and picture quads. Without a manager there is no atlas: links still work
// and quad tags stay blank placeholders.
class InlieSpriteText : public engine::UI::Text, public engine::UI::IPointerClickHandler {
 public:
  InlieSpriteText() = default;
  // Copies keep the text and the click listeners stored with the template, not the found manager.
  InlieSpriteText(const InlieSpriteText& other);

  std::shared_ptr<SpriteAsset> m_atlas;
  engine::Ref<SpriteGraphic> m_spriteGraphic;
  engine::Ref<SpriteMeshManager> m_spriteManager;
  // One array per recognised quad tag, in text order, one element per frame.
  std::vector<std::vector<SpriteTagInfo>> m_spriteTags;
  // Parallel to the tags; empty until the first mesh build.
  std::optional<std::vector<std::vector<SpriteMeshInfo>>> m_AnimSpriteInfor;
  std::string m_processedText;
  std::optional<std::vector<engine::UI::UIVertex>> m_lastVerts;
  std::vector<LinkRecord> m_links;

  HrefClickEvent& onHrefClick() { return m_onHrefClick; }
  const HrefClickEvent& onHrefClick() const { return m_onHrefClick; }
  void set_onHrefClick(const HrefClickEvent& event) { m_onHrefClick = event; }

  // The text with each link wrapped in "<color=blue>" and "</color>"; rebuilds m_links.
  std::string BuildLinkText();
  // The picture quads of every tag from the vertices of a mesh build, moved into the manager's
  // space (by world positions, unscaled).
  void BuildSpriteInfo(const std::vector<engine::UI::UIVertex>& vertices);
  void AddUnderlineQuad(engine::UI::VertexHelper& buffer, const engine::UI::UIVertex (&underscore)[4],
                        engine::Vector3 from, engine::Vector3 to);

  // Re-reads the links and the quad tags.
  void SetVerticesDirty() override;
  void OnPointerClick(engine::UI::PointerEventData& data) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;

 private:
  HrefClickEvent m_onHrefClick;
};

}  // namespace club
