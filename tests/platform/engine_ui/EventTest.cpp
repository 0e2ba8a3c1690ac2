// Pointer events, raycast order, canvas groups, controls and their events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/UITypes.h"
#include "tests/platform/engine_ui/UiTestSupport.h"
#include "tests/support/ConsoleCapture.h"

using namespace engine;
using namespace engine::UI;

namespace {

// Writes every event it receives as "<object>.<event>".
class Recorder : public MonoBehaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler,
                 public IScrollHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public IUpdateSelectedHandler,
                 public ISubmitHandler {
 public:
  // The journal is borrowed and must outlive the recorder. With a null journal the events are
  // dropped silently.
  explicit Recorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
  void OnDrop(PointerEventData&) override { Note("drop"); }
  void OnScroll(PointerEventData& data) override {
    // The cast cuts off the fraction, so a scroll of 3 is written as "scroll3" without decimals.
    Note("scroll" + std::to_string(static_cast<int>(data.scrollDelta.y)));
  }
  void OnSelect(BaseEventData&) override { Note("select"); }
  void OnDeselect(BaseEventData&) override { Note("deselect"); }
  void OnUpdateSelected(BaseEventData&) override { Note("updateSelected"); }
  void OnSubmit(BaseEventData&) override { Note("submit"); }
  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }

 private:
  void Note(const std::string& what) {
    if (journal_ != nullptr) journal_->push_back(GetName() + "." + what);
  }
  std::vector<std::string>* journal_;
};

// journal_ is declared before player_, so it is still alive while the player is torn down and the
// recorders that point to it go away. The constructor body runs after player_ is built, which is
// why the scene is made there.
class Events : public testing::Test {
 protected:
  Events() {
    canvas_ = ui_test::MakeCanvas();
    // Back (400 x 400 at the centre) with Front (100 x 100) over its middle.
    back_ = ui_test::MakeUi<Image>("Back", canvas_->GetGameObject(), {0, 0, 400, 400});
    // The screen centre is (640, 360), so Front spans x 590..690 and y 310..410, while Back spans
    // x 440..840 and y 160..560. A point 150 to the right of the centre therefore hits Back alone.
    front_ = ui_test::MakeUi<Image>("Front", back_->GetGameObject(), {0, 0, 100, 100});
    // Both recorders write to one journal, so the order of events across the two objects can be
    // checked as well.
    back_->GetGameObject()->AddComponent<Recorder>(&journal_);
    front_->GetGameObject()->AddComponent<Recorder>(&journal_);
  }

  std::vector<std::string> journal_;
  Player player_;
  Canvas* canvas_ = nullptr;
  Image* back_ = nullptr;
  Image* front_ = nullptr;
};

TEST_F(Events, RaycastsFindTheTopmostGraphicsFirst) {
  const std::vector<RaycastResult> hits = EventSystem::RaycastAll({640, 360});
  ASSERT_EQ(hits.size(), 2u);
  // Front is a child of Back and is drawn over it, so it comes first and has the greater depth.
  EXPECT_EQ(hits[0].gameObject.Get(), front_->GetGameObject());
  EXPECT_EQ(hits[1].gameObject.Get(), back_->GetGameObject());
  EXPECT_GT(hits[0].depth, hits[1].depth);
  EXPECT_EQ(EventSystem::RaycastAll({640 + 150, 360}).size(), 1u);
  // A graphic that is no raycast target lets the pointer through to what lies behind it.
  front_->SetRaycastTarget(false);
  EXPECT_EQ(EventSystem::RaycastAll({640, 360}).front().gameObject.Get(), back_->GetGameObject());

  // A canvas with a higher sorting order draws, and is hit, above.
  Canvas* top = ui_test::MakeCanvas("Top");
  auto* cover = ui_test::MakeUi<Image>("Cover", top->GetGameObject(), {0, 0, 50, 50});
  EXPECT_EQ(EventSystem::RaycastAll({640, 360}).front().gameObject.Get(), cover->GetGameObject());
  top->SetSortingOrder(-1);
  // With the order at -1 the Top canvas falls behind the first one. Front's raycast target is
  // still off, so Back is now the first hit.
  EXPECT_EQ(EventSystem::RaycastAll({640, 360}).front().gameObject.Get(), back_->GetGameObject());
}

