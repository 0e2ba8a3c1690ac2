/*
 * Drives a bundle root through loading, reference counting, unloading and failure, using small
 * bundles that Build writes to disk for each test. Assets reach their bundles through the loader,
 * so tests that load assets add the root to it first; others call LoadBundle on the root directly.
 * A load raises counts along the chain owner, asset, bundle, dependency, and the tests follow the
 * same chain down again. Unloading depends on elapsed frames as well as on counts, so player.Tick
 * has to run between a release and the check that a bundle has gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/bundles/KelmManifest.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"
#include "tests/assets/BundleRootFixture.h"

namespace club::test {
namespace {

using BundleManagerTest = BundleRootFixture;

// Returns -1 when the bundle is not loaded and 0 when it is loaded but has no reference or no
// holders, so a test can tell "gone" from "idle".
std::int32_t BundleCount(BundleManager& root, const std::string& name) {
  const auto found = root.Loaded().find(name);
  if (found == root.Loaded().end() || !found->second->bundle) return -1;
  const AssetRefPtr ref = root.BundleRefs()->Find(found->second->bundle->GetInstanceID());
  return ref ? ref->RefCount() : 0;
}

TEST_F(BundleManagerTest, DependenciesComeFirstAndCountsGoUpAndDown) {
  // ui.bundle depends on common.bundle, the shortest chain that shows both the load order and the
  // order of release.
  Build({{"common.bundle", {"common/c"}, {}}, {"ui.bundle", {"ui/u"}, {"common.bundle"}}});
  const std::shared_ptr<BundleManager> root = MakeRoot();
  loader->AddBundleRoot(root);
  engine::GameObject* first = engine::GameObject::Create("first");
  engine::GameObject* second = engine::GameObject::Create("second");

  std::vector<std::string> loadedWhenDelivered;
  // The callback copies the loaded names at the moment of delivery. Reading root->Loaded() after
  // the call would not show whether the dependency was already there when the requester was told.
  AssetLoadRequestPtr request =
      loader->LoadAsync(PathOf("ui/u"), first, AssetLoadCallback([&](AssetLoadRequest*) {
                          for (const auto& [name, entry] : root->Loaded())
                            loadedWhenDelivered.push_back(name);
                        }),
                        engine::TypeRegistry::Instance().Of<engine::TextAsset>(), 0);
  ASSERT_TRUE(request->IsFinished());  // priority 0: inside the call
  EXPECT_EQ(TextOf(request), "ui/u");
  EXPECT_EQ(loadedWhenDelivered, (std::vector<std::string>{"common.bundle", "ui.bundle"}));
  EXPECT_EQ(BundleCount(*root, "ui.bundle"), 1);      // through the asset's parent link
  EXPECT_EQ(BundleCount(*root, "common.bundle"), 1);  // held by the ui bundle
  const AssetRefPtr asset = request->Result().Ref();
  EXPECT_EQ(asset->RefCount(), 1);  // the owner

  // A second owner raises the asset from 1 to 2, but ui.bundle stays at 1, because an asset holds
  // its bundle once however many holders it has.
  AssetLoadRequestPtr again = loader->LoadSync<engine::TextAsset>(PathOf("ui/u"), second);
  EXPECT_EQ(again->Result().Ref(), asset);
  EXPECT_EQ(asset->RefCount(), 2);
  EXPECT_EQ(BundleCount(*root, "ui.bundle"), 1);
  // Releasing the requests does not end the owners' holds: after this the asset still counts one
  // for each living owner.
  request->Release();
  again->Release();

  // Destroying an owner does not lower the count by itself; ClearInvalidObjects finds the dead
  // owner and drops its hold. The asset goes 2, 1, 0, and ui.bundle falls to 0 with the last step.
  engine::DestroyImmediate(first);
  loader->ClearInvalidObjects();
  EXPECT_EQ(asset->RefCount(), 1);
  engine::DestroyImmediate(second);
  loader->ClearInvalidObjects();
  EXPECT_EQ(asset->RefCount(), 0);
  EXPECT_EQ(BundleCount(*root, "ui.bundle"), 0);
  // An unused bundle that is still loaded keeps its dependencies held, so common.bundle stays at 1
  // until ui.bundle is really unloaded.
  EXPECT_EQ(BundleCount(*root, "common.bundle"), 1);

  // Nothing goes within 300 frames of its load; then the unused ui bundle, then its dependency.
  EXPECT_TRUE(root->UnloadUnused(-1));
  player.Tick(302, 0.125);
  // False means the pass unloaded something, true that it found nothing to unload. This pass takes
  // ui.bundle, which brings common.bundle from 1 to 0; the next pass takes common.bundle, and a
  // third finds nothing.
  EXPECT_FALSE(root->UnloadUnused(-1));
  EXPECT_FALSE(root->Loaded().contains("ui.bundle"));
  EXPECT_FALSE(asset->IsManaged());
  EXPECT_EQ(BundleCount(*root, "common.bundle"), 0);
  EXPECT_FALSE(root->UnloadUnused(-1));
  EXPECT_TRUE(root->UnloadUnused(-1));
  EXPECT_TRUE(root->Loaded().empty());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleManagerTest, AsynchronousLoadsShareOneOpAndASyncAskFinishesIt) {
  Build({{"a.bundle", {"a/x", "a/y"}, {}}});
  const std::shared_ptr<BundleManager> root = MakeRoot();
  int calls = 0;
  // A good delivery adds 1 and a failed one 100, so the total of 3 below can come from three good
  // deliveries alone; a single failure would give at least 100.
  root->LoadBundle("a.bundle", 10,
                   [&](BundleEntry* entry) { calls += entry != nullptr && entry->bundle ? 1 : 100; });
  root->LoadBundle("a.bundle", 10,
                   [&](BundleEntry* entry) { calls += entry != nullptr && entry->bundle ? 1 : 100; });
  EXPECT_EQ(root->Loading().size(), 1u);
  // Both waiting requests are counted as uses of the bundle while they share one entry in
  // Loading().
  EXPECT_EQ(root->InUseCount("a.bundle"), 2);
  EXPECT_EQ(calls, 0);
  // Priority 0 has to finish inside the call, so it completes the operation already under way. The
  // two earlier callbacks run then as well, which takes calls from 0 to 3 without a tick.
  root->LoadBundle("a.bundle", 0,
                   [&](BundleEntry* entry) { calls += entry != nullptr && entry->bundle ? 1 : 100; });
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(root->Loading().empty());
  EXPECT_EQ(root->InUseCount("a.bundle"), 0);
  // Further frames must not deliver the finished operation a second time.
  player.Tick(3, 0.125);
  EXPECT_EQ(calls, 3);
}

TEST_F(BundleManagerTest, TheIdleSweepUnloadsWhatNobodyHoldsAndSparesProtectedNames) {
  Build({{"kept.bundle", {"kept/k"}, {}}, {"idle.bundle", {"idle/i"}, {}}, {"held.bundle", {"held/h"}, {}}});
  const std::shared_ptr<BundleManager> root = MakeRoot(/*lruCapacity=*/1);
  // Half a second is four ticks of 0.125, a step that binary floating point holds exactly, so the
  // interval adds up without rounding.
  root->SweepInterval = 0.5f;
  loader->AddBundleRoot(root);
  engine::GameObject* owner = engine::GameObject::Create("owner");
  // These two loads name no owner, so nothing holds the assets once the requests are released. The
  // order matters: kept.bundle has to be touched first to get the single protected slot.
  for (const char* path : {"kept/k", "idle/i"}) loader->LoadSync<engine::TextAsset>(PathOf(path))->Release();
  loader->LoadSync<engine::TextAsset>(PathOf("held/h"), owner)->Release();
  EXPECT_TRUE(root->Lru().Contains("kept.bundle"));  // the first name fills the one protected slot
  EXPECT_FALSE(root->Lru().Contains("idle.bundle"));

  // 300 frames of grace after the load, then 300 frames after a sweep first finds it unused.
  player.Tick(400, 0.125);
  // At frame 400 the load grace is over, but idle.bundle has been known as unused for only about
  // 100 frames. At frame 700 both waits of 300 have passed.
  EXPECT_TRUE(root->Loaded().contains("idle.bundle"));
  player.Tick(300, 0.125);
  EXPECT_FALSE(root->Loaded().contains("idle.bundle"));
  EXPECT_TRUE(root->Loaded().contains("kept.bundle"));  // protected by the LRU
  EXPECT_TRUE(root->Loaded().contains("held.bundle"));  // held by its owner

  engine::DestroyImmediate(owner);
  loader->ClearInvalidObjects();  // the dead owner's hold goes (the instance sweep runs with the queue)
  // The idle wait for held.bundle starts when a sweep first finds it without a holder, so 700
  // frames cover the 300 it needs with room to spare.
  player.Tick(700, 0.125);
  EXPECT_FALSE(root->Loaded().contains("held.bundle"));
  EXPECT_TRUE(root->Loaded().contains("kept.bundle"));
  root->UnloadAll();  // protection only holds against the sweep
  EXPECT_TRUE(root->Loaded().empty());
}

