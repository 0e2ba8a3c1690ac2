// The inline-picture texts: quad tags drawn by the scene's sprite manager or by the text itself,
// links with boxes, underlines and clicks, the frame animation, and malformed markup.
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/ScreenCapture.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/InlieText.h"
#include "ui/text/InlineTextSupport.h"
#include "ui/text/SpriteGraphic.h"
#include "ui/text/SpriteMeshManager.h"
#include "ui/text/TestText.h"

namespace {

using club::InlieSpriteText;
using club::InlieText;
using club::SpriteAsset;
using club::SpriteGraphic;
using club::SpriteMeshManager;
using engine::Vector2;
using engine::Vector3;

// An atlas of 256 x 128 pixels; entry i sits at (10 i, 20) with size 10 x 8.
std::shared_ptr<SpriteAsset> MakeAtlas(const std::vector<std::string>& names, bool texture = true) {
  auto atlas = std::make_shared<SpriteAsset>();
  // Passing false leaves the atlas without a texture, for the case where no uv can be computed.
  if (texture) atlas->texSource = std::make_shared<engine::Texture2D>(256, 128);
  int i = 0;
  for (const std::string& name : names) {
    // The 10-pixel step lets tests recover an entry's number from a uv as u * 256 / 10. Entries 0
    // to 24 fit into the 256 pixels of width.
    atlas->listSpriteInfor.push_back({i, name, {}, {10.0f * static_cast<float>(i), 20, 10, 8}, nullptr});
    ++i;
  }
  return atlas;
}

// Compares component by component with a tolerance of 0.001, since positions pass through several
// float transforms; the label tells the calls apart in a failure.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// Sets up either side of the inline pictures: MakeManager gives the scene something that draws
// them, MakeText gives it a text that contains the tags. Tests make the manager first, because a
// text looks for one as it is created.
class InlineTextTest : public ui_components_test::UiComponentsTest {
 protected:
  SpriteMeshManager* MakeManager(std::shared_ptr<SpriteAsset> atlas, Vector2 at = {0, 0}) {
    auto* graphic = ui_test::MakeUi<SpriteGraphic>("Sprites", canvas->GetGameObject(), {at.x, at.y, 100, 100});
    // The atlas is put on the graphic before the manager component joins it on the same object, so
    // the manager finds it there.
    graphic->m_spriteAsset = std::move(atlas);
    // Without this the graphic, which can lie over a label, could take the clicks meant for the
    // text's links.
    graphic->SetRaycastTarget(false);
    return graphic->GetGameObject()->AddComponent<SpriteMeshManager>();
  }
  template <class T>
  T* MakeText(const std::string& text, engine::Rect placement = {0, 0, 600, 200}) {
    // The text is built and laid out in the next tick, so links, boxes and vertices are to be read
    // after player.Tick.
    auto* label = ui_test::MakeUi<T>("Label", canvas->GetGameObject(), placement);
    label->SetFontSize(20);
    label->SetText(text);
    return label;
  }
  // Screen point of a point in the text's local space (overlay canvas at scale 1).
  static Vector2 Screen(const engine::UI::Text& text, Vector2 local) {
    const Vector3 world = text.GetTransform()->TransformPoint({local.x, local.y, 0});
    return {world.x, world.y};
  }
  std::vector<std::string> clicks;
  void Record(club::HrefClickEvent& event) {
    // The listener holds this fixture and appends to clicks, so the vector shows both how many
    // clicks counted and in what order.
    event.AddListener([this](std::string href) { clicks.push_back(href); });
  }
};

TEST_F(InlineTextTest, AQuadTagIsDrawnByTheManagerAndAnimatesThroughItsEntries) {
  auto atlas = MakeAtlas({"smile_0", "smile_1", "smile_2", "smile_3", "other"});
  SpriteMeshManager* manager = MakeManager(atlas);
  auto* text = MakeText<InlieSpriteText>("hi <quad name=smile size=40 width=1.5 /> there");
  // At 0.01 s this tick stays well inside the first 0.1 s animation step, so the picture still
  // shows its first frame.
  player.Tick(1, 0.01);
  ASSERT_EQ(text->m_spriteTags.size(), 1u);
  ASSERT_EQ(text->m_spriteTags[0].size(), 4u);
  // The tag starts after "hi ", at character 3, and is 37 characters long. Its four frames are the
  // entries whose names contain "smile"; "other" is left out.
  EXPECT_EQ(text->m_spriteTags[0][0].index, 3);
  EXPECT_EQ(text->m_spriteTags[0][0].Length, 37);
  const engine::Mesh& mesh = manager->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // The width is size times the tag's width factor, 40 * 1.5 = 60, and the height is the size
  // itself.
  EXPECT_NEAR(mesh.vertices[1].x - mesh.vertices[0].x, 60, 1e-4);
  EXPECT_NEAR(mesh.vertices[1].y - mesh.vertices[0].y, 40, 1e-4);
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 1, 0, 3}));
  // Anchored at the bottom-left corner of the tag's first character; the placeholder is blank.
  const auto& drawn = text->GetMesh().vertices;
  // A character owns four vertices and the last of them is its bottom-left corner, so character 3
  // has its corner at 4 * 3 + 3 = 15.
  ExpectNear(mesh.vertices[0], drawn.at(4 * 3 + 3).position, "anchor");
  // Vertices 12 to 159 belong to the tag's 37 characters. Zeroed uvs keep the markup itself from
  // showing under the picture.
  for (int v = 12; v < 12 + 4 * 37; ++v) EXPECT_EQ(drawn.at(static_cast<std::size_t>(v)).uv0, engine::Vector4());
  // The graphic draws it, with the atlas texture.
  auto* graphic = manager->GetComponent<SpriteGraphic>();
  EXPECT_EQ(graphic->GetMesh().vertices.size(), 4u);
  EXPECT_EQ(graphic->GetMainTexture(), atlas->texSource.get());

  // 0.1 s per step through entries 0..3, then entry 0 for the rest of the 8-step cycle.
  std::vector<float> shown;
  // Nine steps are one more than the cycle, so the last value checks that the animation starts
  // over at entry 0.
  for (int step = 0; step < 9; ++step) {
    player.Tick(1, 0.1);
    // Entry i begins at pixel 10 * i, so scaling u back by 256 / 10 gives the number of the entry
    // being shown.
    shown.push_back(manager->GetMesh().uv.at(0).x * 256 / 10);
  }
  const std::vector<float> expected = {0, 1, 2, 3, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-4) << i;
  EXPECT_NEAR(manager->GetMesh().uv.at(1).y, 28.0f / 128, 1e-6);  // top right: (y + h) / H
}

