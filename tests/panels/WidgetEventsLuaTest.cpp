// The event, click, edit, animation, particle and skeletal animation members of the panel
// manager, called from Lua through the real binding, with events sent through the engine's event
// system: handlers in binding order, removal of every handler, the drag relay, bindings changed
// while the hub calls, the click throttle, taken keys, callbacks run at once, and the forms and
// selections of the skeletal members.
#include <memory>
#include <string>
#include <vector>

#include "panels/AnimationClipPlayer.h"
#include "panels/AnimatorStatePlayer.h"
#include "panels/ControlLuaBehaviour.h"
#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/text/Text.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "tests/panels/KitPanelFixture.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/skeleton/SpineAnim.h"
#include "ui/UIComponentTypes.h"
#include "ui/widgets/UIParticle.h"
#include "ui/input/VoiceButtonEX.h"

namespace club::test {
namespace {

using ClubFramework::PanelManager;
using engine::UI::EventSystem;

// The tests wait against these durations: "attack" lasts 0.5 s, so 8 ticks of 0.1 s (0.8 s) pass
// its end, and 10 such ticks take "walk" round four times. "loop" has to be present because it is
// the animation a finished one-shot falls back to.
constexpr const char* kHero = R"({
  "name": "hero", "bones": [{"name": "root"}],
  "animations": [{"name": "attack", "duration": 0.5}, {"name": "walk", "duration": 0.25},
                 {"name": "idle_01", "duration": 1}, {"name": "loop", "duration": 1}]
})";

