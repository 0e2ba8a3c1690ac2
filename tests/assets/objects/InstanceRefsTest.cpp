// What stays loaded: clones and owners holding their assets, dead clones letting go at the next
// sweep, unused bundles unloaded on demand and step by step, and download waits of roots whose
// bundles come later.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/TextAsset.h"
#include "tests/assets/BundleRootFixture.h"

namespace club::test {
namespace {

const std::string kItem = "Assets/Arts/ui/p_item.prefab";

class InstanceRefsTest : public BundleRootFixture {
 protected:
  void SetUpRoot() {
    Build({{"common.bundle", {"common/c"}, {}},
           {"ui.bundle", {kItem, "ui/icon1", "ui/icon2"}, {"common.bundle"}},
           {"other.bundle", {"other/o"}, {}}},
          true, {{kItem, {{"kind", "template"}, {"root", {{"name", "p_item"}}}}}});
    root = MakeRoot();
    loader->AddBundleRoot(root);
  }
  std::int32_t BundleCount(const std::string& name) {
    const auto& loaded = root->Loaded();
    const auto found = loaded.find(name);
    if (found == loaded.end() || !found->second->bundle) return -1;
    const AssetRefPtr ref = root->BundleRefs()->Find(found->second->bundle.Get()->GetInstanceID());
    return ref ? ref->RefCount() : 0;
  }
  engine::Object* LoadNow(const std::string& path) {
    AssetLoadRequestPtr request = loader->LoadSync(path, nullptr, nullptr);
    engine::Object* asset = request->Asset();
    request->Release();
    return asset;
  }

  std::shared_ptr<BundleManager> root;
};

TEST_F(InstanceRefsTest, ClonesHoldTheirTemplateAndDeadClonesLetGoAtTheNextSweep) {
  SetUpRoot();
  // A queued load starts the loader's dead-instance sweep.
  AssetLoadRequestPtr queued = loader->LoadAsync<engine::TextAsset>(PathOf("other/o"), nullptr, {}, 50);
  ASSERT_TRUE(TickUntilFinished(queued));
  queued->Release();

  auto* item = dynamic_cast<engine::GameObject*>(LoadNow(kItem));
  ASSERT_NE(item, nullptr);
  const AssetRefPtr ref = loader->FindAssetRef(item);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->RefCount(), 0);

  engine::Object* first = loader->Instantiate(item);
  engine::GameObject* second = loader->Instantiate(item, nullptr, false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ref->RefCount(), 2);
  EXPECT_EQ(BundleCount("ui.bundle"), 1);  // through the asset's parent link
  // A clone of a clone holds what the first clone holds.
  engine::Object* third = loader->Instantiate(first);
  EXPECT_EQ(ref->RefCount(), 3);
  ASSERT_NE(loader->InstanceRefs(third), nullptr);
  EXPECT_TRUE(loader->InstanceRefs(third)->Contains(ref));
  // An object that is neither a loaded asset nor a tracked instance gives a clone holding nothing.
  engine::GameObject* plain = engine::GameObject::Create("plain");
  engine::Object* plainClone = loader->Instantiate(plain);
  ASSERT_NE(plainClone, nullptr);
  EXPECT_EQ(loader->InstanceRefs(plainClone), nullptr);
  // Holds on a loaded asset itself would keep it alive for ever.
  EXPECT_THROW(loader->AddInstanceRef(item, ref), std::logic_error);
  EXPECT_EQ(ref->RefCount(), 3);

