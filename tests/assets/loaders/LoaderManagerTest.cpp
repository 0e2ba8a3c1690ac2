// The loader manager and loader groups: registration on first use, one loader per path, the
// running limit and waiting order, next-frame delivery, group completion and reference counts.
#include <algorithm>
#include <stdexcept>

#include "core/app/ManagerNames.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/assets/AsyncOperation.h"
#include "tests/assets/LoaderFixture.h"

namespace club::test {
namespace {

bool Contains(const std::vector<LoaderPtr>& list, const LoaderPtr& loader) {
  return std::find(list.begin(), list.end(), loader) != list.end();
}

class LoaderManagerTest : public LoaderFixture {
 protected:
  // The load queue is a singleton that outlives the test, so the step count changed by
  // OneStepPerFrame has to be set back here or later tests would load at one step per frame.
  ~LoaderManagerTest() override { engine::AsyncLoadQueue::Instance().SetStepsPerFrame(16); }

  // Bundles "item/<i>.bundle" for i in 0 .. count - 1.
  void Bundles(int count) {
    // The sources have to be written before BuildBundles runs, since it packs what is there at
    // that moment.
    for (int i = 0; i < count; ++i) TextBundle(Path(i), "text " + std::to_string(i));
    BuildBundles();
  }
  static std::string Path(int i) { return "item/" + std::to_string(i) + ".bundle"; }
  // One bundle load finishes per frame.
  static void OneStepPerFrame() { engine::AsyncLoadQueue::Instance().SetStepsPerFrame(1); }
};

// The order matters: the facade is asked first, while no manager is registered, and only
// LoaderManager::Instance creates one. Asking the facade alone gives null and an error in the log.
TEST_F(LoaderManagerTest, TheFirstInstanceRegistersTheManagerThatTheFacadeThenFinds) {
  AppFacade& facade = AppFacade::Instance();
  EXPECT_EQ(facade.LoaderManager(), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "GetManager Failed,Manager not Add or StartUp yet : LoaderManager"),
            1u);
  // Drops the expected error, so the zero below speaks for Instance() alone.
  console.Clear();
  LoaderManager* manager = LoaderManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
  EXPECT_EQ(facade.LoaderManager(), manager);
  EXPECT_EQ(facade.FindManagerComponent(ManagerNames::Loader), manager);
  EXPECT_EQ(LoaderManager::Instance(), manager);
  EXPECT_EQ(manager->GetGameObject()->GetName(), "LoaderManager");
  EXPECT_EQ(manager->GetGameObject()->GetScene(),
            engine::SceneManager::Current()->GetDontDestroyOnLoadScene());
  EXPECT_EQ(LoaderManager::MaxRunning, 10);
  EXPECT_EQ(manager->Load("", {}, false, AssetType_Default, Type_Default, false), nullptr);
}

TEST_F(LoaderManagerTest, AfterTheShutdownThereIsNoManagerAndGroupsAreEmptyButStillFire) {
  Bundles(1);
  LoaderPtr running = Load(Path(0));
  ASSERT_FALSE(running->IsDone);
  std::string seen;
  // Joins the load already in progress for the same path, so the callback can read the error that
  // the shutdown gives to the shared loader.
  auto pending = LoaderGroup::Create(
      {Path(0)}, LoaderGroupCallback([&](LoaderGroup* group) { seen = group->GetLoader(0)->Error; }), false,
      AssetType_Default, Type_Default, false);
  // Ends the open loads before it returns: the checks below hold without a tick in between.
  AppFacade::Instance().ShutdownAll();
  EXPECT_EQ(LoaderManager::Instance(), nullptr);
  // Loads in progress end with the shutdown's error and their groups fire.
  EXPECT_TRUE(running->IsDone);
  EXPECT_EQ(running->Error, LoaderManager::ShutdownError);
  EXPECT_EQ(seen, LoaderManager::ShutdownError);
  EXPECT_TRUE(pending->HasError());

  Tick();  // the manager's object goes at the end of the frame
  console.Clear();
  EXPECT_EQ(LoaderManager::Instance(), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Manager not Add or StartUp yet : LoaderManager"),
            1u);
  int fired = 0;
  // Without a manager no loader can be made, so the group has a count of 0 and is done at once.
  // Its callback still waits for a later frame and runs once, so callers need no special case
  // after a shutdown.
  auto group = LoaderGroup::Create({Path(0)}, LoaderGroupCallback([&](LoaderGroup*) { ++fired; }), false,
                                   AssetType_Default, Type_Default, false);
  EXPECT_EQ(group->Count(), 0);
  EXPECT_TRUE(group->IsDone());
  EXPECT_EQ(fired, 0);
  Tick(3);
  EXPECT_EQ(fired, 1);
}

TEST_F(LoaderManagerTest, ElevenRequestsStartTenAndTheEleventhWhenOneFinishes) {
  Bundles(11);
  OneStepPerFrame();
  std::vector<LoaderPtr> loaders;
  // Indexes 0 to 9 fill the ten running places and index 10 has to wait.
  for (int i = 0; i < 11; ++i) loaders.push_back(Load(Path(i)));
  EXPECT_EQ(Manager()->Running().size(), 10u);
  ASSERT_EQ(Manager()->Waiting().size(), 1u);
  EXPECT_EQ(Manager()->Waiting()[0], loaders[10]);
  // One load ends and its place is filled within the same frame: 10 - 1 + 1 leaves ten running and
  // none waiting.
  Tick();
  EXPECT_EQ(Manager()->Finished().size(), 1u);
  EXPECT_EQ(Manager()->Running().size(), 10u);
  EXPECT_TRUE(Manager()->Waiting().empty());
  EXPECT_TRUE(Contains(Manager()->Running(), loaders[10]));
  // Ten loads are left at one per frame, so twelve frames are enough. The short steps add up to
  // only 0.12 s, which keeps the finished loaders from reaching the end of their hold and leaving
  // the list before they are counted.
  Tick(12, 0.01);
  EXPECT_EQ(Manager()->Finished().size(), 11u);
  for (const LoaderPtr& loader : loaders) EXPECT_EQ(loader->Error, "");
}

TEST_F(LoaderManagerTest, WaitingLoadersStartByTypeThenByTheMostRecentRequest) {
  Bundles(14);
  OneStepPerFrame();
  // These take all ten running places, so the four requests that follow must queue and their order
  // can be seen.
  for (int i = 0; i < 10; ++i) Load(Path(i));
  LoaderPtr audioOld = Load(Path(10), {}, AssetType_Audio);
  LoaderPtr object = Load(Path(11), {}, AssetType_Object);
  LoaderPtr audioNew = Load(Path(12), {}, AssetType_Audio);
  LoaderPtr audioLast = Load(Path(13), {}, AssetType_Audio);
  // Asking again for a waiting path moves it ahead of the older ones of its type.
  EXPECT_EQ(Load(Path(10), {}, AssetType_Audio), audioOld);
  std::vector<LoaderPtr> started;
  // Each frame frees one place, so at most one waiting loader starts per frame and the order of
  // first sight in Running is the order of starting.
  for (int frame = 0; frame < 4; ++frame) {
    Tick();
    for (const LoaderPtr& loader : {audioOld, object, audioNew, audioLast}) {
      if (Contains(Manager()->Running(), loader) && !Contains(started, loader)) started.push_back(loader);
    }
  }
  // The object request goes first although an audio request is older. Among the audio loaders the
  // latest request wins: path 10 was asked for again last, then come 13 and 12.
  EXPECT_EQ(started, (std::vector<LoaderPtr>{object, audioOld, audioLast, audioNew}));
}

TEST_F(LoaderManagerTest, ASecondRequestOfARunningPathSharesTheLoaderAndBothCallAfterTheManager) {
  Bundles(1);
  std::vector<std::string> calls;
  auto callback = [&](const char* name) {
    return LoaderCallback([this, &calls, name](BaseLoader* loader) {
      // Looks at the manager's own list from inside the callback, which shows whether the manager
      // had already moved the loader to Finished when the requester was called.
      const auto& finished = Manager()->Finished();
      const bool bookkept = std::any_of(finished.begin(), finished.end(),
                                        [loader](const LoaderPtr& entry) { return entry.get() == loader; });
      calls.push_back(std::string(name) + (bookkept ? " after" : " before"));
    });
  };
  LoaderPtr first = Load(Path(0), callback("first"));
  LoaderPtr second = Load(Path(0), callback("second"));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Sequence, 1);
  Tick(3);
  // Requesters sharing a loader are called in the order of their requests, and both find the
  // bookkeeping complete.
  EXPECT_EQ(calls, (std::vector<std::string>{"first after", "second after"}));
}