// The kit panel (panel id 0) on the root canvas. Its entries: 0 chipA, 1 chipB (images), 2 btnA,
// 3 btnB (buttons), 4 voice (a voice button with the label "image/Text"), 5 input, 6 row (a
// control behaviour whose list holds 0 its chip, 1 the spine widget, 2 cell, a control behaviour
// whose entry 0 is the spine widget again), 7 door (an animator object), 8 fx (a particle widget),
// 9 spine (a skeletal animation widget with data on its graphic), 10 banner (hidden).
class WidgetEventsLuaTest : public KitPanelFixture {
 protected:
  // The steps depend on each other: component types are registered before the base fixture starts,
  // the template is complete before OpenKit shows it, and the entries are added to the live panel
  // afterwards, because Find looks below panelObject and not below the template.
  void SetUp() override {
    RegisterUIComponentTypes();
    skeleton::RegisterSkeletonTypes();
    KitPanelFixture::SetUp();
    engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
    kit = engine::GameObject::CreateTemplate("p_kitPanel");
    kit->AddComponent<engine::RectTransform>();
    // Widgets are 100 wide and the top row is spaced 200 apart, so neighbours never overlap: chipA
    // covers -550 to -450 and chipB -350 to -250. A new widget in this row has to keep that gap,
    // or an event may land on the wrong object.
    Widget<engine::UI::Image>(kit.get(), "chipA", {-500, 200});
    Widget<engine::UI::Image>(kit.get(), "chipB", {-300, 200});
    Widget<engine::UI::Image>(kit.get(), "btnA", {-100, 200})->GetGameObject()->AddComponent<engine::UI::Button>();
    Widget<engine::UI::Image>(kit.get(), "btnB", {100, 200})->GetGameObject()->AddComponent<engine::UI::Button>();
    engine::GameObject* voice = Widget<engine::UI::Image>(kit.get(), "voice", {300, 200})->GetGameObject();
    voice->AddComponent<VoiceButtonEX>();
    Widget<engine::UI::Text>(Widget<engine::RectTransform>(voice, "image", {0, 0})->GetGameObject(), "Text", {0, 0})
        ->SetText("talk");
    Widget<engine::UI::InputField>(kit.get(), "input", {500, 200});
    engine::GameObject* row = Widget<engine::RectTransform>(kit.get(), "row", {0, 0})->GetGameObject();
    Widget<engine::UI::Image>(row, "chip", {-500, -200});
    Widget<engine::RectTransform>(row, "cell", {0, 0});
    Widget<engine::RectTransform>(kit.get(), "door", {0, 0});
    Widget<engine::RectTransform>(kit.get(), "fx", {0, 0})->GetGameObject()->AddComponent<UIParticle>();
    engine::GameObject* spine = Widget<skeleton::SkeletonGraphic>(kit.get(), "spine", {0, -300})->GetGameObject();
    spine->AddComponent<SpineAnim>();
    Widget<engine::RectTransform>(kit.get(), "banner", {0, 0})->GetGameObject()->SetActive(false);
    OpenKit();
    ClubFramework::LuaBehaviour* panel = PanelManager::GetLuaBehaviourByID(0);
    ASSERT_NE(panel, nullptr);
    panelObject = panel->GetGameObject();
    // The order of these calls fixes the indices that the Lua code uses as plain numbers. An entry
    // inserted in the middle shifts every later one, so new entries belong at the end.
    panel->AddBehaviour(Find("chipA")->GetComponent<engine::RectTransform>());
    panel->AddBehaviour(Find("chipB")->GetComponent<engine::UI::Image>());
    panel->AddBehaviour(Find("btnA")->GetComponent<engine::UI::Button>());
    panel->AddBehaviour(Find("btnB")->GetComponent<engine::UI::Button>());
    panel->AddBehaviour(Find("voice")->GetComponent<VoiceButtonEX>());
    panel->AddBehaviour(Find("input")->GetComponent<engine::UI::InputField>());
    auto* rowBehaviour = Find("row")->AddComponent<ClubFramework::ControlLuaBehaviour>();
    auto* cellBehaviour = Find("row/cell")->AddComponent<ClubFramework::ControlLuaBehaviour>();
    anim = Find("spine")->GetComponent<SpineAnim>();
    // Stops the setup if the numbering has slipped: the five widgets from chipB to input follow
    // chipA at 0, so the row must get 6.
    ASSERT_EQ(panel->AddBehaviour(rowBehaviour), 6);
    rowBehaviour->AddBehaviour(Find("row/chip")->GetComponent<engine::UI::Image>());
    // The same component goes into three lists, so the addresses (0, 6, 1), (0, 6, 2, 0) and (0,
    // 9) all reach one widget. That lets a test play through one address form and read the result
    // through another.
    rowBehaviour->AddBehaviour(anim);
    rowBehaviour->AddBehaviour(cellBehaviour);
    cellBehaviour->AddBehaviour(anim);
    panel->AddBehaviour(Find("door")->GetComponent<engine::RectTransform>());
    panel->AddBehaviour(Find("fx")->GetComponent<UIParticle>());
    panel->AddBehaviour(anim);
    ASSERT_EQ(panel->AddBehaviour(Find("banner")->GetComponent<engine::RectTransform>()), 10);
    // The data is set on the graphic of the live panel, the one that CurrentSpine and the mix
    // checks read.
    anim->GetGraphic()->SetSkeletonData(skeleton::SkeletonData::Parse(kHero));
    engine::UI::Canvas::ForceUpdateCanvases();
    // The frame of the last click is static and would carry over from an earlier test. Putting it
    // at -100 leaves far more than the 3 frames the throttle asks for before the first click.
    ClubFramework::LuaBehaviour::ResetClickFrameForTests(-100);
    // note(text) builds a handler that records its text followed by the arguments it was called
    // with, joined by spaces: note('g') called with 7 and 0 records "g 7 0". table.concat takes
    // only strings and numbers, so a handler that was passed an object or a boolean would raise an
    // error instead of recording it.
    Run(R"(
      PM = ClubFramework.PanelManager
      M = PM.Instance
      heard = {}
      function note(text) return function(...) heard[#heard + 1] = table.concat({text, ...}, ' ') end end
      function journal() local text = table.concat(heard, ',') heard = {} return text end
    )");
  }
  void TearDown() override {
    // The particle test installs a lambda that holds a reference to one of its local variables.
    // Left in place, the hook would reach a variable that no longer exists.
    UIParticle::getParticleManagerFakeNum = nullptr;
    // The animation test points the root at a temporary directory that lives only as long as the
    // test body, so the root is cleared for the next test.
    engine::Resources::SetRoot({});
    KitPanelFixture::TearDown();
  }
  // Creates a child with a 100 by 100 rectangle at the given position and returns the requested
  // component, so calls can be chained through GetGameObject to nest objects or add more
  // components.
  template <class T>
  static T* Widget(engine::GameObject* parent, const std::string& name, engine::Vector2 at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 100});
    rect->SetAnchoredPosition(at);
    // Every widget already has its RectTransform at this point, so asking for that type returns
    // the existing one instead of adding a second.
    if constexpr (std::is_same_v<T, engine::RectTransform>) {
      return rect;
    } else {
      return object->AddComponent<T>();
    }
  }
  // Paths are relative to the panel, as in "row/chip". A wrong path gives null, and most callers
  // use the result directly, so a renamed widget crashes the test rather than failing a check.
  engine::GameObject* Find(const std::string& path) const {
    engine::Transform* found = panelObject->GetTransform()->Find(path);
    return found != nullptr ? found->GetGameObject() : nullptr;
  }
  // Passing true also counts hubs on inactive objects, so one added to a hidden widget such as the
  // banner would not go unnoticed.
  int Hubs() const { return static_cast<int>(panelObject->GetComponentsInChildren<EventTriggerListener>(true).size()); }
  // Reading empties the record, so each expectation covers only what was heard since the previous
  // read, and a second read in a row gives "".
  std::string Journal() { return Result("journal()"); }
  // Clicks land only when the throttle's 3 frames have passed since the last one.
  void Click(const std::string& path) {
    player.Tick(3);
    // A fatal assertion in a helper only leaves the helper. If the click reaches another object
    // the test is marked as failed but still runs on, so later journal mismatches may just follow
    // from this one.
    ASSERT_EQ(EventSystem::Click(Find(path)), Find(path)) << path;
  }
  // Describes track 0 as name and mode, for example "walk:loop" or "attack:once". It gives "none"
  // both when the graphic has no animation state and when the track is empty.
  std::string CurrentSpine() const {
    skeleton::AnimationState* state = anim->GetGraphic()->GetAnimationState();
    auto entry = state != nullptr ? state->GetCurrent(0) : nullptr;
    return entry ? entry->GetAnimation().GetName() + (entry->GetLoop() ? ":loop" : ":once") : "none";
  }

  engine::GameObject* panelObject = nullptr;
  SpineAnim* anim = nullptr;
};

