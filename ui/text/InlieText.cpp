/*
 * Lays out a text with coloured links and animated inline pictures, and draws the pictures through
 * a child graphic. SetVerticesDirty parses the markup into links and tags; OnPopulateMesh lays out
 * the glyphs, builds a picture quad for each frame of each tag, then adds the link underlines.
 * Update swaps the current quads for the next frame on a timer and refills the picture mesh
 * without laying out the text again. A tag's number is its position in m_spriteTags, and the same
 * number keys m_tagFrames and m_meshFrames and indexes m_currentFrames, so these must be rebuilt
 * together.
 */
#include "ui/text/InlieText.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Regex.h"
#include "platform/engine/Time.h"
#include "ui/text/InlineTextSupport.h"
#include "ui/text/SpriteGraphic.h"

namespace club {

using engine::UI::UIVertex;

InlieText::InlieText(const InlieText& other)
    : Text(other), m_frameCount(other.m_frameCount), m_OnHrefClick(other.m_OnHrefClick) {}

void InlieText::RemapReferences(const engine::CloneMap& map) {
  Text::RemapReferences(map);
  m_OnHrefClick.RemapReferences(map);
}

void InlieText::OnEnable() {
  Text::OnEnable();
  SetAlignByGeometry(true);
  if (m_spriteGraphic == nullptr) m_spriteGraphic = GetComponentInChildren<SpriteGraphic>();
  if (m_spriteRenderer == nullptr && m_spriteGraphic != nullptr) {
    m_spriteRenderer = m_spriteGraphic->GetComponentInChildren<engine::UI::Graphic>();
  }
  if (SpriteGraphic* graphic = m_spriteGraphic.Get()) m_atlas = graphic->m_spriteAsset;
  // The atlas must be set by now, since without it the parse finds no tags.
  SetVerticesDirty();
}

std::string InlieText::ColorTagFor(std::string_view code) {
  int value = -1;
  const auto result = std::from_chars(code.data(), code.data() + code.size(), value);
  // The code counts only if the number uses up the whole string: "2" gives White, while "2x" and
  // "1.5" stop early and fall to blue, as does 4, which has no case.
  const bool whole = !code.empty() && result.ec == std::errc() && result.ptr == code.data() + code.size();
  switch (whole ? value : -1) {
    case 1:
      return "<color=Silver>";
    case 2:
      return "<color=White>";
    case 3:
      return "<color=Lime>";
    case 5:
      return "<color=Purple>";
    case 6:
      return "<color=red>";
    default:
      return "<color=blue>";
  }
}

std::string InlieText::BuildLinkText() {
  // In ColorLinkPattern group 2 is the colour code and group 3 the visible words.
  std::string built = inline_text::BuildLinks(
      GetText(), inline_text::ColorLinkPattern(), 3,
      [](const engine::RegexMatch& match) { return ColorTagFor(match.Group(2).value); }, m_links);
  engine::GameObject* object = GetGameObject();
  // The check for an existing logger matters because this runs on each SetVerticesDirty; without
  // it loggers would pile up and a click would be logged several times.
  if (!m_links.empty() && object != nullptr && !object->IsDestroyed() &&
      object->GetComponent<InlieTextClickLogger>() == nullptr) {
    object->AddComponent<InlieTextClickLogger>();
  }
  return built;
}

void InlieText::SetVerticesDirty() {
  Text::SetVerticesDirty();
  m_processedText = BuildLinkText();
  m_spriteTags.clear();
  m_animatedTags.clear();
  m_tagFrames.clear();
  std::vector<std::vector<SpriteTagInfo>> tags =
      inline_text::ParseQuadTags(m_processedText, engine::IsAlive(m_atlas) ? m_atlas.get() : nullptr, true);
  for (std::vector<SpriteTagInfo>& frames : tags) {
    const auto k = static_cast<std::int32_t>(m_spriteTags.size());
    // The first frame is copied before the list is moved into m_tagFrames on the next line.
    // ParseQuadTags returns no empty lists, so front() is valid here.
    m_spriteTags.push_back(frames.front());
    m_tagFrames[k] = std::move(frames);
    m_animatedTags.push_back(k);
  }
}

// Computes the quads of all frames up front, so Update can animate by copying. The current quads
// go back to the first frame, and m_frameIndex is left alone, so the running frame returns at the
// next tick.
void InlieText::BuildSpriteInfo(const std::vector<UIVertex>& vertices) {
  if (m_meshFrames) {
    m_meshFrames->clear();
  } else {
    m_meshFrames.emplace();
  }
  m_currentFrames.clear();
  const SpriteAsset* atlas = engine::IsAlive(m_atlas) ? m_atlas.get() : nullptr;
  // A tag whose anchor vertex is missing sits at the origin (the graphic shares the text's space).
  auto make = [&](const SpriteTagInfo& frame) {
    const long long anchor = 4LL * frame.index + 3;
    const engine::Vector3 corner = anchor >= 0 && anchor < static_cast<long long>(vertices.size())
                                       ? vertices[static_cast<std::size_t>(anchor)].position
                                       : engine::Vector3();
    const SpriteAtlasEntry* entry = atlas != nullptr ? inline_text::FindEntryByName(*atlas, frame.name) : nullptr;
    return inline_text::MakeSpriteMesh(corner, frame.size, atlas, entry);
  };
  for (std::size_t k = 0; k < m_spriteTags.size(); ++k) {
    m_currentFrames.push_back(make(m_spriteTags[k]));
    const auto found = m_tagFrames.find(static_cast<std::int32_t>(k));
    if (found == m_tagFrames.end()) continue;
    std::vector<SpriteMeshInfo> frames;
    frames.reserve(found->second.size());
    for (const SpriteTagInfo& frame : found->second) frames.push_back(make(frame));
    (*m_meshFrames)[static_cast<std::int32_t>(k)] = std::move(frames);
  }
}

void InlieText::BuildSpriteMesh() {
  // The mesh is created once and refilled afterwards.
  if (!m_spriteMesh) m_spriteMesh.emplace("Inline sprites");
  inline_text::FillSpriteMesh(m_currentFrames, *m_spriteMesh);
  if (engine::UI::Graphic* renderer = m_spriteRenderer.Get()) renderer->SetExternalMesh(*m_spriteMesh);
  if (SpriteGraphic* graphic = m_spriteGraphic.Get()) graphic->UpdateMaterial();
}

void InlieText::AddUnderlineQuad(engine::UI::VertexHelper& buffer, const UIVertex (&underscore)[4],
                                 engine::Vector3 from, engine::Vector3 to) {
  inline_text::AddUnderlineQuad(buffer, underscore, from, to, 0.2f * static_cast<float>(GetFontSize()));
}

void InlieText::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  // The toolkit's own build of the raw text would be thrown away here, so it is not made.
  std::vector<const SpriteTagInfo*> placeholders;
  placeholders.reserve(m_spriteTags.size());
  for (const SpriteTagInfo& tag : m_spriteTags) placeholders.push_back(&tag);
  engine::UI::TextGenerationSettings settings;
  // Without a font this leaves early, and the picture quads of the previous build stay in place.
  if (!inline_text::LayOutGlyphs(*this, m_processedText, placeholders, true, helper, settings)) return;
  BuildSpriteInfo(helper.Vertices());
  BuildSpriteMesh();
  inline_text::AddLinks(m_links, *this, settings, inline_text::LineBreakRule::Any, 1.0f, helper);
}

