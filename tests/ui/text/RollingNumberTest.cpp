// The rolling number counts over deterministic frames, and the digit, tick and width helpers.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/ui/text/FontFace.h"
#include "platform/engine/ui/text/Text.h"
#include "core/text/OrvaneNumberConverter.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/text/OrvaneScrollNumberAnimationScript.h"

namespace {

using club::OrvaneScrollNumberAnimationScript;
using engine::UI::Text;

// Drives a counting component through a fixture that holds one such component and one label, and
// advances time only through player.Tick, so the text after a given number of frames is
// predictable. A count runs its first step inside the starting call and the rest on later ticks,
// which is why the tests read the label both right after a call and after ticking. The last step
// shows the exact target and then reports finishing, while stopped, replaced or cleared counts end
// without that report. The digit, tick and width helpers need no ticking and are checked with
// direct calls. The frame length equals the 0.02 s step interval, so a count at that interval
// moves about once a frame.
constexpr double kFrame = 0.02;

class RollingNumberTest : public ui_components_test::UiComponentsTest {
 protected:
  // The label starts at "100" because NumberScrollChange takes its starting value from the text
  // shown; tests that rely on another start set the text first or use NumberScrollChange2, which
  // is given both ends.
  RollingNumberTest() {
    roller = canvas->GetGameObject()->AddComponent<OrvaneScrollNumberAnimationScript>();
    label = Label("Gold", "100");
  }
  Text* Label(const char* name, const char* shown) {
    auto* text = ui_test::MakeUi<Text>(name, canvas->GetGameObject(), {0, 0, 200, 40});
    text->SetText(shown);
    return text;
  }
  // What the label shows at each of the next frames.
  std::vector<std::string> Frames(Text* text, int frames, double dt = kFrame) {
    // Each entry is read after its tick, so entry 0 is the text one frame from now and the text
    // shown at the moment of the call is not included.
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      player.Tick(1, dt);
      shown.push_back(text->GetText());
    }
    return shown;
  }
  OrvaneScrollNumberAnimationScript* roller = nullptr;
  Text* label = nullptr;
};

TEST_F(RollingNumberTest, CountsUpInStepsEveryIntervalAndEndsOnTheTarget) {
  std::vector<std::string> steps;
  int finished = 0;
  // The distance of 100 over 50 steps gives 2 a step, so the values run 102, 104 and on to 200.
  roller->NumberScrollChange(label, 200, false, "", [&] { ++finished; }, 50,
                             [&](std::string s) { steps.push_back(std::move(s)); });
  EXPECT_EQ(label->GetText(), "102");  // the first step runs inside the call
  EXPECT_TRUE(roller->IsScrolling(label));
  EXPECT_EQ(Frames(label, 2), (std::vector<std::string>{"104", "106"}));
  // With the two frames already run, 62 frames leave slack over the 49 steps that remain, so the
  // checks below do not depend on the exact frame the count ends.
  Frames(label, 60);
  EXPECT_EQ(label->GetText(), "200");
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(roller->IsScrolling(label));
  ASSERT_EQ(steps.size(), 51u);  // 102 ... 200, then the target once more
  EXPECT_EQ(steps.front(), "102");
  EXPECT_EQ(steps[49], "200");
  EXPECT_EQ(steps.back(), "200");

  // From the value shown to itself: done before the call returns.
  steps.clear();
  // The step list gets a single "200" here, since a count with no distance reports only the target
  // and then finishes.
  roller->NumberScrollChange(label, 200, false, "", [&] { ++finished; }, 50,
                             [&](std::string s) { steps.push_back(std::move(s)); });
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(steps, (std::vector<std::string>{"200"}));
  EXPECT_FALSE(roller->IsScrolling(label));
}