TEST_F(InlineTextTest, ATagCollectsEveryEntryContainingItsNameInAtlasOrder) {
  MakeManager(MakeAtlas({"run_1", "idle", "run_2", "running"}));
  auto* text = MakeText<InlieSpriteText>("<quad name=run size=20 width=1 />");
  player.Tick(1, 0.01);
  // Matching is by substring: "run" takes in "running" as well, and "idle" between them is skipped
  // without disturbing the order.
  ASSERT_EQ(text->m_spriteTags.size(), 1u);
  std::vector<std::string> names;
  for (const auto& frame : text->m_spriteTags[0]) names.push_back(frame.name);
  EXPECT_EQ(names, (std::vector<std::string>{"run_1", "run_2", "running"}));
}

TEST_F(InlineTextTest, MalformedMarkupIsShownOrSkippedNeverFatal) {
  SpriteMeshManager* manager = MakeManager(MakeAtlas({"smile"}));
  std::string many;
  // A thousand openings that never close make the tag search start over again and again; it has to
  // finish and find nothing.
  for (int i = 0; i < 1000; ++i) many += "<quad name=";
  struct Case {
    std::string text;
    std::size_t tags;
    std::size_t links;
  };
  // In the fifth row size and width are 1 followed by 30 zeros. Either fits a float, but their
  // product does not, so the tag is refused. A size without a leading digit (".5") is accepted,
  // and a link around nothing still counts as a link.
  const Case cases[] = {
      {"<quad name=smile size=40 width=1.5", 0, 0},                                  // not closed
      {"<quad name=nobody size=40 width=1 />", 0, 0},                                // no such entry
      {"<quad name=smile size=40% width=1 />", 0, 0},                                // percent
      {"<quad name=smile size=1" + std::string(60, '0') + " width=1 />", 0, 0},       // does not fit a float
      {"<quad name=smile size=1" + std::string(30, '0') + " width=1" + std::string(30, '0') + " />", 0, 0},
      {"<quad name=smile size=.5 width=2 /><quad name=smile size=3 width=1 />", 2, 0},
      {"<a href=x>never closed", 0, 0},
      {"<a href=>empty target</a>", 0, 0},
      {"<a href=x></a>", 0, 1},
      {many, 0, 0},
      // Bytes that are not UTF-8 match no pattern item: that link stays text, the tag still counts.
      {"\xC3\x28<a href=y>\xFF</a><quad name=smile size=4 width=1 />", 1, 0},
      {"\xC3\x28<a href=y>ok</a>", 0, 1},
  };
  for (const Case& c : cases) {
    auto* text = MakeText<InlieSpriteText>(c.text);
    player.Tick(1, 0.01);
    EXPECT_EQ(text->m_spriteTags.size(), c.tags) << c.text.substr(0, 60);
    EXPECT_EQ(text->m_links.size(), c.links) << c.text.substr(0, 60);
    // At least one rebuild proves that the text got through mesh building with this markup.
    EXPECT_GE(text->GetRebuildCount(), 1);
    // The text is removed at once, so its pictures and links do not carry over into the next case.
    engine::DestroyImmediate(text->GetGameObject());
  }
  // 0.2 s is longer than an animation step, which gives the manager the chance to rebuild its mesh
  // without the destroyed texts.
  player.Tick(1, 0.2);
  EXPECT_TRUE(manager->GetMesh().vertices.empty());  // the texts are gone, so are their pictures
}

