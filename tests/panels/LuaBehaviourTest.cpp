/*
 * Checks how a panel's behaviour passes its life cycle, fades, clicks and value changes on to Lua,
 * to the event manager and to bound callbacks, and how escaped text is decoded. The panel tests
 * open a panel through the manager, move time on with the player, and then compare the ordered
 * lists kept by the recording adapter and the event listeners. Event ids, the click gate and the
 * Lua adapter are shared by the whole process, so the fixtures set and clear them around each
 * test. The text tests at the end need no fixture and call the decoder directly.
 */
#include <any>
#include <stdexcept>

#include "panels/ControlLuaBehaviour.h"
#include "core/text/TextUnescape.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;
using TessorEngine::ClientEvents::ClientEventManager;

class LuaBehaviourTest : public PanelFixture {
 protected:
  void SetUp() override {
    // The base goes first, because it builds the configuration that AddPanel appends to.
    PanelFixture::SetUp();
    AddPanel(PanelRecord("p_shopPanel", 1, 1));
    LuaBehaviour::GameEventID_Game_UIShowClose = 3017;
    LuaBehaviour::GameEventID_Game_UIFadePlay = 3020;
    for (int id : {3017, 3020}) {
      ClientEventManager::Instance()->AddListener(
          id, ClientEventManager::EventDelegate([this, id](TessorEngine::ClientEvents::ClientEvent& event) {
            // The casts need the exact stored types, a std::string and then a bool; with other
            // types std::any_cast throws. A show is recorded as "3017:p_shopPanel:true".
            const auto& args = *event.GetParams();
            events.push_back(std::to_string(id) + ":" + std::any_cast<std::string>(args[0]) + ":" +
                             (std::any_cast<bool>(args[1]) ? "true" : "false"));
          }));
    }
  }
  // The panels die with the player, after the recorded events.
  void TearDown() override {
    // The listeners write into `events`, which is destroyed before the base's player. An event
    // raised by a dying panel would reach a vector that no longer exists, so the static ids are
    // emptied here.
    LuaBehaviour::GameEventID_Game_UIShowClose.reset();
    LuaBehaviour::GameEventID_Game_UIFadePlay.reset();
    PanelManager::GameEventID_Task_GuideObjActiveChange.reset();
  }
  std::vector<std::string> events;
};

TEST_F(LuaBehaviourTest, LifeCycleReachesLuaAndRaisesShowCloseEvents) {
  // Opened by its short name, the panel is found below as "p_shopPanel", the name its record and
  // template carry.
  const int panel = Open("p_shop");
  player.Tick(1);
  // The order matters to the scripts: Awake brings the panel id, AwakeLate the object, and both
  // come before the first OnEnable and Start.
  EXPECT_EQ(adapter.With("p_shopPanel."),
            (std::vector<std::string>{"p_shopPanel.Awake(" + std::to_string(panel) + ")",
                                      "p_shopPanel.AwakeLate(p_shopPanel)", "p_shopPanel.OnEnable",
                                      "p_shopPanel.Start"}));
  EXPECT_EQ(events, std::vector<std::string>{"3017:p_shopPanel:true"}) << "the start raises the first show";
  // 0 hides and 1 shows. Both take effect inside the call, so no tick or delivery is needed before
  // the events are compared.
  manager->ShowPanel("p_shopPanel", 0);
  manager->ShowPanel("p_shopPanel", 1);
  EXPECT_EQ(events, (std::vector<std::string>{"3017:p_shopPanel:true", "3017:p_shopPanel:false",
                                              "3017:p_shopPanel:true"}));
  EXPECT_EQ(adapter.With("p_shopPanel.OnDisable").size(), 1u);
  EXPECT_EQ(adapter.With("p_shopPanel.OnEnable").size(), 2u);
}