  loader->Destroy(first);
  player.Tick(1, 0.125);
  EXPECT_EQ(ref->RefCount(), 3);  // the holds go with the sweep, not with the destroy
  player.Tick(8, 0.125);          // at most one sweep interval later
  EXPECT_EQ(ref->RefCount(), 2);
  loader->Destroy(second);
  loader->Destroy(third);
  player.Tick(9, 0.125);
  EXPECT_EQ(ref->RefCount(), 0);
  EXPECT_EQ(BundleCount("ui.bundle"), 0);
  EXPECT_EQ(loader->InstanceCount(), 0u);
}

TEST_F(InstanceRefsTest, ReplacingAndRemovingAssetsOnATarget) {
  SetUpRoot();
  engine::Object* icon1 = LoadNow(PathOf("ui/icon1"));
  engine::Object* icon2 = LoadNow(PathOf("ui/icon2"));
  const AssetRefPtr ref1 = loader->FindAssetRef(icon1);
  const AssetRefPtr ref2 = loader->FindAssetRef(icon2);
  ASSERT_TRUE(ref1 && ref2);
  engine::GameObject* target = engine::GameObject::Create("target");

  struct Step {
    const char* what;
    std::function<void()> run;
    std::int32_t count1, count2;
  };
  const std::vector<Step> steps = {
      {"attach icon1", [&] { loader->AttachAsset(target, icon1); }, 1, 0},
      {"icon1 -> icon2", [&] { loader->ReplaceAsset(target, icon2, icon1); }, 0, 1},
      {"icon2 -> icon2", [&] { loader->ReplaceAsset(target, icon2, icon2); }, 0, 1},
      {"remove icon1 (not held)", [&] { loader->RemoveInstanceRef(target, icon1); }, 0, 1},
      {"attach a non-asset", [&] { loader->AttachAsset(target, target); }, 0, 1},
      {"remove icon2", [&] { loader->RemoveInstanceRef(target, icon2); }, 0, 0},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(ref1->RefCount(), step.count1) << step.what;
    EXPECT_EQ(ref2->RefCount(), step.count2) << step.what;
  }
}

TEST_F(InstanceRefsTest, UnusedBundlesUnloadOnDemandWithTheirDependencies) {
  SetUpRoot();
  engine::GameObject* holder = engine::GameObject::Create("holder");
  AssetLoadRequestPtr held = loader->LoadSync<engine::TextAsset>(PathOf("other/o"), holder);
  held->Release();
  LoadNow(PathOf("ui/icon1"));
  loader->KeepForScene(loader->FindAssetRef(LoadNow(PathOf("common/c"))));
  player.Tick(302, 0.125);

  // ui goes in the first pass, which lets common go in the second; other is held by its owner,
  // and common also by the scene set until the scene holds are released.
  loader->UnloadUnused(false);
  EXPECT_FALSE(root->Loaded().contains("ui.bundle"));
  EXPECT_TRUE(root->Loaded().contains("common.bundle"));
  EXPECT_TRUE(root->Loaded().contains("other.bundle"));
  loader->ReleaseSceneRefs();
  loader->UnloadUnused(false);
  EXPECT_FALSE(root->Loaded().contains("common.bundle"));
  EXPECT_TRUE(root->Loaded().contains("other.bundle"));

  engine::DestroyImmediate(holder);
  loader->UnloadUnused(false);  // the dead owner's hold goes first
  EXPECT_TRUE(root->Loaded().empty());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(InstanceRefsTest, AStepwiseUnloadFreesOneBundlePerFrame) {
  SetUpRoot();
  LoadNow(PathOf("ui/icon1"));  // with its dependency
  LoadNow(PathOf("other/o"));
  player.Tick(302, 0.125);
  ASSERT_EQ(root->Loaded().size(), 3u);

  engine::Task task = loader->StartCoroutine(loader->UnloadUnusedStepwise(1));
  std::vector<std::size_t> left = {root->Loaded().size()};
  for (int i = 0; i < 6 && !task.IsDone(); ++i) {
    player.Tick(1, 0.125);
    left.push_back(root->Loaded().size());
  }
  EXPECT_TRUE(task.IsDone());
  // One per step; common only once ui (which holds it) has gone.
  ASSERT_GE(left.size(), 3u);
  EXPECT_EQ(left[0], 2u);
  EXPECT_EQ(left[1], 1u);
  EXPECT_EQ(left[2], 0u);
}

TEST_F(InstanceRefsTest, AStepwiseUnloadGivesUpOnARootAfterAHundredStepsAndStepsTheOthersOnce) {
  // Three roots in their own folders, with bundles of their own names.
  std::vector<std::shared_ptr<BundleManager>> roots;
  for (const auto& [folder, count] :
       std::vector<std::pair<std::string, int>>{{"one", 105}, {"two", 2}, {"three", 2}}) {
    std::vector<BundleSource> bundles;
    for (int i = 0; i < count; ++i) {
      const std::string name = folder + std::to_string(i);
      bundles.push_back({name + ".bundle", {name + "/x"}, {}});
    }
    Build(bundles, false);
    const std::filesystem::path place = dir.Path() / folder / "AssetBundle";
    std::filesystem::create_directories(place.parent_path());
    std::filesystem::rename(Root(), place);
    roots.push_back(BundleManager::Create());
    ASSERT_TRUE(roots.back()->LoadManifest(place.string(), 25));
    loader->AddBundleRoot(roots.back());
    for (int i = 0; i < count; ++i) LoadNow(PathOf(folder + std::to_string(i) + "/x"));
  }
  player.Tick(302, 0.125);

  engine::Task task = loader->StartCoroutine(loader->UnloadUnusedStepwise(1));
  int frames = 0;
  for (; frames < 200 && !task.IsDone(); ++frames) player.Tick(1, 0.125);
  EXPECT_TRUE(task.IsDone());
  // A hundred unfinished steps on the first root, then one (unfinished) step on each other.
  EXPECT_EQ(roots[0]->Loaded().size(), 5u);
  EXPECT_EQ(roots[1]->Loaded().size(), 1u);
  EXPECT_EQ(roots[2]->Loaded().size(), 1u);
  EXPECT_LT(frames, 110);
}

TEST_F(InstanceRefsTest, DownloadWaitsFollowTheBundleAndItsDependencies) {
  SetUpRoot();
  std::map<std::string, AssetLoadStatus> onDevice = {{"ui.bundle", AssetLoadStatus::NotExist},
                                                     {"common.bundle", AssetLoadStatus::WaitDownload},
                                                     {"other.bundle", AssetLoadStatus::Succeed}};
  std::map<std::string, int> asked;
  root->AttachWaitTracker([&](const std::string& bundle, const std::string& folder) {
    EXPECT_EQ(folder, "AssetBundle");
    ++asked[bundle];
    return onDevice.at(bundle);
  });
  const std::string path = PathOf("ui/icon1");

  // The bundle's own NotExist is overruled by its waiting dependency; both are awaited.
  EXPECT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::WaitDownload);
  const std::shared_ptr<BundleWaiter> waiter = loader->GetDownloadWaiter(path);
  ASSERT_TRUE(waiter);
  EXPECT_EQ(waiter->pending, (std::set<std::string>{"common.bundle", "ui.bundle"}));
  EXPECT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::WaitDownload);
  EXPECT_EQ(asked["ui.bundle"], 1);  // asked once, then cached