TEST_F(InlineTextTest, AWrappedLinkGetsABoxPerLineAndOnlyClicksInsideABoxCount) {
  auto* text = MakeText<InlieSpriteText>("go <a href=far>one two three four five six</a>", {0, 0, 200, 200});
  Record(text->onHrefClick());
  player.Tick(1, 0.01);
  // The link's tags are swapped for colour tags before layout, and vertex positions are counted in
  // this processed text.
  EXPECT_EQ(text->m_processedText, "go <color=blue>one two three four five six</color>");
  ASSERT_EQ(text->m_links.size(), 1u);
  const auto& boxes = text->m_links[0].boxes;
  // The rectangle is 200 wide, so the link wraps once and gets one box for the part on each line.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_LT(boxes[1].y, boxes[0].y);  // the second line is lower
  EXPECT_NEAR(boxes[1].x, text->GetMesh().vertices.at(0).position.x, 2.0);  // from the line's first character
  // Underlines: one quad per box after the glyphs, blue, 0.2 x font size high, above the bottom edge.
  const auto& verts = text->GetMesh().vertices;
  // The characters of the colour tags have vertices too, so the whole processed string counts. It
  // is plain ASCII, which makes its byte length equal to its character count.
  const std::size_t glyphs = 4 * (text->m_processedText.size());
  ASSERT_EQ(verts.size(), glyphs + 8);
  EXPECT_EQ(verts[glyphs].color, (engine::UI::Color32{0, 0, 255, 255}));
  // At font size 20 the underline is 0.2 * 20 = 4 high.
  EXPECT_NEAR(verts[glyphs + 3].position.y - verts[glyphs].position.y, 4, 1e-4);
  EXPECT_NEAR(verts[glyphs].position.y, boxes[0].y, 1e-4);

  auto middle = [](const engine::Rect& r) { return Vector2(r.x + r.width / 2, r.y + r.height / 2); };
  engine::UI::EventSystem::ClickAt(Screen(*text, middle(boxes[1])));
  // This click and the next land 5 units to the right of a box, level with its middle. Neither may
  // be recorded, so "far" is expected once, from the click on the second line.
  engine::UI::EventSystem::ClickAt(Screen(*text, {boxes[0].XMax() + 5, middle(boxes[0]).y}));
  engine::UI::EventSystem::ClickAt(Screen(*text, {boxes[1].XMax() + 5, middle(boxes[1]).y}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"far"}));
}

