// The chat demos over real input fields, buttons and a scroll bar, and the text test components:
// pictures placed after text with their logged measurements, and the underline hanging below links.
#include <algorithm>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/ChatDemo.h"
#include "ui/text/InlieSpriteText.h"
#include "ui/text/InlieText.h"
#include "ui/text/LineSpriteManager.h"
#include "ui/text/SpriteGraphic.h"
#include "ui/text/TestText.h"

namespace {

using club::ChatDemo;
using engine::GameObject;
using engine::RectTransform;

// Builds a small chat window for the demo classes and keeps the two objects the tests read back:
// the input field that is typed into and the content rectangle that sent bubbles become children
// of. Both stay null until MakeDemo has run.
class ChatDemoTest : public ui_components_test::UiComponentsTest {
 protected:
  // Demo is the chat component under test and BubbleText the text class put into its bubble
  // templates, so one scene serves both demo and text pairs. Call it first in a test: the helpers
  // below read members that it fills.
  template <class Demo, class BubbleText>
  Demo* MakeDemo() {
    GameObject* root = canvas->GetGameObject();
    auto button = [](const char* name, GameObject* parent, engine::Rect at) {
      return ui_test::MakeUi<engine::UI::Image>(name, parent, at)->GetGameObject()->template AddComponent<engine::UI::Button>();
    };
    input = ui_test::MakeUi<engine::UI::InputField>("Input", root, {0, -300, 400, 40});
    auto* send = button("Send", root, {250, -300, 80, 40});
    auto* bar = ui_test::MakeUi<engine::UI::Scrollbar>("Bar", root, {600, 0, 20, 400});
    auto* handle = ui_test::MakeUi<RectTransform>("Handle", bar->GetGameObject(), {0, 0, 20, 40});
    bar->SetHandleRect(handle);
    GameObject* panel = ui_test::MakeUi<RectTransform>("Emoji", root, {0, 200, 300, 60})->GetGameObject();
    button("angry", panel, {-50, 0, 40, 40});
    button("idle", panel, {50, 0, 40, 40});
    // The toggle hangs under the root, not under the emoji panel, so it is not counted among the
    // panel's emoji buttons; the F1 test expects exactly two of those.
    auto* toggle = button("Toggle", root, {-300, -300, 40, 40});
    content = ui_test::MakeUi<RectTransform>("Content", root, {0, 0, 500, 300});
    // Makes a bubble template: a rectangle with a child named "Text", the name BubbleText() looks
    // up. The template is left inactive and sits outside the content object, so it does not count
    // as a sent bubble.
    auto makeBubble = [&](const char* name) {
      GameObject* bubble = ui_test::MakeUi<RectTransform>(name, root, {0, 0, 10, 10})->GetGameObject();
      auto* text = ui_test::MakeUi<BubbleText>("Text", bubble, {0, 0, 300, 40});
      text->SetFontSize(20);
      bubble->SetActive(false);
      return bubble;
    };
    auto* demo = engine::GameObject::Create("Demo", root)->AddComponent<Demo>();
    // These references have to be in place before the tick that ends this method, because Start
    // works on them.
    demo->inputText = input;
    demo->sendBtn = send;
    demo->scrollbarVertical = bar;
    demo->emojiPanel = panel;
    demo->emojiButton = toggle;
    demo->goRightBubble = makeBubble("Right");
    demo->goLeftBubble = makeBubble("Left");
    demo->goContent = content->GetGameObject();
    player.Tick(1, 0.02);  // Start binds the buttons
    return demo;
  }
  // Gives the bubble at a position in sending order, or null past the last one, which lets tests
  // assert that nothing was sent.
  GameObject* Bubble(int index) const {
    return index < static_cast<int>(content->GetGameObject()->GetChildCount())
               ? content->GetGameObject()->GetChild(static_cast<std::size_t>(index))
               : nullptr;
  }
  // Follows Bubble() without a null check, so assert that the bubble exists first. The lookup asks
  // for the base text class and therefore fits any BubbleText type.
  std::string BubbleText(int index) const {
    return Bubble(index)->GetTransform()->Find("Text")->GetGameObject()->GetComponent<engine::UI::Text>()->GetText();
  }
  // Holds the key for one frame and releases it for another, so that a later Press of the same key
  // starts from the released state.
  void Press(engine::KeyCode key) {
    engine::Input::FeedKey(key, true);
    player.Tick(1, 0.02);
    engine::Input::FeedKey(key, false);
    player.Tick(1, 0.02);
  }