TEST_F(WidgetEventsLuaTest, EventHandlersRunInBindingOrderAndGoAllAtOnce) {
  Run("M:SetEventClick(0, 0, note('f')) M:SetEventClick(0, 0, note('g'))");
  Click("chipA");
  EXPECT_EQ(Journal(), "f,g");
  Run("M:DelEventClick(0, 0)");
  Click("chipA");
  EXPECT_EQ(Journal(), "");

  // Every event of one gesture, each through its own member.
  Run(R"(
    for _, event in ipairs({'ClickDown', 'ClickUp', 'ClickEnter', 'ClickExit', 'Click', 'BeginDrag', 'Drag',
                            'EndDrag', 'Select'}) do
      M['SetEvent' .. event](M, 0, 1, note(event))
    end
  )");
  // The handlers were bound in a different order from the one heard here: between different events
  // the gesture decides the order, and binding order counts only within one event's list.
  Click("chipB");
  EXPECT_EQ(Journal(), "ClickEnter,ClickDown,ClickUp,Click,ClickExit");
  // Two steps give two Drag entries. Up and Click come before EndDrag, so a handler for the end of
  // a drag runs after the click of the same gesture.
  EventSystem::Drag(Find("chipB"), {40, 0}, 2);
  EXPECT_EQ(Journal(), "ClickEnter,ClickDown,BeginDrag,Drag,Drag,ClickUp,Click,EndDrag,ClickExit");
  EventSystem::SetSelectedGameObject(Find("chipB"));
  EXPECT_EQ(Journal(), "Select");
  // Clears the selection so that selecting chipB again further down is a real change. Otherwise
  // the empty journal there could mean that nothing was selected anew, not that the Select handler
  // is gone.
  EventSystem::SetSelectedGameObject(nullptr);
  // One list goes; the others stay.
  Run("M:DelEventBeginDrag(0, 1) M:DelEventClickDown(0, 1) M:DelEventClickExit(0, 1)");
  EventSystem::Drag(Find("chipB"), {40, 0}, 1);
  EXPECT_EQ(Journal(), "ClickEnter,Drag,ClickUp,Click,EndDrag");
  Run("for _, event in ipairs({'ClickUp', 'ClickEnter', 'Click', 'Drag', 'EndDrag', 'Select'}) do "
      "M['DelEvent' .. event](M, 0, 1) end");
  EventSystem::Drag(Find("chipB"), {40, 0}, 1);
  EventSystem::SetSelectedGameObject(Find("chipB"));
  EXPECT_EQ(Journal(), "");
  // Nine bindings and nine removals shared one hub: binding reuses the component it finds, and
  // emptying its last list does not remove it.
  EXPECT_EQ(Find("chipB")->GetComponents<EventTriggerListener>().size(), 1u) << "the hub stays";
}

TEST_F(WidgetEventsLuaTest, MissingTargetsBindNothingAndNilCallbacksDoNothing) {
  // Removing from a widget without a hub adds an empty one; a missing widget gets nothing.
  EXPECT_EQ(Hubs(), 0);
  Run("M:DelEventClick(0, 1)");
  EXPECT_EQ(Hubs(), 1);
  EXPECT_TRUE(Find("chipB")->GetComponent<EventTriggerListener>()->onClick.IsEmpty());
  // Covers a missing child, a panel that is not open and a missing entry inside the row, for both
  // removing and binding. None of them raises an error.
  Run("M:DelEventClick(0, 99) M:DelEventClick(7, 0) M:SetEventClick(0, 99, 0, note('lost')) "
      "M:SetEventClick(0, 6, 99, 0, note('lost')) M:SetEventClick(5, 0, note('lost'))");
  EXPECT_EQ(Hubs(), 1) << "a two-index address with a missing child binds nothing";
  // A nil function binds a handler that does nothing when the event comes.
  Run("M:SetEventClickDown(0, 0, nil)");
  // The nil function still takes a place in the list, so a count of handlers does not tell how
  // many of them do something.
  EXPECT_EQ(Find("chipA")->GetComponent<EventTriggerListener>()->onDown.Count(), 1);
  Click("chipA");
  EXPECT_EQ(Journal(), "");
  // The event members are methods of the manager object.
  EXPECT_EQ(ErrorOf("PM.SetEventClickExit(0, 1, note('x'))"),
            "invalid arguments to method: ClubFramework.PanelManager.SetEventClickExit");
  // With a dot instead of a colon, the 0 lands in the manager's place. Three values fit no form of
  // the member at all, while four fit by number and then fail on the type of the first.
  EXPECT_NE(ErrorOf("PM.SetEventClickExit(0, 6, 0, note('x'))").find("ClubFramework.PanelManager expected, got number"),
            std::string::npos);
  EXPECT_NE(ErrorOf("PM.DelEventClick(nil, 0, 0)").find("object reference not set"), std::string::npos);
  EXPECT_NE(ErrorOf("M:SetEventClick(0, 0, 'f')").find("expected, got string"), std::string::npos);
  // One hub is on chipB from the removal and one on chipA from the nil binding. The calls that
  // failed on their arguments added none.
  EXPECT_EQ(Hubs(), 2);
  // The longer addresses reach the row's widgets.
  Run("M:SetEventClick(0, 6, 0, note('row'))");
  Click("row/chip");
  EXPECT_EQ(Journal(), "row");
}