TEST_F(LuaBehaviourTest, WithoutAdapterEachStepLogsAndGoesOn) {
  // Cleared after SetUp has set it and before the panel opens, so both Awake and Start meet the
  // null adapter.
  PanelManager::callLuaFuncAdapter = nullptr;
  const int panel = Open("p_shop");
  player.Tick(1);
  EXPECT_EQ(panel, 0);
  EXPECT_TRUE(console.Contains("LuaBehaviour.Awake PanelCoreManager.callLuaFuncAdapter is null."));
  EXPECT_TRUE(console.Contains("LuaBehaviour.Start PanelCoreManager.callLuaFuncAdapter is null."));
  // The show event does not go through Lua, so it is raised even though the Lua step was skipped.
  EXPECT_EQ(events.size(), 1u);
  manager->CallLuaLoadUI("p_xPanel");
  EXPECT_TRUE(console.Contains("PanelManager.CallLuaLoadUI callLuaFuncAdapter is null"));
}

TEST_F(LuaBehaviourTest, FadeWatchRaisesOnLeavingOneAndReachingZero) {
  Open("p_shop");
  player.Tick(1);
  // Drops the show event of the start, so that the list holds fade events alone.
  events.clear();
  auto* group = Object("p_shopPanel")->GetComponent<engine::UI::CanvasGroup>();
  // With one frame per value, 1.0 raises nothing, 0.6 raises the first event by leaving one, 0.3
  // lies between and raises nothing, and 0.0 raises the second. IsFading still holds at 0.0.
  for (float alpha : {1.0f, 0.6f, 0.3f, 0.0f}) {
    group->SetAlpha(alpha);
    player.Tick(1);
    EXPECT_EQ(Panel("p_shopPanel")->IsFading(), alpha < 1.0f);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"3020:p_shopPanel:false", "3020:p_shopPanel:false"}));
}

TEST_F(LuaBehaviourTest, ClicksAreThrottledAppWideAndKeysAreSingle) {
  const int panel = Open("p_shop");
  LuaBehaviour* behaviour = Panel("p_shopPanel");
  const int index = PanelManager::GetPanelComponent(panel, "Button", "btnOk");
  auto* button = PanelManager::GetBehaviour<engine::UI::Button>(panel, index);
  int first = 0;
  int second = 0;
  behaviour->AddButtonClick(index, System::Action([&first] { ++first; }));
  // One index takes one callback. The refused call leaves the first binding in place, which is why
  // `second` is still 0 after the clicks below.
  EXPECT_THROW(behaviour->AddButtonClick(index, System::Action([&second] { ++second; })), std::invalid_argument);
  // Counting frames from here, the clicks fall at 0, 0, 1 and 3. The first counts, the next two
  // are too close to it, and the last counts again, so `first` ends at 2.
  player.Tick(3);
  button->GetOnClick().Invoke();
  button->GetOnClick().Invoke();  // same frame
  player.Tick(1);
  button->GetOnClick().Invoke();  // next frame
  player.Tick(2);
  button->GetOnClick().Invoke();  // three frames after the first
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  // ClearClick takes back the listener it added: bound again, the button has one listener and
  // the new callback runs; a listener of other code stays.
  int foreign = 0;
  // Added straight to the button, past the behaviour, so the behaviour has no record of it.
  button->GetOnClick().AddListener([&foreign] { ++foreign; });
  behaviour->ClearClick();
  EXPECT_EQ(button->GetOnClick().GetListenerCount(), 1);
  behaviour->AddButtonClick(index, System::Action([&second] { ++second; }));
  EXPECT_EQ(button->GetOnClick().GetListenerCount(), 2);
  // Moves past the click gate; without these frames the click could be dropped as too close to the
  // last one, and the test would say nothing about the binding.
  player.Tick(3);
  button->GetOnClick().Invoke();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(foreign, 1);
  // RemoveButtonClick removes every run-time listener, also the foreign one.
  behaviour->RemoveButtonClick(index);
  EXPECT_EQ(button->GetOnClick().GetListenerCount(), 0);
  player.Tick(3);
  button->GetOnClick().Invoke();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(foreign, 1);
}

