/*
 * Drives an input field and a dropdown through their public calls and checks three things after
 * each action: the value, the text on show and the exact notifications sent. The fixture gives
 * each test a running player and a canvas, and collects what the field's two events report. Two
 * tests walk a table of steps on a single control, so each step starts from the state the one
 * before left behind. The keyboard tests work through recorded requests and a keyboard object,
 * with player ticks carrying its text and closing status to the field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/platform/engine_ui/UiTestSupport.h"

using namespace engine::UI;

namespace {

class TextControlsTest : public ::testing::Test {
 protected:
  std::vector<std::string> changed;  // before the player: listeners run while it tears down
  std::vector<std::string> ended;
  engine::Player player;
  Canvas* canvas = ui_test::MakeCanvas();

  // Each call adds listeners that append to the same two lists, so two fields in one test would
  // mix their notifications. The recorded keyboard requests are reached through static calls
  // rather than through the field, so they are cleared here to let a test count its own from zero.
  InputField* MakeField() {
    auto* field = ui_test::MakeUi<InputField>("Input", canvas->GetGameObject(), {0, 0, 200, 40});
    field->GetGameObject()->AddComponent<Image>();
    auto* label = ui_test::MakeUi<Text>("Text", field->GetGameObject(), {0, 0, 200, 40});
    field->SetTextComponent(label);
    field->GetOnValueChanged().AddListener([this](const std::string& t) { changed.push_back(t); });
    field->GetOnEndEdit().AddListener([this](const std::string& t) { ended.push_back(t); });
    TouchScreenKeyboard::ClearRecordedRequests();
    return field;
  }
};

}  // namespace

TEST_F(TextControlsTest, InputFieldSetterAppliesLimitAndContentTypeAndNotifiesOnChange) {
  InputField* field = MakeField();
  struct Step {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so a step can act on nothing
    // but the field it is handed.
    void (*act)(InputField&);
    std::string text;
    std::vector<std::string> heard;
  };
  using CT = InputField::ContentType;
  // Order matters, as a row's text and notifications depend on the limit and content type set
  // earlier. In the alphanumeric row, changing the type first refilters the "1.23" left by the
  // decimal row to "123", then the new text gives "ab9", hence two notifications. The switch to
  // decimal sends none of its own because "-42" is already valid there.
  const Step steps[] = {
      {"plain", [](InputField& f) { f.SetText("hello"); }, "hello", {"hello"}},
      {"same", [](InputField& f) { f.SetText("hello"); }, "hello", {}},
      {"limit cuts the text", [](InputField& f) { f.SetCharacterLimit(3); }, "hel", {"hel"}},
      {"longer text cut to the same", [](InputField& f) { f.SetText("help"); }, "hel", {}},
      {"negative limit refused", [](InputField& f) { f.SetCharacterLimit(-1); }, "hel", {}},
      {"limit counts characters, not bytes",
       [](InputField& f) { f.SetText("\xC3\xA9t\xC3\xA9s"); },
       "\xC3\xA9t\xC3\xA9",
       {"\xC3\xA9t\xC3\xA9"}},
      {"no limit",
       [](InputField& f) { f.SetCharacterLimit(0), f.SetText("12a-3.4.5"); },
       "12a-3.4.5",
       {"12a-3.4.5"}},
      {"integer drops the rest",
       [](InputField& f) { f.SetContentType(CT::IntegerNumber); },
       "12345",
       {"12345"}},
      {"leading minus kept", [](InputField& f) { f.SetText("-4-2"); }, "-42", {"-42"}},
      {"decimal keeps one point",
       [](InputField& f) { f.SetContentType(CT::DecimalNumber), f.SetText("1.2.3"); },
       "1.23",
       {"1.23"}},
      {"alphanumeric",
       [](InputField& f) { f.SetContentType(CT::Alphanumeric), f.SetText("a b_9\xC3\xA9"); },
       "ab9",
       {"123", "ab9"}},
      {"without notify", [](InputField& f) { f.SetTextWithoutNotify("zz"); }, "zz", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Clearing before the action makes the comparison below cover this step alone, so a surplus
    // notification fails as surely as a missing one.
    changed.clear();
    step.act(*field);
    EXPECT_EQ(field->GetText(), step.text);
    EXPECT_EQ(changed, step.heard);
  }
}

TEST_F(TextControlsTest, PasswordShowsStarsAndTheKeyboardRequestIsSecure) {
  InputField* field = MakeField();
  field->SetInputType(InputField::InputType::Password);
  // The literal is split because a hex escape takes in every hex digit that follows, and the "c"
  // of "cret" would be read as part of it.
  field->SetText(
      "s\xC3\xA9"
      "cret");
  EXPECT_EQ(field->GetTextComponent()->GetText(), "******");  // six characters, seven bytes
  field->ActivateInputField();
  ASSERT_EQ(TouchScreenKeyboard::GetRecordedRequests().size(), 1u);
  EXPECT_TRUE(TouchScreenKeyboard::GetRecordedRequests()[0].secure);
}

TEST_F(TextControlsTest, KeyboardTypingNotifiesAndClosingEndsTheEdit) {
  InputField* field = MakeField();
  field->SetCharacterLimit(4);
  Canvas::ForceUpdateCanvases();
  // The field is 200 x 40 around the centre of the 1280 x 720 screen, so this point lies in its
  // middle.
  EventSystem::ClickAt({640, 360});
  ASSERT_TRUE(field->IsFocused());
  ASSERT_EQ(TouchScreenKeyboard::GetRecordedRequests().size(), 1u);
  EXPECT_EQ(TouchScreenKeyboard::GetRecordedRequests()[0].characterLimit, 4);
  TouchScreenKeyboard* keyboard = field->GetKeyboard();
  keyboard->SetText("abcdef");
  player.Tick(1, 0.125);
  EXPECT_EQ(field->GetText(), "abcd");
  EXPECT_EQ(keyboard->GetText(), "abcd");  // the keyboard shows the accepted text
  // A second tick with nothing typed shows that writing the shortened text back to the keyboard
  // does not count as another change.
  player.Tick(1, 0.125);
  EXPECT_EQ(changed, (std::vector<std::string>{"abcd"}));
  keyboard->SetSelection({0, 3});
  EXPECT_EQ(keyboard->GetSelection(), (TouchScreenKeyboard::Selection{0, 3}));
  keyboard->Close(TouchScreenKeyboard::Status::Done);
  player.Tick(1, 0.125);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"abcd"}));

  // Cancelling gives the old text back.
  field->ActivateInputField();
  field->GetKeyboard()->SetText("xy");
  player.Tick(1, 0.125);
  field->GetKeyboard()->Close(TouchScreenKeyboard::Status::Canceled);
  player.Tick(1, 0.125);
  EXPECT_EQ(field->GetText(), "abcd");
  // The second edit adds two entries: "xy" when typed, then "abcd" when cancelling restores the
  // text held before that edit.
  EXPECT_EQ(changed, (std::vector<std::string>{"abcd", "xy", "abcd"}));
  EXPECT_EQ(ended.back(), "abcd");
}

TEST_F(TextControlsTest, DropdownNotifiesOnlyOnChangeAndRefreshesTheCaption) {
  auto* dropdown = ui_test::MakeUi<Dropdown>("Dropdown", canvas->GetGameObject(), {0, 0, 200, 40});
  auto* caption = ui_test::MakeUi<Text>("Label", dropdown->GetGameObject(), {0, 0, 200, 40});
  dropdown->SetCaptionText(caption);
  std::vector<int> heard;
  dropdown->GetOnValueChanged().AddListener([&](int v) { heard.push_back(v); });
  struct Step {
    const char* what;
    void (*act)(Dropdown&);
    int value;
    std::string caption;
    std::vector<int> heard;
  };
  // These steps also build on each other. With three options the valid values are 0 to 2, so 7 is
  // held to 2 and notifies, while 9 is held to the same 2 and stays silent. Clearing moves the
  // value from 2 to 0 and refilling changes the caption, both without a notification.
  const Step steps[] = {
      {"no options: nothing", [](Dropdown& d) { d.SetValue(2); }, 0, "", {}},
      {"options added",
       [](Dropdown& d) {
         d.AddOptions(std::vector<std::string>{"a", "b", "c"});
       },
       0,
       "a",
       {}},
      {"select", [](Dropdown& d) { d.SetValue(1); }, 1, "b", {1}},
      {"same", [](Dropdown& d) { d.SetValue(1); }, 1, "b", {}},
      {"above range held to the last", [](Dropdown& d) { d.SetValue(7); }, 2, "c", {2}},
      {"above range again: no change", [](Dropdown& d) { d.SetValue(9); }, 2, "c", {}},
      {"negative held to the first", [](Dropdown& d) { d.SetValue(-1); }, 0, "a", {0}},
      {"without notify", [](Dropdown& d) { d.SetValueWithoutNotify(2); }, 2, "c", {}},
      {"cleared", [](Dropdown& d) { d.ClearOptions(); }, 0, "", {}},
      {"refilled",
       [](Dropdown& d) {
         d.AddOptions(std::vector<std::string>{"x", "y"});
       },
       0,
       "x",
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    heard.clear();
    step.act(*dropdown);
    EXPECT_EQ(dropdown->GetValue(), step.value);
    EXPECT_EQ(caption->GetText(), step.caption);
    EXPECT_EQ(heard, step.heard);
  }
}