TEST_F(WidgetEventsLuaTest, TheDragRelayCallsWithItsValueAndGoesWithTheDragList) {
  // The relay joins the same drag list as the plain handler, after it. Two drag steps therefore
  // give the pair "f" and "g 7 0" twice: the 7 is the value given at binding, followed by a 0.
  Run("M:SetEventDrag(0, 0, note('f')) PM.OnValueChangeVec3(0, 0, 'any', 7, note('g'))");
  EventSystem::Drag(Find("chipA"), {40, 0}, 2);
  EXPECT_EQ(Journal(), "f,g 7 0,f,g 7 0");
  // Without a callback the relay does nothing; the name is read as a text.
  Run("PM.OnValueChangeVec3(0, 0, 12, 3)");
  // Counts f, the relay with a callback and the relay without one: a missing callback does not
  // keep the relay out of the list.
  EXPECT_EQ(Find("chipA")->GetComponent<EventTriggerListener>()->onDrag.Count(), 3);
  EXPECT_NE(ErrorOf("PM.OnValueChangeVec3(0, 0, {}, 3)").find("string expected, got table"), std::string::npos);
  EXPECT_EQ(ErrorOf("PM.OnValueChangeVec3(0, 0, 'x')"),
            "invalid arguments to method: ClubFramework.PanelManager.OnValueChangeVec3");
  Run("M:DelEventDrag(0, 0)");
  EventSystem::Drag(Find("chipA"), {40, 0}, 2);
  EXPECT_EQ(Journal(), "");
}

// A handler that changes the bindings of its own object while the hub calls: this event still
// reaches the handlers bound when it began, the next one the new bindings.
TEST_F(WidgetEventsLuaTest, BindingsChangedDuringAnEventApplyToTheNextOne) {
  // On the first click f runs, empties the list and binds h, yet g is still called because it was
  // bound when the event began. The second click finds only h.
  Run(R"(
    M:SetEventClick(0, 0, function()
      note('f')()
      M:DelEventClick(0, 0)
      M:SetEventClick(0, 0, note('h'))
    end)
    M:SetEventClick(0, 0, note('g'))
  )");
  Click("chipA");
  EXPECT_EQ(Journal(), "f,g");
  Click("chipA");
  EXPECT_EQ(Journal(), "h");
}

