// The pointer event hub and the relays: events sent through the event system, handler lists
// changed during a call, the slider relay with and without its slider, animation-finish callbacks
// from clip events, and the head animator's state behaviour.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/media/Media.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/input/EventTriggerListener.h"
#include "ui/motion/OrvaneAniFinishHandler.h"
#include "ui/input/OrvanePressAndDragScript.h"

namespace {

using club::EventTriggerListener;
using engine::UI::EventSystem;
using engine::UI::Image;
using Handler = EventTriggerListener::ObjectEventHandler;

// Sends clicks, drags and selections through the event system and animation clips through player
// ticks, then compares what the handlers wrote down with an exact sequence. The hub tests share
// one log, which handlers made by `Note` append to and which the test bodies clear between phases,
// so each comparison covers one gesture. The slider relay and the finish relay are checked with
// local lists instead, because their callbacks have other signatures. Objects are laid out before
// the first event, since hits depend on where the rectangles lie. The head animator has no handler
// at all and is judged by its parameters.
class EventRelaysTest : public ui_components_test::UiComponentsTest {
 protected:
  // A handler that notes "<field>" when it is called with the hub's object ("<field>?" otherwise).
  Handler Note(const std::string& field, engine::GameObject* expected) {
    // The object is compared by address, so a copy with the same name would be noted with the
    // question mark. The handler captures `this` and must not run after the fixture is gone. Each
    // call of `Note` makes a new handler, unequal to earlier ones for the same field; a test that
    // wants to remove one has to keep the value it added.
    return Handler([this, field, expected](engine::GameObject* object) {
      journal.push_back(object == expected ? field : field + "?");
    });
  }

  std::vector<std::string> journal;
};

TEST_F(EventRelaysTest, TheHubCallsEachEventsHandlersWithItsObject) {
  Image* image = ui_test::MakeUi<Image>("Chip", canvas->GetGameObject(), {0, 0, 100, 100});
  engine::GameObject* chip = image->GetGameObject();
  engine::UI::Canvas::ForceUpdateCanvases();
  // No hub was added by hand: the first `Get` creates the component and later calls, by object or
  // by transform, find that same one. The component count of 1 below proves that repeated calls
  // add no second hub.
  EventTriggerListener* hub = EventTriggerListener::Get(chip);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(EventTriggerListener::Get(chip), hub);
  EXPECT_EQ(EventTriggerListener::Get(chip->GetTransform()), hub);
  EXPECT_EQ(chip->GetComponents<EventTriggerListener>().size(), 1u);

  // The table holds pointers to the hub's own lists, so adding through it changes the hub itself.
  // The name beside each list becomes the journal entry, and a list wired to the wrong event would
  // show up as a wrong word in the sequence.
  const std::pair<const char*, EventTriggerListener::Handlers*> fields[] = {
      {"onClick", &hub->onClick},   {"onDown", &hub->onDown},
      {"onEnter", &hub->onEnter},   {"onExit", &hub->onExit},
      {"onUp", &hub->onUp},         {"onSelect", &hub->onSelect},
      {"onUpdateSelect", &hub->onUpdateSelect}, {"onBeginDrag", &hub->onBeginDrag},
      {"onDrag", &hub->onDrag},     {"onEndDrag", &hub->onEndDrag}};
  for (const auto& [name, handlers] : fields) handlers->Add(Note(name, chip));

  // A click is a whole visit of the pointer: it enters, presses, releases, clicks and leaves
  // again. The return value is the object that took the click. No "onSelect" appears, so clicking
  // this object does not select it.
  EXPECT_EQ(EventSystem::Click(chip), chip);
  EXPECT_EQ(journal, (std::vector<std::string>{"onEnter", "onDown", "onUp", "onClick", "onExit"}));

  journal.clear();
  // Three steps give three "onDrag" entries after a single "onBeginDrag". The release order
  // matters to handlers: "onClick" still comes after a drag that ends on the same object, and it
  // comes before "onEndDrag", so state that is reset in the end handler is still set while the
  // click runs.
  EventSystem::Drag(chip, {30, 0}, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"onEnter", "onDown", "onBeginDrag", "onDrag", "onDrag", "onDrag",
                                               "onUp", "onClick", "onEndDrag", "onExit"}));

  journal.clear();
  EventSystem::SetSelectedGameObject(chip);
  // Selection gives one "onSelect", then one "onUpdateSelect" for each frame the object stays
  // selected: two ticks, two entries.
  player.Tick(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"onSelect", "onUpdateSelect", "onUpdateSelect"}));
}