TEST_F(RollingNumberTest, CountsDownWithoutStepCallbacksAndReadsThePrefixedText) {
  label->SetText("1,000");
  int stepped = 0;
  int finished = 0;
  // A step callback is passed on purpose: this count must finish without calling it even once.
  roller->NumberScrollChange(label, 0, true, "", [&] { ++finished; }, 50, [&](std::string) { ++stepped; });
  std::vector<std::string> shown{label->GetText()};
  for (const std::string& s : Frames(label, 55)) {
    // Repeats are dropped so that the list holds the distinct values: 1000 down by 20 gives 980,
    // 960 and so on to 0, which is 50 entries. The frames after the end only repeat "0".
    if (s != shown.back()) shown.push_back(s);
  }
  ASSERT_EQ(shown.size(), 50u);
  EXPECT_EQ(shown[0], "980");
  EXPECT_EQ(shown[1], "960");
  EXPECT_EQ(shown[48], "20");
  EXPECT_EQ(shown[49], "0");
  EXPECT_EQ(stepped, 0);
  EXPECT_EQ(finished, 1);

  Text* prefixed = Label("Prize", "Win: 1,500");
  // The prefix is skipped when the text is read and put back when it is written: 1,500 is the
  // start, 1000 over the default 50 steps is 20, so the first text is "Win: 1,520".
  roller->NumberScrollChange(prefixed, 2500, true, "Win: ");
  EXPECT_EQ(prefixed->GetText(), "Win: 1,520");

  // A text that is no number: one warning, nothing changes, no callbacks.
  Text* words = Label("Words", "abc");
  roller->NumberScrollChange(words, 10, false, "", [&] { ++finished; });
  // Exactly one warning, and finished keeps the 1 from the countdown above, so the failed start
  // reports no end.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "FormatException!! Text : abc"), 1u);
  EXPECT_EQ(words->GetText(), "abc");
  EXPECT_FALSE(roller->IsScrolling(words));
  EXPECT_EQ(finished, 1);
  // An empty number part is the converter's error.
  Text* empty = Label("Empty", "Win: ");
  EXPECT_THROW(roller->NumberScrollChange(empty, 10, false, "Win: "), std::invalid_argument);
}

TEST_F(RollingNumberTest, CountsShareTheLatestIntervalAndANewCountStopsTheOldSilently) {
  Text* other = Label("Other", "0");
  roller->NumberScrollChange2(label, 0, 1000, true);  // 20 a step, every 0.02 s
  // The 0.1 s passed here applies to the whole component and not just to this label, so it also
  // slows the count already running on the first label.
  roller->NumberScrollChange2(other, 0, 1000, true, "", nullptr, 50, nullptr, 0.1f);
  EXPECT_EQ(label->GetText(), "20");
  EXPECT_EQ(other->GetText(), "20");
  // The first count was already waiting its own 0.02 s; from its next step on both wait 0.1 s.
  Frames(label, 1);
  EXPECT_EQ(label->GetText(), "40");
  EXPECT_EQ(other->GetText(), "20");
  int labelSteps = 0;
  int otherSteps = 0;
  // The texts are sampled before the loop so that only changes made during the 50 frames are
  // counted.
  std::string lastLabel = label->GetText();
  std::string lastOther = other->GetText();
  for (int i = 0; i < 50; ++i) {  // one second
    player.Tick(1, kFrame);
    if (label->GetText() != lastLabel) ++labelSteps;
    if (other->GetText() != lastOther) ++otherSteps;
    lastLabel = label->GetText();
    lastOther = other->GetText();
  }
  // One second at 0.1 s a step gives about ten changes; the range allows for where the waits fall
  // against the frames. At 0.02 s the count would be close to 50.
  EXPECT_GE(labelSteps, 8);  // about every 0.1 s, not every frame
  EXPECT_LE(labelSteps, 10);
  EXPECT_GE(otherSteps, 8);
  EXPECT_LE(otherSteps, 10);

  int first = 0;
  int second = 0;
  // This replaces the 0 to 1000 count still running on the same label, and the next call replaces
  // this one after its first step. Only the last count may reach its finish callback.
  roller->NumberScrollChange2(other, 0, 10, true, "", [&] { ++first; }, 2);
  roller->NumberScrollChange2(other, 500, 510, true, "", [&] { ++second; }, 2);
  // Two steps of 5 lead from 500 to 510, so 30 frames are ample, and a leftover older count would
  // have had time to show itself.
  Frames(other, 30);
  EXPECT_EQ(other->GetText(), "510");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // Inactive or disabled labels start nothing.
  Text* hidden = Label("Hidden", "5");
  hidden->GetGameObject()->SetActive(false);
  roller->NumberScrollChange2(hidden, 0, 9, true, "", [&] { ++second; });
  Text* disabled = Label("Disabled", "5");
  disabled->SetEnabled(false);
  roller->NumberScrollChange2(disabled, 0, 9, true, "", [&] { ++second; });
  EXPECT_EQ(hidden->GetText(), "5");
  EXPECT_EQ(disabled->GetText(), "5");
  EXPECT_EQ(second, 1);
}

