// The typewriter over deterministic frames: reveal pace, tags, the shared finish, hidden states and
// texts it cannot type.
#include <string>

#include "core/events/ClientEventManager.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/TypewriterText.h"

namespace {

using club::TypewriterText;
using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

// Drives typewriters through the shared event manager and fixed-length frames. MakeTyped builds a
// label whose typewriter wakes with its text and pace in place, Push sends 3003 to start or 3004
// to finish, and player.Tick moves the typing on. The fixture listens to 3004 itself and counts
// the finishes. Since the events carry no target, a push reaches every typewriter listening at
// that moment, so the number of live labels and the order of creation and pushes matter in each
// test.
class TypewriterTest : public ui_components_test::UiComponentsTest {
 protected:
  // The manager is reset before the listener is added, so the count holds only finishes raised
  // during this test.
  TypewriterTest() {
    ClientEventManager::ResetForTests();
    ClientEventManager::Instance()->AddListener(3004, ClientEventManager::EventDelegate(this, &TypewriterTest::OnFinish));
  }
  ~TypewriterTest() override {
    // Once the manager is released, Instance() must not be asked for again just to unsubscribe.
    // Removal builds a second delegate from the same object and method, so it relies on the two
    // being treated as equal.
    if (!ClientEventManager::IsReleased()) {
      ClientEventManager::Instance()->RemoveListener(3004, ClientEventManager::EventDelegate(this, &TypewriterTest::OnFinish));
    }
  }
  // Counts events, not typewriters: one push that ends several of them adds one.
  void OnFinish(ClientEvent&) { ++finishes; }

  engine::UI::Text* MakeTyped(const std::string& text, int charsPerSecond) {
    auto* label = ui_test::MakeUi<engine::UI::Text>("Typed", canvas->GetGameObject(), {0, 0, 400, 100});
    label->SetText(text);
    engine::GameObject* object = label->GetGameObject();
    object->SetActive(false);  // the template's value is in place before the typewriter wakes
    auto* typewriter = object->AddComponent<TypewriterText>();
    typewriter->charsPerSecond = charsPerSecond;
    object->SetActive(true);
    return label;
  }
  static void Push(int id) { ClientEventManager::Instance()->PushEvent(id, true, 0, std::nullopt); }