  engine::UI::InputField* input = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ChatDemoTest, ShortcodesBecomeQuadTagsAndTheBubbleIsPlacedAndSized) {
  ChatDemo* demo = MakeDemo<club::InlieTextChatDemo, club::InlieText>();
  // The name between "<#" and ">" moves into a quad tag of fixed size 56 and width 1, and the text
  // around it is untouched. The next check shows that a line break inside the name is carried over
  // too.
  EXPECT_EQ(ChatDemo::ReplaceShortcodes("so <#angry> now"), "so <quad name=angry size=56 width=1 /> now");
  EXPECT_EQ(ChatDemo::ReplaceShortcodes("<#a\nb>"), "<quad name=a\nb size=56 width=1 />");
  input->SetText("  so <#angry> now ");
  // Clicking the button covers the listener bound in Start; the third message further down calls
  // Send directly.
  engine::UI::EventSystem::Click(demo->sendBtn->GetGameObject());
  ASSERT_NE(Bubble(0), nullptr);
  EXPECT_EQ(BubbleText(0), "so <quad name=angry size=56 width=1 /> now");
  EXPECT_EQ(input->GetText(), "");
  EXPECT_TRUE(demo->m_scrollPending);
  auto* rect = Bubble(0)->GetComponent<RectTransform>();
  auto* text = Bubble(0)->GetTransform()->Find("Text")->GetGameObject()->GetComponent<engine::UI::Text>();
  // The expected sizes are built from the bubble's own preferred height, so the checks do not
  // depend on the font's metrics.
  const float ph = text->GetPreferredHeight();
  EXPECT_TRUE(Bubble(0)->ActiveSelf());
  EXPECT_EQ(rect->GetAnchoredPosition(), engine::Vector2(-10, -10));
  EXPECT_NEAR(rect->GetSizeDelta().y, ph + 50, 1e-3);
  // The next offset is the old one (10) plus the bubble's height, 64 and a gap of 10. With a
  // preferred height of 60, for example, the bubble is 110 high and the next offset is 10 + 110 +
  // 64 + 10 = 194, still below the content's 300.
  EXPECT_NEAR(demo->m_nextOffset, 10 + ph + 50 + 64 + 10, 1e-3);
  EXPECT_EQ(content->GetSizeDelta().y, 300);  // still taller than the offset
  // A short message gets the 105 minimum; the content grows once the bubbles pass its height.
  input->SetText("hi");
  engine::UI::EventSystem::Click(demo->sendBtn->GetGameObject());
  EXPECT_EQ(Bubble(1)->GetComponent<RectTransform>()->GetSizeDelta().x, 105);
  input->SetText("again");
  demo->Send();
  EXPECT_NEAR(content->GetSizeDelta().y, demo->m_nextOffset, 1e-3);
  // The scroll bar's next change jumps to the newest bubble, once.
  demo->scrollbarVertical->SetValue(0.7f);
  // While a scroll is pending, the handler replaces the incoming 0.7 with 0 and clears the flag.
  // The following 0.5 then has to stay, otherwise users could not scroll back through older
  // messages.
  EXPECT_EQ(demo->scrollbarVertical->GetValue(), 0);
  EXPECT_FALSE(demo->m_scrollPending);
  demo->scrollbarVertical->SetValue(0.5f);
  EXPECT_EQ(demo->scrollbarVertical->GetValue(), 0.5f);
}

TEST_F(ChatDemoTest, SpacesOnlyAndEmptyInputsAreIgnored) {
  ChatDemo* demo = MakeDemo<club::InlieTextChatDemo, club::InlieText>();
  // Blanks of every kind count, ideographic and no-break spaces included.
  for (const char* blank : {"    ", "\u3000\u3000", "\u00A0", " \u3000\t\u2003\u205F\n "}) {
    input->SetText(blank);
    demo->Send();
    EXPECT_EQ(Bubble(0), nullptr) << blank;
    // A refused message leaves the field exactly as typed, whereas an accepted one empties it.
    EXPECT_EQ(input->GetText(), blank);
  }
  // Blanks are trimmed from both ends, while the ideographic space between the two words belongs
  // to the message and stays.
  input->SetText("\u3000\u00A0hi\u3000you\u2009\u3000");
  demo->Send();
  ASSERT_NE(Bubble(0), nullptr);
  EXPECT_EQ(BubbleText(0), "hi\u3000you");
  // Removing the bubble makes Bubble(0) null again, so the check after Return really tests that
  // the empty field sent nothing.
  engine::DestroyImmediate(Bubble(0));
  input->SetText("    ");
  input->SetText("");
  Press(engine::KeyCode::Return);
  EXPECT_EQ(Bubble(0), nullptr);
  input->SetText("typed");
  Press(engine::KeyCode::Return);
  ASSERT_NE(Bubble(0), nullptr);
  EXPECT_EQ(BubbleText(0), "typed");
}

TEST_F(ChatDemoTest, WithoutAContentObjectTheTypedMessageStays) {
  ChatDemo* demo = MakeDemo<club::InlieTextChatDemo, club::InlieText>();
  // The content goes away after Start has run, so Send meets a reference that was valid earlier.
  // Bubble() must not be called from here on, since it reads through the destroyed object.
  engine::DestroyImmediate(content->GetGameObject());
  input->SetText("keep me");
  demo->Send();
  EXPECT_EQ(input->GetText(), "keep me");
  EXPECT_FALSE(demo->m_scrollPending);
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Warning, "chat demo has no content object for its bubbles"),
      1u);
}