TEST_F(InlineTextTest, TwoLinksOnALineHaveABoxEachAndTheGapBetweenIsDead) {
  auto* text = MakeText<InlieSpriteText>("<a href=1>left</a>   gap   <a href=2>right</a>");
  Record(text->onHrefClick());
  player.Tick(1, 0.01);
  ASSERT_EQ(text->m_links.size(), 2u);
  const engine::Rect a = text->m_links[0].boxes.at(0);
  const engine::Rect b = text->m_links[1].boxes.at(0);
  const float y = a.y + a.height / 2;
  // Half way between the right edge of one box and the left edge of the other lies the plain word,
  // which must not raise a click.
  engine::UI::EventSystem::ClickAt(Screen(*text, {(a.XMax() + b.XMin()) / 2, y}));
  engine::UI::EventSystem::ClickAt(Screen(*text, {b.x + 2, y}));
  engine::UI::EventSystem::ClickAt(Screen(*text, {a.x + 2, y}));
  // The right link was clicked first, so the targets come back in click order, not in text order.
  EXPECT_EQ(clicks, (std::vector<std::string>{"2", "1"}));
}

// A link's click listener stored with the template (here: pressing a button beside the text) is
// read for each of the link texts under its own field name, written back the same way, and aimed
// at the copy's own button in every copy; the test text's clicks only log, so they press nothing.
TEST_F(InlineTextTest, AClickListenerStoredWithTheTemplateReachesTheCopysTarget) {
  using nlohmann::json;
  const struct {
    const char* type;
    int pressesPerClick;
  } cases[] = {{"InlieSpriteText", 1}, {"InlieText", 1}, {"TestText", 0}};
  for (const auto& [type, pressesPerClick] : cases) {
    SCOPED_TRACE(type);
    // The field name differs in case between the classes, and a stored template has to use the one
    // that belongs to its type.
    const std::string key = std::string(type) == "InlieSpriteText" ? "m_onHrefClick" : "m_OnHrefClick";
    // InlieText recognises a link only when it carries a colour code, so its markup needs one; the
    // other two take the plain form.
    const std::string markup = std::string(type) == "InlieText" ? "read <a href=news color=9>the news</a> now"
                                                                 : "read <a href=news>the news</a> now";
    // The listener names its target by object and component. "Relay" is a child inside the same
    // template, so a copy has a Relay of its own to aim at.
    const json press = {{"target", {{"object", "Relay"}, {"component", "engine.UI.Button"}}}, {"method", "Press"}};
    const json stored = {
        {"kind", "template"},
        {"root",
         {{"name", "Line"},
          {"components",
           {{{"type", "engine.RectTransform"}, {"fields", {{"sizeDelta", {600, 60}}}}},
            {{"type", type}, {"fields", {{"text", markup}, {"fontSize", 20}, {key, json::array({press})}}}}}},
          {"children",
           {{{"name", "Relay"},
             {"components", {{{"type", "engine.RectTransform"}, {"fields", json::object()}},
                             {{"type", "engine.UI.Button"}, {"fields", json::object()}}}}}}}}}};
    ui_components_test::NoAssets assets;
    std::string error;
    std::shared_ptr<engine::GameObject> tree = engine::TemplateCodec::Decode(stored, assets, &error);
    ASSERT_NE(tree, nullptr) << error;
    // The tree is encoded again to check the way back: the listener must be found under the same
    // key. Component 1 is the text, after the rectangle at 0.
    const json written = engine::TemplateCodec::Encode(*tree);
    const json& fields = written["root"]["components"][1]["fields"];
    ASSERT_TRUE(fields.contains(key)) << fields.dump();
    EXPECT_EQ(fields[key].at(0).value("method", ""), "Press");

    engine::GameObject* copy = engine::Instantiate(tree.get(), canvas->GetTransform());
    ASSERT_NE(copy, nullptr);
    int presses = 0;
    // The counter sits on the button found below the copy. Had the listener kept pointing at the
    // template's button, presses would stay 0.
    copy->GetTransform()->Find("Relay")->GetGameObject()->GetComponent<engine::UI::Button>()->GetOnClick().AddListener(
        [&presses] { ++presses; });
    player.Tick(1, 0.01);
    auto* text = copy->GetComponent<engine::UI::Text>();
    const std::vector<club::LinkRecord>* links = nullptr;
    // Each of the three classes has its own m_links, so the record is reached by trying the casts;
    // for a given case one of them succeeds.
    if (auto* sprite = dynamic_cast<InlieSpriteText*>(text)) links = &sprite->m_links;
    if (auto* own = dynamic_cast<InlieText*>(text)) links = &own->m_links;
    if (auto* test = dynamic_cast<club::TestText*>(text)) links = &test->m_links;
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->size(), 1u);
    const engine::Rect box = links->at(0).boxes.at(0);
    // The miss is tried first, 40 units right of the link, so a press counted there cannot be
    // confused with the real click that follows.
    engine::UI::EventSystem::ClickAt(Screen(*text, {box.XMax() + 40, box.y + box.height / 2}));
    EXPECT_EQ(presses, 0) << "a click beside the link";
    engine::UI::EventSystem::ClickAt(Screen(*text, {box.x + box.width / 2, box.y + box.height / 2}));
    EXPECT_EQ(presses, pressesPerClick);
    engine::Destroy(copy);
    // Another frame after Destroy lets the copy go before the next case places its own text at the
    // same spot.
    player.Tick(1, 0.01);
  }
}