TEST_F(EventRelaysTest, HandlersAreRemovedByEqualityAndChangesDuringACallApplyAfterIt) {
  Image* image = ui_test::MakeUi<Image>("Chip", canvas->GetGameObject(), {0, 0, 100, 100});
  engine::GameObject* chip = image->GetGameObject();
  engine::UI::Canvas::ForceUpdateCanvases();
  EventTriggerListener* hub = EventTriggerListener::Get(chip);

  // No handler: nothing happens, and the click still lands on the hub's object.
  EXPECT_EQ(EventSystem::Click(chip), chip);
  EXPECT_TRUE(journal.empty());

  // The handlers are kept as named values because removal compares with the value that was added;
  // only these, or copies of them, can take an entry out again.
  const Handler first = Note("first", chip);
  const Handler second = Note("second", chip);
  const Handler third = Note("third", chip);
  // This handler changes the list that is just being called. It captures the locals by reference,
  // so it may run only inside this test.
  const Handler changer([&](engine::GameObject*) {
    journal.push_back("changer");
    hub->onClick.Remove(second);
    hub->onClick.Add(third);
  });
  hub->onClick.Add(first);
  hub->onClick.Add(changer);
  hub->onClick.Add(second);
  hub->onClick.Add(first);  // twice: removal takes the last one

  // The call works through the list as it stood at the start: first, changer, second, first. The
  // removed `second` therefore still runs and the added `third` does not. Afterwards the list is
  // first, changer, first, third.
  EventSystem::Click(chip);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "changer", "second", "first"}));
  journal.clear();
  // Taking the last `first` leaves first, changer, third; taking `changer` as well leaves first,
  // third. Had the earlier entry been taken, the journal below would read third, first.
  hub->onClick.Remove(first);
  hub->onClick.Remove(changer);
  hub->onClick.Remove(Note("first", chip));  // an equal-looking but separate callback is not a copy
  EventSystem::Click(chip);
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));
  // Had the separate callback counted as equal, the count would be 1.
  EXPECT_EQ(hub->onClick.Count(), 2);
}

TEST_F(EventRelaysTest, ThePressAndDragRelayDrivesItsSliderAndTellsItsHandlers) {
  auto* slider = ui_test::MakeUi<engine::UI::Slider>("Slider", canvas->GetGameObject(), {0, 0, 200, 20});
  // With a maximum of 100 the value reads as a percentage of the track.
  slider->SetMaxValue(100);
  auto* area = ui_test::MakeUi<engine::RectTransform>("Handle Slide Area", slider->GetGameObject(), {0, 0, 0, 0});
  // Anchors at 0 and 1 with no extra size stretch the area over the whole slider, so the handle's
  // track is the full 200 units.
  area->SetAnchorMin({0, 0});
  area->SetAnchorMax({1, 1});
  slider->SetHandleRect(ui_test::MakeUi<engine::RectTransform>("Handle", area->GetGameObject(), {0, 0, 20, 20}));
  // The touch area lies over the slider and is three times as high.
  Image* touch = ui_test::MakeUi<Image>("Touch", canvas->GetGameObject(), {0, 0, 400, 60});
  // The relay sits on the touch area, not on the slider, so the slider moves only because the
  // relay passes the events on.
  auto* relay = touch->GetGameObject()->AddComponent<club::OrvanePressAndDragScript>();
  relay->slider = slider;
  std::vector<std::string> heard;
  auto note = [&heard](const char* what) {
    // The position is read at call time and cut to a whole number, which lets one string show both
    // the kind of event and where the pointer was.
    return club::OrvanePressAndDragScript::OnDragEventHandler([&heard, what](engine::UI::PointerEventData* data) {
      heard.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(data->position.x)));
    });
  };
  // Unlike the hub's lists, each of these holds one handler and is set by plain assignment.
  relay->mOnBeginDragHandler = note("begin");
  relay->mOnDragHandler = note("drag");
  relay->mOnEndDragHandler = note("end");
  engine::UI::Canvas::ForceUpdateCanvases();

  // The track spans x 540..740; the press lands above it, inside the touch area.
  EventSystem::DragAt({590, 380}, {690, 380}, 2);
  // The drag ends at x 690, which is 150 of the track's 200 units from its left end at 540: 150 /
  // 200 * 100 = 75. The two steps stop at 640 and 690, while the begin handler still gets the
  // press position 590.
  EXPECT_FLOAT_EQ(slider->GetValue(), 75);
  EXPECT_EQ(heard, (std::vector<std::string>{"begin@590", "drag@640", "drag@690", "end@690"}));

  // Without a slider: the event system's guard logs the null reference; no handler is called.
  relay->slider = nullptr;
  heard.clear();
  EventSystem::DragAt({590, 380}, {690, 380}, 2);
  EXPECT_TRUE(heard.empty());
  // The same drag raises several events and each failing one is logged separately, so the check
  // asks for a minimum rather than an exact number.
  EXPECT_GE(console.CountContaining(engine::LogType::Exception, "has no slider"), 3u);
  engine::UI::PointerEventData data;
  // A direct call has no guard around it, so the exception reaches the caller. The slider is
  // needed before the handler's turn comes, which is why the end handler stays silent here too.
  EXPECT_THROW(relay->OnPointerUp(data), engine::NullReferenceError);
  EXPECT_TRUE(heard.empty());
}