TEST_F(LoaderManagerTest, ARequestOfAFinishedPathCallsBackNextFrameHoldingTheLoader) {
  Bundles(1);
  LoaderPtr loader = Load(Path(0));
  Tick(2);
  ASSERT_TRUE(loader->IsDone);
  int called = 0;
  int countSeen = -1;
  // The finished loader is handed back at once but the callback is not run inside the request, so
  // a caller can store the result before its callback needs it.
  EXPECT_EQ(Load(Path(0), LoaderCallback([&](BaseLoader* done) {
                   ++called;
                   countSeen = done->RefCount();
                 })),
            loader);
  EXPECT_EQ(called, 0);
  // The pending callback holds one reference, so the loader cannot be released before the
  // delivery. The count is 1 while waiting, 1 inside the callback and 0 afterwards.
  EXPECT_EQ(loader->RefCount(), 1);
  Tick();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(countSeen, 1);
  EXPECT_EQ(loader->RefCount(), 0);
  // A throwing late requester is logged; the hold is still given back.
  Load(Path(0), LoaderCallback([](BaseLoader*) { throw std::runtime_error("late requester broke"); }));
  Tick();
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "late requester broke"), 1u);
  EXPECT_EQ(loader->RefCount(), 0);
}

TEST_F(LoaderManagerTest, AGroupOfFailedPathsFiresWithTheErrorAndFullProgress) {
  Bundles(1);
  int fired = 0;
  // Of the four paths the empty one is dropped and the repeated one is merged, which leaves two
  // loaders.
  auto group = Manager()->LoadGroup({"item/missing.bundle", "", "item/gone.bundle", "item/missing.bundle"},
                                    LoaderGroupCallback([&](LoaderGroup* done) {
                                      ++fired;
                                      EXPECT_TRUE(done->IsDone());
                                    }),
                                    false, AssetType_Player, Type_Default, false,
                                    std::vector<std::any>{std::string("hat"), 7});
  EXPECT_EQ(group->Count(), 2);
  // A missing file fails inside the request: the group's handler is delivered next frame.
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(group->GetLoader(2), nullptr);
  EXPECT_EQ(group->GetLoader(-1), nullptr);
  EXPECT_EQ(group->GetArg<std::string>(0), "hat");
  EXPECT_EQ(group->GetArg<int>(1), 7);
  // A wrong type or an index past the end gives the default value of the type asked for instead of
  // throwing: the 7 read as a string is "", and index 5 read as an int is 0.
  EXPECT_EQ(group->GetArg<std::string>(1), "");
  EXPECT_EQ(group->GetArg<int>(5), 0);
  Tick(3);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(group->HasError());
  // Failed loaders count as finished ones, so two failures out of two give 1.0. Success has to be
  // read from HasError, not from the progress.
  EXPECT_EQ(group->Progress(), 1.0f);
  EXPECT_EQ(group->DoneCount(), 2);
  // Nobody retained the group: its references went back right after its callback.
  EXPECT_EQ(group->GetLoader(0)->RefCount(), 0);
  EXPECT_EQ(group->Args()->size(), 2u);
}