TEST_F(InlineTextTest, PixelSnappingShiftsGlyphsOnlyWhenTheOffsetIsNotZero) {
  // Quarter and half unit positions with an odd width put the text off whole pixels, so snapping
  // has something to correct.
  auto* text = MakeText<InlieSpriteText>("snap", {0.25f, 0.5f, 301, 100});
  player.Tick(1, 0.01);
  const Vector3 plain = text->GetMesh().vertices.at(0).position;
  canvas->SetPixelPerfect(true);
  // The mesh is marked for rebuilding explicitly, so the next tick lays the glyphs out again with
  // snapping on.
  text->SetVerticesDirty();
  player.Tick(1, 0.01);
  const Vector3 snapped = text->GetMesh().vertices.at(0).position;
  const Vector2 offset = club::inline_text::SnapOffset(*text);
  // Guards the two checks below: with a zero offset they would pass even if the glyphs were not
  // moved at all.
  EXPECT_GT(offset.x * offset.x + offset.y * offset.y, 1e-6f);
  EXPECT_NEAR(snapped.x - plain.x, offset.x, 1e-4);
  EXPECT_NEAR(snapped.y - plain.y, offset.y, 1e-4);
  // Already on whole pixels: nothing moves.
  text->GetRectTransform()->SetAnchoredPosition({0, 0});
  // Position 0 with even sizes puts the edges on whole pixels, so the offset must come out as
  // exactly zero.
  text->GetRectTransform()->SetSizeDelta({300, 100});
  player.Tick(1, 0.01);
  const Vector2 none = club::inline_text::SnapOffset(*text);
  EXPECT_EQ(none, Vector2(0, 0));
}

TEST_F(InlineTextTest, WithoutAManagerLinksWorkAndTagsStayPlaceholders) {
  auto* text = MakeText<InlieSpriteText>("<quad name=smile size=40 width=1 /><a href=h>link</a>");
  Record(text->onHrefClick());
  player.Tick(1, 0.01);
  // No manager means no atlas to look names up in, so no frames are collected. The tag's
  // characters stay in the text, and the link after them still gets its box in the right place.
  EXPECT_TRUE(text->m_spriteTags.empty());
  EXPECT_EQ(text->m_spriteManager, nullptr);
  ASSERT_EQ(text->m_links.size(), 1u);
  const engine::Rect box = text->m_links[0].boxes.at(0);
  engine::UI::EventSystem::ClickAt(Screen(*text, {box.x + box.width / 2, box.y + box.height / 2}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"h"}));
}