TEST_F(WidgetEventsLuaTest, ButtonClicksAreThrottledAndKeysTakeOneBinding) {
  Run("PM.ButtonAddClick(0, 2, note('a'))");
  // A button that already has a binding refuses another with an error instead of replacing it or
  // adding to it. The old one has to be removed first.
  EXPECT_NE(ErrorOf("PM.ButtonAddClick(0, 2, note('again'))").find("same key"), std::string::npos);
  Click("btnA");
  EXPECT_EQ(Journal(), "a") << "the first binding stays, with one listener";
  // Two clicks on two buttons within 2 frames: only the first runs.
  Run("PM.ButtonAddClick(0, 3, note('b'))");
  // The 3 ticks let the click on btnA through. The one on btnB comes 2 frames later and is dropped
  // although it is a different button, because all buttons share one throttle. Click then waits 3
  // more frames, and b is heard.
  player.Tick(3);
  EventSystem::Click(Find("btnA"));
  player.Tick(2);
  EventSystem::Click(Find("btnB"));
  EXPECT_EQ(Journal(), "a");
  Click("btnB");
  EXPECT_EQ(Journal(), "b");
  Run("PM.ButtonRemoveClick(0, 2)");
  Click("btnA");
  EXPECT_EQ(Journal(), "");

  // Voice buttons: keyed by the object name, in the same registry, also from the behaviour.
  Run("PM.ButtonAddClick(0, 4, note('wrong kind')) PM.ExButtonAddClick(0, 2, note('wrong kind'))");
  // That this succeeds also shows that the ordinary button call on the voice object took no key.
  // Had it claimed "voice", this line would raise the same-key error.
  Run("PM.ExButtonAddClick(0, 4, note('voice'))");
  EXPECT_NE(ErrorOf("PM.GetLuaBehaviourByID(0):AddExButtonClick(4, note('again'))").find("Key: voice"),
            std::string::npos);
  Click("voice");
  EXPECT_EQ(Journal(), "voice");
  Run("PM.ExButtonRemoveClick(0, 4)");
  Click("voice");
  EXPECT_EQ(Journal(), "");
  // The second call names a key that is already taken but passes nil, and it raises no error: a
  // nil callback is ignored, and 'direct' stays bound.
  Run("local b = PM.GetLuaBehaviourByID(0) b:AddExButtonClick(4, note('direct')) b:AddExButtonClick(4, nil)");
  Click("voice");
  EXPECT_EQ(Journal(), "direct");
  Run("PM.GetLuaBehaviourByID(0):RemoveExButtonClick(4)");
  Click("voice");
  EXPECT_EQ(Journal(), "");
  // The behaviour before the colon counts as an argument, so one index makes two. An explicit nil
  // callback is accepted, as above, but leaving the callback out is not.
  EXPECT_EQ(ErrorOf("PM.GetLuaBehaviourByID(0):AddExButtonClick(4)"), "no overload for method takes '2' arguments");
  EXPECT_EQ(ErrorOf("PM.GetLuaBehaviourByID(0).RemoveExButtonClick(nil, 4)").find("object reference not set"), 0u);
  EXPECT_NE(ErrorOf("PM.GetLuaBehaviourByID(0):AddExButtonClick('x', nil)").find("number expected, got string"),
            std::string::npos);

  // The voice button's state and label ("image/Text").
  EXPECT_EQ(Result("PM.GetExButtonValue(0, 4)"), "talk");
  Run("PM.SetExButtonValue(0, 4, 'hold') PM.SetExButtonEnable(0, 4, false)");
  EXPECT_EQ(Find("voice/image/Text")->GetComponent<engine::UI::Text>()->GetText(), "hold");
  EXPECT_FALSE(Find("voice")->GetComponent<VoiceButtonEX>()->GetInteractable());
  // The bar separates two empty texts, one for a button of the wrong kind and one for a missing
  // panel. Joining would raise an error if either were nil.
  EXPECT_EQ(Result("PM.GetExButtonValue(0, 2) .. '|' .. PM.GetExButtonValue(9, 4)"), "|");
  EXPECT_NE(ErrorOf("PM.SetExButtonEnable(0, 4, nil)").find("boolean expected, got nil"), std::string::npos);
}

TEST_F(WidgetEventsLuaTest, InputEditsTellWhetherTheBehaviourWasFound) {
  // The result tells only that the behaviour at the address exists, not that a listener was added;
  // the call on the chip below also gives true.
  EXPECT_EQ(Result("PM.OnValueChanged(0, 5, note('text'))"), "true");
  Find("input")->GetComponent<engine::UI::InputField>()->SetText("abc");
  EXPECT_EQ(Journal(), "text abc");
  EXPECT_NE(ErrorOf("PM.OnValueChanged(0, 5, note('again'))").find("same key"), std::string::npos);
  EXPECT_EQ(Result("PM.OnValueChanged(0, 0, note('chip'))"), "true") << "no input field there: nothing bound";
  EXPECT_EQ(Result("PM.OnValueChanged(9, 5, note('lost'))"), "false");
  EXPECT_EQ(Result("PM.RemoveValueChanged(0, 99, 5)"), "false");
  EXPECT_EQ(Result("PM.RemoveValueChanged(0, 5)"), "true");
  // The text has to differ from "abc", since setting the same text again would be no change and
  // would prove nothing about the removed listener.
  Find("input")->GetComponent<engine::UI::InputField>()->SetText("abcd");
  EXPECT_EQ(Journal(), "");
  EXPECT_NE(ErrorOf("PM.OnValueChanged(0, 5, 3)").find("expected, got number"), std::string::npos);
}