TEST_F(BundleManagerTest, TimedSweepStopsAtItsCount) {
  Build({{"a.bundle", {"a/1"}, {}}, {"b.bundle", {"b/1"}, {}}, {"c.bundle", {"c/1"}, {}}});
  const std::shared_ptr<BundleManager> root = MakeRoot(0);
  for (const char* name : {"a.bundle", "b.bundle", "c.bundle"}) root->LoadBundle(name, 0, nullptr);
  // The root is not added to the loader here and the sweeps are called by hand; the ticks serve to
  // move the frame count past the load grace.
  player.Tick(302, 0.125);
  // The first argument limits how many bundles one call may unload. Marking does not use up that
  // limit, so this call reaches the end of the list and returns true.
  EXPECT_TRUE(root->TimedSweep(2, -1));  // marks them unused
  EXPECT_EQ(root->Loaded().size(), 3u);
  player.Tick(300, 0.125);
  // Two of the three bundles go and the limit stops the sweep early, which is what false reports.
  // With -1 there is no limit, so the next call takes the last one and returns true.
  EXPECT_FALSE(root->TimedSweep(2, -1));
  EXPECT_EQ(root->Loaded().size(), 1u);
  EXPECT_TRUE(root->TimedSweep(-1, -1));
  EXPECT_TRUE(root->Loaded().empty());
}