TEST_F(EventRelaysTest, AniFinishCallsEveryCallbackInOrderAlsoFromAClipEvent) {
  engine::GameObject* effect = engine::GameObject::Create("Effect");
  auto* relay = effect->AddComponent<club::OrvaneAniFinishHandler>();
  relay->AniFinish();  // nothing registered: nothing happens
  std::vector<int> calls;
  // Despite its name the setter appends: the second callback joins the first, and a null one is
  // not counted.
  relay->SetOnFinishCallback(club::OrvaneAniFinishHandler::OnFinishCallback([&calls] { calls.push_back(1); }));
  relay->SetOnFinishCallback(club::OrvaneAniFinishHandler::OnFinishCallback([&calls] { calls.push_back(2); }));
  relay->SetOnFinishCallback(nullptr);
  EXPECT_EQ(relay->GetCallbackCount(), 2);
  relay->AniFinish();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));

  // The clip lasts 0.5 seconds and its event lies at the very end, so this also covers an event on
  // the last instant of a clip that plays once. The event names its method as text, which must
  // match the relay's `AniFinish`.
  auto clip = std::make_shared<engine::AnimationClip>(
      "burst", 0.5f, 60.0f, engine::WrapMode::Once, false,
      nlohmann::json{{"events", {{{"time", 0.5}, {"functionName", "AniFinish"}}}}});
  auto* animation = effect->AddComponent<engine::Animation>();
  animation->AddClip(clip.get(), "burst");
  calls.clear();
  animation->Play("burst");
  // One tick of 0.25 reaches only the middle of the clip. Four more run well past its end, yet
  // each callback is called once: the event does not repeat after the clip has finished. The
  // callbacks also outlived the direct `AniFinish` call above, so a call does not use them up.
  player.Tick(1, 0.25);
  EXPECT_TRUE(calls.empty());
  player.Tick(4, 0.25);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(EventRelaysTest, TheHeadAnimatorClearsEnterAndExitWhenItsStateIsEntered) {
  auto idle = std::make_shared<engine::AnimationClip>("idle", 1.0f, 60.0f, engine::WrapMode::Loop, false, nlohmann::json::object());
  auto talk = std::make_shared<engine::AnimationClip>("talk", 1.0f, 60.0f, engine::WrapMode::Loop, false, nlohmann::json::object());
  // The machine has no transitions, so nothing but `Play` leaves the first state. The behaviour is
  // attached by name to "talk" alone.
  const nlohmann::json machine = {
      {"parameters", {{{"name", "enter"}, {"type", "bool"}}, {{"name", "exit"}, {"type", "bool"}}}},
      {"states", {{{"name", "idle"}}, {{"name", "talk"}, {"behaviours", {"HeadAnimator"}}}}}};
  auto controller = std::make_shared<engine::AnimatorController>(
      "Head", std::vector<std::shared_ptr<engine::AnimationClip>>{idle, talk}, machine);
  auto* animator = engine::GameObject::Create("Head")->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller.get());
  animator->SetBool("enter", true);
  animator->SetBool("exit", true);
  // Two frames in idle must leave both flags set; otherwise the later check could not tell that
  // entering "talk" cleared them.
  player.Tick(2);
  EXPECT_TRUE(animator->GetBool("enter"));  // idle carries no behaviour
  animator->Play("talk");
  // The state is entered during the next tick, and its behaviour has reset both parameters by the
  // end of it.
  player.Tick(1);
  EXPECT_FALSE(animator->GetBool("enter"));
  EXPECT_FALSE(animator->GetBool("exit"));
}

}  // namespace
