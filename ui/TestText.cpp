/*
 * Draws a text with its links in blue and underlined, and logs the target of a clicked link.
 * OnPopulateMesh lays out the marked-up text, and m_links carries the links from BuildLinkText
 * through the box and underline steps to OnPointerClick, which therefore tests against the latest
 * build.
 */
#include "ui/TestText.h"

#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Regex.h"
#include "ui/InlineTextSupport.h"

namespace club {

using engine::UI::UIVertex;

std::string TestText::BuildLinkText() {
  return inline_text::BuildLinks(
      GetText(), inline_text::LinkPattern(), 2, [](const engine::RegexMatch&) { return std::string("<color=blue>"); },
      m_links);
}

void TestText::AddUnderlineQuad(engine::UI::VertexHelper& buffer, const UIVertex (&underscore)[4],
                                engine::Vector3 from, engine::Vector3 to) {
  // The offset scales with the font: size 30 gives -6.
  inline_text::AddUnderlineQuad(buffer, underscore, from, to, -0.2f * static_cast<float>(GetFontSize()));
}

void TestText::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  // The toolkit's own build, of the text with its links coloured (the stored text is left alone).
  helper.Clear();
  // Without a font the mesh stays empty and m_links keeps its earlier contents.
  if (!GetUsedFont()) return;
  const std::string processed = BuildLinkText();
  const engine::UI::TextGenerationSettings settings = GetGenerationSettings(GetPixelAdjustedRect().Size());
  engine::UI::TextGenerator& generator = GetCachedTextGenerator();
  generator.PopulateWithErrors(processed, settings);
  inline_text::EmitGlyphs(generator, {}, settings.scaleFactor, {0, 0}, helper);
  // Taken before the underlines are added, so that it counts the glyph vertices alone.
  const int count = helper.GetCurrentVertCount();
  inline_text::ComputeLinkBoxes(m_links, helper, inline_text::LineBreakRule::CharacterStart);
  inline_text::AddUnderlines(m_links, *this, settings, count, -1.0f, helper);
}

void TestText::OnPointerClick(engine::UI::PointerEventData& data) {
  if (const LinkRecord* link = inline_text::HitLink(m_links, *this, data)) {
    engine::Console::Log("!!!!!!!!!!!!!!!!!!!!!!!OnPointerClick  " + link->href);
  }
}

}  // namespace club