  int finishes = 0;
};

TEST_F(TypewriterTest, ZeroCharactersPerSecondTypesOnePerSecond) {
  engine::UI::Text* text = MakeTyped("abc", 0);
  EXPECT_FALSE(text->IsEnabled());  // hidden until 3003
  Push(3003);
  EXPECT_TRUE(text->IsEnabled());
  EXPECT_EQ(text->GetText(), "");
  // At one character per second, frames 1 to 4 fill the timer and frame 5 types "a"; "b" follows
  // on frame 9, "c" on frame 13 and the finish on frame 17. Positions not typed yet hold spaces,
  // so the text keeps its full length.
  player.Tick(4, 0.25);
  EXPECT_EQ(text->GetText(), "");
  player.Tick(1, 0.25);  // the timer reached a second on the frame before
  EXPECT_EQ(text->GetText(), "a  ");
  player.Tick(4, 0.25);
  EXPECT_EQ(text->GetText(), "ab ");
  player.Tick(4, 0.25);
  EXPECT_EQ(text->GetText(), "abc");
  EXPECT_EQ(finishes, 0);
  player.Tick(4, 0.25);
  EXPECT_EQ(finishes, 1);  // the step after the last character
}

TEST_F(TypewriterTest, TagsArePresentFromTheFirstStepAndSurrogatePairsComeWhole) {
  engine::UI::Text* text = MakeTyped("<color=red>a\xF0\x9F\x98\x80</color>b", 10);
  Push(3003);
  // A step takes 0.1 s, and the first frame only fills the timer. The second types "a", while the
  // two units of the emoji still show as two spaces; the third replaces both in one step, so half
  // a pair is never shown.
  player.Tick(2, 0.1);
  EXPECT_EQ(text->GetText(), "<color=red>a  </color> ");
  player.Tick(1, 0.1);
  EXPECT_EQ(text->GetText(), "<color=red>a\xF0\x9F\x98\x80</color> ");
  player.Tick(1, 0.1);
  EXPECT_EQ(text->GetText(), "<color=red>a\xF0\x9F\x98\x80</color>b");
}

TEST_F(TypewriterTest, TheShorterFinishingEndsEveryTypewriterAndRaisesEachOnesEvent) {
  engine::UI::Text* shortText = MakeTyped("ab", 10);
  engine::UI::Text* longText = MakeTyped("abcdefgh", 10);
  int raised = 0;
  for (auto* text : {shortText, longText}) text->GetComponent<TypewriterText>()->myEvent.AddListener([&raised] { ++raised; });
  Push(3003);
  // The short text shows "a" on frame 2 and "ab" on frame 3, then finishes on frame 4, when the
  // long one has typed only a few letters. That single 3004 completes the long text too, so two
  // own events are raised but one shared finish.
  player.Tick(4, 0.1);
  EXPECT_EQ(shortText->GetText(), "ab");
  EXPECT_EQ(longText->GetText(), "abcdefgh");
  EXPECT_FALSE(longText->GetComponent<TypewriterText>()->IsPlaying());
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(finishes, 1);
}

TEST_F(TypewriterTest, AScriptsFinishShowsTheWholeTextAtOnce) {
  engine::UI::Text* text = MakeTyped("hello", 10);
  Push(3003);
  player.Tick(2, 0.1);
  EXPECT_EQ(text->GetText(), "h    ");
  // The push acts at once: the whole text is there before another frame runs. The ticks that
  // follow show that typing doesn't resume.
  Push(3004);
  EXPECT_EQ(text->GetText(), "hello");
  player.Tick(5, 0.1);
  EXPECT_EQ(text->GetText(), "hello");
}

TEST_F(TypewriterTest, ATypewriterEnabledAfterTheLastStartStaysHidden) {
  MakeTyped("first", 10);
  Push(3003);
  // Created after the 3003 push, this one has missed the start. It keeps its full text but stays
  // disabled.
  engine::UI::Text* late = MakeTyped("late", 10);
  player.Tick(3, 0.1);
  EXPECT_FALSE(late->IsEnabled());
  EXPECT_EQ(late->GetText(), "late");
}

TEST_F(TypewriterTest, TextsThatCannotBeTypedFinishAtTheFirstStep) {
  // Empty, a lone ">", a lone "<": nothing to type, shown whole through 3004.
  for (const char* text : {"", "a > b", "x<y"}) {
    // The counter belongs to the fixture and would otherwise carry over from the previous text.
    finishes = 0;
    engine::UI::Text* label = MakeTyped(text, 10);
    Push(3003);
    // Frame 1 fills the timer; frame 2 takes the first step, finds no position to type and raises
    // the finish.
    player.Tick(2, 0.1);
    EXPECT_EQ(finishes, 1) << text;
    EXPECT_EQ(label->GetText(), text);
    // A label left alive would also hear the next pass's 3003 and could add a finish of its own.
    engine::DestroyImmediate(label->GetGameObject());
  }
}

TEST_F(TypewriterTest, TheMaskCopiesTagsWholeAndRecordsTheOtherPositions) {
  std::vector<std::int32_t> positions;
  EXPECT_EQ(TypewriterText::BuildMask(u"a<b>c</b>", positions), u" <b> </b>");
  // Units 0 and 4 are "a" and "c", which become spaces in the mask. The positions are indices into
  // the text, with the tags' units skipped.
  EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 4}));
  EXPECT_EQ(TypewriterText::BuildMask(u"a > b", positions), u"     ");
  // The list still held 0 and 4 from the call above, so BuildMask has to clear what it is given.
  EXPECT_TRUE(positions.empty());
  // A ">" before its "<": the display text comes out shorter than the text.
  EXPECT_EQ(TypewriterText::BuildMask(u"a>b<c", positions), u"   ");
  EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(TypewriterTest, AGreaterThanBeforeItsLessThanTypesTheStartThenShowsTheWholeText) {
  // The display text is "ab>cd" typed into 5 units; then 3004 shows the whole text.
  engine::UI::Text* text = MakeTyped("ab>cd<e", 100);
  Push(3003);
  // A step would take 0.01 s, yet each 0.02 s frame types one unit only: frame 1 fills the timer
  // and frames 2 to 5 type "ab>c".
  player.Tick(5, 0.02);
  EXPECT_EQ(text->GetText(), "ab>c ");
  player.Tick(15, 0.02);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(text->GetText(), "ab>cd<e");
}

TEST_F(TypewriterTest, AFinishBeforeAnyStartKeepsAScriptsText) {
  engine::UI::Text* text = MakeTyped("template", 10);
  // The script's text replaces "template" after the typewriter has woken. A finish without a start
  // must not put the earlier text back or make the label visible.
  text->SetText("set by a script");
  Push(3004);  // another typewriter finishing
  EXPECT_EQ(text->GetText(), "set by a script");
  EXPECT_FALSE(text->IsEnabled());
}

TEST_F(TypewriterTest, WithoutATextComponentNothingHappens) {
  engine::GameObject* object = engine::GameObject::Create("Bare", canvas->GetGameObject());
  object->AddComponent<TypewriterText>();
  Push(3003);
  player.Tick(3, 0.5);
  Push(3004);
  // Had the start led to a finish of its own, the count would be 2.
  EXPECT_EQ(finishes, 1);  // only the push above
}

}  // namespace