TEST_F(Events, ClickDeliversEnterDownUpClickInOrder) {
  EXPECT_EQ(EventSystem::ClickAt({640, 360}), front_->GetGameObject());
  // Enter and exit reach the hit object and then its parent, while down, up and click stop at
  // Front, the first object with a handler. Potential drag is announced right after the press,
  // before any movement. The exits at the end show that the simulated pointer leaves once the
  // click is done.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Front.enter", "Back.enter", "Front.down", "Front.init",
                                                "Front.up", "Front.click", "Front.exit", "Back.exit"}));
  journal_.clear();
  // By path, to the middle of the object's rectangle.
  EXPECT_EQ(EventSystem::Click("Canvas/Back"), front_->GetGameObject());  // Front covers Back's centre
  // An unknown path gives null instead of a click somewhere else.
  EXPECT_EQ(EventSystem::Click("Canvas/Missing"), nullptr);
  journal_.clear();
  // (790, 510) is inside Back but outside Front, so Front must not even receive an enter.
  EXPECT_EQ(EventSystem::ClickAt({640 + 150, 360 + 150}), back_->GetGameObject());
  EXPECT_EQ(journal_.front(), "Back.enter");
}

TEST_F(Events, SubmitGoesToTheSelectedObjectOrTheFirstHandlerAboveIt) {
  EXPECT_EQ(EventSystem::Submit(), nullptr);  // nothing selected
  EventSystem::SetSelectedGameObject(front_->GetGameObject());
  // Selecting an object sends events of its own, such as select, which are cleared so that the
  // submit can be checked alone.
  journal_.clear();
  EXPECT_EQ(EventSystem::Submit(), front_->GetGameObject());
  EXPECT_EQ(journal_, (std::vector<std::string>{"Front.submit"}));
  // A selected object without a handler passes it up.
  GameObject* plain = ui_test::MakeUi<Image>("Plain", back_->GetGameObject(), {0, 0, 10, 10})->GetGameObject();
  // Plain has an image but no recorder, so the search for a submit handler goes on to its parent
  // Back.
  EventSystem::SetSelectedGameObject(plain);
  journal_.clear();
  // The return value names the object that handled the submit, not the selected one.
  EXPECT_EQ(EventSystem::Submit(), back_->GetGameObject());
  EXPECT_EQ(journal_, (std::vector<std::string>{"Back.submit"}));
}

TEST_F(Events, DragMovesPastTheThresholdAndEndsWithDrop) {
  // The 30 pixels are covered in three steps and stay inside Front, which ends at x 690. Begin
  // comes once, before the first of the three drags, and the drop lands on Front as well because
  // the pointer never left it.
  EventSystem::DragAt({640, 360}, {640 + 30, 360}, 3);
  // Pressed and dragged object are one: the release still clicks it.
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"Front.enter", "Back.enter", "Front.down", "Front.init", "Front.begin",
                                      "Front.drag", "Front.drag", "Front.drag", "Front.up", "Front.click",
                                      "Front.drop", "Front.end", "Front.exit", "Back.exit"}));
  journal_.clear();
  // Below the threshold: a click, no drag.
  EventSystem::DragAt({640, 360}, {640 + 5, 360}, 1);
  // The full order was checked above, so here it is enough that a click is present and a begin is
  // absent.
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "Front.click"), journal_.end());
  EXPECT_EQ(std::find(journal_.begin(), journal_.end(), "Front.begin"), journal_.end());
  EXPECT_EQ(EventSystem::ScrollAt({640, 360}, {0, 3}), front_->GetGameObject());
  // The vertical amount 3 ends up in the recorded name.
  EXPECT_EQ(journal_.back(), "Front.scroll3");
}

TEST_F(Events, CanvasGroupsBlockRaycastsAndInteraction) {
  // The group sits on Back and so covers its child Front too.
  auto* group = back_->GetGameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_TRUE(EventSystem::RaycastAll({640, 360}).empty());
  EXPECT_EQ(EventSystem::ClickAt({640, 360}), nullptr);
  // With raycasts let through, not even an enter is sent.
  EXPECT_TRUE(journal_.empty());
  // A group below that ignores its parents takes raycasts again.
  auto* inner = front_->GetGameObject()->AddComponent<CanvasGroup>();
  inner->SetIgnoreParentGroups(true);
  // Front now answers to its own group alone, while Back is still under the outer group that lets
  // raycasts through. That leaves one hit.
  EXPECT_EQ(EventSystem::RaycastAll({640, 360}).size(), 1u);
  // Blocking is switched on again so that the clicks below fail or succeed because of
  // interactability and not because the raycast misses.
  group->SetBlocksRaycasts(true);

  auto* button = front_->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  button->GetOnClick().AddListener([&clicks] { ++clicks; });
  EventSystem::ClickAt({640, 360});
  EXPECT_EQ(clicks, 1);
  // Once the inner group heeds its parents again, the outer group's setting reaches the button.
  inner->SetIgnoreParentGroups(false);
  group->SetInteractable(false);
  // The button's own flag is still on here; the group alone makes it not interactable.
  EXPECT_FALSE(button->IsInteractable());
  EventSystem::ClickAt({640, 360});
  EXPECT_EQ(clicks, 1);
  // The roles are swapped: the group allows interaction and the button's own flag forbids it.
  // Either one is enough to stop the click.
  group->SetInteractable(true);
  button->SetInteractable(false);
  EventSystem::ClickAt({640, 360});
  EXPECT_EQ(clicks, 1);
  group->SetAlpha(1.5f);
  // An alpha above 1 is held to 1.
  EXPECT_EQ(group->GetAlpha(), 1);
}

