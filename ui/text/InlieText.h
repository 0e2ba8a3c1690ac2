#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/text/Text.h"
#include "ui/text/HrefClickLogger.h"
#include "ui/text/SpriteAsset.h"
#include "ui/text/SpriteTextRecords.h"

namespace club {

class SpriteGraphic;

// A chat text that draws the square atlas pictures of its quad tags itself, on the SpriteGraphic
// among its own children, animating them on its own 0.1 s timer; its links ("<a href=.. color=N>")
// take the colour their code picks, with a blue underline, and a click raises m_OnHrefClick. A
// text holding a link gets an InlieTextClickLogger.
class InlieText : public engine::UI::Text, public engine::UI::IPointerClickHandler {
 public:
  InlieText() = default;
  // Copies keep the text, the frame count and the stored click listeners.
  InlieText(const InlieText& other);

  std::vector<SpriteMeshInfo> m_currentFrames;
  std::shared_ptr<SpriteAsset> m_atlas;
  // The first frame of each recognised tag; the position is the tag number.
  std::vector<SpriteTagInfo> m_spriteTags;
  engine::Ref<SpriteGraphic> m_spriteGraphic;
  // Where the picture mesh is drawn (the graphic on the sprite graphic's object or below).
  engine::Ref<engine::UI::Graphic> m_spriteRenderer;
  std::int32_t m_frameCount = 8;
  std::vector<std::int32_t> m_animatedTags;
  std::map<std::int32_t, std::vector<SpriteTagInfo>> m_tagFrames;
  std::optional<std::map<std::int32_t, std::vector<SpriteMeshInfo>>> m_meshFrames;
  std::string m_processedText;
  std::optional<engine::Mesh> m_spriteMesh;
  float m_frameTimer = 0;
  std::int32_t m_frameIndex = 0;
  std::vector<LinkRecord> m_links;

  HrefClickEvent& onHrefClick() { return m_OnHrefClick; }
  const HrefClickEvent& onHrefClick() const { return m_OnHrefClick; }
  void set_onHrefClick(const HrefClickEvent& event) { m_OnHrefClick = event; }

  // The opening tag for a link's colour code (blue for codes without a colour of their own and
  // for codes that are not whole numbers).
  static std::string ColorTagFor(std::string_view code);

  std::string BuildLinkText();
  void BuildSpriteInfo(const std::vector<engine::UI::UIVertex>& vertices);
  void BuildSpriteMesh();
  void AddUnderlineQuad(engine::UI::VertexHelper& buffer, const engine::UI::UIVertex (&underscore)[4],
                        engine::Vector3 from, engine::Vector3 to);

  void SetVerticesDirty() override;
  void OnPointerClick(engine::UI::PointerEventData& data) override;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnPopulateMesh(engine::UI::VertexHelper& helper) override;

 private:
  HrefClickEvent m_OnHrefClick;
};

// Logs the clicked links of the InlieText on its object.
class InlieTextClickLogger : public HrefClickLogger<InlieText> {
 public:
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace club