TEST_F(RollingNumberTest, StoppingAndDestroyedLabelsEndWithoutFinishing) {
  int finished = 0;
  std::vector<std::string> done;
  // No count is running on the label, so the stop is ignored: the 5 is not written and the
  // callback is not called.
  roller->StopTargetTextScroll(label, 5, [&](std::string s) { done.push_back(std::move(s)); });
  EXPECT_EQ(label->GetText(), "100");
  EXPECT_TRUE(done.empty());

  roller->NumberScrollChange2(label, 0, 100000, false, "", [&] { ++finished; });
  // With a count running, the stop writes the given value even though it differs from the count's
  // own target, calls its own callback once with the text, and skips the finish callback.
  roller->StopTargetTextScroll(label, 1234567, [&](std::string s) { done.push_back(std::move(s)); });
  EXPECT_EQ(label->GetText(), "1,234,567");
  EXPECT_EQ(done, (std::vector<std::string>{"1,234,567"}));
  // A few more frames show that no pending step overwrites the value that was set.
  Frames(label, 5);
  EXPECT_EQ(label->GetText(), "1,234,567");

  Text* gone = Label("Gone", "0");
  roller->NumberScrollChange2(gone, 0, 100, true, "", [&] { ++finished; });
  engine::DestroyImmediate(gone->GetGameObject());
  // Sixty frames are more than the 50 steps need, so a count that had survived its label would
  // have finished and raised the counter checked at the end.
  player.Tick(60, kFrame);

  Text* cleared = Label("Cleared", "0");
  roller->NumberScrollChange2(cleared, 0, 100, true, "", [&] { ++finished; });
  roller->NumberScrollChange2(label, 0, 100, true, "", [&] { ++finished; });
  // Given a label, the clear ends just that count; without an argument it ends the others too. The
  // text stays at the last step shown.
  roller->ClearScrollMap(cleared);
  EXPECT_FALSE(roller->IsScrolling(cleared));
  EXPECT_TRUE(roller->IsScrolling(label));
  roller->ClearScrollMap();
  EXPECT_FALSE(roller->IsScrolling(label));
  const std::string stopped = cleared->GetText();
  player.Tick(60, kFrame);
  EXPECT_EQ(cleared->GetText(), stopped);
  EXPECT_EQ(finished, 0);
}

TEST_F(RollingNumberTest, CountsOfGoneLabelsLeaveNoRecordForTheNextLabel) {
  Text* first = Label("First", "0");
  Text* second = Label("Second", "0");
  // Steps of 2000 toward 100000 keep both counts far from done when their labels are destroyed, so
  // the records left behind do not come from finished counts.
  roller->NumberScrollChange2(first, 0, 100000);
  roller->NumberScrollChange2(second, 0, 100000);
  engine::DestroyImmediate(first->GetGameObject());
  engine::DestroyImmediate(second->GetGameObject());
  player.Tick(2, kFrame);
  EXPECT_EQ(roller->GetRecordedCountLabels(), 2u) << "gone labels' counts end without removing their records";
  // A new label is told apart from the gone ones: it has no count of theirs, and starting one drops theirs.
  Text* next = Label("Next", "7");
  EXPECT_FALSE(roller->IsScrolling(next));
  std::vector<std::string> done;
  roller->StopTargetTextScroll(next, 5, [&](std::string s) { done.push_back(std::move(s)); });
  EXPECT_EQ(next->GetText(), "7");
  EXPECT_TRUE(done.empty());
  roller->NumberScrollChange2(next, 0, 100000);
  // The two stale records are gone and only the new label's remains; the number would be 3 if
  // starting a count did not drop them.
  EXPECT_EQ(roller->GetRecordedCountLabels(), 1u);
  EXPECT_TRUE(roller->IsScrolling(next));
}

TEST_F(RollingNumberTest, HugeRangesAndStepCountsEndOnTheTarget) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // The distance between the two extremes is 2^64 - 1, which fits only in an unsigned 64-bit
  // value, hence the unsigned result.
  EXPECT_EQ(OrvaneScrollNumberAnimationScript::StepSize(kMin, kMax, 50), std::numeric_limits<std::uint64_t>::max() / 50);
  // 3 / 50 is 0 in whole numbers, and a step of 0 would never arrive, so the result is raised to
  // 1. In the next two lines a step count of zero or less acts as 1, and equal ends still give 1.
  EXPECT_EQ(OrvaneScrollNumberAnimationScript::StepSize(0, 3, 50), 1u);
  EXPECT_EQ(OrvaneScrollNumberAnimationScript::StepSize(10, 0, 0), 10u);
  EXPECT_EQ(OrvaneScrollNumberAnimationScript::StepSize(10, 10, -4), 1u);
  struct Case {
    std::int64_t from, to;
    int steps;
    int frames;  // enough frames to end
  };
  // The ends near the limits check that a step neither wraps nor passes the target. From kMax - 5
  // in 2 steps the size is 5 / 2 = 2, giving kMax - 3 and kMax - 1; adding 2 again would overflow,
  // so the last move has to stop at kMax.
  for (const Case& c : {Case{kMin, kMax, 50, 55}, Case{kMax, kMin, 50, 55}, Case{0, kMax, 3, 6}, Case{kMax - 5, kMax, 2, 5},
                        Case{0, 10, 0, 3}, Case{10, 0, -1, 3}}) {
    int finished = 0;
    roller->NumberScrollChange2(label, c.from, c.to, true, "", [&] { ++finished; }, c.steps);
    player.Tick(c.frames, kFrame);
    EXPECT_EQ(finished, 1) << c.from << " to " << c.to << " in " << c.steps;
    EXPECT_EQ(label->GetText(), club::OrvaneNumberConverter::ConvertToWithComma(c.to)) << c.from << " to " << c.to;
  }
}