TEST_F(WidgetEventsLuaTest, AnimationsCallBackAtOnceWithoutAnObjectAndOnceAtTheirEnd) {
  // No object: the callback runs inside the call, and its error is the member's error.
  Run("PM.PlayBaseResAnim(9, 0, 'Open', note('at once')) PM.PlayResAnim(0, 6, 9, 'pop', note('clip at once'))");
  EXPECT_EQ(Journal(), "at once,clip at once");
  // The missing object makes the callback run before the member returns, so a script error in it
  // reaches the caller of PlayResAnim.
  EXPECT_NE(ErrorOf("PM.PlayResAnim(0, 99, 'pop', function() error('boom') end)").find("boom"), std::string::npos);
  EXPECT_NE(ErrorOf("PM.PlayBaseResAnim(9, 0, 'Open', function() error('bang') end)").find("bang"), std::string::npos);
  Run("PM.PlayBaseResAnim(9, 0, 'Open', nil) PM.StopBaseResAnim(9, 0, 'x')");

  // A state of one second that loops: one callback, in the frame after its first pass.
  auto clip = std::make_shared<engine::AnimationClip>("open", 1.0f, 30.0f, engine::WrapMode::Loop, false,
                                                      nlohmann::json::object());
  // Both states use the same one-second looping clip, so "Open" never ends by itself and the
  // callback has to come from the player noticing the end of the first pass.
  auto controller = std::make_shared<engine::AnimatorController>(
      "door", std::vector<std::shared_ptr<engine::AnimationClip>>{clip},
      nlohmann::json{{"states", {{{"name", "Idle"}, {"clip", "open"}}, {{"name", "Open"}, {"clip", "open"}}}}});
  auto* animator = Find("door")->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller.get());
  // A player added by a stop takes the animator only when it starts: this stop disables nothing.
  Run("PM.StopBaseResAnim(0, 7, 'ignored')");
  ASSERT_NE(Find("door")->GetComponent<ClubFramework::AnimatorStatePlayer>(), nullptr);
  EXPECT_TRUE(animator->IsEnabled());
  Run("PM.PlayBaseResAnim(0, 7, 'Open', note('opened'))");
  // At 0.8 s the first pass is not over. Four more ticks make 1.2 s and the callback comes; the 15
  // after that run to 2.7 s, past the end of the second pass, without another call.
  player.Tick(8, 0.1f);
  EXPECT_EQ(Journal(), "");
  player.Tick(4, 0.1f);
  EXPECT_EQ(Journal(), "opened");
  player.Tick(15, 0.1f);
  EXPECT_EQ(Journal(), "");
  Run("PM.StopBaseResAnim(0, 7, 'ignored')");
  // The same stop call left the animator enabled earlier. Now the player has started and taken
  // hold of it, so stopping disables it.
  EXPECT_FALSE(animator->IsEnabled());

  // A clip on a hidden object: shown, played, hidden at its end; showing it again calls nothing.
  test_support::TempDir builtin;
  std::filesystem::create_directories(builtin.Path() / "Anim");
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before the play call loads the clip by its name.
  std::ofstream(builtin.Path() / "Anim" / "pop.anim") << R"({"length": 0.5, "wrapMode": "once", "legacy": true})";
  engine::Resources::SetRoot(builtin.Path());
  Run("PM.PlayResAnim(0, 10, 'pop', note('popped'))");
  EXPECT_TRUE(Find("banner")->ActiveSelf());
  // 0.8 s is past the clip's 0.5 s, so the callback has come and the object is hidden again.
  player.Tick(8, 0.1f);
  EXPECT_EQ(Journal(), "popped");
  EXPECT_FALSE(Find("banner")->ActiveSelf());
  Run("M:SetActive(0, 10, true)");
  player.Tick(3, 0.1f);
  EXPECT_EQ(Journal(), "");
  EXPECT_TRUE(Find("banner")->ActiveSelf());
  EXPECT_EQ(Find("banner")->GetComponent<ClubFramework::AnimationClipPlayer>()->GetClipName(), "pop");
  EXPECT_NE(ErrorOf("PM.PlayResAnim(0, 10, 'pop', 5)").find("expected, got number"), std::string::npos);
  EXPECT_EQ(ErrorOf("PM.StopBaseResAnim(0, 10)").find("invalid arguments to method"), 0u);
}

