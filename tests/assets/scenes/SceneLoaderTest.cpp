// The scene loader (scene switches through the asset facade, block data from files and block
// bundles), the bundle manifest registry over manifests built by the bundle tool, and the video
// and cinema loaders.
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "assets/bundles/BundleManifestRegistry.h"
#include "assets/scenes/CinemaLoader.h"
#include "assets/loaders/LoaderGroup.h"
#include "assets/loaders/LoaderManager.h"
#include "assets/scenes/SceneLoader.h"
#include "assets/video/VideoLoader.h"
#include "core/events/ClientEventHelper.h"
#include "startup/SceneLoadManager.h"
#include "platform/engine/assets/SceneLoading.h"
#include "startup/AppFacade.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/assets/VideoClip.h"
#include "tests/assets/AssetsFixture.h"

namespace club::test {
namespace {

std::string Text(const SceneLoader::Bytes* bytes) {
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// Each test starts and ends with fresh singletons. They live as long as the process, so a loader,
// a current block or a manifest left by one test would otherwise be seen by the next.
class SceneLoaderTest : public AssetsFixture {
 protected:
  SceneLoaderTest() {
    AppFacade::ResetForTests();
    LoaderManager::ResetForTests();
    SceneLoader::ResetForTests();
    VideoLoader::ResetForTests();
    CinemaLoader::ResetForTests();
    BundleManifestRegistry::ResetForTests();
  }
  ~SceneLoaderTest() override {
    // The order matters: the facade is shut down first, one frame runs, and only then are the
    // singletons dropped. A test that never called Start may have no facade, hence the check.
    if (AppFacade::Exists()) AppFacade::Instance().ShutdownAll();
    Tick();
    AppFacade::ResetForTests();
    LoaderManager::ResetForTests();
    SceneLoader::ResetForTests();
    VideoLoader::ResetForTests();
    CinemaLoader::ResetForTests();
    BundleManifestRegistry::ResetForTests();
  }
  // The facade's content with a scene bundle for "City", and block bundles in the downloaded bundle
  // folder.
  void BuildScenesAndBlocks() {
    // The facade's content and the block bundles come from two separate builders. Tests that load
    // a scene, a block or a video call this before Start, so the files are there when the loaders
    // look for them.
    content.File("Assets/Scenes/City.scene", R"({"kind": "scene", "roots": [{"name": "Ground"}]})");
    content.SceneBundle("scene/city.bundle", {"Assets/Scenes/City.scene"});
    content.File("Assets/Arts/vedio/intro.mp4", "not really a film");
    content.File("Assets/Arts/vedio/intro.mp4.import.json", R"({"length": 1, "width": 4, "height": 4})");
    content.Bundle("vedio/intro.bundle", {"Assets/Arts/vedio/intro.mp4"});
    BuildContent();
    BundleFolderBuilder blocks(dir.Path() / "blocksrc");
    // The bundle names are lower case while the tests ask for "Forest" and "Lake". The loader's
    // path is built in lower case with "_obs.bundle" added, so "Forest" finds
    // block/forest_obs.bundle in the folder built below.
    for (const char* name : {"forest", "lake"}) {
      blocks.File(std::string("Assets/Arts/block/") + name + ".bytes", std::string("obstacles of ") + name);
      blocks.Bundle(std::string(name) + "_obs.bundle", {std::string("Assets/Arts/block/") + name + ".bytes"});
    }
    blocks.Build(ResourcePaths::PersistentBundleDir() + "block");
  }
  // Ticks until the flag is set (at most 60 frames).
  bool Await(const bool& flag) {
    // The flag is taken by reference, so a callback that sets it during a Tick ends the loop at
    // once. After 60 frames without it the result is false, which the callers turn into a fatal
    // failure instead of hanging.
    for (int i = 0; i < 60 && !flag; ++i) Tick();
    return flag;
  }
};

TEST_F(SceneLoaderTest, ASceneLoadReportsWhetherTheSceneWasReached) {
  BuildScenesAndBlocks();
  Start();
  SceneLoader* loader = SceneLoader::Instance();
  struct Outcome {
    bool called = false;
    bool success = false;
    // Sampled inside the callback, because the loading flag is still set there and clears only
    // after the callback has returned. Reading it after the wait would miss that.
    bool loadingInCallback = false;
    std::vector<std::any> args;
  };
  // The returned callback keeps a reference to the outcome, so each Outcome must stay alive until
  // its load has answered. Separate outcomes keep a late answer for one scene from being taken for
  // another's.
  auto record = [loader](Outcome& outcome) {
    return [loader, &outcome](const std::string&, bool success, const std::vector<std::any>& args) {
      outcome = {true, success, loader->IsLoading(), args};
    };
  };
  Outcome city;
  loader->LoadScene("City", record(city), {std::any(42)});
  EXPECT_TRUE(loader->IsLoading());
  EXPECT_FALSE(loader->IsSceneReady("City"));
  ASSERT_TRUE(Await(city.called));
  EXPECT_TRUE(city.success);
  EXPECT_TRUE(city.loadingInCallback);
  ASSERT_EQ(city.args.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(city.args[0]), 42);
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_TRUE(loader->IsSceneReady("City"));
  EXPECT_GE(loader->Progress(), 0.2f);
  EXPECT_EQ(engine::SceneManager::Current()->GetActiveScene()->GetName(), "City");

  // A failed load still answers, with success false, and puts the progress back to 0 from the
  // value City had left there.
  Outcome nowhere;
  loader->LoadScene("Nowhere", record(nowhere), {});
  ASSERT_TRUE(Await(nowhere.called));
  EXPECT_FALSE(nowhere.success);
  EXPECT_TRUE(console.Contains("the scene Nowhere was not loaded"));
  EXPECT_EQ(loader->Progress(), 0.0f);

  // An empty name is answered too, but not from inside LoadScene: the callback runs in the next
  // frame with success false. Callers can therefore rely on LoadScene returning first.
  Outcome empty;
  loader->LoadScene("", record(empty), {});
  EXPECT_FALSE(empty.called);
  Tick();
  EXPECT_TRUE(empty.called);
  EXPECT_FALSE(empty.success);

  // A throwing callback is logged and the loading flag still clears.
  bool thrown = false;
  loader->LoadScene("",
                    [&](const std::string&, bool, const std::vector<std::any>&) {
                      // Set before the throw, so the wait below can see that the callback ran even
                      // though it never returns normally.
                      thrown = true;
                      throw std::runtime_error("scene callback broke");
                    },
                    {});
  ASSERT_TRUE(Await(thrown));
  EXPECT_FALSE(loader->IsLoading());
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "scene callback broke"), 1u);
}

TEST_F(SceneLoaderTest, TheSameSceneKeepsTheLoaderGroupAndAnotherReleasesIt) {
  BuildScenesAndBlocks();
  Start();
  SceneLoader* loader = SceneLoader::Instance();
  auto group =
      LoaderGroup::Create({"block/forest_obs.bundle"}, {}, false, AssetType_Scene, Type_Default, false);
  // The test never releases this reference itself. The switch to City must bring the group's count
  // to 0, which shows that the scene loader gives the reference back.
  group->Retain();
  // Kept as a raw pointer so that the block loader's own count can be read after the group has let
  // go of it.
  BaseLoader* block = group->GetLoader(0);
  loader->SetLoaderGroup(group);
  bool done = false;
  auto finished = [&](const std::string&, bool, const std::vector<std::any>&) { done = true; };
  // An empty name counts as staying in the present scene, so the group is kept through the whole
  // load and its stage is reported as complete with 1.
  loader->LoadScene("", finished, {});
  ASSERT_TRUE(Await(done));
  EXPECT_EQ(loader->GetLoaderGroup(), group);
  EXPECT_EQ(loader->Stage4Progress(), 1.0f);
  done = false;
  loader->LoadScene("City", finished, {});
  // Checked before any Tick: the group is released inside the LoadScene call, not when the new
  // scene arrives. Both the group and the loader it holds must then be at 0.
  EXPECT_EQ(loader->GetLoaderGroup(), nullptr);
  EXPECT_EQ(group->RefCount(), 0);
  EXPECT_EQ(block->RefCount(), 0);
  ASSERT_TRUE(Await(done));
}

TEST_F(SceneLoaderTest, BlocksComeFromTheirBundlesEachToItsOwnCaller) {
  BuildScenesAndBlocks();
  Start();
  SceneLoader* loader = SceneLoader::Instance();
  EXPECT_EQ(SceneLoader::BlockBundlePath("Forest"), "block/forest_obs.bundle");
  std::vector<std::string> calls;
  // Turns each answer into one string, such as "Lake=obstacles of lake held". Name, content and
  // reload flag are thus compared together, and the vector also fixes the order of the answers.
  auto record = [&calls](const std::string& name, const SceneLoader::Bytes* bytes, bool reload) {
    calls.push_back(name + "=" + Text(bytes) + (reload ? " reload" : " held"));
  };
  // The second request starts while the first one reads: each still gets its own block.
  loader->LoadBlock("Forest", record);
  loader->LoadBlock("Lake", record);
  for (int i = 0; i < 20 && calls.size() < 2; ++i) Tick();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"Forest=obstacles of forest reload", "Lake=obstacles of lake reload"}));
  EXPECT_EQ(loader->CurrentBlock(), "Lake");
  calls.clear();
  // Lake is already the current block, so the answer comes from memory inside the call. No Tick
  // stands between the request and the check, and the flag now says that nothing was reloaded.
  loader->LoadBlock("Lake", record);
  EXPECT_EQ(calls, std::vector<std::string>{"Lake=obstacles of lake held"});

  calls.clear();
  // "Marsh" is a well-formed name without a bundle, while the other two are paths. Each gets a
  // callback with null bytes, but only the two paths are logged as refused, which is why the error
  // count below is 2 and not 4.
  for (const char* bad : {"Marsh", "../../AssetBundle/ui_panel/panels", "/etc/passwd"})
    loader->LoadBlock(bad, record);
  loader->LoadBlock("", record);
  for (int i = 0; i < 20 && calls.size() < 4; ++i) Tick();
  // A missing bundle fails inside the request, so these all answer at once.
  EXPECT_EQ(calls, (std::vector<std::string>{"Marsh=<none> reload",
                                             "../../AssetBundle/ui_panel/panels=<none> reload",
                                             "/etc/passwd=<none> reload", "=<none> reload"}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "refused the block name"), 2u);
}