TEST_F(InlineTextTest, PicturesMoveByTheUnscaledWorldOffsetBetweenTextAndManager) {
  SpriteMeshManager* manager = MakeManager(MakeAtlas({"smile"}), {-200, 100});
  auto* text = MakeText<InlieSpriteText>("<quad name=smile size=20 width=1 />", {150, -50, 300, 100});
  player.Tick(1, 0.01);
  const Vector3 local = text->GetMesh().vertices.at(3).position;
  // The text stands at (150, -50) and the manager at (-200, 100), so the picture moves by (350,
  // -150) from the text's space into the manager's.
  ExpectNear(manager->GetMesh().vertices.at(0), local + Vector3(350, -150, 0), "offset");
  // A scaled text keeps the unscaled offset: the picture no longer lines up (by design).
  text->GetTransform()->SetLocalScale({2, 2, 1});
  // 0.2 s passes an animation step, so the manager places its pictures again with the new scale in
  // force.
  player.Tick(1, 0.2);
  ExpectNear(manager->GetMesh().vertices.at(0), local + Vector3(350, -150, 0), "scaled");
}

TEST_F(InlineTextTest, TwoManagersEachDrawEveryTextsPictures) {
  auto atlas = MakeAtlas({"smile"});
  SpriteMeshManager* first = MakeManager(atlas);
  MakeText<InlieSpriteText>("<quad name=smile size=20 width=1 />", {0, 100, 300, 60});
  // With the first manager inactive, the second text can find just the second one. The first text
  // was made earlier, when only the first manager existed.
  first->GetGameObject()->SetActive(false);
  SpriteMeshManager* second = MakeManager(atlas);
  auto* other = MakeText<InlieSpriteText>("b<quad name=smile size=20 width=1 />", {0, -100, 300, 60});
  first->GetGameObject()->SetActive(true);
  player.Tick(1, 0.01);
  // Both managers are active again by the time of the tick, so this shows that the text keeps the
  // manager it found when it was created.
  EXPECT_EQ(other->m_spriteManager.Get(), second);
  player.Tick(2, 0.1);
  // Two texts with one picture of four vertices make 8 in both meshes, whichever manager a text is
  // tied to.
  EXPECT_EQ(first->GetMesh().vertices.size(), 8u);
  EXPECT_EQ(second->GetMesh().vertices.size(), 8u);
}

TEST_F(InlineTextTest, CjkBeforeATagAndALinkCountsUtf16Units) {
  MakeManager(MakeAtlas({"smile"}));
  auto* text = MakeText<InlieSpriteText>("你好\xF0\x9F\x98\x80<quad name=smile size=20 width=1 /><a href=z>链接</a>");
  player.Tick(1, 0.01);
  ASSERT_EQ(text->m_spriteTags.size(), 1u);
  // The two Chinese characters take one UTF-16 unit each and the emoji two, so the tag starts at
  // 4. Counting code points would give 3, and counting bytes 10.
  EXPECT_EQ(text->m_spriteTags[0][0].index, 4);
  ASSERT_EQ(text->m_links.size(), 1u);
  // 35 is the length of the quad tag, so the link's markup begins at character 39.
  const int tag = 4 + 35;
  // "<color=blue>" adds 12 characters, which puts the link's first glyph at 39 + 12 = 51 and its
  // first vertex at 204. Its two characters end with vertex 211.
  EXPECT_EQ(text->m_links[0].firstVertex, 4 * (tag + 12));
  EXPECT_EQ(text->m_links[0].lastVertex, 4 * (tag + 14) - 1);
  const auto& drawn = text->GetMesh().vertices;
  EXPECT_NEAR(text->m_links[0].boxes.at(0).x, drawn.at(static_cast<std::size_t>(text->m_links[0].firstVertex)).position.x,
              1e-4);
}

