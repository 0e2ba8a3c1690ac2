/*
 * Tests the coroutine tasks that components run: when they start, in which part of a frame they go
 * on, and how they end. Host offers small coroutines that write labels and frame numbers into a
 * journal, and the tests start them, step the player by a fixed number of frames and compare the
 * journal. Frame 0 is the time before the first Tick, and a task's first step already runs there,
 * inside StartCoroutine. Later steps fall between Update and LateUpdate, unless the task waits for
 * the end of the frame. The last tests cover timed invokes, stopping by owner and nested frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

using engine::GameObject;
using engine::Task;
using Journal = std::vector<std::string>;

namespace {

// Writes into the journal when a task's frame is destroyed.
struct FrameSentinel {
  // Points into the host's journal, so the host's memory has to outlast the coroutine frame that
  // holds this sentinel.
  Journal* journal;
  std::string label;
  // Runs when the frame is destroyed from outside as well as when an exception leaves the body, so
  // both ways of ending a task leave a trace.
  ~FrameSentinel() { journal->push_back(label + ".frame-gone"); }
};

class Host : public engine::MonoBehaviour {
 public:
  Journal journal;
  // Update and LateUpdate write as well, so the journal shows where in a frame a task was resumed.
  void Update() override { journal.push_back("Update" + std::to_string(engine::Time::GetFrameCount())); }
  void LateUpdate() override { journal.push_back("LateUpdate" + std::to_string(engine::Time::GetFrameCount())); }

  // The label is taken by value because a coroutine keeps its parameters in its frame. A reference
  // to the caller's temporary would dangle after the first wait. Steps("s", 2) writes s0@0, s1@1
  // and s.end@2.
  Task Steps(std::string label, int steps) {
    for (int i = 0; i < steps; ++i) {
      journal.push_back(label + std::to_string(i) + "@" + std::to_string(engine::Time::GetFrameCount()));
      co_await engine::NextFrame{};
    }
    journal.push_back(label + ".end@" + std::to_string(engine::Time::GetFrameCount()));
  }
  Task Child(std::string label) {
    journal.push_back(label + ".child-start");
    co_await engine::NextFrame{};
    journal.push_back(label + ".child-end@" + std::to_string(engine::Time::GetFrameCount()));
  }
  Task ImmediateChild() {
    journal.push_back("immediate-child");
    // This makes the function a coroutine although it does not wait for anything. Awaiting it
    // costs the parent no frame.
    co_return;
  }
  Task Parent() {
    journal.push_back("parent-start");
    // The child is awaited directly, without StartCoroutine. It runs as part of this task's chain
    // and is stopped together with it.
    co_await Child("c");
    journal.push_back("parent-after@" + std::to_string(engine::Time::GetFrameCount()));
    co_await ImmediateChild();
    journal.push_back("parent-end");
  }
  // Calls itself until depth 0, so Thrower(2) builds a chain of three frames. The innermost one
  // waits a frame before it throws, so the exception arises inside Tick and not inside
  // StartCoroutine.
  Task Thrower(int depth) {
    FrameSentinel sentinel{&journal, "thrower" + std::to_string(depth)};
    if (depth == 0) {
      co_await engine::NextFrame{};
      throw std::runtime_error("broken step");
    }
    co_await Thrower(depth - 1);
    // Reaching this line would mean that the awaiting parent had swallowed the child's exception.
    journal.push_back("unreachable");
  }
  Task Forever(std::string label) {
    FrameSentinel sentinel{&journal, label};
    // The loop has no exit, so the task can end only by being stopped, and its sentinel then tells
    // when the frame went.
    for (;;) {
      journal.push_back(label + ".tick");
      co_await engine::NextFrame{};
    }
  }
  // The handle is a copy that refers to the same task, so the caller can still stop the task or
  // ask for its status through its own handle.
  Task AwaitOther(Task other) {
    journal.push_back("await-other");
    co_await other;
    journal.push_back("other-ended@" + std::to_string(engine::Time::GetFrameCount()));
  }
  Task Waits() {
    co_await engine::WaitForSeconds{0.5f};
    journal.push_back("seconds@" + std::to_string(engine::Time::GetFrameCount()));
    co_await engine::WaitForEndOfFrame{};
    journal.push_back("end-of-frame@" + std::to_string(engine::Time::GetFrameCount()));
    // The predicate captures this and is asked again in later frames, so a test can set flag
    // between two calls of Tick to let the task go on.
    co_await engine::WaitUntil{[this] { return flag; }};
    journal.push_back("until@" + std::to_string(engine::Time::GetFrameCount()));
  }
  Task DestroysOwnObject() {
    journal.push_back("before-destroy");
    engine::DestroyImmediate(GetGameObject());
    // The body is not cut off inside the destroying call. It runs on to its next wait and is not
    // resumed after that.
    journal.push_back("after-destroy");
    co_await engine::NextFrame{};
    journal.push_back("never");
  }
  // Predicates that own what they capture, awaited as named waits, are destroyed exactly once.
  Task WaitsOnAnOwningPredicate() {
    auto counter = std::make_shared<int>(0);
    // A weak pointer taken before the move. Afterwards the predicate is the only owner, so this
    // expires once the last copy of the predicate is destroyed.
    watched = counter;
    // Asked first in the frame after the await, not at once: the count is 1, 2 and 3 in frames 1,
    // 2 and 3, and the wait ends at 3.
    engine::WaitUntil until{[counter = std::move(counter)] { return ++*counter >= 3; }};
    co_await std::move(until);
    journal.push_back("owning-until@" + std::to_string(engine::Time::GetFrameCount()));
    // Frame 4 lowers the number to 1, which still waits, and frame 5 lowers it to 0, which ends
    // the wait.
    engine::WaitWhile whileLeft{[left = std::make_shared<int>(2)] { return --*left > 0; }};
    co_await std::move(whileLeft);
    journal.push_back("owning-while@" + std::to_string(engine::Time::GetFrameCount()));
  }
  bool flag = false;
  std::weak_ptr<int> watched;
};

struct Loader {
  int framesLeft = 3;
  // Asking changes the object, so it must be asked just once per frame. From 3 the answers are
  // true, true and false, and the wait ends at the third.
  bool KeepWaiting() { return --framesLeft > 0; }
};

class LoaderHost : public engine::MonoBehaviour {
 public:
  // The value -1 means not reached, which cannot be confused with a real frame number.
  int doneAt = -1;
  int sharedDoneAt = -1;
  Task Load() {
    Loader loader;
    co_await loader;
    doneAt = engine::Time::GetFrameCount();
    // The same protocol works through a shared pointer. The fresh loader needs three more frames,
    // so the task that reached frame 3 goes on at frame 6.
    co_await std::make_shared<Loader>();
    sharedDoneAt = engine::Time::GetFrameCount();
  }
};

// Members are built in the order of declaration, so the player has to stay above host, whose
// initializer already creates an object.
struct TaskTest : testing::Test {
  engine::Player player;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(TaskTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
  Task task = host->StartCoroutine(host->Steps("s", 2));
  EXPECT_EQ(host->journal, (Journal{"s0@0"}));
  EXPECT_TRUE(task.IsRunning());
  player.Tick(2);
  // The task's step sits between Update and LateUpdate in both frames. The two steps use frames 0
  // and 1, and the end is reached in frame 2.
  EXPECT_EQ(host->journal, (Journal{"s0@0", "Update1", "s1@1", "LateUpdate1", "Update2", "s.end@2", "LateUpdate2"}));
  EXPECT_EQ(task.GetStatus(), engine::TaskStatus::Finished);
}

TEST_F(TaskTest, AwaitedChildStartsAtOnceAndParentGoesOnInTheSameFrame) {
  host->StartCoroutine(host->Parent());
  EXPECT_EQ(host->journal, (Journal{"parent-start", "c.child-start"}));
  host->journal.clear();
  player.Tick(1);
  // One Tick carries the chain through the end of the child, the rest of the parent and a whole
  // second child, since none of these waits again.
  EXPECT_EQ(host->journal, (Journal{"Update1", "c.child-end@1", "parent-after@1", "immediate-child", "parent-end",
                                    "LateUpdate1"}));
}

TEST_F(TaskTest, AwaitingASeparateTaskAndAStoppedOne) {
  Task other = host->StartCoroutine(host->Steps("o", 1));
  host->StartCoroutine(host->AwaitOther(other));
  player.Tick(1);
  // The awaited task was started first and ends first in frame 1. The waiting one sees that in the
  // same frame.
  EXPECT_EQ(host->journal, (Journal{"o0@0", "await-other", "Update1", "o.end@1", "other-ended@1", "LateUpdate1"}));

  host->journal.clear();
  Task forever = host->StartCoroutine(host->Forever("f"));
  host->StartCoroutine(host->AwaitOther(forever));
  host->StopCoroutine(forever);
  EXPECT_EQ(forever.GetStatus(), engine::TaskStatus::Stopped);
  player.Tick(1);
  // Stopping destroys the frame at once, before Update2, but the task waiting on it goes on only
  // with the next frame. A stopped task releases its waiters just as a finished one does.
  EXPECT_EQ(host->journal, (Journal{"f.tick", "await-other", "f.frame-gone", "Update2", "other-ended@2", "LateUpdate2"}));
  // An ended task awaited later does not wait at all.
  host->journal.clear();
  host->StartCoroutine(host->AwaitOther(forever));
  // The frame number is still 2 because no Tick came in between: the whole task ran inside
  // StartCoroutine.
  EXPECT_EQ(host->journal, (Journal{"await-other", "other-ended@2"}));
}

TEST_F(TaskTest, ExceptionEndsTheWholeChainAndIsLoggedOnce) {
  test_support::ConsoleCapture console(false);
  Task root = host->StartCoroutine(host->Thrower(2));
  player.Tick(1);
  EXPECT_EQ(root.GetStatus(), engine::TaskStatus::Failed);
  // Three frames are unwound, but the exception is reported once for the chain, with the name of
  // the object that owns it.
  EXPECT_EQ(console.Count(engine::LogType::Exception), 1u);
  ASSERT_EQ(console.Entries().size(), 1u);
  EXPECT_EQ(console.Entries()[0].text, "broken step");
  EXPECT_EQ(console.Entries()[0].contextName, "host");
  // The frames go from the inside out, and LateUpdate still runs: a failing task does not end the
  // player's frame.
  EXPECT_EQ(host->journal, (Journal{"Update1", "thrower0.frame-gone", "thrower1.frame-gone", "thrower2.frame-gone",
                                    "LateUpdate1"}));
  player.Tick(2);
  EXPECT_EQ(player.GetRunningTaskCount(), 0u);
}

TEST_F(TaskTest, InactiveInHierarchyStopsTasksButDisablingDoesNot) {
  Task task = host->StartCoroutine(host->Forever("f"));
  host->SetEnabled(false);
  player.Tick(1);
  EXPECT_TRUE(task.IsRunning());
  // One tick comes from the start and one from frame 1, so a disabled component keeps its tasks
  // going.
  EXPECT_EQ(std::count(host->journal.begin(), host->journal.end(), "f.tick"), 2);
  host->SetEnabled(true);
  host->GetGameObject()->SetActive(false);
  EXPECT_EQ(task.GetStatus(), engine::TaskStatus::Stopped);
  EXPECT_EQ(host->journal.back(), "f.frame-gone") << "the frame goes at once";
  // Reactivating the object does not bring its task back. The three frames below add no tick.
  host->GetGameObject()->SetActive(true);
  host->journal.clear();
  player.Tick(3);
  EXPECT_EQ(std::count(host->journal.begin(), host->journal.end(), "f.tick"), 0) << "a stopped task never resumes";
  // A parent being deactivated stops the tasks of its subtree, and new starts are refused.
  GameObject* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent)->AddComponent<Host>();
  Task childTask = child->StartCoroutine(child->Forever("c"));
  parent->SetActive(false);
  EXPECT_EQ(childTask.GetStatus(), engine::TaskStatus::Stopped);
  test_support::ConsoleCapture console(false);
  // Calling Forever only makes the task, and its body waits for StartCoroutine. As the start is
  // refused, "r.tick" is not written, and the caller gets a handle that is already stopped instead
  // of an empty one.
  Task refused = child->StartCoroutine(child->Forever("r"));
  EXPECT_EQ(refused.GetStatus(), engine::TaskStatus::Stopped);
  EXPECT_TRUE(console.Contains("Cannot start a task because the game object 'child' is inactive"));
  EXPECT_EQ(std::count(child->journal.begin(), child->journal.end(), "r.tick"), 0);
}

TEST_F(TaskTest, DestroyStopsTasksEvenWhenATaskDestroysItsOwnObject) {
  Task a = host->StartCoroutine(host->Forever("a"));
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  Task b = other->StartCoroutine(other->DestroysOwnObject());
  // The task destroyed its owner during its first step, so it is already stopped when
  // StartCoroutine returns.
  EXPECT_EQ(b.GetStatus(), engine::TaskStatus::Stopped);
  EXPECT_EQ(other->journal, (Journal{"before-destroy", "after-destroy"}));
  // Destroy is deferred, unlike DestroyImmediate: the task still counts as running until the next
  // frame has carried the destruction out.
  engine::Destroy(host->GetGameObject());
  EXPECT_TRUE(a.IsRunning());
  player.Tick(1);
  EXPECT_EQ(a.GetStatus(), engine::TaskStatus::Stopped);
  player.Tick(2);
  EXPECT_EQ(player.GetRunningTaskCount(), 0u);
}

TEST_F(TaskTest, TimedConditionAndEndOfFrameWaits) {
  host->StartCoroutine(host->Waits());
  // The step of 0.125 is exact in binary, so the sums carry no rounding error: 4 * 0.125 = 0.5.
  player.Tick(8, 0.125);  // 0.5 s of game time reached at frame 4
  host->flag = true;
  player.Tick(2, 0.125);
  const Journal& j = host->journal;
  // Gives the position of an entry in the journal, or the journal's size if it is absent. The size
  // is therefore the mark for "missing" below.
  auto at = [&](const std::string& text) { return std::find(j.begin(), j.end(), text) - j.begin(); };
  const auto missing = static_cast<long>(j.size());
  ASSERT_NE(at("seconds@4"), missing);
  EXPECT_EQ(at("end-of-frame@4"), at("LateUpdate4") + 1) << "the end of the same frame, after LateUpdate";
  // The flag was false through frame 8 and was set between the two calls, so frame 9 is the first
  // that can see it.
  EXPECT_NE(at("until@9"), missing);
  // Game time stands still with a time scale of 0.
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartCoroutine(other->Waits());
  engine::Time::SetTimeScale(0);
  // Twenty frames would be 2.5 s at normal speed, but with a scale of 0 the wait makes no
  // progress.
  player.Tick(20, 0.125);
  EXPECT_EQ(std::count_if(other->journal.begin(), other->journal.end(),
                          [](const std::string& s) { return s.rfind("seconds", 0) == 0; }),
            0);
  // Back to normal speed, five frames give 0.625 s, which is enough for the 0.5 s wait. The scale
  // is also reset for the tests that follow.
  engine::Time::SetTimeScale(1);
  player.Tick(5, 0.125);
  EXPECT_EQ(std::count_if(other->journal.begin(), other->journal.end(),
                          [](const std::string& s) { return s.rfind("seconds", 0) == 0; }),
            1);
}

TEST_F(TaskTest, PredicatesThatOwnTheirCapturesAreReleasedOnce) {
  host->StartCoroutine(host->WaitsOnAnOwningPredicate());
  // Eight frames take the task past its end at frame 5, so its frame and the predicates are gone
  // before the weak pointer is checked.
  player.Tick(8);
  const Journal& j = host->journal;
  EXPECT_NE(std::find(j.begin(), j.end(), "owning-until@3"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "owning-while@5"), j.end());
  EXPECT_TRUE(host->watched.expired());
}

TEST_F(TaskTest, KeepWaitingObjectsAreAwaitable) {
  auto* loader = GameObject::Create("loader")->AddComponent<LoaderHost>();
  loader->StartCoroutine(loader->Load());
  player.Tick(6);
  EXPECT_EQ(loader->doneAt, 3);
  EXPECT_EQ(loader->sharedDoneAt, 6);
}

TEST_F(TaskTest, InvokeAndRepeatingInvokeWithCancel) {
  Journal calls;
  host->Invoke("once", 0.25f, [&] { calls.push_back("once@" + std::to_string(engine::Time::GetFrameCount())); });
  host->InvokeRepeating("rep", 0.5f, 0.25f,
                        [&] { calls.push_back("rep@" + std::to_string(engine::Time::GetFrameCount())); });
  EXPECT_TRUE(host->IsInvoking("rep"));
  player.Tick(5, 0.125);
  // 0.25 s is two frames of 0.125 and 0.5 s is four. The repeat then comes every two frames, so
  // the next call is due at frame 6.
  EXPECT_EQ(calls, (Journal{"once@2", "rep@4"}));
  player.Tick(2, 0.125);
  EXPECT_EQ(calls.back(), "rep@6");
  host->CancelInvoke("rep");
  // Asked without a name, this covers all pending calls, so it also shows that "once" was dropped
  // after it fired.
  EXPECT_FALSE(host->IsInvoking());
  player.Tick(10, 0.125);
  EXPECT_EQ(calls.size(), 3u);
  test_support::ConsoleCapture console(false);
  // A repeat rate of 0 is refused with a message, and nothing is scheduled.
  host->InvokeRepeating("bad", 0, 0);
  EXPECT_TRUE(console.Contains("repeat rate"));
  EXPECT_FALSE(host->IsInvoking("bad"));
}

class ByName : public engine::MonoBehaviour {
 public:
  Journal names;
  // Receives the names of invokes that were started without a callable.
  void OnInvoke(const std::string& name) override { names.push_back(name); }
};

TEST(TaskInvoke, WithoutACallableDispatchesByNameAndDiesWithTheOwner) {
  engine::Player player;
  auto* byName = GameObject::Create("n")->AddComponent<ByName>();
  byName->Invoke("Later", 0.05f);
  player.Tick(2, 0.05);
  EXPECT_EQ(byName->names, (Journal{"Later"}));
  byName->InvokeRepeating("Tick", 0, 0.05f);
  player.Tick(1, 0.05);
  // Holds the component in memory past the destruction of its object, so that its list can still
  // be read at the end.
  std::shared_ptr<ByName> keep = engine::Ref<ByName>(byName).Lock();
  engine::DestroyImmediate(byName->GetGameObject());
  player.Tick(3, 0.05);
  // The repeating call came once, in the frame before the destruction. The three frames after it
  // add nothing, so pending invokes end with their owner.
  EXPECT_EQ(keep->names, (Journal{"Later", "Tick"}));
}

}  // namespace

namespace {

TEST_F(TaskTest, StopAllStopsOnlyTheOwnersTasksAndChildren) {
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  Task mine = host->StartCoroutine(host->Forever("m"));
  Task parent = host->StartCoroutine(host->Parent());  // waits on its child
  Task theirs = other->StartCoroutine(other->Forever("t"));
  // Host has its endless task, the parent and the parent's child, and the other object has one: an
  // awaited child is counted as a task of its own.
  EXPECT_EQ(player.GetRunningTaskCount(), 4u);
  host->StopAllCoroutines();
  EXPECT_EQ(mine.GetStatus(), engine::TaskStatus::Stopped);
  EXPECT_EQ(parent.GetStatus(), engine::TaskStatus::Stopped);
  EXPECT_TRUE(theirs.IsRunning());
  player.Tick(2);
  EXPECT_EQ(player.GetRunningTaskCount(), 1u);
  // The child would have ended in frame 1 and let the parent go on, so the missing entry shows
  // that the stop reached the chain.
  EXPECT_EQ(std::count(host->journal.begin(), host->journal.end(), "parent-after@1"), 0);
}

TEST(Frame, NestedFrameIsRefused) {
  engine::Player player;
  test_support::ConsoleCapture console(false);
  int inner = 0;
  player.AddPhaseHandler(engine::FramePhase::Update, [&] {
    // The inner call runs while the outer frame is in progress. It must return something other
    // than 1, the number of frames asked for, and leave the frame count alone.
    if (player.Tick(1) == 1) ++inner;
  });
  player.Tick(2);
  EXPECT_EQ(engine::Time::GetFrameCount(), 2);
  EXPECT_EQ(inner, 0);
  // The handler runs once in each of the two outer frames, and each refusal logs its own error.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "cannot be run from inside a frame"), 2u);
}

}  // namespace
