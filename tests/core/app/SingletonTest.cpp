/*
 * Covers three ways to get one shared object: a component singleton tied to the scene, a plain
 * lazily built one, and a named host for coroutines. The component singleton moves from absent to
 * live to released, and released is final for its type, so each case takes its own Manager<N>.
 * Hook counters show how often set-up and release ran, and ticks of the player separate what
 * happens at once from what waits for the end of the frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/app/CoroutineHost.h"
#include "core/app/MonoBehaviourSingle.h"
#include "core/app/SingletonBase.h"
#include "platform/engine/Engine.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

using TessorEngine::Utility::MonoBehaviourSingle;

struct Counts {
  int inits = 0;
  int releases = 0;
};

// One manager type per case: the released state is final for the process.
template <int N>
class Manager : public MonoBehaviourSingle<Manager<N>> {
 public:
  // A static member of a class template exists once per N, so the cases do not disturb each
  // other's counts.
  static inline Counts counts;

 protected:
  void OnInit() override { ++counts.inits; }
  void OnRelease() override { ++counts.releases; }
};

class SingletonTest : public ::testing::Test {
 protected:
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(SingletonTest, FirstReadMakesAPersistentObjectNamedAfterTheType) {
  using M = Manager<1>;
  M* instance = M::Instance();
  ASSERT_NE(instance, nullptr);
  // The object takes the bare type name without the template argument, so every Manager<N> would
  // use this same name.
  EXPECT_EQ(instance->GetGameObject()->GetName(), "!_Manager");
  EXPECT_EQ(instance->GetGameObject()->GetScene(), player.GetScenes().GetDontDestroyOnLoadScene());
  EXPECT_EQ(M::counts.inits, 1);
  EXPECT_EQ(M::GetInstance(), instance);
  EXPECT_TRUE(M::HasInstance());
  EXPECT_TRUE(M::IsAlive());
  EXPECT_EQ(instance->GetGameObject()->template GetComponents<M>().size(), 1u);
}

TEST_F(SingletonTest, AComponentAlreadyInTheSceneIsAdopted) {
  using M = Manager<2>;
  engine::GameObject* object = engine::GameObject::Create("Existing");
  M* component = object->AddComponent<M>();
  // Counted after the component exists, so an unchanged count later means that Instance made no
  // object of its own.
  const std::size_t roots = player.GetScenes().GetActiveScene()->GetRootCount();
  EXPECT_EQ(M::Instance(), component);
  // Forgetting the reference: the next read finds the same component in the scene again.
  EXPECT_EQ(M::a(), "check");
  EXPECT_FALSE(M::HasInstance());
  EXPECT_EQ(M::Instance(), component);
  EXPECT_EQ(player.GetScenes().GetActiveScene()->GetRootCount(), roots);
  EXPECT_EQ(player.GetScenes().GetDontDestroyOnLoadScene()->GetRootCount(), 0u);
  // Finding the same component a second time does not repeat its set-up.
  EXPECT_EQ(M::counts.inits, 1);
}

TEST_F(SingletonTest, CreateOnALiveSingletonLogsAndStillCallsBack) {
  using M = Manager<3>;
  // The first Create finds no instance and logs nothing; only the second one reports.
  M* first = M::Create();
  EXPECT_EQ(console.CountContaining("is Init before Create"), 0u);
  M* seen = nullptr;
  EXPECT_EQ(M::Create([&](M* instance) { seen = instance; }), first);
  // The callback receives the existing instance, so a caller that relies on it still gets to run.
  EXPECT_EQ(seen, first);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "test.(anonymous namespace).Manager is Init before Create"),
            1u);
}

TEST_F(SingletonTest, ReleaseIsFinal) {
  using M = Manager<4>;
  M* instance = M::Instance();
  engine::GameObject* object = instance->GetGameObject();
  instance->Release();
  EXPECT_EQ(M::counts.releases, 1);
  EXPECT_TRUE(M::IsReleased());
  EXPECT_FALSE(M::IsAlive());
  EXPECT_FALSE(M::HasInstance());
  EXPECT_TRUE(engine::IsAlive(object)) << "only the component goes";
  EXPECT_EQ(M::GetInstance(), nullptr);
  EXPECT_EQ(M::Instance(), nullptr);
  // GetInstance and Instance each log once after the release.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "SingletonMonoBehaviour<Manager> is Released."),
            2u);
  M::ReleaseSingle();  // nothing left to release
  EXPECT_EQ(M::counts.releases, 1);
}

TEST_F(SingletonTest, DestroyingTheInstanceReleasesOnceAndReleaseRunsTheHookAgain) {
  using M = Manager<5>;
  M* instance = M::Instance();
  engine::DestroyImmediate(instance);
  EXPECT_TRUE(M::IsReleased());
  EXPECT_EQ(M::counts.releases, 1);
  // Valid only because no tick has run since DestroyImmediate.
  instance->Release();  // memory stays until the frame ends
  // Release does not check whether the type is already released before it runs the hook, unlike
  // ReleaseExisting, which leaves a released type alone.
  EXPECT_EQ(M::counts.releases, 2);
  EXPECT_EQ(M::Instance(), nullptr);
}

TEST_F(SingletonTest, ASecondComponentNeitherReplacesNorReleasesTheInstance) {
  using M = Manager<6>;
  M* instance = M::Instance();
  engine::GameObject* other = engine::GameObject::Create("Other");
  M* second = other->AddComponent<M>();
  // OnInit runs for each component, not once per type, so set-up code must cope with a duplicate
  // that never becomes the instance.
  EXPECT_EQ(M::counts.inits, 2);
  EXPECT_EQ(M::Instance(), instance);
  // Release is tied to the component that is the instance: destroying the duplicate neither marks
  // the type nor runs the hook.
  engine::DestroyImmediate(second);
  EXPECT_FALSE(M::IsReleased());
  EXPECT_EQ(M::counts.releases, 0);
  EXPECT_EQ(M::Instance(), instance);
}

TEST_F(SingletonTest, ReleaseExistingReleasesLiveTypesAndOnlyMarksTheOthers) {
  // Never made: no object, no set-up, and later reads give nothing.
  using Never = Manager<20>;
  Never::ReleaseExisting();
  EXPECT_TRUE(Never::IsReleased());
  EXPECT_EQ(Never::counts.inits, 0);
  EXPECT_EQ(Never::counts.releases, 0);
  // Proves that marking the type did not create an object just to release it.
  EXPECT_EQ(engine::GameObject::Find("!_Manager"), nullptr);
  EXPECT_EQ(Never::Instance(), nullptr);
  EXPECT_EQ(Never::counts.inits, 0);

  // Live: released as by Release.
  using Live = Manager<21>;
  // A Ref turns false once its component is destroyed; a raw pointer could not show that.
  const engine::Ref<Live> live(Live::Instance());
  Live::ReleaseExisting();
  EXPECT_TRUE(Live::IsReleased());
  EXPECT_FALSE(live);
  EXPECT_EQ(Live::counts.releases, 1);

  // A component waiting in a scene, never read as the instance, is found and released.
  using Waiting = Manager<22>;
  Waiting::ResetForTests();
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  const engine::Ref<Waiting> waiting(holder->AddComponent<Waiting>());
  // AddComponent has already made the component the instance, so without this second reset the
  // test would only repeat the live case.
  Waiting::ResetForTests();  // forget the adoption: the component only sits in the scene
  Waiting::ReleaseExisting();
  EXPECT_TRUE(Waiting::IsReleased());
  EXPECT_FALSE(waiting);
  EXPECT_EQ(Waiting::counts.releases, 1);

  // Already released: left alone (the hook does not run again).
  Live::ReleaseExisting();
  EXPECT_EQ(Live::counts.releases, 1);
}

TEST_F(SingletonTest, ScriptChecksReportTheState) {
  using M = Manager<7>;
  EXPECT_EQ(M::b(), "check");
  EXPECT_EQ(M::e(), "check");
  EXPECT_EQ(M::c(), "check");
  M::Instance();
  EXPECT_EQ(M::c(), "");
  EXPECT_EQ(M::d(), "check");
  EXPECT_TRUE(M::IsReleased());
}

class Shared : public SingletonBase<Shared> {
 public:
  Shared() {
    constructed.fetch_add(1);
    // Widens the window in which a second thread could also construct.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Atomic because several threads could be inside the constructor at once if the guard failed.
  static inline std::atomic<int> constructed{0};
};

TEST(SingletonBaseTest, ManyThreadsAtOnceMakeOneInstance) {
  constexpr int Threads = 16;
  // Holds every thread until all 16 have arrived, so that their first calls to GetInstance overlap
  // as far as possible.
  std::barrier start(Threads);
  std::vector<Shared*> seen(Threads, nullptr);
  {
    // The inner scope joins the threads on leaving, so all slots are written before they are read
    // below.
    std::vector<std::jthread> threads;
    for (int i = 0; i < Threads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        // Each thread writes a slot of its own in a vector that is already full size, so no lock
        // is needed.
        seen[static_cast<std::size_t>(i)] = Shared::GetInstance();
      });
    }
  }
  EXPECT_EQ(Shared::constructed.load(), 1);
  for (Shared* instance : seen) EXPECT_EQ(instance, seen.front());
  // Raises the constructed count to 2, so it has to come after the check for 1.
  Shared own;  // made with the constructor: not the shared instance
  EXPECT_NE(&own, Shared::GetInstance());
}

// Never ends by itself; it stops only when its host goes. The pointer has to stay valid for as
// long as the host is ticked.
engine::Task CountFrames(int* frames) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*frames;
  }
}

TEST_F(SingletonTest, CoroutineHostRunsTasksOnAPersistentObject) {
  CoroutineHost* host = CoroutineHost::Create("HttpManager_NoThread");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetGameObject()->GetName(), "HttpManager_NoThread");
  EXPECT_EQ(host->GetGameObject()->GetScene(), player.GetScenes().GetDontDestroyOnLoadScene());
  int frames = 0;
  host->StartCoroutine(CountFrames(&frames));
  player.Tick(3);
  EXPECT_EQ(frames, 3);
  engine::Destroy(host->GetGameObject());  // at the end of the next frame
  player.Tick(1);
  // Taken after the frame that destroys the host, so the test does not depend on whether the task
  // still ran in that frame.
  const int atDestroy = frames;
  player.Tick(3);
  EXPECT_EQ(frames, atDestroy);
}

}  // namespace
}  // namespace club::test
