/*
 * Checks the frame loop: the order of its phases, which behaviours each pass calls, how exceptions
 * are contained, and how worker completions, clocks and quitting behave. Small behaviours write to
 * a journal or count their calls; a test ticks the player and compares the result. The journal is
 * held by plain pointer, so it has to outlive every write, including those made while the player
 * shuts down.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/ConsoleCapture.h"

using engine::FramePhase;
using engine::GameObject;
using engine::Task;
using engine_test::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Writes only when it is torn down, so its entries show at which point of the frame a requested
// destruction is carried out.
class Victim : public engine::MonoBehaviour {
 public:
  explicit Victim(Journal* journal) : journal_(journal) {}
  void OnDisable() override { journal_->push_back("victim.OnDisable"); }
  void OnDestroy() override { journal_->push_back("victim.OnDestroy"); }

 private:
  Journal* journal_;
};

class Waiter : public engine::MonoBehaviour {
 public:
  // The suspended coroutine keeps the this pointer and the journal pointer, not copies of what
  // they point to, so both objects must still exist when it resumes.
  Task Next(Journal* journal) {
    co_await engine::NextFrame{};
    journal->push_back("task.NextFrame");
  }
  Task End(Journal* journal) {
    co_await engine::WaitForEndOfFrame{};
    journal->push_back("task.EndOfFrame");
  }
};

TEST(Frame, PhasesRunInTheDesignedOrder) {
  Journal journal;  // outlives the player, whose shutdown still writes to it
  engine::Player player;
  const FramePhase phases[] = {FramePhase::Input,      FramePhase::Completions, FramePhase::FixedUpdate,
                               FramePhase::Update,     FramePhase::Tasks,       FramePhase::Animation,
                               FramePhase::LateUpdate, FramePhase::ImmediateGui, FramePhase::UiLayout,
                               FramePhase::EndOfFrame, FramePhase::Destroy};
  // A phase's handlers run before the engine's own work in that phase, which is why each phase
  // name comes ahead of the entries it introduces.
  for (FramePhase phase : phases) {
    player.AddPhaseHandler(phase, [&journal, phase] { journal.push_back(engine::FramePhaseName(phase)); });
  }
  auto* r = GameObject::Create("r")->AddComponent<Recorder>(&journal);
  r->recordFixed = true;
  r->recordGui = true;
  auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->Next(&journal));
  waiter->StartCoroutine(waiter->End(&journal));
  auto* victim = GameObject::Create("v")->AddComponent<Victim>(&journal);
  // Destruction is only requested here. The component stays until the Destroy phase, so both
  // victim entries come last, after the end-of-frame task.
  engine::Destroy(victim);
  player.GetCompletions().Post([&journal] { journal.push_back("completion"); });
  // Drops whatever the setup wrote, so that the comparison covers just the one frame.
  journal.clear();
  player.Tick(1, 0.025);  // one fixed step fits
  // Start runs right before the component's first step of any kind. A fixed step fits into this
  // frame, so r.Start falls under FixedUpdate and not under Update.
  EXPECT_EQ(journal, (Journal{"Input", "Completions", "completion", "FixedUpdate", "r.Start", "r.FixedUpdate",
                              "Update", "r.Update", "Tasks", "task.NextFrame", "Animation", "LateUpdate",
                              "r.LateUpdate", "ImmediateGui", "r.OnGUI", "UiLayout", "EndOfFrame",
                              "task.EndOfFrame", "Destroy", "victim.OnDisable", "victim.OnDestroy"}));
}

// OnEnable records that it ran, which lets a test see that enabling goes on after Awake has
// thrown. Update throws a different type, so the two failures can be told apart by type as well as
// text.
class Throwing : public engine::MonoBehaviour {
 public:
  bool awakeThrows = false;
  bool enabled = false;
  void Awake() override {
    if (awakeThrows) throw std::runtime_error("awake failed");
  }
  void OnEnable() override { enabled = true; }
  void Update() override { throw std::logic_error("update failed"); }
};

class Counting : public engine::MonoBehaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Behaviours with a step of their own for some passes only, and one that inherits its steps.
class UpdateOnly : public engine::MonoBehaviour {
 public:
  explicit UpdateOnly(Journal* journal) : journal_(journal) {}
  void Update() override { journal_->push_back(GetName() + ".Update"); }

 protected:
  Journal* journal_;
};

// Has no Update of its own. It must still be called in the update pass, so finding out which steps
// a class has must take in the ones it inherits.
class InheritsUpdate : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
  void OnGUI() override { journal_->push_back(GetName() + ".OnGUI"); }
};

class LateOnly : public engine::MonoBehaviour {
 public:
  explicit LateOnly(Journal* journal) : journal_(journal) {}
  void LateUpdate() override { journal_->push_back(GetName() + ".LateUpdate"); }

 private:
  Journal* journal_;
};

// Within a pass the order is that of registration, and classes without that step are skipped: of
// a, b, c and d, the update pass reaches a and c, the late pass b and d, and the interface pass c.
TEST(Frame, EachPassReachesTheStepsClassesHaveInRegistrationOrder) {
  engine::Player player;
  // Declared after the player and so destroyed before it. That works because these behaviours
  // write only in their frame steps; one that writes on shutdown needs its journal declared first.
  Journal journal;
  GameObject::Create("a")->AddComponent<UpdateOnly>(&journal);
  GameObject* dying = GameObject::Create("b");
  dying->AddComponent<LateOnly>(&journal);
  GameObject::Create("c")->AddComponent<InheritsUpdate>(&journal);
  GameObject::Create("d")->AddComponent<LateOnly>(&journal);
  player.Tick(1);
  EXPECT_EQ(journal, (Journal{"a.Update", "c.Update", "b.LateUpdate", "d.LateUpdate", "c.OnGUI"}));

  // After one leaves (and the list closes up), the others keep their order; a newcomer comes last.
  engine::DestroyImmediate(dying);
  GameObject::Create("e")->AddComponent<UpdateOnly>(&journal);
  journal.clear();
  // Two frames, so an order that held only in the first frame after the removal would be noticed.
  player.Tick(2);
  const Journal frame{"a.Update", "c.Update", "e.Update", "d.LateUpdate", "c.OnGUI"};
  Journal twice = frame;
  twice.insert(twice.end(), frame.begin(), frame.end());
  EXPECT_EQ(journal, twice);
}

// Steps overridden out of public view, and a clone, still take part in their passes.
class HiddenSteps : public engine::MonoBehaviour {
 public:
  explicit HiddenSteps(Journal* journal) : journal_(journal) {}
  // The clone carries over the journal pointer, so original and copy write to the same journal.
  // Their object names are what tells the entries apart.
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void FixedUpdate() override { journal_->push_back(GetName() + ".FixedUpdate"); }
  void Update() override { journal_->push_back(GetName() + ".Update"); }

 private:
  void LateUpdate() override { journal_->push_back(GetName() + ".LateUpdate"); }
  void OnGUI() override { journal_->push_back(GetName() + ".OnGUI"); }
  Journal* journal_;
};

TEST(Frame, StepsOverriddenAsProtectedOrPrivateAreCalledAndClonesKeepThem) {
  engine::Player player;
  Journal journal;
  GameObject* original = GameObject::Create("h");
  original->AddComponent<HiddenSteps>(&journal);
  engine::Instantiate(original)->SetName("k");
  // A delta of 0.02 seconds is enough for one fixed step, so each object writes FixedUpdate
  // exactly once.
  player.Tick(1, 0.02);
  EXPECT_EQ(journal, (Journal{"h.FixedUpdate", "k.FixedUpdate", "h.Update", "k.Update", "h.LateUpdate",
                              "k.LateUpdate", "h.OnGUI", "k.OnGUI"}));
}

// An exception ends only the callback that threw it. The throwing behaviour, handler and
// completion are each placed where other work follows, and that work has to run all the same.
TEST(Frame, GuardLogsWithContextAndGoesOn) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  GameObject::Create("first")->AddComponent<Throwing>();
  auto* counting = GameObject::Create("second")->AddComponent<Counting>();
  player.AddPhaseHandler(FramePhase::Animation, [] { throw std::runtime_error("handler failed"); });
  player.GetCompletions().Post([] { throw std::runtime_error("completion failed"); });
  int laterCompletion = 0;
  player.GetCompletions().Post([&] { ++laterCompletion; });
  player.Tick(2);
  EXPECT_EQ(counting->updates, 2);
  EXPECT_EQ(laterCompletion, 1);
  // Behaviours and phase handlers are called again after a failure, so two frames log two
  // exceptions each. A completion runs once, so it logs one.
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "update failed"), 2u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "handler failed"), 2u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "completion failed"), 1u);
  const auto entries = console.Entries();
  const auto update = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.text == "update failed"; });
  ASSERT_NE(update, entries.end());
  EXPECT_EQ(update->contextName, "first");
  EXPECT_EQ(update->detail, "logic_error");
  // A failing Awake is logged; the component stays and is enabled.
  GameObject* third = GameObject::Create("third");
  auto* throwing = third->AddComponent<Throwing>();
  EXPECT_TRUE(throwing->enabled);
}

TEST(Frame, AwakeFailureStillEnables) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  struct AwakeThrows : Throwing {
    // The flag is set in the constructor because AddComponent calls Awake before it returns, when
    // the caller has no pointer yet.
    AwakeThrows() { awakeThrows = true; }
  };
  auto* component = GameObject::Create("x")->AddComponent<AwakeThrows>();
  EXPECT_TRUE(engine::IsAlive(component));
  EXPECT_TRUE(component->enabled);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "awake failed"), 1u);
}

TEST(Frame, CompletionsFromWorkersRunOnTheMainThreadInPostOrder) {
  engine::Player player;
  std::shared_ptr<engine::MainThreadQueue> queue = player.GetCompletionQueue();
  std::vector<std::pair<int, int>> seen;
  std::atomic<int> wrongThread{0};
  {
    // The inner scope joins the workers, so everything is posted before the Tick below.
    std::vector<std::jthread> workers;
    for (int w = 0; w < 4; ++w) {
      workers.emplace_back([queue, w, &seen, &wrongThread] {
        for (int i = 0; i < 200; ++i) {
          // The closures share seen without a lock. That is sound only because they all run on the
          // main thread while the queue is drained, which the atomic counter checks.
          queue->Post([w, i, &seen, &wrongThread] {
            if (!engine::IsMainThread()) ++wrongThread;
            seen.emplace_back(w, i);
          });
        }
      });
    }
  }
  EXPECT_TRUE(seen.empty()) << "nothing runs from a worker thread directly";
  player.Tick(1);
  ASSERT_EQ(seen.size(), 800u);
  EXPECT_EQ(wrongThread.load(), 0);
  // Workers may interleave freely, but each one's own posts keep their order. Starting at -1 makes
  // 0 the first number expected from each worker.
  int last[4] = {-1, -1, -1, -1};
  for (auto [w, i] : seen) {
    EXPECT_EQ(i, last[w] + 1);
    last[w] = i;
  }
  // Posted while draining: the next frame.
  int inner = 0;
  queue->Post([&] { queue->Post([&] { ++inner; }); });
  player.Tick(1);
  EXPECT_EQ(inner, 0);
  player.Tick(1);
  EXPECT_EQ(inner, 1);
}

// The shared pointer keeps the queue alive after its player has ended. The player closes it on the
// way out, so a late worker gets false from Post instead of touching a dead object.
TEST(Frame, ClosedQueueDropsPosts) {
  std::shared_ptr<engine::MainThreadQueue> queue;
  {
    engine::Player player;
    queue = player.GetCompletionQueue();
  }
  EXPECT_TRUE(queue->IsClosed());
  EXPECT_FALSE(queue->Post([] {}));
}

TEST(Frame, DeterministicClocksAdvanceWithTheTicks) {
  engine::PlayerOptions options;
  options.wallClockStart = std::chrono::system_clock::time_point(std::chrono::seconds(1'000'000));
  engine::Player player(options);
  player.Tick(3, 0.5);
  EXPECT_EQ(engine::Time::GetFrameCount(), 3);
  EXPECT_DOUBLE_EQ(engine::Time::GetTime(), 1.5);
  EXPECT_FLOAT_EQ(engine::Time::GetRealtimeSinceStartup(), 1.5f);
  // The wall clock is the start plus the time ticked: 1,000,000 s + 3 * 0.5 s = 1,000,001,500 ms.
  EXPECT_EQ(engine::Time::Now(), std::chrono::system_clock::time_point(std::chrono::milliseconds(1'000'001'500)));
  engine::Time::SetTimeScale(2);
  player.Tick(1, 0.5);
  // The scale applies to game time only: the 0.5 s frame adds 1.0 to the scaled clock, 1.5 to 2.5,
  // but 0.5 to the unscaled and realtime clocks, 1.5 to 2.0.
  EXPECT_FLOAT_EQ(engine::Time::GetDeltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::GetUnscaledDeltaTime(), 0.5f);
  EXPECT_DOUBLE_EQ(engine::Time::GetTime(), 2.5);
  EXPECT_DOUBLE_EQ(engine::Time::GetUnscaledTime(), 2.0);
  EXPECT_FLOAT_EQ(engine::Time::GetRealtimeSinceStartup(), 2.0f);
  engine::Time::SetTimeScale(-1);  // refused
  EXPECT_FLOAT_EQ(engine::Time::GetTimeScale(), 2.0f);
  player.SetWallClockStart(std::chrono::system_clock::time_point(std::chrono::seconds(0)));
  // Moving the start keeps the time already elapsed, so the clock reads 0 + 2 seconds.
  EXPECT_EQ(engine::Time::Now(), std::chrono::system_clock::time_point(std::chrono::seconds(2)));
  // A bad delta counts as zero rather than poisoning the clocks.
  player.Tick(1, std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(engine::Time::GetTime(), 2.5);
}

// Asks to quit when the update count equals quitAt. The count is raised before the comparison and
// starts from 0, so -1 is never met and means not quitting at all.
class Quitter : public engine::MonoBehaviour {
 public:
  int updates = 0;
  int quits = 0;
  int quitAt = 1;
  void Update() override {
    if (++updates == quitAt) engine::Application::Quit();
  }
  void OnApplicationQuit() override { ++quits; }
};

TEST(Frame, QuitEndsTickingAndRunsOnApplicationQuitOnce) {
  engine::Player player;
  auto* quitter = GameObject::Create("q")->AddComponent<Quitter>();
  quitter->quitAt = 2;
  // Tick returns the number of frames it ran. The frame that asks to quit still counts, hence 2 of
  // 10; afterwards no frame runs and the quit callback is not repeated.
  EXPECT_EQ(player.Tick(10), 2);
  EXPECT_EQ(quitter->quits, 1);
  EXPECT_EQ(player.Tick(10), 0);
  EXPECT_EQ(quitter->quits, 1);
}

TEST(Frame, RealTimeRunHonoursLimitsAndSignals) {
  {
    engine::PlayerOptions options;
    options.deterministic = false;
    options.targetFrameRate = 200;
    engine::Player player(options);
    auto* quitter = GameObject::Create("q")->AddComponent<Quitter>();
    quitter->quitAt = -1;
    player.Run({.frames = 5});
    EXPECT_EQ(quitter->updates, 5);
    // Reaching the frame limit counts as quitting: the callback runs although nobody called Quit.
    EXPECT_EQ(quitter->quits, 1);
  }
  {
    engine::PlayerOptions options;
    options.deterministic = false;
    options.targetFrameRate = 100;
    engine::Player player(options);
    const auto start = std::chrono::steady_clock::now();
    player.Run({.seconds = 0.2});
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(elapsed, 0.2);
    // At 100 frames a second 0.2 s gives about 20 frames. The wide bounds of 5 and 25 leave room
    // for a loaded machine but still catch a loop that ignores the target rate.
    EXPECT_GE(engine::Time::GetFrameCount(), 5);
    EXPECT_LE(engine::Time::GetFrameCount(), 25);
    EXPECT_GE(engine::Time::GetRealtimeSinceStartup(), 0.2f);
  }
  {
    engine::PlayerOptions options;
    options.deterministic = false;
    options.targetFrameRate = 1000;
    engine::Player player(options);
    auto* quitter = GameObject::Create("q")->AddComponent<Quitter>();
    quitter->quitAt = -1;
    // With no limits given, this request is the only thing that ends the run. It comes at the
    // start of the third update phase, and that frame is still completed, so three updates are
    // counted.
    player.AddPhaseHandler(FramePhase::Update, [] {
      if (engine::Time::GetFrameCount() == 3) engine::Player::RequestQuitFromSignal();
    });
    player.Run({});
    EXPECT_EQ(quitter->updates, 3);
    EXPECT_EQ(quitter->quits, 1);
  }
}

}  // namespace