  AssetLoadRequestPtr early = loader->LoadSync<engine::TextAsset>(path);
  EXPECT_EQ(early->Result().Status(), AssetLoadStatus::WaitDownload);
  early->Release();
  EXPECT_EQ(loader->GetDownloadStatus(PathOf("other/o")), AssetLoadStatus::Succeed);

  std::vector<std::string> done;
  std::vector<std::string> progress;
  waiter->AddDoneCallback(BundleWaiter::PathCallback([&](const std::string& p) { done.push_back(p); }));
  waiter->AddProgressCallback(
      BundleWaiter::PathCallback([&](const std::string& b) { progress.push_back(b); }));
  loader->OnBundleDownloaded("AssetBundle/common.bundle", true);
  EXPECT_TRUE(progress.empty());  // handled a frame later
  player.Tick(1, 0.125);
  EXPECT_EQ(progress, (std::vector<std::string>{"common.bundle"}));
  EXPECT_TRUE(done.empty());

  // A failed download completes the waiter, marked failed, but does not make the bundle present:
  // the next ask checks again instead of loading a bundle that is not there.
  loader->OnBundleDownloaded("AssetBundle/ui.bundle", false);
  player.Tick(1, 0.125);
  EXPECT_EQ(done, (std::vector<std::string>{path}));
  EXPECT_TRUE(waiter->failed);
  EXPECT_TRUE(waiter->IsDone());
  bool lateCall = false;
  waiter->AddDoneCallback(BundleWaiter::PathCallback([&](const std::string&) { lateCall = true; }));
  EXPECT_TRUE(lateCall);
  EXPECT_EQ(root->WaitTracker()->GetStatus("common.bundle"), AssetLoadStatus::Succeed);
  onDevice["common.bundle"] = AssetLoadStatus::Succeed;
  EXPECT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::NotExist);
  EXPECT_EQ(asked["ui.bundle"], 2);
  EXPECT_EQ(asked["common.bundle"], 1);
  AssetLoadRequestPtr missing = loader->LoadSync<engine::TextAsset>(path);
  EXPECT_EQ(missing->Result().Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "ui.bundle check ab status:NotExist,load failed"), 1u);
  missing->Release();

  // Arrived for real: the load goes through.
  onDevice["ui.bundle"] = AssetLoadStatus::WaitDownload;
  root->AttachWaitTracker([&](const std::string& bundle, const std::string&) { return onDevice.at(bundle); });
  EXPECT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::WaitDownload);
  loader->OnBundleDownloaded("AssetBundle/ui.bundle", true);
  player.Tick(1, 0.125);
  EXPECT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::Succeed);
  AssetLoadRequestPtr late = loader->LoadSync<engine::TextAsset>(path);
  EXPECT_EQ(TextOf(late), "ui/icon1");
  late->Release();
}

