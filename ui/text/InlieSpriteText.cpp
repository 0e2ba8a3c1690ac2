/*
 * Turns a text's link and quad markup into coloured words, underlines and picture quads that a
 * shared manager draws. SetVerticesDirty parses the markup into m_processedText, m_links and
 * m_spriteTags; OnPopulateMesh later lays that text out, derives the picture quads from the glyph
 * vertices, tells the manager to rebuild and adds the underlines. Clicks are then tested against
 * the link boxes left by that mesh build, so parsing has to come before layout and layout before
 * hit testing.
 */
#include "ui/text/InlieSpriteText.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "ui/text/InlineTextSupport.h"
#include "ui/text/SpriteGraphic.h"
#include "ui/text/SpriteMeshManager.h"

namespace club {

using engine::UI::UIVertex;

InlieSpriteText::InlieSpriteText(const InlieSpriteText& other) : Text(other), m_onHrefClick(other.m_onHrefClick) {}

void InlieSpriteText::RemapReferences(const engine::CloneMap& map) {
  Text::RemapReferences(map);
  m_onHrefClick.RemapReferences(map);
}

void InlieSpriteText::OnEnable() {
  Text::OnEnable();
  SetAlignByGeometry(true);
  if (m_spriteManager == nullptr) m_spriteManager = engine::FindObjectOfType<SpriteMeshManager>();
  if (SpriteMeshManager* manager = m_spriteManager.Get()) {
    m_spriteGraphic = manager->GetComponent<SpriteGraphic>();
    m_atlas = m_spriteGraphic != nullptr ? m_spriteGraphic->m_spriteAsset : nullptr;
  }
  // Has to follow the atlas lookup: ParseQuadTags returns no tags for a null atlas, so parsing
  // earlier would lose the pictures.
  SetVerticesDirty();
}

std::string InlieSpriteText::BuildLinkText() {
  // Group 2 of LinkPattern holds the visible words.
  return inline_text::BuildLinks(
      GetText(), inline_text::LinkPattern(), 2, [](const engine::RegexMatch&) { return std::string("<color=blue>"); },
      m_links);
}

void InlieSpriteText::SetVerticesDirty() {
  Text::SetVerticesDirty();
  // Links are rewritten first because that changes character positions; the quad tags must be
  // indexed in the string that is laid out.
  m_processedText = BuildLinkText();
  m_spriteTags = inline_text::ParseQuadTags(m_processedText, engine::IsAlive(m_atlas) ? m_atlas.get() : nullptr,
                                            false);
}

void InlieSpriteText::BuildSpriteInfo(const std::vector<UIVertex>& vertices) {
  std::vector<std::vector<SpriteMeshInfo>> all;
  all.reserve(m_spriteTags.size());
  engine::Vector3 offset;
  if (const SpriteMeshManager* manager = m_spriteManager.Get()) {
    // With the text at x = 300 and the manager at x = 100, each corner is moved by 200.
    offset = GetTransform()->GetPosition() - manager->GetTransform()->GetPosition();
  }
  const SpriteAsset* atlas = engine::IsAlive(m_atlas) ? m_atlas.get() : nullptr;
  for (const std::vector<SpriteTagInfo>& frames : m_spriteTags) {
    std::vector<SpriteMeshInfo> meshes;
    meshes.reserve(frames.size());
    for (const SpriteTagInfo& frame : frames) {
      // A character owns four vertices and the picture hangs on the fourth of the tag's first
      // character: index 5 gives vertex 23. If layout produced fewer vertices, the corner stays at
      // the bare offset.
      const long long anchor = 4LL * frame.index + 3;
      engine::Vector3 corner = offset;
      if (anchor >= 0 && anchor < static_cast<long long>(vertices.size())) {
        corner = offset + vertices[static_cast<std::size_t>(anchor)].position;
      }
      const SpriteAtlasEntry* entry = atlas != nullptr ? inline_text::FindEntryByName(*atlas, frame.name) : nullptr;
      meshes.push_back(inline_text::MakeSpriteMesh(corner, frame.size, atlas, entry));
    }
    all.push_back(std::move(meshes));
  }
  m_AnimSpriteInfor = std::move(all);
  // The manager passes the kept list itself: no copy then.
  if (!m_lastVerts || &*m_lastVerts != &vertices) m_lastVerts = vertices;
}

void InlieSpriteText::AddUnderlineQuad(engine::UI::VertexHelper& buffer, const UIVertex (&underscore)[4],
                                       engine::Vector3 from, engine::Vector3 to) {
  inline_text::AddUnderlineQuad(buffer, underscore, from, to, 0.2f * static_cast<float>(GetFontSize()));
}

void InlieSpriteText::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  std::vector<const SpriteTagInfo*> placeholders;
  for (const std::vector<SpriteTagInfo>& frames : m_spriteTags) {
    // The frames of a tag share its index and length, so the first is enough to blank its
    // characters.
    if (!frames.empty()) placeholders.push_back(&frames.front());
  }
  engine::UI::TextGenerationSettings settings;
  if (!inline_text::LayOutGlyphs(*this, m_processedText, placeholders, true, helper, settings)) return;
  // Comes before AddLinks so that m_lastVerts keeps the glyph quads without the underlines.
  BuildSpriteInfo(helper.Vertices());
  if (SpriteMeshManager* manager = m_spriteManager.Get()) manager->Rebuild();
  inline_text::AddLinks(m_links, *this, settings, inline_text::LineBreakRule::Any, 1.0f, helper);
}

void InlieSpriteText::OnPointerClick(engine::UI::PointerEventData& data) {
  if (const LinkRecord* link = inline_text::HitLink(m_links, *this, data)) {
    // Copied because a listener may change the text, which refills m_links and would leave link
    // dangling.
    const std::string href = link->href;
    m_onHrefClick.Invoke(href);
  }
}

void InlieSpriteText::DumpFields(nlohmann::json& fields) const {
  Text::DumpFields(fields);
  fields["spriteTags"] = m_spriteTags.size();
  fields["links"] = m_links.size();
}

}  // namespace club