TEST_F(BundleManagerTest, AFailingHookEndsNeitherTheSweepNorTheOtherUnloads) {
  Build({{"bad.bundle", {"bad/1"}, {}}, {"good.bundle", {"good/1"}, {}}});
  const std::shared_ptr<BundleManager> root = MakeRoot(0);
  root->SweepInterval = 0.5f;
  loader->AddBundleRoot(root);
  root->LoadBundle("bad.bundle", 0, nullptr);
  root->LoadBundle("good.bundle", 0, nullptr);
  // The filter decides whether a name waits out the idle time. It throws for one bundle so that
  // the test can see the sweep carry on with the other.
  root->NameFilter = [](const std::string& name) -> bool {
    if (name == "bad.bundle") throw std::runtime_error("filter broke on bad.bundle");
    return false;  // no idle wait
  };
  // With no idle wait, 300 frames of load grace plus a few ticks for a sweep are enough; with the
  // wait it would take more than 600.
  player.Tick(310, 0.125);
  EXPECT_FALSE(root->Loaded().contains("good.bundle"));
  EXPECT_TRUE(root->Loaded().contains("bad.bundle"));
  // Later sweeps meet the same exception again, so the test asks for at least one log entry and
  // not for an exact number.
  EXPECT_GT(console.CountContaining(engine::LogType::Exception, "filter broke on bad.bundle"), 0u);
  // The task is still alive: once the hook is mended the last bundle goes.
  root->NameFilter = [](const std::string&) { return false; };
  // Ten ticks are 1.25 seconds, enough for two sweep intervals of 0.5.
  player.Tick(10, 0.125);
  EXPECT_TRUE(root->Loaded().empty());
}