TEST_F(InstanceRefsTest, WithoutACheckerTheRootLooksForTheFile) {
  SetUpRoot();
  root->AttachWaitTracker(nullptr);
  std::filesystem::remove(Root() / "common.bundle");
  EXPECT_EQ(loader->GetDownloadStatus(PathOf("ui/icon1")), AssetLoadStatus::WaitDownload);
  EXPECT_EQ(loader->GetDownloadStatus(PathOf("other/o")), AssetLoadStatus::Succeed);
  // A path no root serves cannot be waited for.
  EXPECT_EQ(loader->GetDownloadStatus("Assets/Arts/nowhere"), AssetLoadStatus::NotExist);
  EXPECT_EQ(loader->GetDownloadWaiter("Assets/Arts/nowhere"), nullptr);
}

TEST_F(InstanceRefsTest, ABundleTheManifestDoesNotListCannotBeWaitedFor) {
  // The system's own manifest, listing only x.bundle; the map also names ghost.bundle.
  const nlohmann::json manifest = {{"type", "KelmManifest"},
                                   {"fields",
                                    {{"assetBundles",
                                      {{{"abPath", "x.bundle"},
                                        {"hash", "00112233445566778899aabbccddeeff"},
                                        {"dependencies", nlohmann::json::array()}}}}}}};
  Build({{"x.bundle", {"x/1"}, {}}, {"AssetBundle", {"Manifest/AssetBundleManifest.json"}, {}}}, false,
        {{"Manifest/AssetBundleManifest.json", manifest}}, {"Assets/Arts/ghost/1.txt:ghost.bundle"},
        "unused_manifest");
  root = MakeRoot(25, false);
  loader->AddBundleRoot(root);
  root->AttachWaitTracker(
      [](const std::string&, const std::string&) { return AssetLoadStatus::WaitDownload; });
  EXPECT_EQ(loader->GetDownloadStatus(PathOf("ghost/1")), AssetLoadStatus::NotExist);
  EXPECT_EQ(loader->GetDownloadWaiter(PathOf("ghost/1")), nullptr);
  AssetLoadRequestPtr ghost = loader->LoadSync<engine::TextAsset>(PathOf("ghost/1"));
  ASSERT_TRUE(ghost->IsFinished());
  EXPECT_EQ(ghost->Result().Status(), AssetLoadStatus::NotExist);
  EXPECT_EQ(loader->GetDownloadStatus(PathOf("x/1")), AssetLoadStatus::WaitDownload);
}

TEST_F(InstanceRefsTest, OnlyTheLeadingRootFolderIsCutFromADownloadedPath) {
  // The bundle's own name holds the root's folder name again.
  Build({{"skin/AssetBundle_extra.bundle", {"skin/s"}, {}}});
  root = MakeRoot();
  loader->AddBundleRoot(root);
  root->AttachWaitTracker(
      [](const std::string&, const std::string&) { return AssetLoadStatus::WaitDownload; });
  const std::string path = PathOf("skin/s");
  ASSERT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::WaitDownload);
  loader->OnBundleDownloaded("AssetBundle/skin/AssetBundle_extra.bundle", true);
  player.Tick(1, 0.125);
  EXPECT_EQ(loader->GetDownloadStatus(path), AssetLoadStatus::Succeed);
  EXPECT_TRUE(loader->GetDownloadWaiter(path) == nullptr);
}

TEST_F(InstanceRefsTest, ASceneSwitchDropsTheOldSceneHoldsAndKeepsTheNewScenesBundle) {
  const std::string scene = "Assets/Scenes/City.scene";
  Build({{"scene/city.bundle", {scene}, {}}, {"ui.bundle", {"ui/icon1"}, {}}}, true,
        {{scene, {{"kind", "scene"}, {"roots", {{{"name", "Ground"}}}}}}});
  root = MakeRoot();
  loader->AddBundleRoot(root);
  loader->KeepForScene(loader->FindAssetRef(LoadNow(PathOf("ui/icon1"))));
  player.Tick(302, 0.125);
  EXPECT_TRUE(root->Loaded().contains("ui.bundle"));

  engine::Task task = loader->StartCoroutine(loader->SwitchScene(scene, "", 2));
  for (int i = 0; i < 20 && !task.IsDone(); ++i) player.Tick(1, 0.125);
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(root->Loaded().contains("ui.bundle"));
  ASSERT_TRUE(root->Loaded().contains("scene/city.bundle"));
  engine::Scene* active = engine::SceneManager::Current()->GetActiveScene();
  ASSERT_NE(active, nullptr);
  ASSERT_EQ(active->GetRootGameObjects().size(), 1u);
  EXPECT_EQ(active->GetRootGameObjects()[0]->GetName(), "Ground");
  EXPECT_EQ(loader->SceneRefs().Count(), 1);  // the new scene's bundle
  EXPECT_TRUE(engine::IsAlive(loader));
}

}  // namespace
}  // namespace club::test
