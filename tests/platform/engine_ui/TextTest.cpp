// Text layout: vertex numbering with tags, alignment, wrapping, preferred sizes, advances.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/engine/ui/text/TextGenerator.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"

using namespace engine;
using namespace engine::UI;

namespace {

std::shared_ptr<FontFamily> Font() {
  auto font = FontFamily::Default();
  EXPECT_TRUE(font) << "DejaVu Sans (fonts-dejavu-core) is needed";
  return font;
}

TextGenerationSettings Settings(Vector2 extents, TextAnchor anchor = TextAnchor::UpperLeft) {
  TextGenerationSettings s;
  s.font = Font();
  s.fontSize = 20;
  s.generationExtents = extents;
  s.pivot = {0, 1};  // the origin at the rectangle's top-left
  s.textAnchor = anchor;
  s.color = {1, 1, 1, 1};
  return s;
}

float Advance(char32_t c, float size = 20, FontStyle style = FontStyle::Normal) {
  float advance = 0;
  Font()->GetCharacterAdvance(c, size, style, advance);
  return advance;
}

TEST(TextLayout, FourVerticesPerUnitIncludingTagsAndAClosingQuad) {
  TextGenerator generator;
  const std::string text = "a<color=#ff0000>b</color>c";  // 26 units
  ASSERT_TRUE(generator.Populate(text, Settings({500, 100})));
  ASSERT_EQ(generator.GetCharacterCount(), 27);
  ASSERT_EQ(generator.GetVertexCount(), 27 * 4);
  const auto& v = generator.GetVerts();
  // Tag units collapse onto the pen position: all four vertices of '<' (unit 1) coincide.
  for (int k = 1; k < 4; ++k) EXPECT_EQ(v[4].position, v[4 + k].position);
  // The tag adds no advance: 'b' (unit 16) starts where 'a' ended.
  EXPECT_NEAR(generator.GetCharacters()[16].cursorPos.x, Advance('a'), 1e-3f);
  EXPECT_NEAR(generator.GetCharacters()[25].cursorPos.x, Advance('a') + Advance('b'), 1e-3f);
  // 'b' is red, 'a' and 'c' keep the text colour; 4i+3 is the bottom-left corner.
  EXPECT_EQ(v[16 * 4].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(v[0].color, (Color32{255, 255, 255, 255}));
  const Vector3 topLeft = v[16 * 4].position;
  const Vector3 bottomLeft = v[16 * 4 + 3].position;
  EXPECT_LT(bottomLeft.y, topLeft.y);
  EXPECT_EQ(bottomLeft.x, topLeft.x);
  EXPECT_GT(v[16 * 4 + 1].position.x, topLeft.x);

  // Without rich text the tags are plain characters with advances of their own.
  TextGenerationSettings plain = Settings({2000, 100});
  plain.richText = false;
  generator.Populate(text, plain);
  EXPECT_GT(generator.GetCharacters()[16].cursorPos.x, Advance('a') + Advance('<'));

  // An unclosed tag is text; a quad tag reserves size x (width / height) on the baseline.
  generator.Populate("<b>x", Settings({500, 100}));
  EXPECT_NEAR(generator.GetCharacters()[3].cursorPos.x, Advance('<') + Advance('b') + Advance('>'), 1e-3f);
  const std::string quad = "<quad name=smile size=30 width=2 />z";
  generator.Populate(quad, Settings({500, 100}));
  const auto& q = generator.GetVerts();
  EXPECT_NEAR(q[1].position.x - q[0].position.x, 60, 1e-3f);
  EXPECT_NEAR(q[0].position.y - q[3].position.y, 30, 1e-3f);
  EXPECT_NEAR(generator.GetCharacters()[quad.size() - 1].cursorPos.x, 60, 1e-3f);
}

TEST(TextLayout, UnitsFollowUtf16AndBadBytesAreReplaced) {
  TextGenerator generator;
  generator.Populate("\xF0\x9F\x98\x80x", Settings({500, 100}));  // one character outside the BMP, then x
  EXPECT_EQ(generator.GetCharacterCount(), 4);
  generator.Populate("a\xFF\xFE", Settings({500, 100}));
  EXPECT_EQ(generator.GetCharacterCount(), 4);
}

TEST(TextLayout, AlignmentPlacesTheTextInItsRectangle) {
  TextGenerator generator;
  const float width = Advance('W') + Advance('W');
  FontFace& face = Font()->Face(FontStyle::Normal);
  const float ascent = 20 * face.GetAscender() / face.GetUnitsPerEm();
  const float height = ascent - 20 * face.GetDescender() / face.GetUnitsPerEm();
  for (int anchor = 0; anchor <= 8; ++anchor) {
    generator.Populate("WW", Settings({300, 200}, static_cast<TextAnchor>(anchor)));
    const UICharInfo& first = generator.GetCharacters()[0];
    const float expectX = (300 - width) * 0.5f * static_cast<float>(anchor % 3);
    const float expectBaseline = -ascent - (200 - height) * 0.5f * static_cast<float>(anchor / 3);
    EXPECT_NEAR(first.cursorPos.x, expectX, 1e-3f) << anchor;
    EXPECT_NEAR(first.cursorPos.y, expectBaseline, 1e-3f) << anchor;
  }
  EXPECT_EQ(TextGenerator::GetTextAnchorPivot(TextAnchor::LowerRight), Vector2(1, 0));
  EXPECT_EQ(TextGenerator::GetTextAnchorPivot(TextAnchor::UpperCenter), Vector2(0.5f, 1));
}

TEST(TextLayout, WrapsAtSpacesTruncatesLinesAndReportsPreferredSizes) {
  TextGenerator generator;
  const float word = Advance('a') * 4;
  const float space = Advance(' ');
  TextGenerationSettings s = Settings({word * 2 + space * 0.5f, 1000});
  generator.Populate("aaaa aaaa aaaa", s);
  ASSERT_EQ(generator.GetLineCount(), 3);
  EXPECT_EQ(generator.GetLines()[1].startCharIdx, 5);
  EXPECT_EQ(generator.GetLines()[2].startCharIdx, 10);
  const float step = generator.GetLines()[0].topY - generator.GetLines()[1].topY;
  s.lineSpacing = 2;
  generator.Populate("aaaa aaaa aaaa", s);
  EXPECT_NEAR(generator.GetLines()[0].topY - generator.GetLines()[1].topY, step * 2, 1e-3f);
  s.lineSpacing = 1;

  // A word longer than the width breaks inside; a line break always starts a line.
  generator.Populate("aaaaaaaaaaaa\nb", s);
  EXPECT_EQ(generator.GetLineCount(), 3);

  // Only whole lines that fit the height are drawn; overflow shows them all.
  s.generationExtents.y = step * 1.5f;
  generator.Populate("aaaa aaaa aaaa", s);
  EXPECT_EQ(generator.GetLineCount(), 1);
  EXPECT_EQ(generator.GetCharacterCountVisible(), 5);
  EXPECT_EQ(generator.GetCharacterCount(), 15);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  generator.Populate("aaaa aaaa aaaa", s);
  EXPECT_EQ(generator.GetLineCount(), 3);

  EXPECT_NEAR(generator.GetPreferredWidth("aaaa aaaa", s), word * 2 + space, 1e-3f);
  EXPECT_NEAR(generator.GetPreferredHeight("aaaa aaaa aaaa", s), step * 2 + generator.GetLines()[0].height,
              1e-2f);
  // Size tags count at their size.
  EXPECT_NEAR(generator.GetPreferredWidth("<size=40>a</size>", s), Advance('a', 40), 1e-3f);
}

TEST(TextLayout, CharacterAdvancesAreUnhintedAndScaleWithSize) {
  const float at10 = Advance('M', 10);
  EXPECT_NEAR(Advance('M', 35), at10 * 3.5f, 1e-4f);
  EXPECT_GT(Advance('M', 10, FontStyle::Bold), at10);  // DejaVu Sans Bold is wider
  float box = 0;
  EXPECT_FALSE(Font()->GetCharacterAdvance(0xE000, 10, FontStyle::Normal, box));  // private use: none
  EXPECT_NEAR(box, 7, 1e-4f);
}

TEST(TextComponent, BuildsItsMeshFromTheGeneratorAndLogsMissingGlyphsOnce) {
  Player player;
  test_support::ConsoleCapture console(false);
  Canvas* canvas = ui_test::MakeCanvas();
  canvas->SetScaleFactor(2);
  auto* text = ui_test::MakeUi<Text>("Label", canvas->GetGameObject(), {0, 0, 200, 50});
  text->SetText("Hi <b>there</b>");
  text->SetFontSize(16);
  player.Tick();
  // 15 units drawn as quads (the closing quad is not), positions back in rectangle units.
  ASSERT_EQ(text->GetMesh().vertices.size(), 15u * 4);
  const TextGenerator& generator = text->GetCachedTextGenerator();
  EXPECT_NEAR(text->GetMesh().vertices[0].position.x * 2, generator.GetVerts()[0].position.x, 1e-4f);
  EXPECT_FLOAT_EQ(text->GetPixelsPerUnit(), 2);
  EXPECT_GT(text->GetPreferredWidth(), 0);
  EXPECT_NEAR(text->GetPreferredWidth(), generator.GetRectExtents().width / 2, 2);

  // Alignment is 0..8 only.
  text->SetAlignment(4);
  text->SetAlignment(9);
  EXPECT_EQ(text->GetAlignment(), TextAnchor::MiddleCenter);

  // A character the font lacks draws as a box; the font says so once.
  auto font = FontFamily::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  ASSERT_TRUE(font);
  text->SetFont(font);
  text->SetText("\xEE\x80\x80 \xEE\x80\x81");  // two private-use characters
  player.Tick(2);
  text->SetText("\xEE\x80\x82");
  player.Tick();
  EXPECT_EQ(console.CountContaining(LogType::Warning, "has no glyph"), 1);
  ASSERT_EQ(text->GetMesh().vertices.size(), 4u);
  EXPECT_GT(text->GetMesh().vertices[1].position.x, text->GetMesh().vertices[0].position.x);
}

}  // namespace