// The value controls: after ClearClick a control bound again calls the new callback only.
TEST_F(LuaBehaviourTest, ClearClickTakesBackTheValueListenersItAdded) {
  Open("p_shop");
  LuaBehaviour* behaviour = Panel("p_shopPanel");
  auto* toggle = engine::GameObject::Create("toggle")->AddComponent<engine::UI::Toggle>();
  const int index = behaviour->AddBehaviour(toggle);
  std::vector<std::string> heard;
  // The two callbacks write different words, so an old listener left behind would show up as "old
  // on" in the list.
  behaviour->AddToggleChange(index, System::Action_bool([&heard](bool on) { heard.push_back(on ? "old on" : "old off"); }));
  behaviour->ClearClick();
  behaviour->AddToggleChange(index, System::Action_bool([&heard](bool on) { heard.push_back(on ? "new on" : "new off"); }));
  toggle->GetOnValueChanged().Invoke(true);
  EXPECT_EQ(heard, std::vector<std::string>{"new on"});
  // Destroying the control first leaves nothing to take back.
  engine::DestroyImmediate(toggle->GetGameObject());
  behaviour->ClearClick();
}

TEST_F(LuaBehaviourTest, ValueCallbacksNeedAPanelId) {
  engine::GameObject* loose = engine::GameObject::Create("loose");
  // Added by hand and not opened through the manager, so this behaviour never receives a panel id.
  auto* control = loose->AddComponent<ClubFramework::ControlLuaBehaviour>();
  auto* toggle = loose->AddComponent<engine::UI::Toggle>();
  auto* button = loose->AddComponent<engine::UI::Button>();
  const int toggleIndex = control->AddBehaviour(toggle);
  const int buttonIndex = control->AddBehaviour(button);
  int changes = 0;
  int clicks = 0;
  control->AddToggleChange(toggleIndex, System::Action_bool([&changes](bool) { ++changes; }));
  control->AddButtonClick(buttonIndex, System::Action([&clicks] { ++clicks; }));
  toggle->GetOnValueChanged().Invoke(true);
  player.Tick(3);
  button->GetOnClick().Invoke();
  EXPECT_EQ(changes, 0) << "a control without id registers no toggle";
  // Unlike the toggle, a button click works without an id.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(adapter.With("loose.Awake").empty()) << "a control has no creation step";
}

TEST_F(LuaBehaviourTest, ObjectListsAndSpriteRecords) {
  Open("p_shop");
  LuaBehaviour* behaviour = Panel("p_shopPanel");
  engine::GameObject* a = engine::GameObject::Create("a");
  EXPECT_EQ(behaviour->AddObj(a), 0);
  // Adding an object that is already listed returns its existing index, so the list still has one
  // entry and index 1 is out of range.
  EXPECT_EQ(behaviour->AddObj(a), 0);
  EXPECT_EQ(behaviour->GetObjById(1), nullptr);
  EXPECT_EQ(behaviour->GetObjById(-1), nullptr);
  behaviour->ClearObjs();
  EXPECT_EQ(behaviour->GetObjById(0), nullptr);
  EXPECT_EQ(behaviour->AddBehaviour(nullptr), LuaBehaviour::INVALID_ID);
  EXPECT_TRUE(console.Contains("LuaBehaviour.AddBehaviour error hehaviour is null"));

  auto* image = a->AddComponent<engine::UI::Image>();
  // Nothing has been recorded for this image yet, so even the right name does not match.
  EXPECT_FALSE(behaviour->IsImageSpriteCorrect(image, "icon_gold"));
  behaviour->SetImageSprite(image, "icon_gold");
  struct Case {
    const char* name;
    bool correct;
  };
  // The names are not compared for equality: with "icon_gold" recorded, the longer "icon_gold_2"
  // is accepted, while the shorter "icon_gol" and a different case are refused.
  for (const Case& c : {Case{"icon_gold", true}, Case{"icon_gold_2", true}, Case{"icon_gol", false},
                        Case{"Icon_gold", false}}) {
    EXPECT_EQ(behaviour->IsImageSpriteCorrect(image, c.name), c.correct) << c.name;
  }
}