TEST_F(Events, FedMouseAndTouchInputBecomePointerEventsInTheInputPhase) {
  auto* button = front_->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  button->GetOnClick().AddListener([&clicks] { ++clicks; });
  // Fed input is kept until the next tick, which turns it into pointer events.
  Input::FeedMousePosition({640, 360});
  Input::FeedMouseButton(0, true);
  player_.Tick();
  // The press alone is no click, but it already selects the button.
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  EXPECT_EQ(EventSystem::GetCurrentSelectedGameObject(), front_->GetGameObject());
  Input::FeedMouseButton(0, false);
  player_.Tick();
  // Press and release fall in different frames, and the click is counted on the release.
  EXPECT_EQ(clicks, 1);
  // A selected object hears update-selected every frame; pressing elsewhere deselects it.
  journal_.clear();
  player_.Tick();
  // The pointer has not moved, so the hover events are not repeated and the update of the selected
  // object is the sole entry.
  EXPECT_EQ(journal_, (std::vector<std::string>{"Front.updateSelected"}));
  // The touch at (790, 510) lands on Back outside Front. Back has no control that could be
  // selected, so the press clears the selection.
  Input::FeedTouch(3, {640 + 150, 360 + 150}, TouchPhase::Began);
  player_.Tick();
  EXPECT_EQ(EventSystem::GetCurrentSelectedGameObject(), nullptr);
  Input::FeedTouch(3, {640 + 150, 360 + 150}, TouchPhase::Ended);
  player_.Tick();
  // The journal now spans two ticks and holds further events, so these checks look for single
  // entries and not for an exact list.
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "Back.click"), journal_.end());
  EXPECT_NE(std::find(journal_.begin(), journal_.end(), "Front.deselect"), journal_.end());
}

TEST_F(Events, HandlerExceptionsAreGuardedAndInactiveObjectsGetNothing) {
  // The capture holds the logged exception so that its text can be checked.
  test_support::ConsoleCapture console(false);
  auto* button = front_->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  // The throwing listener is added first, because listeners run in the order they were added and
  // the second one must be seen not to run.
  button->GetOnClick().AddListener([] { throw std::runtime_error("listener failed"); });
  button->GetOnClick().AddListener([&clicks] { ++clicks; });
  EventSystem::ClickAt({640, 360});
  // The exception ends up in the console and does not reach the caller of ClickAt.
  EXPECT_TRUE(console.Contains("listener failed"));
  EXPECT_EQ(clicks, 0);  // one event call, stopped by the throwing listener
  front_->GetGameObject()->SetActive(false);
  journal_.clear();
  // Inactive Front is no longer hit, so the same point now reaches Back.
  EXPECT_EQ(EventSystem::ClickAt({640, 360}), back_->GetGameObject());
}

