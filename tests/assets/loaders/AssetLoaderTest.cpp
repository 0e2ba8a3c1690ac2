/*
 * Drives the asset loader through small bundles built on disk and checks when a request finishes,
 * what it holds and what is left behind when it fails. A request with priority below 1 finishes
 * inside the call; others wait in a queue that the player's ticks drain under per-frame budgets.
 * Finished requests are recorded with the frame they ended in, so that order and timing can be
 * compared exactly. The remaining cases cover dropped, failing and refused requests, the request
 * pool, batches, and the reference counts behind owners, preloads and bundles.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/loaders/AssetLoadBatch.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"
#include "tests/assets/BundleRootFixture.h"

namespace club::test {
namespace {

// Not a SetUp override: each test calls SetUpRoot itself before its first load, and can then
// change the loader's limits.
class AssetLoaderTest : public BundleRootFixture {
 protected:
  // Four small bundles, so that requests can go to different bundles within one frame; a.bundle
  // has two assets for tests that need a second load from the same bundle.
  void SetUpRoot() {
    Build({{"a.bundle", {"a/1", "a/2"}, {}},
           {"b.bundle", {"b/1"}, {"a.bundle"}},
           {"c.bundle", {"c/1"}, {}},
           {"d.bundle", {"d/1"}, {}}});
    root = MakeRoot();
    loader->AddBundleRoot(root);
  }
  // The callback appends path and frame to finished, so a request that is dropped leaves no entry
  // while one that fails still does. It captures the fixture, which must outlive the request.
  AssetLoadRequestPtr Load(const std::string& asset, std::int32_t priority,
                           engine::GameObject* owner = nullptr) {
    return loader->LoadAsync<engine::TextAsset>(
        PathOf(asset), owner, AssetLoadCallback([this](AssetLoadRequest* r) {
          finished.push_back(r->Path() + "@" + std::to_string(engine::Time::GetFrameCount()));
        }),
        priority);
  }
  // Expected entry for an asset that finished in the frame stored in the field; a test sets that
  // field first, or the entry ends in "@0".
  std::string At(const std::string& asset) const { return PathOf(asset) + "@" + std::to_string(frame); }

  std::shared_ptr<BundleManager> root;
  std::vector<std::string> finished;
  int frame = 0;
};

// With two loads a frame, of which one synchronous, four queued requests are split over several
// frames. Ticking one frame at a time makes each pass of the queue visible.
TEST_F(AssetLoaderTest, PrioritiesDecideBetweenAtOnceThisFrameAndAsynchronous) {
  SetUpRoot();
  loader->MaxLoadsPerFrame = 2;
  loader->MaxSyncLoadsPerFrame = 1;
  frame = engine::Time::GetFrameCount();
  AssetLoadRequestPtr now = Load("a/1", 0);  // below 1: inside the call
  EXPECT_EQ(finished, (std::vector<std::string>{At("a/1")}));
  finished.clear();

  // Queued out of order on purpose: 60, 50, 50, 200 must be served as b, d, c, a/2, the two
  // fifties in the order they were asked for.
  std::vector<AssetLoadRequestPtr> queued = {Load("c/1", 60), Load("b/1", 50), Load("d/1", 50),
                                             Load("a/2", 200)};
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(loader->QueuedCount(), 4u);
  player.Tick(1, 0.125);
  // First pass: b (lowest number, first in) loads synchronously, d asynchronously; the frame's
  // budget of two is spent, c and the always-asynchronous a/2 wait.
  frame = engine::Time::GetFrameCount();
  // The frame counter is read after the tick, so a matching entry proves that b finished within
  // that very frame.
  EXPECT_EQ(finished, (std::vector<std::string>{At("b/1")}));
  EXPECT_EQ(loader->InFlightCount(), 1u);
  EXPECT_EQ(loader->QueuedCount(), 2u);
  // Ten ticks bound the wait, so a loader that never goes idle fails the test instead of hanging
  // it.
  for (int i = 0; i < 10 && loader->IsBusy(); ++i) player.Tick(1, 0.125);
  EXPECT_FALSE(loader->IsBusy());
  ASSERT_EQ(finished.size(), 4u);
  // The path prefix is 12 characters, so what follows it is the short name, which is also the text
  // stored in the asset. With a three-character name the full path is 15 characters, the length
  // cut out below to drop the frame.
  for (const AssetLoadRequestPtr& request : queued) EXPECT_EQ(TextOf(request), request->Path().substr(12));
  // The order: b, then d (asynchronous) with c (synchronous in the second frame), a/2 last.
  EXPECT_EQ(finished[0].substr(0, 15), PathOf("b/1"));
  EXPECT_EQ(finished.back().substr(0, 15), PathOf("a/2"));

  // ForceSync overrules the priority: even 500, which would otherwise wait in the queue, finishes
  // inside the call.
  AssetLoader::Mode = AssetLoadMode::ForceSync;
  finished.clear();
  Load("c/1", 500);
  EXPECT_EQ(finished.size(), 1u);
}

// The request is dropped without finishing and without its callback. KeepWaiting must still turn
// false, or a coroutine waiting on the request would never go on.
TEST_F(AssetLoaderTest, AnOwnerDestroyedWhileQueuedSkipsTheRequest) {
  SetUpRoot();
  engine::GameObject* owner = engine::GameObject::Create("owner");
  AssetLoadRequestPtr request = Load("c/1", 50, owner);
  engine::DestroyImmediate(owner);
  player.Tick(3, 0.125);
  EXPECT_FALSE(request->IsFinished());
  EXPECT_TRUE(finished.empty());
  EXPECT_FALSE(request->KeepWaiting());
}

TEST_F(AssetLoaderTest, OneFailingRequestDoesNotEndTheQueue) {
  SetUpRoot();
  // The filter throws while c.bundle is being loaded, so the failure arises inside the loader's
  // own pass over the queue and not in a callback.
  root->NameFilter = [](const std::string& name) -> bool {
    if (name == "c.bundle") throw std::runtime_error("filter broke on c.bundle");
    return true;
  };
  AssetLoadRequestPtr bad = Load("c/1", 50);
  AssetLoadRequestPtr good = Load("d/1", 50);
  for (int i = 0; i < 10 && loader->IsBusy(); ++i) player.Tick(1, 0.125);
  ASSERT_TRUE(bad->IsFinished());
  EXPECT_EQ(bad->Result().Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "filter broke on c.bundle"), 1u);
  // The failed load must not leave a use counted on the bundle, which nobody would ever give back.
  EXPECT_EQ(root->InUseCount("c.bundle"), 0);
  EXPECT_EQ(TextOf(good), "d/1");
  // Still running in later frames.
  AssetLoadRequestPtr later = Load("a/1", 50);
  EXPECT_TRUE(TickUntilFinished(later));
  EXPECT_EQ(TextOf(later), "a/1");
}

// A released request may still be referenced by the queue. If it were pooled then, a new caller
// could receive a record that the queue is about to load for the old one, so pooling waits until
// the queue has dropped it.
TEST_F(AssetLoaderTest, ARequestReleasedWhileQueuedStaysOutOfThePoolUntilTheQueueLetsGo) {
  SetUpRoot();
  loader->MaxLoadsPerFrame = 0;  // nothing leaves the queue yet
  AssetLoadRequestPtr released = Load("c/1", 50);
  released->Release();
  released->Release();  // once on the recycle list
  EXPECT_EQ(loader->RecycleCount(), 1u);
  player.Tick(3, 0.125);
  // Still queued: not back in the pool, so the next Get cannot hand out the queued record.
  AssetLoadRequestPtr fresh = AssetLoadRequest::Get();
  EXPECT_NE(fresh.get(), released.get());
  fresh->Release();

  loader->MaxLoadsPerFrame = 8;
  player.Tick(3, 0.125);
  EXPECT_FALSE(released->IsFinished());  // dropped, never loaded
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(loader->QueuedCount(), 0u);
  EXPECT_EQ(loader->RecycleCount(), 0u);
  EXPECT_FALSE(root->Loaded().contains("c.bundle"));
  // Now it is pooled, and reissued clean.
  AssetLoadRequestPtr reissued;
  // The pool may hand out other free records first, such as the one released above, so several are
  // taken until the released one turns up.
  for (int i = 0; i < 4 && reissued.get() != released.get(); ++i) reissued = AssetLoadRequest::Get();
  EXPECT_EQ(reissued.get(), released.get());
  EXPECT_TRUE(reissued->InUse());
  EXPECT_TRUE(reissued->Path().empty());
  EXPECT_EQ(reissued->CallbackCount(), 0);
}

TEST_F(AssetLoaderTest, RequestCallbacksRunOnceAndOwnersHoldWhatTheyAskedFor) {
  SetUpRoot();
  engine::GameObject* owner = engine::GameObject::Create("owner");
  AssetLoadRequestPtr request = Load("a/1", 0, owner);
  int late = 0;
  request->AddCallback(AssetLoadCallback([&late](AssetLoadRequest*) { ++late; }));  // at once
  EXPECT_EQ(late, 1);
  // Finishing a second time must not run the callbacks again.
  request->Finish();
  EXPECT_EQ(finished.size(), 1u);
  // The single reference belongs to the owner passed to the load.
  EXPECT_EQ(request->Result().Ref()->RefCount(), 1);
  // A loaded asset is not an instance of itself, so registering it as one is refused with an
  // exception.
  EXPECT_THROW(loader->AddInstanceRef(request->Asset(), request->Result().Ref()), std::logic_error);
  EXPECT_EQ(loader->FindAssetRef(request->Asset()), request->Result().Ref());

  // A throwing callback is logged (by the callback list) and the next one still runs.
  int after = 0;
  // Priority 50 keeps the request unfinished until a tick, which leaves time to add a second
  // callback behind the throwing one.
  AssetLoadRequestPtr second = loader->LoadAsync<engine::TextAsset>(
      PathOf("a/2"), nullptr,
      AssetLoadCallback([](AssetLoadRequest*) { throw std::runtime_error("callback broke"); }), 50);
  second->AddCallback(AssetLoadCallback([&after](AssetLoadRequest*) { ++after; }));
  EXPECT_TRUE(TickUntilFinished(second));
  EXPECT_EQ(after, 1);

  // Unknown paths: NotExist, the failure logged once per path.
  AssetLoadRequestPtr missing = loader->LoadSync<engine::TextAsset>("Assets/none/x");
  EXPECT_EQ(missing->Result().Status(), AssetLoadStatus::NotExist);
  loader->LoadSync<engine::TextAsset>("Assets/none/x");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "path not valid:Assets/none/x"), 1u);
  EXPECT_EQ(loader->LoadAsync("", AssetLoadCallback(), nullptr, 50), nullptr);
}

// Remembered misses keep a repeated bad path from being logged again, and the bound keeps them
// from growing without end. Served paths do not count against it.
TEST_F(AssetLoaderTest, UnservedPathsAreRememberedOnlyUpToTheMissBound) {
  SetUpRoot();
  loader->LoadSync<engine::TextAsset>(PathOf("a/1"));
  const std::size_t served = loader->CachedProviderCount();
  // With 500 more misses than the bound, paths 0 to 499 are forgotten and the rest stay.
  constexpr int kAsked = AssetLoader::kMaxCachedMisses + 500;
  for (int i = 0; i < kAsked; ++i) loader->LoadSync<engine::TextAsset>("Assets/none/" + std::to_string(i));
  EXPECT_EQ(loader->CachedProviderCount(), served + AssetLoader::kMaxCachedMisses);
  // The recent misses stay remembered (logged once); the oldest went and are looked up again.
  const std::string recent = "Assets/none/" + std::to_string(kAsked - 1);
  const std::string oldest = "Assets/none/0";
  EXPECT_EQ(loader->LoadSync<engine::TextAsset>(recent)->Result().Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "path not valid:" + recent), 1u);
  EXPECT_EQ(loader->LoadSync<engine::TextAsset>(oldest)->Result().Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "path not valid:" + oldest), 2u);
  EXPECT_EQ(TextOf(loader->LoadSync<engine::TextAsset>(PathOf("a/1"))), "a/1") << "served paths are kept";
}

TEST_F(AssetLoaderTest, ARequestPastTheQueueBoundFailsAtOnceAndIsLoggedOnce) {
  SetUpRoot();
  std::vector<AssetLoadRequestPtr> queued;
  // Equal requests are not merged: each takes its own place in the queue, so one path is enough to
  // fill it.
  for (std::size_t i = 0; i < AssetLoader::kMaxQueuedRequests; ++i) queued.push_back(Load("c/1", 50));
  EXPECT_EQ(loader->QueuedCount(), AssetLoader::kMaxQueuedRequests);
  EXPECT_TRUE(finished.empty());
  // Two refusals for the same path, which must give two finished requests and two callbacks but
  // one log entry.
  AssetLoadRequestPtr over = Load("d/1", 50);
  AssetLoadRequestPtr further = Load("d/1", 50);
  EXPECT_EQ(loader->QueuedCount(), AssetLoader::kMaxQueuedRequests);
  for (const AssetLoadRequestPtr& refused : {over, further}) {
    ASSERT_TRUE(refused->IsFinished());
    EXPECT_EQ(refused->Result().Status(), AssetLoadStatus::NotExist);
  }
  EXPECT_EQ(finished.size(), 2u) << "the callbacks were told";
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "asset queue full, not loaded:" + PathOf("d/1")),
            1u);
  // Once the queue has room again, requests queue as before (this one ahead of the waiting ones).
  player.Tick(1, 0.125);
  // Priority 1 is the lowest that still queues, and it goes ahead of the many requests waiting at
  // 50.
  AssetLoadRequestPtr later = Load("d/1", 1);
  EXPECT_FALSE(later->IsFinished());
  EXPECT_TRUE(TickUntilFinished(later));
  EXPECT_EQ(TextOf(later), "d/1");
}

// The batch keeps a reference to each arrived asset, so that early ones are not let go while later
// ones still load. At completion it drops them, and a receiver that wants to keep an asset has to
// hold it by then.
TEST_F(AssetLoaderTest, ABatchHoldsItsAssetsUntilAllHaveArrived) {
  SetUpRoot();
  AssetLoadBatch batch;
  for (const char* asset : {"a/1", "b/1", "c/1"}) batch.Add<engine::TextAsset>(PathOf(asset), nullptr);
  int completed = 0;
  std::vector<std::int32_t> countsWhileWaiting;
  // Added before Submit, so it sees the count at the moment a/1 arrives, while the other two may
  // still be on their way.
  batch.Requests()[0]->AddCallback(AssetLoadCallback(
      [&](AssetLoadRequest* r) { countsWhileWaiting.push_back(r->Result().Ref()->RefCount()); }));
  batch.Submit(AssetLoadBatch::CompletedCallback([&completed](AssetLoadBatch*) { ++completed; }));
  EXPECT_TRUE(batch.KeepWaiting());
  for (int i = 0; i < 10 && batch.KeepWaiting(); ++i) player.Tick(1, 0.125);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(countsWhileWaiting, (std::vector<std::int32_t>{1}));        // held by the batch
  EXPECT_EQ(batch.Find(PathOf("c/1"))->Result().Ref()->RefCount(), 0);  // released at completion
  EXPECT_EQ(TextOf(batch.Find(PathOf("b/1"))), "b/1");

  AssetLoadBatch empty;
  empty.Submit(AssetLoadBatch::CompletedCallback([&completed](AssetLoadBatch*) { ++completed; }));
  EXPECT_EQ(completed, 1);  // never completes
}

// The flag picks the holder: true puts the bundle among the resident references, false among the
// scene references, which ReleaseSceneRefs drops together.
TEST_F(AssetLoaderTest, BundlePathsAndResidentBundles) {
  SetUpRoot();
  AssetLoadResult result = loader->LoadAssetBundle(Root().string() + "/c.bundle", true);
  ASSERT_TRUE(result.IsValid());
  EXPECT_NE(dynamic_cast<engine::AssetBundle*>(result.Asset()), nullptr);
  EXPECT_TRUE(loader->ResidentRefs().Contains(result.Ref()));
  EXPECT_EQ(result.Ref()->RefCount(), 1);
  EXPECT_FALSE(loader->LoadAssetBundle("/elsewhere/x.bundle", false).IsValid());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "abLoader not find for asset bundle:/elsewhere/x.bundle"),
            1u);
  EXPECT_TRUE(loader->HasBundleRoot(Root().string() + "/a.bundle"));

  AssetLoadResult scene = loader->LoadAssetBundle(Root().string() + "/d.bundle", false);
  EXPECT_TRUE(loader->SceneRefs().Contains(scene.Ref()));
  loader->ReleaseSceneRefs();
  EXPECT_EQ(scene.Ref()->RefCount(), 0);
}

// Without an owner nobody else would hold a preloaded asset, so the loader does until an ordinary
// load asks for it.
TEST_F(AssetLoaderTest, APreloadIsHeldUntilItsFirstOrdinaryUse) {
  SetUpRoot();
  AssetLoadRequestPtr preload =
      loader->Preload(PathOf("a/1"), engine::TypeRegistry::Instance().Of<engine::TextAsset>(), 0);
  const AssetRefPtr ref = preload->Result().Ref();
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->RefCount(), 1);
  // This load has no owner either, so the count falls from 1 to 0 instead of passing to a new
  // holder.
  Load("a/1", 0);
  EXPECT_EQ(ref->RefCount(), 0);
}

}  // namespace
}  // namespace club::test