TEST_F(InlineTextTest, TheRasteriserDrawsTheHandedInMeshWithTheAtlasTexture) {
  auto atlas = MakeAtlas({"smile"});
  // The whole texture is red, so a sample from inside the picture must be red whichever texel it
  // hits.
  atlas->texSource->SetPixels32(std::vector<engine::UI::Color32>(256 * 128, {255, 0, 0, 255}));
  atlas->texSource->Apply();
  SpriteMeshManager* manager = MakeManager(atlas);
  MakeText<InlieSpriteText>("<quad name=smile size=40 width=1 />", {0, 0, 600, 200});
  player.Tick(1, 0.01);
  const Vector3 corner = manager->GetMesh().vertices.at(0);
  int width = 0;
  int height = 0;
  const std::vector<engine::UI::Color32> pixels = engine::UI::ScreenCapture::Render(width, height);
  // The manager's object sits at the screen centre; sample the middle of the picture.
  const int x = 640 + static_cast<int>(corner.x) + 20;
  // The picture is 40 by 40, so 20 to the right and 20 up from its bottom-left corner is its
  // middle.
  const int y = 360 + static_cast<int>(corner.y) + 20;
  EXPECT_EQ(pixels.at(static_cast<std::size_t>(y * width + x)), (engine::UI::Color32{255, 0, 0, 255}));
  nlohmann::json dump;
  manager->GetComponent<SpriteGraphic>()->DumpFields(dump);
  // The dump reports the mesh handed over by the manager: one picture, four vertices.
  EXPECT_EQ(dump["vertexCount"], 4);
}

// Covers the text that draws its pictures itself: InlieText uses a SpriteGraphic on a child
// object, with no scene-wide manager involved.
class OwnSpritesTest : public InlineTextTest {
 protected:
  InlieText* MakeOwnText(const std::string& text, std::shared_ptr<SpriteAsset> atlas) {
    auto* label = MakeText<InlieText>(text);
    // The child has the same size as the text and no offset, so positions in the text's local
    // space can be compared directly with the graphic's vertices.
    auto* sprites = ui_test::MakeUi<SpriteGraphic>("Sprites", label->GetGameObject(), {0, 0, 600, 200});
    sprites->m_spriteAsset = std::move(atlas);
    // The child is added after the text was already enabled, so the text has to look for its
    // graphic once more.
    label->SetEnabled(false);  // found again on the next enable
    label->SetEnabled(true);
    return label;
  }
};

TEST_F(OwnSpritesTest, SquarePicturesDrawnOnTheChildGraphicWithTheFirstVertexCleared) {
  auto* text = MakeOwnText("<quad name=smile size=40 width=1.5 />x", MakeAtlas({"smile"}));
  player.Tick(1, 0.01);
  ASSERT_EQ(text->m_spriteTags.size(), 1u);
  auto* graphic = text->m_spriteGraphic.Get();
  ASSERT_NE(graphic, nullptr);
  const auto& quad = graphic->GetMesh().vertices;
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 60, 1e-4);
  // Both sides are size times width, 40 * 1.5 = 60. The manager would draw the same tag 60 wide
  // and 40 high.
  EXPECT_NEAR(quad[1].position.y - quad[0].position.y, 60, 1e-4);
  ExpectNear(quad[0].position, text->GetMesh().vertices.at(3).position, "anchor in the text's own space");
  EXPECT_EQ(text->GetMesh().vertices.at(0).uv0, engine::Vector4());
}