TEST_F(WidgetEventsLuaTest, ParticleWidgetsLoadByNameAndLoseWhatHangsBelowThem) {
  int asked = 0;
  // Counts how often the budget is asked for. The count shows which calls got as far as trying to
  // load, without any particle asset being needed.
  UIParticle::getParticleManagerFakeNum = [&asked] {
    ++asked;
    return 0;  // no budget: nothing loads
  };
  // An empty name ends before the budget is asked, even on the real particle widget.
  Run("PM.SetParticle(0, 8, '') PM.SetParticle(0, 0, '')");
  EXPECT_EQ(asked, 0);
  Run("PM.SetParticle(0, 8, 'fx_win') PM.SetParticle(0, 0, 'fx_win') PM.SetParticle(9, 8, 'fx_win')");
  EXPECT_EQ(asked, 1) << "only the particle widget asks";
  // Nothing is loaded, and entry 0 is no particle widget. These calls only have to come back
  // without an error.
  Run("PM.SetParticleScale(0, 8, 2, 2, 2) PM.SetParticlePos(0, 8, 1, 2, 3) PM.PlayParticle(0, 8) "
      "PM.SetParticleScale(0, 0, 2, 2, 2)");

  // Own materials of the renderers on active objects below the widget.
  engine::GameObject* fx = Find("fx");
  // All the renderers start with one material, so a value written into it directly would show on
  // every one of them and in the check of the shared value below.
  engine::Material* shared = engine::Material::New(nullptr);
  engine::Renderer* renderers[3];
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* child = engine::GameObject::Create("part" + std::to_string(i), fx);
    child->AddComponent<engine::RectTransform>();
    engine::GameObject::Create("sub", child)->AddComponent<engine::RectTransform>();
    renderers[i] = child->AddComponent<engine::MeshRenderer>();
    renderers[i]->SetSharedMaterial(shared);
  }
  renderers[2]->GetGameObject()->SetActive(false);
  engine::GameObject* sprite = engine::GameObject::Create("sprite", fx);
  sprite->AddComponent<engine::RectTransform>();
  auto* spriteRenderer = sprite->AddComponent<engine::SpriteRenderer>();
  spriteRenderer->SetSharedMaterial(shared);
  Run("PM.SetMaterialAttribute(0, 8, '_Alpha', 0.25)");
  EXPECT_EQ(spriteRenderer->GetSharedMaterial(), shared) << "only mesh renderers take the value";
  EXPECT_FLOAT_EQ(renderers[0]->GetMaterial()->GetFloat("_Alpha"), 0.25f);
  EXPECT_NE(renderers[0]->GetMaterial(), shared);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), 0.0f);
  // The shared slot still holds the material set above, so no private copy was put in its place
  // while the object was inactive.
  EXPECT_EQ(renderers[2]->GetSharedMaterial(), shared) << "an inactive renderer is left alone";

  Run("PM.RemoveParticleAllChildren(0, 0) PM.RemoveParticleAllChildren(0, 8)");
  // The four are the three parts and the sprite; the "sub" objects lie one level deeper and are
  // not counted. Code that runs in the same frame as the removal still sees the old children.
  EXPECT_EQ(fx->GetChildCount(), 4u) << "destroyed at the end of the frame";
  player.Tick(1);
  EXPECT_EQ(fx->GetChildCount(), 0u);
  EXPECT_TRUE(engine::IsAlive(fx));
  EXPECT_EQ(ErrorOf("PM.SetParticle(0, 8)"), "invalid arguments to method: ClubFramework.PanelManager.SetParticle");
}