TEST_F(LoaderManagerTest, AnEmptyGroupIsDoneAtOnceAndFiresOnceOneFrameLater) {
  int fired = 0;
  auto group = Manager()->LoadGroup({"", ""}, LoaderGroupCallback([&](LoaderGroup*) {
                                      // Counted before the throw, so a second delivery would show
                                      // even though the callback fails each time.
                                      ++fired;
                                      throw std::runtime_error("empty group callback broke");
                                    }),
                                    false, AssetType_Default, Type_Default, false, std::vector<std::any>{});
  EXPECT_TRUE(group->IsDone());
  EXPECT_FALSE(group->HasError());
  // With no loaders the progress stays 0 although the group is done, so a wait must test IsDone
  // and not a progress of 1.
  EXPECT_EQ(group->Progress(), 0.0f);
  // An empty argument list reads back as null, not as an empty vector.
  EXPECT_EQ(group->Args(), nullptr);
  EXPECT_EQ(fired, 0);
  Tick();
  EXPECT_EQ(fired, 1);
  Tick(5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(group->Progress(), 0.0f);
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "empty group callback broke"), 1u);
}

TEST_F(LoaderManagerTest, AGroupGivesEachLoaderReferenceBackOnceHoweverOftenItIsReleased) {
  // A shader bundle is not released by time, so the loader stays in Finished and its reference
  // count can be followed to the end.
  TextBundle("shader/shaders.bundle", "gray");
  BuildBundles();
  auto group = LoaderGroup::Create({"shader/shaders.bundle", "shader/shaders.bundle"}, {}, false,
                                   AssetType_Default, Type_Default, false);
  // The same path twice makes one loader and takes one reference, so only one may be given back.
  ASSERT_EQ(group->Count(), 1);
  BaseLoader* loader = group->GetLoader(0);
  group->Retain();
  EXPECT_EQ(loader->RefCount(), 1);
  Tick(3);
  ASSERT_TRUE(group->IsDone());
  EXPECT_EQ(loader->RefCount(), 1);  // the group is retained
  group->Release();
  EXPECT_EQ(loader->RefCount(), 0);
  group->Retain();
  group->Release();
  group->Release();
  // Neither another retain and release, a surplus release nor a negative count reaches the loader
  // again; otherwise its count would fall below 0 and could cancel the reference of another
  // holder.
  group->SetRefCount(-3);
  EXPECT_EQ(loader->RefCount(), 0);
  EXPECT_EQ(Manager()->Finished().size(), 1u);
}