TEST(RollingNumberHelpers, DigitsFiguresTicksAndWidths) {
  struct Split {
    std::int64_t value;
    std::vector<std::int32_t> all;       // every digit
    std::vector<std::int32_t> trimmed;   // down to the last non-zero digit (32-bit form)
  };
  // In the 32-bit form 500 loses its trailing zeros while 105 keeps the inner one, and 0 leaves
  // nothing. A negative value is not split: the 64-bit form returns -12 whole and the 32-bit form
  // returns no digits. Each value must fit in 32 bits because the loop narrows it.
  for (const Split& c : std::vector<Split>{{500, {5, 0, 0}, {5}},
                                           {105, {1, 0, 5}, {1, 0, 5}},
                                           {0, {0}, {}},
                                           {7, {7}, {7}},
                                           {-12, {-12}, {}},
                                           {2147483647, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}}}) {
    std::vector<std::int32_t> all;
    OrvaneScrollNumberAnimationScript::SpliteNumber(c.value, &all);
    EXPECT_EQ(all, c.all) << c.value;
    std::vector<std::int32_t> trimmed;
    OrvaneScrollNumberAnimationScript component;
    component.SpliteNumber(static_cast<std::int32_t>(c.value), &trimmed);
    EXPECT_EQ(trimmed, c.trimmed) << c.value;
  }
  std::vector<std::int32_t> big;
  OrvaneScrollNumberAnimationScript::SpliteNumber(std::numeric_limits<std::int64_t>::max(), &big);
  ASSERT_EQ(big.size(), 19u);
  EXPECT_EQ(big.front(), 9);
  EXPECT_EQ(big.back(), 7);
  // The explicit 64-bit type selects the static overload; a plain 3 would match the 32-bit member,
  // which needs an object.
  EXPECT_THROW(OrvaneScrollNumberAnimationScript::SpliteNumber(std::int64_t{3}, nullptr), engine::NullReferenceError);

  // Zero and negative values have 0 figures, so 0 does not count as one digit here.
  for (auto [value, figures] : std::vector<std::pair<std::int64_t, int>>{
           {0, 0}, {-5, 0}, {9, 1}, {10, 2}, {2147483647, 10}, {std::numeric_limits<std::int64_t>::max(), 19}}) {
    EXPECT_EQ(OrvaneScrollNumberAnimationScript::GetFigure(value), figures) << value;
  }
  // There are 10,000 ticks in a millisecond, and fractions are cut toward zero: 9,999 ticks on
  // either side of the zero point give 0, and 10,000 give 1 or -1. For the smallest input,
  // subtracting the offset first in signed 64 bits would overflow, yet the expected result is the
  // true quotient.
  for (auto [ticks, ms] : std::vector<std::pair<std::int64_t, std::int64_t>>{
           {621355968000000000, 0},
           {621355968000009999, 0},
           {621355968000010000, 1},
           {621355967999990001, 0},
           {621355967999990000, -1},
           {0, -62135596800000},
           {std::numeric_limits<std::int64_t>::max(), 860201606885477},
           {std::numeric_limits<std::int64_t>::min(), -984472800485477}}) {
    EXPECT_EQ(OrvaneScrollNumberAnimationScript::HelpGetMilliseconds(ticks), ms) << ticks;
  }
}

TEST_F(RollingNumberTest, TextWidthSumsWholePixelAdvancesAtTheLabelsSize) {
  label->SetFont(engine::UI::FontFamily::Default());
  label->SetFontSize(23);
  float one = 0;
  ASSERT_TRUE(label->GetFont()->GetCharacterAdvance(U'1', 23, label->GetFontStyle(), one));
  // Each advance is cut to whole pixels before summing, so an advance of 12.7 would give 36 for
  // three characters and not 38.
  EXPECT_EQ(OrvaneScrollNumberAnimationScript::GetStringLengthInText(label, "111"), 3 * static_cast<int>(one));
  EXPECT_EQ(OrvaneScrollNumberAnimationScript::GetStringLengthInText(label, ""), 0);
  EXPECT_THROW(OrvaneScrollNumberAnimationScript::GetStringLengthInText(nullptr, "1"), std::invalid_argument);
}

}  // namespace