TEST_F(SceneLoaderTest, LocalModeReadsBlockFiles) {
  // Local mode finds its files relative to the working directory, at conf/scene/obs/<name>.obs.
  // The test therefore moves the whole process into its temporary folder and has to move it back.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  std::filesystem::create_directories(dir.Path() / "conf/scene/obs");
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the loader opens the file.
  std::ofstream(dir.Path() / "conf/scene/obs/Forest.obs") << "local forest";
  ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_Local;
  std::vector<std::string> calls;
  SceneLoader::Instance()->LoadBlock("Forest", [&](const std::string& name, const SceneLoader::Bytes* bytes,
                                                   bool) { calls.push_back(name + "=" + Text(bytes)); });
  SceneLoader::Instance()->LoadBlock("Marsh", [&](const std::string& name, const SceneLoader::Bytes* bytes,
                                                  bool) { calls.push_back(name + "=" + Text(bytes)); });
  Tick(2);
  // The directory and the load mode are shared by the whole process. They are restored before the
  // comparison, and no fatal check stands earlier that could leave the test with them changed.
  std::filesystem::current_path(before);
  ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_AssetBundle;
  EXPECT_EQ(calls, (std::vector<std::string>{"Forest=local forest", "Marsh=<none>"}));
}

TEST_F(SceneLoaderTest, TheManifestRegistryTurnsNamesIntoBundlePaths) {
  BuildContent();
  // Three manifest roots, as the packer lays out bundle folders with their own manifests.
  struct Root {
    const char* folder;
    ResourceType type;
    std::vector<std::pair<std::string, std::vector<std::string>>> bundles;  // name, dependencies
  };
  const std::vector<Root> roots = {
      {"ui_icon",
       ResourceType::UIIcon,
       {{"uiicon_common.bundle", {}}, {"uiicon_gold.bundle", {"uiicon_common.bundle"}}}},
      {"cinema_m",
       ResourceType::Cinema,
       {{"cinema_base.bundle", {}}, {"cinema_intro.bundle", {"cinema_base.bundle"}}}},
      {"ui_panel_m", ResourceType::UIPrefab, {{"uiprefabshop.bundle", {}}}},
  };
  BundleManifestRegistry& registry = BundleManifestRegistry::Instance();
  // A bundle depends on another when one of its materials names a texture of the other.
  for (const Root& root : roots) {
    BundleFolderBuilder builder(dir.Path() / (std::string("manifest_src2_") + root.folder));
    nlohmann::json description = nlohmann::json::array();
    for (const auto& [name, dependencies] : root.bundles) {
      const std::string asset = "Assets/Arts/" + std::string(root.folder) + "/" + name + ".mat";
      nlohmann::json textures = nlohmann::json::object();
      for (const std::string& dependency : dependencies) {
        // The key is fixed, so one material can name one dependency. The rows above keep to that,
        // with no more than a single dependency for a bundle.
        textures["_Dep"] = {{"asset", "Assets/Arts/" + std::string(root.folder) + "/" + dependency + ".png"}};
      }
      builder.File(asset, nlohmann::json{{"textures", textures}}.dump());
      // This image is what a material in another bundle refers to: uiicon_gold's material names
      // uiicon_common.bundle.png, which makes the gold bundle depend on the common one.
      builder.Png("Assets/Arts/" + std::string(root.folder) + "/" + name + ".png");
      builder.Bundle(name, {asset, "Assets/Arts/" + std::string(root.folder) + "/" + name + ".png"});
    }
    // The manifest takes the name of its folder, so the folder ui_icon yields the manifest path
    // "ui_icon/ui_icon" expected below.
    builder.Build(ResourcePaths::PersistentBundleDir() + root.folder);
    registry.AddManifest(root.folder, root.type);
  }
  // Neither call registers anything: an empty folder and the type None are both ignored, so the
  // list keeps three paths in the order they were added.
  registry.AddManifest("", ResourceType::Audio);
  registry.AddManifest("audio", ResourceType::None);
  EXPECT_EQ(registry.ManifestPaths(),
            (std::vector<std::string>{"ui_icon/ui_icon", "cinema_m/cinema_m", "ui_panel_m/ui_panel_m"}));

  int ready = 0;
  // With manifests registered, readiness comes in a later frame. The counter also shows that the
  // callback runs once, not once for each manifest.
  registry.Initialize([&] { ++ready; });
  EXPECT_FALSE(registry.IsReady());
  for (int i = 0; i < 20 && !registry.IsReady(); ++i) Tick();
  ASSERT_TRUE(registry.IsReady());
  EXPECT_EQ(ready, 1);
  // The list starts with the bundle itself, followed by what it depends on. "Gold" is lowered and
  // gets the icon prefix, giving uiicon_gold.bundle.
  EXPECT_EQ(registry.GetIconDependencies("Gold"),
            (std::vector<std::string>{"ui_icon/uiicon_gold.bundle", "ui_icon/uiicon_common.bundle"}));
  EXPECT_EQ(registry.GetDependencies("intro", ResourceType::Cinema),
            (std::vector<std::string>{"/cinema_intro.bundle", "/cinema_base.bundle"}));
  // The folder in the result follows the resource type, not the manifest's folder: the manifest
  // was added from ui_panel_m, yet the path starts with "ui_panel/". The cinema paths above
  // likewise start with a bare slash.
  EXPECT_EQ(registry.GetDependencies("UIPrefabShop", ResourceType::UIPrefab),
            std::vector<std::string>{"ui_panel/uiprefabshop.bundle"});
  // An empty name, or a type for which no manifest was added, gives an empty list rather than an
  // error.
  EXPECT_TRUE(registry.GetDependencies("", ResourceType::UIIcon).empty());
  EXPECT_TRUE(registry.GetDependencies("bgm", ResourceType::Audio).empty());
  // The manifests stay after their loaders' hold time.
  Tick(30);
  EXPECT_EQ(registry.GetIconDependencies("Gold").size(), 2u);
}