TEST_F(LuaBehaviourTest, TextAndButtonHelpers) {
  const int panel = Open("p_shop");
  const int title = PanelManager::GetPanelComponent(panel, "Text", "title");
  const int button = PanelManager::GetPanelComponent(panel, "Button", "btnOk");
  PanelManager::SetTextValue({panel, title}, std::string("Hi\\tthere\\n\\u00e9"));
  EXPECT_EQ(PanelManager::GetTextValue({panel, title}), "Hi\tthere\n\xC3\xA9");
  EXPECT_THROW(PanelManager::SetTextValue({panel, title}, std::string("bad \\q")), std::invalid_argument);
  EXPECT_EQ(PanelManager::GetTextValue({panel, title}), "Hi\tthere\n\xC3\xA9") << "a bad escape keeps the text";
  // The same missing text throws here and is ignored for index 99 below, so whether the label
  // exists decides first.
  EXPECT_THROW(PanelManager::SetTextValue({panel, title}, std::nullopt), std::invalid_argument);
  PanelManager::SetTextValue({panel, 99}, std::nullopt);  // missing label: nothing
  EXPECT_EQ(PanelManager::GetTextValue({panel, 99}), "");
  // A button's value is the text of its label child, which the template sets to "OK".
  EXPECT_EQ(PanelManager::GetButtonValue({panel, button}), "OK");
  PanelManager::SetButtonValue({panel, button}, "Go");
  EXPECT_EQ(PanelManager::GetButtonValue({panel, button}), "Go");
  PanelManager::SetButtonEnable({panel, button}, false);
  EXPECT_FALSE(PanelManager::GetBehaviour<engine::UI::Button>(panel, button)->GetInteractable());
  EXPECT_EQ(PanelManager::GetButtonValue({panel, title}), "") << "a label is no button";
  // Show and hide a widget; watched path endings are told to the guide.
  PanelManager::GameEventID_Task_GuideObjActiveChange = 9408;
  std::vector<std::string> notices;
  ClientEventManager::Instance()->AddListener(
      9408, ClientEventManager::EventDelegate([&notices](TessorEngine::ClientEvents::ClientEvent& event) {
        notices.push_back(std::any_cast<std::string>((*event.GetParams())[0]));
      }));
  // Keys 1 and 3 share an ending, and the path ends with both distinct endings. Three
  // registrations therefore give two notices, one for each ending.
  manager->RegisterWidgetActiveNotice(1, "btnOk");
  manager->RegisterWidgetActiveNotice(2, "p_shopPanel/btnOk");
  manager->RegisterWidgetActiveNotice(3, "btnOk");
  manager->SetActive({panel, button}, false);
  EXPECT_FALSE(manager->GetActive({panel, button}));
  EXPECT_EQ(manager->GetPath({panel, button}), "Canvas/Canvas1/p_shopPanel/btnOk");
  EXPECT_EQ(notices, (std::vector<std::string>{"btnOk", "p_shopPanel/btnOk"}));
  // The guide hears the endings in the order they were registered, whatever their keys.
  for (std::uint32_t id : {1u, 2u, 3u}) manager->UnregisterWidgetActiveNotice(id, "");
  // Key 9 goes in before key 5, so a list sorted by key would give the two notices the other way
  // round.
  manager->RegisterWidgetActiveNotice(9, "btnOk");
  manager->RegisterWidgetActiveNotice(5, "p_shopPanel/btnOk");
  // Were the ending of key 9 replaced, "btnOk" would be missing below, since the widget's path
  // does not end with "p_shopPanel".
  manager->RegisterWidgetActiveNotice(9, "p_shopPanel");  // a key already registered keeps its ending
  notices.clear();
  manager->SetActive({panel, button}, true);
  EXPECT_EQ(notices, (std::vector<std::string>{"btnOk", "p_shopPanel/btnOk"}));
}