TEST_F(ChatDemoTest, F1SaysARandomPictureOnTheLeftAndEmojiButtonsTypeShortcodes) {
  ChatDemo* demo = MakeDemo<club::SpriteTextChatDemo, club::InlieSpriteText>();
  // Taken straight after MakeDemo, when Start has already logged. The search below compares whole
  // entries, so a longer message that merely contains a 2 does not satisfy it.
  const auto logged = console.Texts();  // the sprite demo logs how many emoji buttons it found
  EXPECT_NE(std::find(logged.begin(), logged.end(), "2"), logged.end());
  EXPECT_EQ(demo->m_emojiButtons.size(), 2u);
  Press(engine::KeyCode::F1);
  ASSERT_NE(Bubble(0), nullptr);
  const std::string said = BubbleText(0);
  // rfind with position 0 is a starts-with test: the sentence must begin with this text, not just
  // contain it.
  EXPECT_EQ(said.rfind("按下F1,我会自动说话:<quad name=", 0), 0u) << said;
  EXPECT_NE(said.find(" size=56 width=1 />,show一个emoji"), std::string::npos);
  bool known = false;
  // The picture is chosen at random, so any of the eight names passes. The trailing " size" makes
  // the whole name match: "run" would not accept a longer name that begins with it.
  for (const char* name : {"sick", "watermelon", "run", "die", "angry", "bleeding", "nurturing", "idle"}) {
    known = known || said.find(std::string("name=") + name + " size") != std::string::npos;
  }
  EXPECT_TRUE(known) << said;
  // Left bubbles sit at x = 10, mirroring the -10 of bubbles sent from the input field.
  EXPECT_EQ(Bubble(0)->GetComponent<RectTransform>()->GetAnchoredPosition().x, 10);
  EXPECT_TRUE(demo->m_scrollPending);

  input->SetText("x");
  // The button's object name becomes the shortcode and is appended to what is already typed: "x"
  // turns into "x<#angry>".
  engine::UI::EventSystem::Click("Canvas/Emoji/angry");
  EXPECT_EQ(input->GetText(), "x<#angry>");
  EXPECT_TRUE(console.Contains("angry"));
  engine::UI::EventSystem::Click(demo->emojiButton->GetGameObject());
  EXPECT_FALSE(demo->emojiPanel->ActiveSelf());
}