TEST_F(SceneLoaderTest, TheRegistryIsReadyAtOnceInLocalModeOrWithoutManifests) {
  ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_Local;
  int ready = 0;
  // In local mode there is nothing to load, so the callback runs inside Initialize. Its exception
  // is logged as a warning and does not undo the ready state.
  BundleManifestRegistry::Instance().Initialize([&] {
    ++ready;
    throw std::runtime_error("ready callback broke");
  });
  EXPECT_TRUE(BundleManifestRegistry::Instance().IsReady());
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "ready callback broke"), 1u);
  ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_AssetBundle;
  // Without this reset the registry would still be ready from the local-mode half, and the second
  // half would prove nothing about a registry without manifests.
  BundleManifestRegistry::ResetForTests();
  BundleManifestRegistry::Instance().Initialize([&] { ++ready; });
  EXPECT_TRUE(BundleManifestRegistry::Instance().IsReady());
  EXPECT_EQ(ready, 2);
}

TEST_F(SceneLoaderTest, VideoClipsAndCinemaTemplatesAreDeliveredOrReportedMissing) {
  BuildScenesAndBlocks();
  Start();
  std::vector<std::string> calls;
  // An entry reads name:clip:argument count. "intro:intro:2" means the clip arrived with both
  // extra arguments, and "missing:none:0" means a null clip with none.
  auto video = [&calls](const std::string& name, engine::VideoClip* clip, const std::vector<std::any>& args) {
    calls.push_back(name + ":" + (clip != nullptr ? clip->GetName() : std::string("none")) + ":" +
                    std::to_string(args.size()));
  };
  VideoLoader::Instance()->LoadVideoClip("intro", video, {std::any(1), std::any(2)});
  VideoLoader::Instance()->LoadVideoClip("missing", video, {});
  EXPECT_EQ(VideoLoader::ClipPath("intro"), "Assets/Arts/vedio/intro");
  for (int i = 0; i < 20 && calls.size() < 2; ++i) Tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"intro:intro:2", "missing:none:0"}));
  EXPECT_TRUE(console.Contains("video asset is not managed yet!"));
  EXPECT_TRUE(console.Contains("load video clip failed.missing"));

  calls.clear();
  auto cinema = [&calls](const std::string& name, engine::GameObject* object,
                         const std::vector<std::any>& args) {
    calls.push_back(name + ":" + (object != nullptr ? object->GetName() : std::string("none")) + ":" +
                    std::to_string(args.size()));
  };
  CinemaLoader::Instance()->LoadCinema("intro", cinema);
  CinemaLoader::Instance()->LoadCinema("nothing", cinema);
  // A missing cinema gets no callback, unlike a missing video clip, so there is no number of
  // answers to wait for. The single entry below and the console line are what tell the two
  // requests apart.
  Settle();
  EXPECT_EQ(calls, std::vector<std::string>{"intro:intro:0"});
  EXPECT_TRUE(console.Contains("load cinema failed.nothing"));
}

