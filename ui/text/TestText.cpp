/*
 * Turns link tags into coloured, underlined words each time the mesh is built, and looks clicks up
 * in the same m_links list that the build works with. The shared inline_text helpers do the
 * parsing, layout and hit test.
 */
#include "ui/text/TestText.h"

#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Regex.h"
#include "ui/text/InlineTextSupport.h"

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
  engine::UI::TextGenerationSettings settings;
  // BuildLinkText runs while the arguments are evaluated, so AddLinks below gets m_links as this
  // pass left it. A failed layout adds no underlines.
  if (!inline_text::LayOutGlyphs(*this, BuildLinkText(), {}, false, helper, settings)) return;
  inline_text::AddLinks(m_links, *this, settings, inline_text::LineBreakRule::CharacterStart, -1.0f, helper);
}

void TestText::OnPointerClick(engine::UI::PointerEventData& data) {
  if (const LinkRecord* link = inline_text::HitLink(m_links, *this, data)) {
    engine::Console::Log("!!!!!!!!!!!!!!!!!!!!!!!OnPointerClick  " + link->href);
  }
}

}  // namespace club