class LineSpriteTest : public ui_components_test::UiComponentsTest {};

TEST_F(LineSpriteTest, EachPictureFollowsTheTextBeforeItAndTheMeasurementsAreLogged) {
  auto* label = ui_test::MakeUi<engine::UI::Text>("Line", canvas->GetGameObject(), {0, 0, 40, 200});
  label->SetFontSize(20);
  // The second tag has blanks around its number and still has to be read as ID 2.
  label->SetText("ab<sprite=1/>cd<sprite= 2 />");
  auto* manager = label->GetGameObject()->AddComponent<club::LineSpriteManager>();
  auto atlas = std::make_shared<club::SpriteAsset>();
  atlas->texSource = std::make_shared<engine::Texture2D>(100, 100);
  atlas->listSpriteInfor = {{1, "one", {}, {0, 0, 10, 10}, nullptr}, {2, "two", {}, {50, 50, 10, 10}, nullptr}};
  manager->m_spriteAsset = atlas;
  auto* graphic = ui_test::MakeUi<club::SpriteGraphic>("Pictures", label->GetGameObject(), {0, 0, 40, 200});
  manager->m_spriteGraphic = graphic;
  auto* demo = label->GetGameObject()->AddComponent<club::LineSpriteDemo>();
  // The demo component runs the manager during the first tick, so the text, atlas and graphic must
  // all be set before it.
  demo->lsManager = manager;
  player.Tick(1, 0.02);
  // A tag gives way to four spaces, which reserve the picture's room: "ab", four, "cd", four makes
  // twelve characters.
  EXPECT_EQ(label->GetText(), "ab    cd    ");
  ASSERT_EQ(manager->m_sprites.size(), 2u);
  // A separate generator measures with the manager's own settings, so the expected widths come
  // from the same font set-up as the placed pictures.
  engine::UI::TextGenerator measure;
  const auto& settings = manager->m_settings;
  const float room = measure.GetPreferredWidth("    ", settings);
  // Zero-size settings: widths ignore the 40-wide rectangle's wrapping.
  EXPECT_NEAR(manager->m_sprites[0].textpos.x, measure.GetPreferredWidth("ab", settings), 1e-3);
  EXPECT_NEAR(manager->m_sprites[0].vertices[1].x - manager->m_sprites[0].vertices[0].x, room, 1e-3);
  EXPECT_LT(manager->m_sprites[0].textpos.y, 0);
  // The second picture is measured after the first one's room was appended.
  EXPECT_LT(manager->m_sprites[1].textpos.y, manager->m_sprites[0].textpos.y + 1e-3);
  // Entry 2 starts at x = 50 in a texture 100 wide, which gives 0.5.
  EXPECT_NEAR(manager->m_sprites[1].uv[0].x, 0.5f, 1e-6);
  EXPECT_EQ(graphic->GetMesh().vertices.size(), 8u);
  // The remaining text is logged from the tag onward: first "<sprite=1/>cd<sprite= 2 />", then
  // just the second tag once the first is consumed.
  for (const char* logged : {"m_Text preferredWidth:", "  m_Text preferredHeight:", "start char Index:0start char:a",
                             "text pos:(", "value:<sprite=1/>cd<sprite= 2 />", "value:<sprite= 2 />", "sprite index:1",
                             "sprite index:2"}) {
    EXPECT_TRUE(console.Contains(logged)) << logged;
  }
}