TEST_F(OwnSpritesTest, LinkColourCodesUnderlinesAndLinksWithoutAColour) {
  auto* text = MakeOwnText("<a href=p color=5>purple</a> <a href=b color=9>blue</a> <a href=f color=1.5>frac</a>"
                           " <a href=raw>raw</a>",
                           MakeAtlas({"smile"}));
  player.Tick(1, 0.01);
  // Code 5 gives purple. Code 9 and the fractional 1.5 give blue, and the link without a colour
  // code stays in the text as typed.
  EXPECT_EQ(text->m_processedText,
            "<color=Purple>purple</color> <color=blue>blue</color> <color=blue>frac</color> <a href=raw>raw</a>");
  // The fourth link was not recognised, so it has neither a record nor an underline.
  ASSERT_EQ(text->m_links.size(), 3u);
  const auto& verts = text->GetMesh().vertices;
  const auto colourAt = [&](const club::LinkRecord& link) { return verts.at(static_cast<std::size_t>(link.firstVertex)).color; };
  EXPECT_EQ(colourAt(text->m_links[0]), (engine::UI::Color32{128, 0, 128, 255}));
  EXPECT_EQ(colourAt(text->m_links[1]), (engine::UI::Color32{0, 0, 255, 255}));
  // Three underlines at the end, all blue.
  ASSERT_GE(verts.size(), 12u);
  // Three boxes of four vertices make the last 12. Underlines stay blue even below the purple
  // link.
  for (std::size_t v = verts.size() - 12; v < verts.size(); ++v) EXPECT_EQ(verts[v].color, (engine::UI::Color32{0, 0, 255, 255}));
  // The table, with codes that are not whole numbers taking blue.
  EXPECT_EQ(InlieText::ColorTagFor("0"), "<color=blue>");
  EXPECT_EQ(InlieText::ColorTagFor("2"), "<color=White>");
  EXPECT_EQ(InlieText::ColorTagFor("3"), "<color=Lime>");
  EXPECT_EQ(InlieText::ColorTagFor("6"), "<color=red>");
  EXPECT_EQ(InlieText::ColorTagFor("4%"), "<color=blue>");
  // Twenty nines do not fit a 64-bit integer; such a code falls back to blue instead of failing.
  EXPECT_EQ(InlieText::ColorTagFor("99999999999999999999"), "<color=blue>");
}

TEST_F(OwnSpritesTest, AClickLogsTheTargetAndRaisesTheEvent) {
  auto* text = MakeOwnText("<a href=home color=0>home page</a>", MakeAtlas({"smile"}));
  Record(text->onHrefClick());
  player.Tick(1, 0.01);
  // The test does not add the logger, so the text must have brought it along; the log line checked
  // below depends on it.
  EXPECT_NE(text->GetComponent<club::InlieTextClickLogger>(), nullptr);
  const engine::Rect box = text->m_links.at(0).boxes.at(0);
  engine::UI::EventSystem::ClickAt(Screen(*text, {box.x + box.width / 2, box.y + box.height / 2}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"home"}));
  // One click must reach both the test's own listener and the logger.
  EXPECT_TRUE(console.Contains("点击了 home"));
}

TEST_F(OwnSpritesTest, AThreeFrameTagCyclesThroughItsFramesThenHoldsTheFirst) {
  auto* text = MakeOwnText("<quad name=cat size=10 width=1 />", MakeAtlas({"cat_a", "cat_b", "cat_c"}));
  player.Tick(1, 0.01);
  std::vector<int> shown;
  for (int step = 0; step < 9; ++step) {
    player.Tick(1, 0.1);
    // Adding 0.5 before the cast rounds to the nearest entry; a float result such as 1.9999 would
    // otherwise be cut down to 1.
    shown.push_back(static_cast<int>(text->m_spriteGraphic->GetMesh().vertices.at(0).uv0.x * 256 / 10 + 0.5f));
  }
  // The cycle is 8 steps long whatever the number of frames: three frames leave five steps on the
  // first one, and the ninth step begins the next round.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(OwnSpritesTest, AnAtlasWithoutTextureOrEntriesDrawsNothingWrong) {
  auto* bare = MakeOwnText("<quad name=a size=10 width=1 />", MakeAtlas({"a"}, false));
  player.Tick(1, 0.01);
  // Without a texture the picture keeps its quad, and its uvs are zero because there is no size to
  // divide by.
  ASSERT_EQ(bare->m_spriteGraphic->GetMesh().vertices.size(), 4u);
  for (const auto& v : bare->m_spriteGraphic->GetMesh().vertices) EXPECT_EQ(v.uv0, engine::Vector4());
  auto* empty = MakeOwnText("<quad name=a size=10 width=1 />", MakeAtlas({}));
  player.Tick(1, 0.2);
  // An atlas with no entries matches no name, so the tag yields no frames and the graphic gets no
  // vertices.
  EXPECT_TRUE(empty->m_spriteTags.empty());
  EXPECT_TRUE(empty->m_spriteGraphic->GetMesh().vertices.empty());
  const SpriteAsset none;
  // Looking a name up in an empty asset returns null, so callers have to check the result before
  // using it.
  EXPECT_EQ(club::inline_text::FindEntryByName(none, "a"), nullptr);
}

}  // namespace
