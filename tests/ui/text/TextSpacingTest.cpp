// Letter spacing over the toolkit's text mesh (one quad per UTF-16 unit, line feeds and tags
// included): per-line steps by alignment, stream ranges past the mesh, and a missing text.
#include <string>
#include <vector>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/TextSpacing.h"

namespace {

using engine::UI::TextAnchor;

// Measures letter spacing by difference. Moves builds the same text twice on the fixture's canvas,
// once bare and once with the effect, rebuilds both meshes in one forced canvas update and returns
// how far each quad shifted in x. The table test compares those shifts with expected values, which
// only works because the mesh keeps one quad per UTF-16 unit, as the first test pins down. The
// last test puts the effect on an image, where there is no text to read.
class TextSpacingTest : public ui_components_test::UiComponentsTest {
 protected:
  // How far each character's top-left corner moved against the same text without the effect.
  template <class Effect = club::TextSpacing>
  std::vector<float> Moves(const std::string& content, TextAnchor anchor, float spacing) {
    auto make = [&](bool withEffect) {
      auto* text = ui_test::MakeUi<engine::UI::Text>("T", canvas->GetGameObject(), {0, 0, 400, 200});
      text->SetText(content);
      text->SetAlignment(anchor);
      if (withEffect) text->GetGameObject()->AddComponent<Effect>()->Spacing = spacing;
      return text;
    };
    engine::UI::Text* plain = make(false);
    engine::UI::Text* spaced = make(true);
    engine::UI::Canvas::ForceUpdateCanvases();
    std::vector<float> moves;
    const auto& a = plain->GetMesh().vertices;
    const auto& b = spaced->GetMesh().vertices;
    EXPECT_EQ(a.size(), b.size());
    // Four vertices make a quad, so i / 4 is the character's index. Both sizes bound the loop
    // because the EXPECT_EQ above records a mismatch but doesn't stop the function.
    for (std::size_t i = 0; i + 3 < a.size() && i < b.size(); i += 4) moves.push_back(b[i].position.x - a[i].position.x);
    // The bottom-left corner moves with the top-left one (stream position 4 is written back).
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      EXPECT_FLOAT_EQ(b[i + 3].position.x - a[i + 3].position.x, moves[i / 4]);
    }
    engine::DestroyImmediate(plain->GetGameObject());
    engine::DestroyImmediate(spaced->GetGameObject());
    return moves;
  }
};

TEST_F(TextSpacingTest, TheTextMeshHasOneQuadPerUtf16UnitLineFeedsAndTagsIncluded) {
  auto* text = ui_test::MakeUi<engine::UI::Text>("T", canvas->GetGameObject(), {0, 0, 400, 200});
  text->SetText("a\n<b>\xF0\x9F\x98\x80</b>");
  engine::UI::Canvas::ForceUpdateCanvases();
  // The emoji is a surrogate pair and counts as two units between the 3 of the opening tag and the
  // 4 of the closing one: 2 + 9 = 11 quads, 44 vertices.
  EXPECT_EQ(text->GetMesh().vertices.size(), 4u * 11);  // a, feed, 3 + 2 + 4
}

TEST_F(TextSpacingTest, StepsPerLineByAlignment) {
  struct Case {
    const char* what;
    std::string text;
    TextAnchor anchor;
    float spacing;
    std::vector<float> moves;
  };
  // Shifts include the line feed's quad, so "ab\ncd" gives five values. With n visible characters,
  // a line of a two-line text starts n - 1 spacings back when right-aligned ("abc": -2) and half
  // that when centred (-1). A text of one line starts n spacings back (-3), or half of n (-1.5).
  const Case cases[] = {
      {"one line, left", "abc", TextAnchor::UpperLeft, 2, {0, 2, 4}},
      {"two lines, left: a b feed | c d", "ab\ncd", TextAnchor::MiddleLeft, 2, {0, 2, 4, 0, 2}},
      {"last line centred", "xy\nabc", TextAnchor::UpperCenter, 1, {-0.5f, 0.5f, 1.5f, -1, 0, 1}},
      {"last line right", "xy\nabc", TextAnchor::LowerRight, 1, {-1, 0, 1, -2, -1, 0}},
      {"one line centred", "abc", TextAnchor::MiddleCenter, 1, {-1.5f, -0.5f, 0.5f}},
      {"one line right", "abc", TextAnchor::UpperRight, 1, {-3, -2, -1}},
  };
  for (const Case& c : cases) {
    const std::vector<float> moves = Moves(c.text, c.anchor, c.spacing);
    ASSERT_EQ(moves.size(), c.moves.size()) << c.what;
    for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_NEAR(moves[i], c.moves[i], 1e-4) << c.what << " " << i;
  }
  EXPECT_EQ(Moves<club::WordSpace>("abc", TextAnchor::UpperLeft, 2), (std::vector<float>{0, 2, 4}));
}

TEST_F(TextSpacingTest, WithoutATextEveryRebuildWarnsAndTheMeshStays) {
  auto* image = ui_test::MakeUi<engine::UI::Image>("I", canvas->GetGameObject(), {0, 0, 100, 100});
  image->GetGameObject()->AddComponent<club::TextSpacing>();
  engine::UI::Canvas::ForceUpdateCanvases();
  const auto before = image->GetMesh().vertices;
  // Marking the vertices dirty forces a second rebuild. The first came with the update above,
  // hence two warnings.
  image->SetVerticesDirty();
  engine::UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "Missing Text component"), 2u);
  ASSERT_EQ(image->GetMesh().vertices.size(), before.size());
  EXPECT_EQ(image->GetMesh().vertices[2].position, before[2].position);
}

}  // namespace