TEST_F(LineSpriteTest, MalformedTagsStayTextAndAnEmptyAtlasLeavesTheTextEmpty) {
  auto* label = ui_test::MakeUi<engine::UI::Text>("Line", canvas->GetGameObject(), {0, 0, 400, 200});
  auto* manager = label->GetGameObject()->AddComponent<club::LineSpriteManager>();
  auto atlas = std::make_shared<club::SpriteAsset>();
  atlas->listSpriteInfor = {{1, "one", {}, {0, 0, 10, 10}, nullptr}};  // no texture: uv 0
  manager->m_spriteAsset = atlas;
  std::string many;
  for (int i = 0; i < 200; ++i) many += "<sprite=1/>";
  // An unclosed tag, an ID that is not a number and one too large for a 32-bit int are shown as
  // typed and add no picture. The run of 200 tags must yield 800 spaces and 200 pictures.
  const struct {
    std::string text;
    std::string shown;
    std::size_t sprites;
  } cases[] = {
      {"a<sprite=1", "a<sprite=1", 0},
      {"a<sprite=x/>b", "a<sprite=x/>b", 0},
      {"a<sprite=99999999999/>", "a<sprite=99999999999/>", 0},
      {"<sprite=7/>", "    ", 1},  // unknown ID: the first entry
      {many, std::string(4 * 200, ' '), 200},
  };
  for (const auto& c : cases) {
    // Emptied for each case so that the count below belongs to this text alone.
    manager->m_sprites.clear();
    label->SetText(c.text);
    manager->Run();
    EXPECT_EQ(label->GetText(), c.shown);
    EXPECT_EQ(manager->m_sprites.size(), c.sprites);
    for (const auto& sprite : manager->m_sprites) EXPECT_EQ(sprite.uv[1], engine::Vector2(0, 0));
  }
  EXPECT_TRUE(console.Contains("kept as text: <sprite=x/>b"));
  // With no entry to fall back on, the label ends up empty, and the plain "ab" before the tag goes
  // with it.
  atlas->listSpriteInfor.clear();
  label->SetText("ab<sprite=1/>");
  manager->Run();
  EXPECT_EQ(label->GetText(), "");
}

TEST_F(LineSpriteTest, TestTextUnderlinesHangBelowTheBoxAndClicksAreLogged) {
  auto* text = ui_test::MakeUi<club::TestText>("Test", canvas->GetGameObject(), {0, 0, 400, 100});
  text->SetFontSize(20);
  text->SetText("see <a href=docs>the docs</a>");
  player.Tick(1, 0.02);
  EXPECT_EQ(text->GetText(), "see <a href=docs>the docs</a>");
  ASSERT_EQ(text->m_links.size(), 1u);
  ASSERT_EQ(text->m_links[0].boxes.size(), 1u);
  const engine::Rect box = text->m_links[0].boxes[0];
  const auto& verts = text->GetMesh().vertices;
  ASSERT_GE(verts.size(), 4u);
  // One link with one box adds one quad after the glyphs, so its underline is the last four
  // vertices.
  const auto* underline = &verts[verts.size() - 4];
  EXPECT_EQ(underline[0].color, (engine::UI::Color32{0, 0, 255, 255}));
  EXPECT_NEAR(underline[0].position.y, box.y, 1e-4);
  // Vertex 3 lies 4 units under the box's bottom edge, so the line hangs below the box;
  // InlieSpriteText draws its own above that edge.
  EXPECT_NEAR(underline[3].position.y, box.y - 4, 1e-4);
  // The link's first glyph is blue as well, not just its underline.
  EXPECT_EQ(verts.at(static_cast<std::size_t>(text->m_links[0].firstVertex)).color, (engine::UI::Color32{0, 0, 255, 255}));
  const engine::Vector3 at = text->GetTransform()->TransformPoint({box.x + box.width / 2, box.y + box.height / 2, 0});
  engine::UI::EventSystem::ClickAt({at.x, at.y});
  EXPECT_TRUE(console.Contains("!!!!!!!!!!!!!!!!!!!!!!!OnPointerClick  docs"));
}

}  // namespace