TEST_F(LoaderManagerTest, WaitRoutineEndsTheFrameAfterItFindsTheGroupDone) {
  Bundles(2);
  auto group = LoaderGroup::Create({Path(0), Path(1)}, {}, false, AssetType_Default, Type_Default, false);
  auto* host = engine::GameObject::Create("waiter")->AddComponent<engine::MonoBehaviour>();
  engine::Task wait = host->StartCoroutine(group->WaitRoutine());
  int frames = 0;
  // The limit of 20 frames turns a group that never ends into a failed check instead of an endless
  // loop.
  while (!group->IsDone() && frames < 20) {
    Tick();
    ++frames;
  }
  ASSERT_TRUE(group->IsDone());
  // The coroutine has not ended in the frame in which the group became done; it needs one more
  // tick. Code that waits on it therefore runs a frame later than the group's own state shows.
  EXPECT_FALSE(wait.IsDone());
  Tick();
  EXPECT_TRUE(wait.IsDone());
  // The main loader gives its reference up and will unload all its objects.
  group->ReleaseMainLoader();
  // Either the flag is set on a loader that still lives, or the loader has already been released
  // and reset, which shows as an empty path.
  EXPECT_TRUE(group->GetLoader(0)->UnloadAllOnRelease || group->GetLoader(0)->Path.empty());
}

}  // namespace
}  // namespace club::test