// A bundle scene that takes longer than the count: the count waits at 99 until the scene is there,
// then reaches 100.
TEST_F(SceneLoaderTest, TheBundleCountWaitsBelow100UntilTheSceneHasLoaded) {
  BuildScenesAndBlocks();
  Start();
  SceneLoadManager::ResetForTests();
  // The test is about a scene that comes from a bundle. Were City listed among the built-in
  // scenes, it would no longer check that case.
  ASSERT_FALSE(SceneLoadManager::BuiltInScenes().contains("City"));
  // A long preparation makes the load outlast the count. The loop below allows 400 frames, well
  // above these 150, so that the final 100 can still arrive.
  engine::SceneLoadOperation::SetPreparationFrames(150);
  std::vector<int> counters;
  // Kept in a variable because the same delegate has to be handed to UnRegisterEvent. The listener
  // refers to the local counters and must not stay registered after the test.
  const TessorEngine::ClientEvents::ClientEventManager::EventDelegate listener(
      [&counters](TessorEngine::ClientEvents::ClientEvent& event) {
        counters.push_back(std::any_cast<std::int32_t>((*event.GetParams())[0]));
      });
  TessorEngine::ClientEvents::ClientEventHelper::RegisterEvent(SceneLoadManager::ProgressEvent, listener);
  SceneLoadManager::Instance()->LoadScene("City");
  for (int i = 0; i < 400 && (counters.empty() || counters.back() < 100); ++i) Tick();
  // The preparation length is shared by later tests, so it is put back before the first fatal
  // check can end this one.
  engine::SceneLoadOperation::SetPreparationFrames(1);
  TessorEngine::ClientEvents::ClientEventHelper::UnRegisterEvent(SceneLoadManager::ProgressEvent, listener);
  ASSERT_FALSE(counters.empty());
  EXPECT_EQ(counters.front(), 0);
  EXPECT_EQ(counters.back(), 100);
  EXPECT_EQ(*std::max_element(counters.begin(), counters.end()), 100);
  // The event keeps being sent while the count waits, so 99 appears repeatedly, whereas 100 is
  // sent exactly once. Together with the sorted order this rules out a count that reaches the end
  // early or falls back.
  EXPECT_GT(std::count(counters.begin(), counters.end(), 99), 1);
  EXPECT_EQ(std::count(counters.begin(), counters.end(), 100), 1);
  EXPECT_TRUE(std::is_sorted(counters.begin(), counters.end()));
  EXPECT_EQ(engine::SceneManager::Current()->GetActiveScene()->GetName(), "City");
  SceneLoadManager::ResetForTests();
}

}  // namespace
}  // namespace club::test