void InlieText::Update() {
  m_frameTimer += engine::Time::GetDeltaTime();
  // Time above 0.1 s is dropped when the timer is zeroed: with 0.04 s updates the frame changes
  // every third one, at 0.12 s.
  if (m_frameTimer < 0.1f) return;
  if (m_meshFrames && !m_meshFrames->empty()) {
    for (const std::int32_t k : m_animatedTags) {
      const auto found = m_meshFrames->find(k);
      // The tags may have been parsed again since the last mesh build, so a number can lack frames
      // or a current quad; such a tag is skipped.
      if (found == m_meshFrames->end() || found->second.empty() || k < 0 ||
          static_cast<std::size_t>(k) >= m_currentFrames.size()) {
        continue;
      }
      const std::vector<SpriteMeshInfo>& frames = found->second;
      const auto frame = static_cast<std::size_t>(m_frameIndex);
      // The index is shared by all tags. With m_frameCount 8, a tag of 3 frames shows 0, 1, 2 and
      // then its first frame for indices 3 to 7.
      m_currentFrames[static_cast<std::size_t>(k)] =
          m_frameIndex >= 0 && frames.size() > frame ? frames[frame] : frames.front();
    }
  }
  BuildSpriteMesh();
  m_frameTimer = 0;
  ++m_frameIndex;
  // A frame count of 0 or less keeps the index at 0.
  if (m_frameIndex >= m_frameCount) m_frameIndex = 0;
}

void InlieText::OnPointerClick(engine::UI::PointerEventData& data) {
  if (const LinkRecord* link = inline_text::HitLink(m_links, *this, data)) {
    // Copied before the call because a listener that sets new text refills m_links and invalidates
    // link.
    const std::string href = link->href;
    m_OnHrefClick.Invoke(href);
  }
}

void InlieText::DumpFields(nlohmann::json& fields) const {
  Text::DumpFields(fields);
  fields["spriteTags"] = m_spriteTags.size();
  fields["links"] = m_links.size();
}

}  // namespace club
