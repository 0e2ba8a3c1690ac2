// Clip events fired as playback crosses them, animator bool parameters and state behaviours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/media/AnimationEvents.h"
#include "platform/engine/media/Media.h"
#include "platform/engine/media/StateMachineBehaviour.h"
#include "tests/platform/engine_media/MediaAssets.h"
#include "tests/support/ConsoleCapture.h"

namespace {

// Notes every clip event it receives.
class Listener : public engine::MonoBehaviour {
 public:
  // Names in the order the events fired, so a test compares order and number together.
  std::vector<std::string> heard;
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
};

// The curves are empty, so playing the clip changes nothing on the object and has only its events
// to show.
std::shared_ptr<engine::AnimationClip> ClipWithEvents(const std::string& name, float seconds, bool loop,
                                                       nlohmann::json events) {
  return std::make_shared<engine::AnimationClip>(name, seconds, 60.0f,
                                                 loop ? engine::WrapMode::Loop : engine::WrapMode::Once, false,
                                                 nlohmann::json{{"curves", nlohmann::json::array()}, {"events", events}});
}

// The name is the key under which a method is registered, and the time is in seconds from the
// clip's start.
nlohmann::json Event(float time, const std::string& name) { return {{"time", time}, {"functionName", name}}; }

// Plays clips that carry events and compares what a Listener on the same object heard. An event
// finds its receiver through the static method table, by component type and name, and not by a C++
// call in the test.
class ClipEventsTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, as the table is static and serves them all.
  static void SetUpTestSuite() {
    engine::AnimationEventMethods::Register<Listener>("Begin", [](Listener& l) { l.heard.push_back("Begin"); });
    engine::AnimationEventMethods::Register<Listener>("Mid", [](Listener& l) { l.heard.push_back("Mid"); });
    engine::AnimationEventMethods::Register<Listener>("End", [](Listener& l) { l.heard.push_back("End"); });
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(ClipEventsTest, EachEventFiresOncePerPassOfAnAnimation) {
  struct Case {
    const char* what;
    bool loop;
    int frames;  // of 0.25 s, clip of 1 s
    std::vector<std::string> heard;
  };
  // Events at both ends of the clip count as crossed: Begin fires at time 0 and End at exactly 1
  // s. Half a pass, 2 frames, stops at 0.5 s and already includes Mid.
  const Case cases[] = {
      {"one pass of a clip that ends", false, 4, {"Begin", "Mid", "End"}},
      {"the ended clip stays quiet", false, 12, {"Begin", "Mid", "End"}},
      // Time 3 ends the third pass and starts the fourth.
      {"a looping clip, three passes", true, 12,
       {"Begin", "Mid", "End", "Begin", "Mid", "End", "Begin", "Mid", "End", "Begin"}},
      {"half a pass", true, 2, {"Begin", "Mid"}},
  };
  for (const Case& c : cases) {
    auto clip = ClipWithEvents("pop", 1.0f, c.loop, {Event(0, "Begin"), Event(0.5f, "Mid"), Event(1.0f, "End")});
    engine::GameObject* object = engine::GameObject::Create("Pop");
    auto* listener = object->AddComponent<Listener>();
    auto* animation = object->AddComponent<engine::Animation>();
    animation->AddClip(clip.get(), "pop");
    animation->Play("pop");
    player.Tick(c.frames, 0.25);
    EXPECT_EQ(listener->heard, c.heard) << c.what;
    // The clip dies at the end of this round, and the object that plays it goes first. It also
    // keeps finished cases out of the next round's ticks.
    engine::DestroyImmediate(object);
  }
}

TEST_F(ClipEventsTest, AnAnimatorFiresTheEventsOfItsShownState) {
  auto clip = ClipWithEvents("talk", 1.0f, false, {Event(0.5f, "Mid"), Event(1.0f, "End")});
  // The machine lists its states without layers, and they are reached as layer 0.
  auto controller = std::make_shared<engine::AnimatorController>(
      "Head", std::vector<std::shared_ptr<engine::AnimationClip>>{clip}, nlohmann::json{{"states", {{{"name", "talk"}}}}});
  engine::GameObject* object = engine::GameObject::Create("Head");
  auto* listener = object->AddComponent<Listener>();
  auto* animator = object->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller.get());
  // 0.75 s lies past Mid at 0.5 s and short of End at 1 s.
  player.Tick(3, 0.25);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Mid"}));
  player.Tick(6, 0.25);  // the state stays on its last frame: no second pass
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Mid", "End"}));
  // Starting the state again at normalised time 0 makes its events due once more.
  animator->Play("talk", 0, 0);
  player.Tick(4, 0.25);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Mid", "End", "Mid", "End"}));
}

TEST_F(ClipEventsTest, AnEventWithoutReceiverIsWarnedOnce) {
  auto clip = ClipWithEvents("spin", 0.5f, true, {Event(0.25f, "Nobody")});
  engine::GameObject* object = engine::GameObject::Create("Spin");
  auto* animation = object->AddComponent<engine::Animation>();
  animation->AddClip(clip.get(), "spin");
  animation->Play("spin");
  // 2.5 s are five passes of the 0.5 s clip, so the event comes due five times but is reported
  // only once.
  player.Tick(10, 0.25);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "AnimationEvent 'Nobody'"), 1u);
}