TEST_F(BundleManagerTest, AnUnknownBundleFailsBeforeAnyCountIsRaised) {
  // A root whose manifest is the system's own manifest asset, listing only x.bundle (and an entry
  // whose dependency leaves the root).
  const nlohmann::json manifest = {
      {"type", "KelmManifest"},
      {"fields",
       {{"assetBundles",
         {{{"abPath", "x.bundle"},
           {"hash", "00112233445566778899aabbccddeeff"},
           {"dependencies", nlohmann::json::array()}},
          {{"abPath", "evil.bundle"}, {"dependencies", {"../../outside.bundle"}}}}}}}};
  // The extra map line sends ghost/1 to ghost.bundle, which is neither built nor listed in the
  // manifest. The path therefore resolves to a bundle name and the failure comes later, at the
  // bundle lookup.
  Build({{"x.bundle", {"x/1"}, {}}, {"AssetBundle", {"Manifest/AssetBundleManifest.json"}, {}}},
        /*keyed=*/false, {{"Manifest/AssetBundleManifest.json", manifest}},
        {"Assets/Arts/ghost/1.txt:ghost.bundle"}, "unused_manifest");
  const std::shared_ptr<BundleManager> root = MakeRoot(25, /*keyed=*/false);
  // The cast proves that the root took the manifest asset of the system's own type, which the
  // following checks on refused dependencies and hashes rely on.
  ASSERT_NE(dynamic_cast<KelmManifest*>(root->Manifest()), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error,
                                    "dependency outside the root refused: ../../outside.bundle"),
            1u);
  // The refused dependency is dropped with one error, while the rest of the manifest stays usable:
  // x.bundle still loads below.
  EXPECT_TRUE(root->GetDependencies("evil.bundle").empty());
  EXPECT_EQ(root->Manifest()->BundleHash("x.bundle").ToString(), "00112233445566778899aabbccddeeff");
  loader->AddBundleRoot(root);

  EXPECT_EQ(TextOf(loader->LoadSync<engine::TextAsset>(PathOf("x/1"))), "x/1");
  AssetLoadRequestPtr ghost = loader->LoadSync<engine::TextAsset>(PathOf("ghost/1"));
  ASSERT_TRUE(ghost->IsFinished());
  EXPECT_EQ(ghost->Result().Status(), AssetLoadStatus::NotExist);
  // A count raised before the failed lookup would have no bundle to be released with and would
  // stay above zero for good.
  EXPECT_EQ(root->InUseCount("ghost.bundle"), 0);
  EXPECT_TRUE(root->Loading().empty());
  EXPECT_FALSE(root->Loaded().contains("ghost.bundle"));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Not found asset bundle named:ghost.bundle"), 1u);

  // The same failure by the queued route: priority 50 finishes over several ticks and must also
  // end with NotExist and no use left behind.
  AssetLoadRequestPtr later =
      loader->LoadAsync<engine::TextAsset>(PathOf("ghost/1"), nullptr, AssetLoadCallback(), 50);
  ASSERT_TRUE(TickUntilFinished(later));
  EXPECT_EQ(later->Result().Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(root->InUseCount("ghost.bundle"), 0);
}

TEST_F(BundleManagerTest, AMissingManifestFailsTheRoot) {
  Build({{"x.bundle", {"x/1"}, {}}});
  // AssetBundle is the file that holds the manifest. Without it LoadManifest returns false and
  // logs the root's path, whereas a root directory that does not exist makes it throw.
  std::filesystem::remove(Root() / "AssetBundle");
  std::shared_ptr<BundleManager> root = BundleManager::Create();
  EXPECT_FALSE(root->LoadManifest(Root().string(), 25));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Load Manifest failed." + Root().string()), 1u);
  std::filesystem::remove(Root() / AssetBundleMap::MapFileName);
  EXPECT_ANY_THROW(root->LoadManifest((dir.Path() / "nowhere").string(), 25));
}

}  // namespace
}  // namespace club::test
