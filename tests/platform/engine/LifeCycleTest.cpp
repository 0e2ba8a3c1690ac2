/*
 * Pins down the order in which behaviours get their callbacks, by letting recorders write each one
 * to a journal and comparing the whole list. Most scenarios are rows of a table: a function acts
 * on a fresh player and ticks it, and the journal must then equal the expected entries. Awake and
 * OnEnable come as soon as a component is active, Start waits for a tick, and destruction disables
 * before it destroys. Fixed steps, shutdown and a Start that destroys another object have tests of
 * their own. The journal must be declared before the player wherever recorders live until
 * shutdown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/ConsoleCapture.h"

using engine::GameObject;
using engine_test::Recorder;
using Journal = std::vector<std::string>;

namespace {

struct LifeCycleCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  // Acts on a fresh player; returns after its own ticks.
  std::function<void(engine::Player&, Journal&)> act;
  // The complete journal since its last clear, markers included; a callback too many fails just as
  // a missing one does.
  Journal expected;
};

class LifeCycleOrder : public testing::TestWithParam<LifeCycleCase> {};

TEST_P(LifeCycleOrder, StepsInOrder) {
  Journal journal;  // outlives the player, whose shutdown still writes to it
  engine::Player player;
  GetParam().act(player, journal);
  // Compared while the player still lives, so the callbacks of its shutdown are not part of the
  // expected entries.
  EXPECT_EQ(journal, GetParam().expected);
}

const LifeCycleCase kCases[] = {
    {"AddToActiveObjectAwakesAtOnce",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       go->AddComponent<Recorder>(&journal);
       // A marker between what AddComponent did by itself and what the ticks add; Awake and
       // OnEnable must stand before it.
       journal.push_back("added");
       player.Tick(2);
     },
     {"a.Awake", "a.OnEnable", "added", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
    {"AddToInactiveObjectWaitsForActivation",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       go->SetActive(false);
       go->AddComponent<Recorder>(&journal);
       // This tick must leave no trace: the journal starts with the marker that follows.
       player.Tick(1);
       journal.push_back("activate");
       go->SetActive(true);
       player.Tick(1);
     },
     {"activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    {"InactiveParentHoldsBackChild",
     [](engine::Player& player, Journal& journal) {
       GameObject* parent = GameObject::Create("p");
       parent->SetActive(false);
       GameObject* child = GameObject::Create("c", parent);
       // The child's own flag is on, yet the inactive parent keeps it from awaking until the
       // parent is activated.
       child->AddComponent<Recorder>(&journal);
       journal.push_back("activate");
       parent->SetActive(true);
       player.Tick(1);
     },
     {"activate", "c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}},
    {"DisabledBeforeFirstFrameStartsWhenEnabled",
     [](engine::Player& player, Journal& journal) {
       auto* r = GameObject::Create("a")->AddComponent<Recorder>(&journal);
       // OnEnable has already run by now, but Start has not. It stays due through the empty tick
       // and runs in the first tick after enabling, following a second OnEnable.
       r->SetEnabled(false);
       player.Tick(1);
       journal.push_back("enable");
       r->SetEnabled(true);
       player.Tick(1);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "enable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
    {"DeactivateAndReactivate",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       go->AddComponent<Recorder>(&journal);
       player.Tick(1);
       go->SetActive(false);
       player.Tick(1);
       // Brings OnEnable back but neither Awake nor Start, which run once in a component's life.
       go->SetActive(true);
       player.Tick(1);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable", "a.Update",
      "a.LateUpdate"}},
    {"AddedDuringUpdateJoinsFromTheNextPass",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       auto* first = go->AddComponent<Recorder>(&journal, "first");
       first->onUpdate = [&journal](Recorder& self) {
         self.onUpdate = nullptr;
         self.GetGameObject()->AddComponent<Recorder>(&journal, "second");
       };
       // In the first tick the second recorder awakes at once, starts before LateUpdate and joins
       // that pass; its first Update comes in the second tick, because the Update pass was already
       // under way when it was added.
       player.Tick(2);
     },
     {"first.Awake", "first.OnEnable", "first.Start", "first.Update", "second.Awake", "second.OnEnable",
      "second.Start", "first.LateUpdate", "second.LateUpdate", "first.Update", "second.Update", "first.LateUpdate",
      "second.LateUpdate"}},
    {"ChangesMadeByAnEarlierStepCountInTheSamePass",
     [](engine::Player& player, Journal& journal) {
       auto* a = GameObject::Create("a")->AddComponent<Recorder>(&journal);
       auto* b = GameObject::Create("b")->AddComponent<Recorder>(&journal);
       auto* c = GameObject::Create("c")->AddComponent<Recorder>(&journal);
       GameObject* d = GameObject::Create("d");
       d->AddComponent<Recorder>(&journal);
       // Gets Awake and Start out of the way, so that the next tick shows only the effects of the
       // changes.
       player.Tick(1);
       c->SetEnabled(false);
       journal.clear();
       // The pass must look at the current state before each call: b loses its Update, c gains one
       // although it was disabled when the frame began, and d is gone before its turn. The
       // pointers are captured by value because the closure runs after this statement is over.
       a->onUpdate = [b, c, d](Recorder& self) {
         b->SetEnabled(false);
         c->SetEnabled(true);
         engine::DestroyImmediate(d);
         self.onUpdate = nullptr;  // last: this ends the closure
       };
       player.Tick(1);
     },
     {"a.Update", "b.OnDisable", "c.OnEnable", "d.OnDisable", "d.OnDestroy", "c.Update", "a.LateUpdate",
      "c.LateUpdate"}},
    {"DestroyWaitsForTheEndOfTheFrame",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       auto* r = go->AddComponent<Recorder>(&journal);
       // Destroy only marks the object: LateUpdate of the same frame still runs, and OnDisable and
       // OnDestroy follow it. The second tick then finds nothing to call.
       r->onUpdate = [](Recorder& self) { engine::Destroy(self.GetGameObject()); };
       player.Tick(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
    {"DestroyImmediateRunsAtOnce",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       auto* r = go->AddComponent<Recorder>(&journal);
       r->onUpdate = [&journal](Recorder& self) {
         engine::DestroyImmediate(&self);
         journal.push_back("after");
       };
       // Unlike with Destroy, the LateUpdate of the first frame is lost as well, and the second
       // tick adds nothing.
       player.Tick(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable", "a.OnDestroy", "after"}},
    {"SubtreeGetsEveryOnDisableBeforeAnyOnDestroy",
     [](engine::Player& player, Journal& journal) {
       GameObject* parent = GameObject::Create("p");
       GameObject* child = GameObject::Create("c", parent);
       parent->AddComponent<Recorder>(&journal);
       child->AddComponent<Recorder>(&journal);
       player.Tick(1);
       journal.clear();
       // Two walks over the subtree, parent first in both, so at the time of any OnDestroy the
       // whole subtree has been disabled.
       engine::DestroyImmediate(parent);
     },
     {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
    {"DisabledComponentGetsOnlyOnDestroy",
     [](engine::Player& player, Journal& journal) {
       auto* r = GameObject::Create("a")->AddComponent<Recorder>(&journal);
       r->SetEnabled(false);
       journal.clear();
       // OnDisable already ran when the component was switched off and was cleared from the
       // journal; destroying must not repeat it.
       engine::Destroy(r);
       player.Tick(1);
     },
     {"a.OnDestroy"}},
    {"NeverAwokenComponentGetsNoCallbacks",
     [](engine::Player& player, Journal& journal) {
       GameObject* go = GameObject::Create("a");
       go->SetActive(false);
       go->AddComponent<Recorder>(&journal);
       // The object was inactive when the recorder was added, so there was no Awake, and without
       // one there is no OnDestroy to match it.
       engine::Destroy(go);
       player.Tick(1);
     },
     {}},
    {"PauseFocusQuitReachEnabledBehaviours",
     [](engine::Player& player, Journal& journal) {
       GameObject::Create("a")->AddComponent<Recorder>(&journal);
       // Disabled, so none of the notices below may reach it; the expected entries name a alone.
       GameObject::Create("b")->AddComponent<Recorder>(&journal)->SetEnabled(false);
       journal.clear();
       player.SetPaused(true);
       player.SetPaused(true);  // no change, no notice
       player.SetPaused(false);
       player.SetFocused(false);
       player.Quit();
       // A repeated Quit gives no second notice, just as the repeated pause does not.
       player.Quit();
     },
     {"a.Pause", "a.Resume", "a.Blur", "a.Quit"}},
};

// The last argument names each test after its row; without it they would carry index numbers.
INSTANTIATE_TEST_SUITE_P(Engine, LifeCycleOrder, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LifeCycleCase>& info) { return info.param.name; });

TEST(LifeCycle, FixedUpdateRunsAsOftenAsTheFixedStepFits) {
  Journal journal;  // outlives the player, whose shutdown still writes to it
  engine::Player player;
  auto* r = GameObject::Create("a")->AddComponent<Recorder>(&journal);
  r->recordFixed = true;
  engine::Time::SetFixedDeltaTime(0.02f);
  player.Tick(1, 0.05);  // 2 steps fit (0.04), 0.01 carries over
  // Counts from the start of the test and not per tick, so the expected values add up: 2, then 3,
  // then 20.
  const auto fixedCount = [&] { return std::count(journal.begin(), journal.end(), "a.FixedUpdate"); };
  EXPECT_EQ(fixedCount(), 2);
  player.Tick(1, 0.01);  // 0.06 reached: one more
  EXPECT_EQ(fixedCount(), 3);
  // A huge frame is capped at the maximum delta's worth of steps.
  player.Tick(1, 10.0);
  // Without the cap, 10 seconds would hold 500 steps of 0.02; the expected 17 amount to 0.34
  // seconds.
  EXPECT_EQ(fixedCount(), 3 + 17);
}

TEST(LifeCycle, PlayerShutdownDestroysEverything) {
  Journal journal;
  {
    engine::Player player;
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&journal);
    // Even an object kept across scene loads must not survive the player.
    engine::DontDestroyOnLoad(go);
    player.Tick(1);
    // Cleared as the last act before the block ends, so that only what the player's destructor
    // causes is left to compare.
    journal.clear();
  }
  EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace

namespace {

// A recorder whose Start also runs a step of the test's.
class StartStep : public Recorder {
 public:
  using Recorder::Recorder;
  // The base call comes first, so a.Start stands in the journal before anything the step causes.
  // Without a step this acts as a plain recorder.
  void Start() override {
    Recorder::Start();
    if (onStart) onStart();
  }
  std::function<void()> onStart;
};

}  // namespace

TEST(LifeCycle, AStartThatDestroysABehaviourWaitingToStartSkipsIt) {
  Journal journal;  // outlives the player, whose shutdown still writes to it
  engine::Player player;
  auto* a = GameObject::Create("a")->AddComponent<StartStep>(&journal);
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>(&journal);
  // Can be set after AddComponent because Start waits for the tick. At that point b has awoken and
  // is waiting for its own Start, so it is removed while the waiting behaviours are being worked
  // through: it must get OnDisable and OnDestroy, but no Start.
  a->onStart = [b] { engine::DestroyImmediate(b); };
  player.Tick(1);
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.OnDisable",
                              "b.OnDestroy", "a.Update", "a.LateUpdate"}));
}