// Counts its entries and clears a parameter as it is entered.
struct EntryCounter : engine::StateMachineBehaviour {
  // Static because the test only registers the type and never holds the object that runs; a test
  // must clear it before use.
  static inline std::vector<std::string> entered;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override {
    // The parameter is read before it is cleared below, so the sign tells its value on entry.
    // Entering wave on layer 0 while armed gives wave@0+.
    entered.push_back(state.name + "@" + std::to_string(layer) + (animator.GetBool("armed") ? "+" : "-"));
    animator.SetBool("armed", false);
  }
};

TEST_F(ClipEventsTest, StateBehavioursRunWhenTheirStateIsEntered) {
  engine::StateMachineBehaviour::Register<EntryCounter>("EntryCounter");
  EntryCounter::entered.clear();
  auto idle = media_test::MakeAnimationClip("idle", 1.0f, true);
  auto wave = media_test::MakeAnimationClip("wave", 1.0f, true);
  // Armed starts out true through its default. The second behaviour has no registered type: it
  // costs one warning and must not keep the first from running.
  const nlohmann::json machine = {
      {"parameters", {{{"name", "armed"}, {"type", "bool"}, {"default", true}}}},
      {"states", {{{"name", "idle"}}, {{"name", "wave"}, {"behaviours", {"EntryCounter", "Unknown"}}}}}};
  auto controller = std::make_shared<engine::AnimatorController>(
      "Hand", std::vector<std::shared_ptr<engine::AnimationClip>>{idle, wave}, machine);
  auto* animator = engine::GameObject::Create("Hand")->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller.get());
  EXPECT_TRUE(animator->GetBool("armed"));
  player.Tick(2, 0.25);
  EXPECT_TRUE(EntryCounter::entered.empty());  // idle has no behaviour
  animator->Play("wave");
  player.Tick(2, 0.25);
  EXPECT_EQ(EntryCounter::entered, (std::vector<std::string>{"wave@0+"}));
  EXPECT_FALSE(animator->GetBool("armed"));
  // The behaviour cleared the parameter on the first entry; setting it again makes the second
  // entry read + as well.
  animator->SetBool("armed", true);
  // Both requests come before the next tick, and only the last one takes effect. A fade of length
  // 0 then enters wave anew, although wave was already current.
  animator->CrossFade("idle", 0.5f);
  animator->CrossFade("wave", 0.0f);  // the later request wins: wave again, entered again
  player.Tick(1, 0.25);
  EXPECT_EQ(EntryCounter::entered, (std::vector<std::string>{"wave@0+", "wave@0+"}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "Unknown is not registered"), 1u);
  // Unknown parameters are warned about and read as false.
  animator->SetBool("missing", true);
  EXPECT_FALSE(animator->GetBool("missing"));
  // Two warnings: one from the write and one from the read.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "Parameter 'missing' does not exist."), 2u);
}

}  // namespace