// Builds a panel whose button calls a sibling object, copies the panel and checks that the copy's
// calls act on the copy's own objects. It uses no fixture, so it sets up its player and console
// itself.
TEST(UIEvents, PersistentCallsCopyWithTheirTemplateAndRunTimeListenersDoNot) {
  Player player;
  test_support::ConsoleCapture console(false);
  RegisterUITypes();
  Canvas* canvas = ui_test::MakeCanvas();
  GameObject* panel = GameObject::Create("Panel", canvas->GetGameObject());
  panel->AddComponent<RectTransform>();
  auto* button = ui_test::MakeUi<Button>("Button", panel, {0, 0, 10, 10});
  GameObject* target = GameObject::Create("Target", panel);
  // In fixed mode the stored false is passed at each press, so pressing the button hides the
  // target. The target lies inside the panel, so a copy of the panel has its own target to point
  // to.
  button->GetOnClick().AddPersistentListener({target, "SetActive", PersistentCall::Mode::Fixed, false});
  int runTime = 0;
  button->GetOnClick().AddListener([&runTime] { ++runTime; });
  // A call to an unknown method is stored and counted like the other one. It leads to a warning
  // and does not keep the other call from running.
  button->GetOnClick().AddPersistentListener({target, "NoSuchMethod"});

  GameObject* copy = Instantiate(panel, canvas->GetTransform());
  auto* copiedButton = copy->GetTransform()->Find("Button")->GetGameObject()->GetComponent<Button>();
  GameObject* copiedTarget = copy->GetTransform()->Find("Target")->GetGameObject();
  ASSERT_NE(copiedButton, nullptr);
  EXPECT_EQ(copiedButton->GetOnClick().GetPersistentEventCount(), 2);
  EXPECT_EQ(copiedButton->GetOnClick().GetListenerCount(), 0);
  // The target reference was moved over to the object with the same role inside the copy.
  EXPECT_EQ(copiedButton->GetOnClick().GetPersistentCall(0)->target.Get(), copiedTarget);

  copiedButton->Press();
  EXPECT_FALSE(copiedTarget->ActiveSelf());
  // Pressing the copied button hides the copied target and leaves the original untouched.
  EXPECT_TRUE(target->ActiveSelf());
  EXPECT_EQ(runTime, 0);
  // The single warning is the total for adding, copying and pressing up to here.
  EXPECT_EQ(console.CountContaining(LogType::Warning, "NoSuchMethod"), 1);

  // This removes the listeners added at run time. The original's press then leaves runTime at 0
  // but still hides the original target.
  button->GetOnClick().RemoveAllListeners();
  button->Press();
  EXPECT_EQ(runTime, 0);
  EXPECT_FALSE(target->ActiveSelf());  // the persistent call stays

  // Event-defined arguments pass the event's value.
  auto* toggle = ui_test::MakeUi<Toggle>("Toggle", panel, {0, 0, 10, 10});
  // The toggle's new value becomes the argument, so switching it on calls SetActive(true). The
  // target was hidden by the press above, so the change can be seen.
  toggle->GetOnValueChanged().AddPersistentListener(
      {target, "SetActive", PersistentCall::Mode::EventDefined});
  toggle->SetIsOn(true);
  EXPECT_TRUE(target->ActiveSelf());
}

TEST(Toggles, GroupKeepsOneOnAndNotifiesChanges) {
  Player player;
  Canvas* canvas = ui_test::MakeCanvas();
  GameObject* root = canvas->GetGameObject();
  auto* group = root->AddComponent<ToggleGroup>();
  std::vector<std::string> heard;
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // The images are 50 wide and 100 apart, so they do not overlap and a click reaches exactly one
    // toggle.
    auto* image = ui_test::MakeUi<Image>("T" + std::to_string(i), root, {i * 100.0f, 0, 50, 50});
    auto* toggle = image->GetGameObject()->AddComponent<Toggle>();
    toggle->SetGroup(group);
    // The index is captured by value because the loop variable changes, while heard is shared by
    // reference.
    toggle->GetOnValueChanged().AddListener(
        [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "on" : "off")); });
    toggles.push_back(toggle);
  }
  player.Tick();  // the group's start turns the first one on
  EXPECT_TRUE(toggles[0]->GetIsOn());
  EXPECT_EQ(heard, (std::vector<std::string>{"0on"}));
  heard.clear();

  EXPECT_EQ(EventSystem::Click(toggles[2]->GetGameObject()), toggles[2]->GetGameObject());
  // The toggle that was on goes off before the new one reports on, so a listener does not see two
  // on at the same time.
  EXPECT_EQ(heard, (std::vector<std::string>{"0off", "2on"}));
  heard.clear();
  // The last one on cannot be switched off unless the group allows it.
  toggles[2]->SetIsOn(false);
  EXPECT_TRUE(toggles[2]->GetIsOn());
  // The refused switch is silent: the state does not change, so nothing is reported.
  EXPECT_TRUE(heard.empty());
  group->SetAllowSwitchOff(true);
  toggles[2]->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[1]->SetIsOnWithoutNotify(true);
  // The list was last cleared before the refused switch. It holds the permitted switch-off but
  // nothing from the silent switch-on.
  EXPECT_EQ(heard, (std::vector<std::string>{"2off"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
  group->SetAllTogglesOff();
  EXPECT_FALSE(toggles[1]->GetIsOn());

  // The check mark shows only while on.
  auto* mark = ui_test::MakeUi<Image>("Mark", toggles[0]->GetGameObject(), {0, 0, 10, 10});
  toggles[0]->SetGraphic(mark);
  // Toggle 0 went off when toggle 2 was clicked, so attaching the mark hides it at once, without
  // waiting for a change.
  EXPECT_EQ(mark->GetTint().a, 0);
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(mark->GetTint().a, 1);
  // Interactable off: clicks do nothing.
  toggles[0]->SetInteractable(false);
  EventSystem::Click(toggles[0]->GetGameObject());
  // The group now allows switching off, so on an interactable toggle this click would have turned
  // it off.
  EXPECT_TRUE(toggles[0]->GetIsOn());
}

}  // namespace