TEST_F(WidgetEventsLuaTest, SkeletalMembersByFormAndTheirEndCallbacks) {
  // SpinePlay at 6 (A3 with callback), 7 (A4 with callback), 4 (A2) and 5 (A3) arguments.
  Run("PM.SpinePlay(0, 6, 1, 'walk', true, note('walked'))");
  // One second is four passes of the 0.25 s "walk", yet only one callback is heard, and the
  // animation goes on looping.
  player.Tick(10, 0.1f);
  EXPECT_EQ(Journal(), "walked") << "a looping play calls back once";
  EXPECT_EQ(CurrentSpine(), "walk:loop");
  Run("PM.SpinePlay(0, 6, 2, 0, 'attack', false, note('attacked'))");
  player.Tick(8, 0.1f);
  EXPECT_EQ(Journal(), "attacked");
  EXPECT_EQ(CurrentSpine(), "attack:once") << "with a callback the one-shot keeps its last pose";
  Run("PM.SpinePlay(0, 9, 'attack', false)");
  EXPECT_EQ(CurrentSpine(), "attack:once");
  // Replaces "attack" before a frame has passed, so its fallback to "loop" never comes into play.
  Run("PM.SpinePlay(0, 6, 1, 'walk', true)");
  EXPECT_EQ(CurrentSpine(), "walk:loop");
  Run("PM.SpinePlay2(0, 6, 2, 0, 'attack', false)");
  // Played through (0, 6, 2, 0) and read through (0, 9): 0.5 is the length of "attack" on the one
  // shared widget.
  EXPECT_EQ(Result("PM.GetAnimEndTime(0, 9)"), "0.5");
  player.Tick(8, 0.1f);
  EXPECT_EQ(CurrentSpine(), "loop:loop") << "without a callback the one-shot falls back";
  Run("PM.SpinePlayFunc(0, 9, 'attack', false, note('func'))");
  player.Tick(8, 0.1f);
  EXPECT_EQ(Journal(), "func");
  EXPECT_EQ(ErrorOf("PM.SpinePlayFunc(0, 9, 'attack', false)"), "no overload for method takes '4' arguments");
  EXPECT_EQ(ErrorOf("PM.SpinePlay2(0, 9, 'attack', false)"), "no overload for method takes '4' arguments");
  EXPECT_EQ(ErrorOf("PM.SpinePlay(0, 9, 'attack')"), "invalid arguments to method: ClubFramework.PanelManager.SpinePlay");
  EXPECT_NE(ErrorOf("PM.SpinePlay(0, 9, 'attack', nil)").find("boolean expected, got nil"), std::string::npos);
  // An unknown animation keeps what plays; an empty name does nothing.
  Run("PM.SpinePlay(0, 9, 'walk', true) PM.SpinePlay(0, 9, 'fly', true) PM.SpinePlay(0, 9, '', false)");
  EXPECT_EQ(CurrentSpine(), "walk:loop");
  // The name follows the last non-empty request, not what is on screen: "fly" does not exist, and
  // "walk" goes on playing. Code that needs the running animation has to ask the animation state.
  EXPECT_EQ(anim->GetCurrentName(), "fly");

  // SetAnimationMix: 4 and 7 arguments by count, 5 and 6 by the types after the address.
  const skeleton::AnimationStateData& mixes = anim->GetGraphic()->GetSkeletonData()->GetMixTable();
  struct Mix {
    const char* call;
    const char* from;
    const char* to;
    float seconds;
  };
  // Each row uses its own pair of animations, so a value left by an earlier row cannot satisfy a
  // later check. The rows without a time expect 0.1 s.
  for (const Mix& m : {Mix{"PM.SetAnimationMix(0, 9, 'attack', 'walk')", "attack", "walk", 0.1f},
                       Mix{"PM.SetAnimationMix(0, 9, 'walk', 'attack', 0.3)", "walk", "attack", 0.3f},
                       Mix{"PM.SetAnimationMix(0, 6, 1, 'loop', 'walk')", "loop", "walk", 0.1f},
                       Mix{"PM.SetAnimationMix(0, 6, 1, 'walk', 'loop', 0.4)", "walk", "loop", 0.4f},
                       Mix{"PM.SetAnimationMix(0, 6, 2, 0, 'idle_01', 'walk')", "idle_01", "walk", 0.1f},
                       Mix{"PM.SetAnimationMix(0, 6, 2, 0, 'walk', 'idle_01', 0.6)", "walk", "idle_01", 0.6f}}) {
    Run(m.call);
    EXPECT_FLOAT_EQ(mixes.GetMix(m.from, m.to), m.seconds) << m.call;
    // Setting a mix also starts the first of the two animations as a loop, so the call changes
    // what is shown and not only the table.
    EXPECT_EQ(CurrentSpine(), std::string(m.from) + ":loop") << m.call;
  }
  // The empty second name makes the whole call do nothing: "walk" from the last row keeps playing,
  // and "attack" is not started.
  Run("PM.SetAnimationMix(0, 9, 'attack', '', 0.9)");
  EXPECT_EQ(CurrentSpine(), "walk:loop");
  // Five arguments fit either two indices, two names and a time, or three indices and two names.
  // Three names after the address match neither.
  EXPECT_EQ(ErrorOf("PM.SetAnimationMix(0, 9, 'a', 'b', 'c')"),
            "invalid arguments to method: ClubFramework.PanelManager.SetAnimationMix");
  EXPECT_EQ(ErrorOf("PM.SetAnimationMix(0, 9, 'a')"),
            "invalid arguments to method: ClubFramework.PanelManager.SetAnimationMix");

  // Grey: one private copy of the material, "_GrayLerp" 0 then 1.
  Run("PM.SetSpineGray(0, 9, true)");
  // The flag runs against the number: true sets "_GrayLerp" to 0 and false sets it to 1. The
  // second call, through another address, must reuse this same material.
  engine::Material* grey = anim->GetGraphic()->GetMaterial();
  EXPECT_FLOAT_EQ(grey->GetFloat("_GrayLerp"), 0.0f);
  Run("PM.SetSpineGray(0, 6, 1, false)");
  EXPECT_EQ(anim->GetGraphic()->GetMaterial(), grey);
  EXPECT_FLOAT_EQ(grey->GetFloat("_GrayLerp"), 1.0f);

  // Fade-in: nothing for a negative number; speed 0 is 10 a frame, 26 frames in all.
  Run("PM.PlaySpineFadeIn(0, 9, -1, 0)");
  EXPECT_EQ(anim->GetFadeProgress(), 0.0f);
  Run("PM.PlaySpineFadeIn(0, 9, 0, 0)");
  // 25 steps of 10 make 250, which is not yet the end; the 26th completes the fade. Progress then
  // reads 0 again, so 0 means that no fade is running, and the alpha is what shows that it
  // finished.
  player.Tick(25);
  EXPECT_GT(anim->GetFadeProgress(), 0.0f);
  player.Tick(1);
  EXPECT_EQ(anim->GetFadeProgress(), 0.0f);
  EXPECT_FLOAT_EQ(anim->GetGraphic()->GetColor().a, 1.0f);

  // Stop, end time and clearing.
  Run("PM.SpineStop(0, 9)");
  EXPECT_EQ(CurrentSpine(), "none");
  EXPECT_EQ(Result("PM.GetAnimEndTime(0, 9)"), "0");
  // A missing panel and a widget of another kind both give the number 0, not nil, or the addition
  // would fail.
  EXPECT_EQ(Result("PM.GetAnimEndTime(9, 9) + PM.GetAnimEndTime(0, 0)"), "0");
  // Deleting through the row's cell empties the one shared widget. The mix table reference taken
  // above belongs to the data that goes here, so it must not be read after this line.
  Run("PM.SetSpineSkin(0, 9, '') PM.SetSpine(0, 9, '', note('never')) PM.DeleteSpine(0, 6, 2, 0)");
  EXPECT_EQ(anim->GetGraphic()->GetSkeletonData(), nullptr);
  EXPECT_EQ(Journal(), "");
}

}  // namespace
}  // namespace club::test