TEST(TextUnescapeTest, EscapesAndLengths) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Hexadecimal 41 and octal 101 are both 65, the letter A, and "\\cA" is control character 1. A
  // backslash before punctuation gives the punctuation itself.
  for (const Case& c : {Case{"plain", "plain"}, Case{"a\\\\b", "a\\b"}, Case{"\\x41\\101\\cA", "AA\x01"},
                        Case{"\\[\\.", "[."}, Case{"\\r\\v\\f\\a\\b\\e", "\r\v\f\a\b\x1b"}}) {
    EXPECT_EQ(ClubFramework::UnescapeText(c.in), c.out) << c.in;
  }
  // In order: an unknown letter, a digit that is not octal, a backslash at the end, one hex digit
  // where two are needed, two where four are needed, and a control escape without a letter.
  for (const char* bad : {"\\q", "\\8", "end\\", "\\x4", "\\u12", "\\c1"}) {
    EXPECT_THROW(ClubFramework::UnescapeText(bad), std::invalid_argument) << bad;
  }
  // The letter a and the accented e count 1 each and the last character 2, which makes 4, although
  // the string has 7 bytes.
  EXPECT_EQ(ClubFramework::Utf16Length("a\xC3\xA9\xF0\x9F\x98\x80"), 4) << "outside the basic plane counts 2";
}

// "\u" escapes are UTF-16 units, as the escape syntax counts them: a pair is one character, a
// surrogate alone is no character; octal codes go up to 0777; a bad escape in a long text quotes
// only the text's start.
TEST(TextUnescapeTest, SurrogatePairsOctalCodesAndBoundedErrors) {
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string none = "\xEF\xBF\xBD";  // U+FFFD
  // Octal 777 is 511, or U+01FF, written as C7 BF; octal 400 is 256, or U+0100, written as C4 80.
  // In the case with two high units in a row, the first stands alone and the second pairs with the
  // low unit after it.
  const std::pair<std::string, std::string> cases[] = {
      {"\\uD83D\\uDE00", smile},         {"\\ud83d\\ude00!", smile + "!"},
      {"a\\uD83Db", "a" + none + "b"},    {"\\uDE00\\uD83D", none + none},
      {"\\uD83D\\u0041", none + "A"},    {"\\uD83D\\uD83D\\uDE00", none + smile},
      {"\\uD83D\\x41", none + "A"},      {"\\777", "\xC7\xBF"},
      {"\\400", "\xC4\x80"},             {"\\377", "\xC3\xBF"},
      {"\\0", std::string(1, '\0')},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ClubFramework::UnescapeText(in), out) << in;
  EXPECT_THROW(ClubFramework::UnescapeText("\\uD83D\\uDE0"), std::invalid_argument) << "a cut second unit";
  EXPECT_EQ(ClubFramework::Utf16Length(ClubFramework::UnescapeText("\\uD83D\\uDE00")), 2);

  // 1 << 20 is 1048576, so the backslash stands at that position and the two characters of the
  // escape bring the size to 1048578 bytes.
  const std::string page = std::string(1 << 20, 'x') + "\\q";
  // The message itself is compared, so the exception is caught by hand. It quotes 200 characters
  // of the text, which keeps a failure on a megabyte of input short.
  try {
    ClubFramework::UnescapeText(page);
    ADD_FAILURE() << "a bad escape must fail";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()), "Unrecognized escape sequence at position 1048576 in \"" +
                                             std::string(200, 'x') + "... (1048578 bytes)\"");
  }
}

}  // namespace
}  // namespace club::test
