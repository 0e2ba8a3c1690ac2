/*
 * Drives UIResourceManager against bundles that the fixtures build from small generated prefabs,
 * images and atlases. A test issues load calls, ticks the player so that the queue, the asset
 * loader and the callbacks can run, and then compares what the callbacks recorded with the console
 * output. One group covers the panel queue, one the unloading of panel bundles through
 * PanelManager, and one sprites, textures, icons, atlases and default assets. The managers are
 * singletons with static settings, so the fixtures reset them before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/loaders/DefaultAssetProvider.h"
#include "assets/loaders/ResourcesSetting.h"
#include "assets/loaders/UIResourceManager.h"
#include "config/LanguageManager.h"
#include "config/LocalLangSprite.h"
#include "core/events/ClientEventManager.h"
#include "tests/core/FreshSingleton.h"
#include "tests/support/LoopbackHttpServer.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "tests/assets/BundleRootFixture.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

// The root is active and has one child, "Body". The tests use the first to see whether a copy came
// from a deactivated template, and the second to see that children are copied along.
nlohmann::json Template(const std::string& name) {
  return {{"kind", "template"},
          {"root", {{"name", name}, {"active", true}, {"components", nlohmann::json::array()},
                    {"children", {{{"name", "Body"}, {"components", nlohmann::json::array()}}}}}}};
}

// Panels have to be built under this folder because the manager looks for them there by bare name;
// its failure message shows the same path without the extension.
std::string PanelAsset(const std::string& name) { return "Assets/Arts/ui/panel/" + name + ".prefab"; }

class UIResourceManagerTest : public BundleRootFixture {
 protected:
  // The frame number is kept beside the instance so that a test can prove two deliveries did not
  // share a frame.
  struct Delivery {
    std::string name;
    engine::Ref<engine::GameObject> instance;
    int frame;
  };

  // The reset comes before any test touches Instance(), so a manager left by an earlier test
  // cannot carry its queue into this one.
  UIResourceManagerTest() {
    UIResourceManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
  }
  ~UIResourceManagerTest() override {
    UIResourceManager::ReleaseSingle();
    UIResourceManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
  }

  // Panels p_a, p_b, p_c in one bundle, p_d in a second.
  void SetUpPanels() {
    std::map<std::string, nlohmann::json> files;
    for (const char* name : {"p_a", "p_b", "p_c", "p_d"}) files[PanelAsset(name)] = Template(name);
    Build({{"ui_panel/panels.bundle", {PanelAsset("p_a"), PanelAsset("p_b"), PanelAsset("p_c")}, {}},
           {"ui_panel/more.bundle", {PanelAsset("p_d")}, {}}},
          true, files);
    loader->AddBundleRoot(MakeRoot());
    manager = UIResourceManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  // The callback captures the fixture, so it must not run after the fixture is gone; the
  // destructor releases the manager that holds pending callbacks.
  PanelLoadCallback Record() {
    return PanelLoadCallback([this](const std::string& name, engine::GameObject* instance) {
      delivered.push_back({name, instance, engine::Time::GetFrameCount()});
    });
  }
  // The count is the total in the delivered list, not the number of new arrivals. The loop ends
  // quietly after the given number of frames, so callers must check the list themselves. Nothing
  // is ticked when the count is already reached.
  void TickUntilDelivered(std::size_t count, int frames = 40) {
    for (int i = 0; i < frames && delivered.size() < count; ++i) player.Tick(1, 0.125);
  }
  // A delivery without an instance gets the suffix ":none", so one comparison covers order, names
  // and failures: a failed p_a reads "p_a:none".
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Delivery& d : delivered) names.push_back(d.name + (d.instance ? "" : ":none"));
    return names;
  }

  UIResourceManager* manager = nullptr;
  std::vector<Delivery> delivered;
};

// A lower number is served first and equal numbers keep their request order. With p_a at 900, p_b
// at 100, p_a again and p_c at 900, the result is p_b, p_a, p_c: the repeated p_a adds no
// delivery.
TEST_F(UIResourceManagerTest, QueuedPanelsArriveOneAtATimeByPriorityOncePerName) {
  SetUpPanels();
  // The first call starts the routine, which takes its request at once.
  manager->LoadPanel("p_d", Record(), 900);
  // Finishing p_d first leaves the routine running with an empty queue. The next calls then wait
  // together, so their priorities decide the order rather than the moment each was made.
  TickUntilDelivered(1);
  delivered.clear();
  manager->LoadPanel("p_a", Record(), 900);
  manager->LoadPanel("p_b", Record(), 100);
  manager->LoadPanel("p_a", Record(), 900);  // still pending: dropped
  manager->LoadPanel("p_c", Record(), 900);
  EXPECT_TRUE(manager->IsPanelPending("p_a"));
  // No frame has passed since the calls, so queued loads may not have answered yet.
  EXPECT_TRUE(delivered.empty());
  TickUntilDelivered(3);
  // The extra frames give a wrongly kept duplicate of p_a time to arrive, which would make the
  // list four entries long.
  player.Tick(3, 0.125);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_b", "p_a", "p_c"}));
  EXPECT_EQ(manager->PendingPanelCount(), 0u);
  for (std::size_t i = 0; i < delivered.size(); ++i) {
    engine::GameObject* panel = delivered[i].instance.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), delivered[i].name);
    // Delivered copies have no parent; placing them in the scene is left to whoever receives them.
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_FALSE(panel->IsTemplate());
    // Bundle mode: copies of the deactivated template start inactive.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_NE(panel->GetTransform()->Find("Body"), nullptr);
    // At least a frame between two deliveries.
    if (i > 0) {
      EXPECT_GT(delivered[i].frame, delivered[i - 1].frame);
    }
  }
  // Delivered: the name can be asked for again and gives a new copy.
  manager->LoadPanel("p_a", Record(), 900);
  TickUntilDelivered(4);
  ASSERT_EQ(delivered.size(), 4u);
  // Index 1 is the earlier p_a, because p_b came first at index 0.
  EXPECT_NE(delivered[3].instance.Get(), delivered[1].instance.Get());
}

// A failure is an ordinary delivery with a null instance: the callback still runs once, the name
// stops being pending, and the following request is served.
TEST_F(UIResourceManagerTest, AFailedTemplateReportsNoInstanceAndTheQueueGoesOn) {
  SetUpPanels();
  manager->LoadPanel("p_missing", Record(), 100);
  manager->LoadPanel("p_a", Record(), 900);
  TickUntilDelivered(1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_missing:none"}));
  EXPECT_EQ(console.CountContaining("load panel failed.Assets/Arts/ui/panel/p_missing"), 1u);
  // The name must be free once its callback has run, or a later request for it would be dropped as
  // a duplicate.
  EXPECT_FALSE(manager->IsPanelPending("p_missing"));
  // The next queued panel went to the loader in the frame of the failure.
  EXPECT_EQ(loader->QueuedCount() + loader->InFlightCount(), 1u);
  TickUntilDelivered(2);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_missing:none", "p_a"}));

  // Nothing is left behind: the name queues again at once, and fails again.
  manager->LoadPanel("p_missing", Record(), 100);
  EXPECT_TRUE(manager->IsPanelPending("p_missing"));
  TickUntilDelivered(3);
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(Names()[2], "p_missing:none");

  // The synchronous road reports the failure too, inside the call.
  manager->LoadPanel("p_missing", Record(), 0);
  // Priority 0 loads inside the call, so the fourth delivery is there without a tick.
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_EQ(Names()[3], "p_missing:none");

  // Without an asset loader (released at quit) both roads report the failure.
  AssetLoader::ReleaseSingle();
  manager->LoadPanel("p_a", Record(), 0);
  manager->LoadPanel("p_a", Record(), 900);
  // Six counts the four deliveries so far plus the two made without a loader. The priority 0 call
  // answers first, and the queued one needs the ticks.
  TickUntilDelivered(6);
  EXPECT_EQ(Names(), (std::vector<std::string>{"p_missing:none", "p_a", "p_missing:none", "p_missing:none",
                                               "p_a:none", "p_a:none"}));
}

// Merging by name applies to queued LoadPanel calls. A priority 0 call and LoadPanelCopy each
// produce an instance of their own, whatever else is pending under that name.
TEST_F(UIResourceManagerTest, SynchronousLoadsAndCopiesAreNeverMerged) {
  SetUpPanels();
  manager->LoadPanel("p_d", Record(), 900);
  manager->LoadPanel("p_d", Record(), 0);  // at once, beside the queued one
  // The queued p_d was asked for first but is still on its way, so the single entry here belongs
  // to the priority 0 call.
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_d"}));
  EXPECT_TRUE(delivered[0].instance->ActiveSelf());  // the template was not deactivated yet
  // Two in total: the queued p_d must still arrive although the same name has already been
  // delivered synchronously.
  TickUntilDelivered(2);
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_NE(delivered[0].instance.Get(), delivered[1].instance.Get());

  // Sub-template copies: every call gets its own instance, also while one of the name is pending.
  delivered.clear();
  manager->LoadPanel("p_c", Record(), 900);
  manager->LoadPanelCopy("p_c", Record(), 900);
  manager->LoadPanelCopy("p_c", Record(), 900);
  TickUntilDelivered(3);
  // One LoadPanel and two LoadPanelCopy calls give three deliveries; had the copies been merged
  // with the pending panel, the list would hold one.
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_c", "p_c", "p_c"}));
  EXPECT_NE(delivered[1].instance.Get(), delivered[2].instance.Get());
  EXPECT_NE(delivered[0].instance.Get(), delivered[1].instance.Get());
  EXPECT_EQ(manager->PendingPanelCount(), 0u);
}

// An exception from a callback is caught and logged as an error. It must not end the routine, or
// p_b would never arrive and the queue would stay filled.
TEST_F(UIResourceManagerTest, AThrowingCallbackDoesNotStopTheQueue) {
  SetUpPanels();
  manager->LoadPanel("p_a", PanelLoadCallback([](const std::string&, engine::GameObject*) {
                       throw std::runtime_error("script broke");
                     }),
                     900);
  manager->LoadPanel("p_b", Record(), 900);
  TickUntilDelivered(1);
  ASSERT_EQ(Names(), (std::vector<std::string>{"p_b"}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "script broke"), 1u);
  EXPECT_EQ(manager->PendingPanelCount(), 0u);

  // Empty names do nothing at all.
  manager->LoadPanel("", Record(), 900);
  manager->LoadPanel("", Record(), 0);
  // An empty name that had been queued by mistake would show up within these frames, as a second
  // delivery.
  player.Tick(3, 0.125);
  EXPECT_EQ(delivered.size(), 1u);
}

// The loader counts a delivered copy as an instance of its template. The count falls back to zero
// once the copy is destroyed and ClearInvalidObjects has run.
TEST_F(UIResourceManagerTest, CopiesHoldTheTemplateBundle) {
  SetUpPanels();
  manager->LoadPanel("p_d", Record(), 900);
  TickUntilDelivered(1);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(loader->InstanceCount(), 1u);
  engine::DestroyImmediate(delivered[0].instance.Get());
  loader->ClearInvalidObjects();
  EXPECT_EQ(loader->InstanceCount(), 0u);
}

// Panels opened through the real resource facade: their bundles go once nothing shows them.
class PanelBundleUnloadTest : public UIResourceManagerTest {
 protected:
  // PanelManager and the event manager keep static state, so both are cleared before SetUp
  // installs the adapter and the configuration.
  PanelBundleUnloadTest() {
    ClubFramework::PanelManager::ResetForTests();
    ClubFramework::PanelManager::ResetClassStateForTests();
    TessorEngine::ClientEvents::ClientEventManager::ResetForTests();
  }
  // Passing null to Init detaches the shared UIConfigManager from this test's configuration, which
  // would otherwise be seen by later tests.
  ~PanelBundleUnloadTest() override {
    ClubFramework::PanelManager::ResetClassStateForTests();
    ClubFramework::UIConfigManager::GetInstance()->Init(nullptr);
  }
  // p_onePanel in one bundle, p_twoPanel in another.
  void SetUp() override {
    std::map<std::string, nlohmann::json> files;
    for (const char* name : {"p_onePanel", "p_twoPanel"}) files[PanelAsset(name)] = Template(name);
    // Each panel has a bundle of its own, so unloading one can be observed while the other stays.
    Build({{"ui_panel/one.bundle", {PanelAsset("p_onePanel")}, {}}, {"ui_panel/two.bundle", {PanelAsset("p_twoPanel")}, {}}},
          true, files);
    loader->AddBundleRoot(MakeRoot());
    ASSERT_NE(UIResourceManager::Instance(), nullptr);
    engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>()->SetSizeDelta({1280, 720});
    config = std::make_shared<ClubFramework::UIInfo>();
    config->canvas_count = 4;
    config->inspection_frequency = 10;
    config->panel_list = std::make_shared<ClubFramework::UIPanelInfoList>();
    config->func_list = std::make_shared<ClubFramework::UIFuncList>();
    for (const char* name : {"p_onePanel", "p_twoPanel"}) {
      config->panel_list->panel_info.push_back(PanelRecord(name, 1, 1));
    }
    ClubFramework::UIConfigManager::GetInstance()->Init(config);
    // This static pointer refers to a member of the fixture, so it is valid only while the fixture
    // lives.
    ClubFramework::PanelManager::callLuaFuncAdapter = &adapter;
    panels = ClubFramework::PanelManager::Instance();
    panels->Initialize();
  }
  // ShowPanel does not finish inside the call: the panel's bundle loads over several frames, and
  // its behaviour is registered after that. At most 40 frames are ticked, after which the
  // assertion names the panel that did not appear.
  void Show(const std::string& name) {
    panels->ShowPanel(name, 1, {}, 0);
    for (int i = 0; i < 40 && ClubFramework::PanelManager::GetLuaBehaviourByName(name) == nullptr; ++i) {
      player.Tick(1, 0.125);
    }
    ASSERT_NE(ClubFramework::PanelManager::GetLuaBehaviourByName(name), nullptr) << name;
  }
  // Looks in the first root, the one the bundles of SetUp are found in; at(0) throws if no root
  // was added.
  bool Loaded(const std::string& bundle) const { return loader->Roots().at(0)->Loaded().contains(bundle); }
  // Serves as the failure text of the assertions, so a failed check lists the bundles that were
  // loaded instead.
  std::string LoadedNames() const {
    std::string names;
    for (const auto& [name, entry] : loader->Roots().at(0)->Loaded()) names += name + ";";
    return names;
  }

  RecordingAdapter adapter;
  std::shared_ptr<ClubFramework::UIInfo> config;
  ClubFramework::PanelManager* panels = nullptr;
};

TEST_F(PanelBundleUnloadTest, HidingAllAndDestroyingUnloadTheBundlesNoPanelHolds) {
  Show("p_onePanel");
  Show("p_twoPanel");
  ASSERT_TRUE(Loaded("ui_panel/one.bundle")) << LoadedNames();
  ASSERT_TRUE(Loaded("ui_panel/two.bundle")) << LoadedNames();
  // Past the bundles' resident time.
  player.Tick(BundleManager::MinResidentFrames + 1, 0.02);

  // A script destroys p_twoPanel's object itself; hiding all lets its bundle go, while the hidden
  // p_onePanel keeps its own.
  engine::DestroyImmediate(ClubFramework::PanelManager::GetLuaBehaviourByName("p_twoPanel")->GetGameObject());
  // Destroying the object releases nothing by itself; the bundle is still loaded until
  // HideAllPanel runs.
  EXPECT_TRUE(Loaded("ui_panel/two.bundle"));
  panels->HideAllPanel();
  EXPECT_FALSE(Loaded("ui_panel/two.bundle"));
  EXPECT_TRUE(Loaded("ui_panel/one.bundle"));
  // Hiding deactivates p_onePanel but keeps its object, and that object is what still holds
  // one.bundle.
  EXPECT_FALSE(ClubFramework::PanelManager::GetLuaBehaviourByName("p_onePanel")->GetGameObject()->ActiveSelf());

  panels->DestroyPanel("p_onePanel");
  // No frame is ticked between the two lines, so DestroyPanel must unload the bundle within the
  // call.
  EXPECT_FALSE(Loaded("ui_panel/one.bundle"));
  EXPECT_TRUE(console.Contains("destroy:p_onePanel"));
}

}  // namespace
}  // namespace club::test

namespace club::test {
namespace {

// Writes a square image of one colour. The side length is the mark by which tests recognise an
// asset, since it comes back as the texture or sprite width. A non-empty sidecar is written beside
// the image as its import settings, for example "star.png.import.json".
void WritePng(const std::filesystem::path& path, int side, const std::string& sidecar = {}) {
  std::filesystem::create_directories(path.parent_path());
  // The cast comes before the multiplication so that the product is computed in size_t rather than
  // int.
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(side) * side, engine::Color32{200, 10, 10, 255});
  const std::vector<std::uint8_t> png = engine::PngCodec::Encode(side, side, pixels, true);
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // file is complete before Build reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  if (!sidecar.empty()) std::ofstream(path.string() + ".import.json") << sidecar;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Sprite atlases "common" and "flags_english"/"flags_french", loose sprites of the folder
// "common", icons and textures (one name in both the Alpha and the Scene folder).
class UIResourceKindsTest : public BundleRootFixture {
 protected:
  // All source files are written before Build packs them, and the bundle root is added before the
  // manager is created, so the tests start with every asset already known to the loader.
  UIResourceKindsTest() {
    UIResourceManager::ResetForTests();
    ResourcesSetting::AssetLoadMode = 1;
    const std::filesystem::path src = SourceDir();
    WritePng(src / "Assets/Arts/ui/atlas/common/btn_ok.png", 8);
    WritePng(src / "Assets/Arts/ui/atlas/common/btn_cancel.png", 4);
    WriteFile(src / "Assets/Arts/ui/atlas/common.spriteatlas", R"({"pack": ["Assets/Arts/ui/atlas/common/*.png"]})");
    // The two flags share a sprite name but differ in size, 4 for English and 8 for French, which
    // lets a test tell by width which atlas supplied the sprite.
    for (const auto& [language, side] : {std::pair{"english", 4}, std::pair{"french", 8}}) {
      const std::string atlas = std::string("Assets/Arts/ui/atlas/flags_") + language;
      WritePng(src / (atlas + "/flag.png"), side);
      WriteFile(src / (atlas + ".spriteatlas"), R"({"pack": [")" + atlas + R"(/*.png"]})");
    }
    WritePng(src / "Assets/Arts/ui/sprite/common/star.png", 4, R"({"sprite": true})");
    WritePng(src / "Assets/Arts/ui/sprite/common/moon.png", 4, R"({"sprite": true})");
    // The same star.png is listed twice, once as a texture and once as a sprite, so that a lookup
    // by name alone would be ambiguous and the type has to decide.
    WriteFile(src / "Assets/Arts/conf/defaults.asset", nlohmann::json{
        {"type", "DefaultAssetProvider"},
        {"fields", {{"defaultAssetGroups", {{{"groupName", "ui"}, {"defaultAssets", {
            {{"asset", "Assets/Arts/ui/sprite/common/star.png"}, {"type", "engine.Texture2D"}},
            {{"asset", "Assets/Arts/ui/sprite/common/star.png"}, {"type", "engine.Sprite"}}}}}}}}}}.dump());
    WritePng(src / "Assets/Arts/ui/icon/gold.png", 4);
    WritePng(src / "Assets/Arts/ui/texture/Alpha/bg.png", 4);
    WritePng(src / "Assets/Arts/ui/texture/Scene/bg.png", 2);
    WritePng(src / "Assets/Arts/ui/texture/hall.png", 2);
    Build({{"ui_atlas/common.bundle",
            {"Assets/Arts/ui/atlas/common.spriteatlas", "Assets/Arts/ui/atlas/flags_english.spriteatlas",
             "Assets/Arts/ui/atlas/flags_french.spriteatlas"},
            {}},
           {"ui_sprite/common.bundle",
            {"Assets/Arts/ui/sprite/common/star.png", "Assets/Arts/ui/sprite/common/moon.png",
             "Assets/Arts/conf/defaults.asset"},
            {}},
           {"ui_icon/icons.bundle", {"Assets/Arts/ui/icon/gold.png"}, {}},
           {"ui_texture/textures.bundle",
            {"Assets/Arts/ui/texture/Alpha/bg.png", "Assets/Arts/ui/texture/Scene/bg.png",
             "Assets/Arts/ui/texture/hall.png"},
            {}}});
    loader->AddBundleRoot(MakeRoot());
    manager = UIResourceManager::Instance();
  }
  ~UIResourceKindsTest() override {
    UIResourceManager::ReleaseSingle();
    UIResourceManager::ResetForTests();
  }

  // Runs until the loader has no work, for at most 20 frames, and then one frame more. That last
  // frame is ticked even if the loader was never busy, so work waiting for the next frame gets its
  // turn.
  void TickIdle() {
    for (int i = 0; i < 20 && loader->IsBusy(); ++i) player.Tick(1, 0.125);
    player.Tick(1, 0.125);
  }
  template <class C>
  C* Widget(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<C>();
  }

  UIResourceManager* manager = nullptr;
};

// The atlas name is the fifth part of the texture name split at '-':
// "atlaspage-0-16x16-RGBA32-common-extra" gives "common". A name with fewer parts, such as
// "plain", gives an empty atlas name, which is why its message reads "failed.,btn_ok".
TEST_F(UIResourceKindsTest, AtlasSpritesByTheFifthFieldOfTheShownTexture) {
  auto* image = Widget<engine::UI::Image>("image");
  struct Case {
    std::string atlasTexture;
    std::string sprite;
    bool found;
    std::string logged;
  };
  // An empty last field means the message is not checked. The btn_none case differs from the two
  // after it: its atlas exists and just lacks the sprite, yet the callback still gets null.
  const std::vector<Case> cases = {
      {"atlaspage-0-16x16-RGBA32-common-extra", "btn_ok", true, ""},
      {"atlaspage-0-16x16-RGBA32-common", "btn_cancel", true, ""},
      {"atlaspage-0-16x16-RGBA32-common", "btn_none", false, ""},
      {"plain", "btn_ok", false, "load sprite failed.,btn_ok"},
      {"a-b-c-d-nothere", "btn_ok", false, "load sprite failed.nothere,btn_ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atlasTexture + " " + c.sprite);
    // Clearing per case keeps the count of one below from including messages of earlier cases.
    console.Clear();
    int calls = 0;
    engine::Sprite* got = nullptr;
    manager->LoadSprite(c.atlasTexture, c.sprite, SpriteLoadCallback([&](engine::Sprite* sprite) {
                          ++calls;
                          got = sprite;
                        }),
                        image);
    EXPECT_EQ(calls, 0);  // atlas sprites come last, through the queue
    TickIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got != nullptr, c.found);
    EXPECT_EQ(got != nullptr ? got->GetName() : c.sprite, c.sprite);
    EXPECT_EQ(c.logged.empty() || console.CountContaining(c.logged) == 1u, true) << c.logged;
  }
  // Empty names: no load, no callback.
  int calls = 0;
  const SpriteLoadCallback count([&](engine::Sprite*) { ++calls; });
  manager->LoadSprite("", "btn_ok", count, image);
  manager->LoadSprite("atlaspage-0-16x16-RGBA32-common", "", count, image);
  TickIdle();
  EXPECT_EQ(calls, 0);
}

TEST_F(UIResourceKindsTest, LooseSpritesReplaceTheImagesHeldSprite) {
  auto* image = Widget<engine::UI::Image>("image");
  std::vector<std::string> got;
  // The sprite is used without a null check. That holds because LoadFolderSprite makes no call for
  // a missing sprite, unlike LoadSprite, which calls back with null.
  const SpriteLoadCallback assign([&](engine::Sprite* sprite) {
    got.push_back(sprite->GetName());
    image->SetSprite(sprite);
  });
  // The folder is the second part of the key: "ui-common-large" means "common".
  manager->LoadFolderSprite("ui-common-large", "star", assign, image);
  TickIdle();
  ASSERT_EQ(got, (std::vector<std::string>{"star"}));
  const AssetRefPtr star = loader->FindAssetRef(image->GetSprite());
  ASSERT_TRUE(star);
  // Taken while the image shows the star, so it includes the image's own hold and can serve as the
  // baseline for the check after the replacement.
  const std::int32_t held = star->RefCount();

  // Same folder from the cache ("common"); the image's hold on the star is dropped.
  manager->LoadFolderSprite("ui-common-large", "moon", assign, image);
  TickIdle();
  ASSERT_EQ(got, (std::vector<std::string>{"star", "moon"}));
  // Exactly one reference goes. A higher count would mean the replaced sprite keeps its bundle
  // loaded; a lower one would mean a hold belonging to someone else was dropped.
  EXPECT_EQ(star->RefCount(), held - 1);

  // A key without '-' is its own folder; a missing sprite logs and never calls back.
  manager->LoadFolderSprite("common", "nothere", assign, image);
  manager->LoadFolderSprite("", "star", assign, image);
  TickIdle();
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(console.CountContaining("load sprite failed.common,nothere"), 1u);
}

// Paths are given without an extension, so "gold" finds gold.png.
TEST_F(UIResourceKindsTest, HasAssetAsksTheAssetLoader) {
  EXPECT_TRUE(UIResourceManager::HasAsset("Assets/Arts/ui/icon/gold"));
  EXPECT_FALSE(UIResourceManager::HasAsset("Assets/Arts/ui/icon/silver"));
  EXPECT_FALSE(UIResourceManager::HasAsset(""));
}

TEST_F(UIResourceKindsTest, TexturesAndIconsByName) {
  // "bg" exists in both subfolders and Alpha is preferred over Scene. "hall" lies directly in the
  // texture folder, and an unknown name yields an empty path.
  EXPECT_EQ(UIResourceManager::ResolveTexturePath("bg"), "Assets/Arts/ui/texture/Alpha/bg");
  EXPECT_EQ(UIResourceManager::ResolveTexturePath("hall"), "Assets/Arts/ui/texture/hall");
  EXPECT_EQ(UIResourceManager::ResolveTexturePath("none"), "");
  EXPECT_EQ(console.CountContaining("can not find any.none"), 1u);

  auto* raw = Widget<engine::UI::RawImage>("raw");
  std::vector<int> widths;
  const TextureLoadCallback assign([&](engine::Texture2D* texture) {
    widths.push_back(texture != nullptr ? texture->GetWidth() : -1);
    if (texture != nullptr) raw->SetTexture(texture);
  });
  manager->LoadTexture("bg", assign, raw);
  manager->LoadTexture("none", assign, raw);  // fails inside the call
  // "none" was asked for second but answers first: its path cannot be resolved, so it fails at
  // once while "bg" is still loading.
  EXPECT_EQ(widths, (std::vector<int>{-1}));
  EXPECT_EQ(console.CountContaining("load texture reqPath failed.none"), 1u);
  TickIdle();
  // Width 4 is the Alpha image; the Scene image of the same name is 2 wide.
  EXPECT_EQ(widths, (std::vector<int>{-1, 4}));

  std::vector<std::string> icons;
  const TextureFlagCallback icon([&](engine::Texture2D* texture, bool flag) {
    icons.push_back((texture != nullptr ? texture->GetName() : std::string("none")) + (flag ? ":true" : ":false"));
  });
  engine::GameObject* owner = engine::GameObject::Create("owner");
  manager->LoadIcon("gold", owner, icon);
  manager->LoadIcon("silver", owner, icon);
  manager->LoadIcon("", owner, icon);
  TickIdle();
  // The flag is true even for the missing icon, so here a caller has to test the texture and not
  // the flag. The empty name made no call at all.
  EXPECT_EQ(icons, (std::vector<std::string>{"gold:true", "none:true"}));
  EXPECT_EQ(console.CountContaining("load icon failed.Assets/Arts/ui/icon/silver"), 1u);

  // An owner destroyed before the load completes: dropped without a call.
  engine::GameObject* gone = engine::GameObject::Create("gone");
  manager->LoadIcon("gold", gone, icon);
  // The icon is already requested at this point, so its callback must be held back by the check on
  // the owner when the load completes.
  engine::DestroyImmediate(gone);
  TickIdle();
  EXPECT_EQ(icons.size(), 2u);

  // Skeleton data and UI particles fall back to the (absent) built-in resources.
  int skeletonCalls = 0;
  manager->LoadUISpine("hero", SkeletonLoadCallback([&](engine::SkeletonDataAsset* data) {
                            ++skeletonCalls;
                            EXPECT_EQ(data, nullptr);
                          }),
                          owner);
  int particleCalls = 0;
  manager->LoadUIParticle("spark", TemplateLoadCallback([&](engine::GameObject* particle) {
                            ++particleCalls;
                            EXPECT_EQ(particle, nullptr);
                          }),
                          owner);
  TickIdle();
  EXPECT_EQ(skeletonCalls, 1);
  EXPECT_EQ(particleCalls, 1);
  EXPECT_EQ(console.CountContaining("load ui spine failed.hero"), 1u);
  EXPECT_EQ(console.CountContaining("load ui particle failed.spark"), 1u);
}

// Skeleton data is asked for by either of its two names: one operation, one load, one fallback.
TEST_F(UIResourceKindsTest, SkeletonDataLoadsByEitherName) {
  engine::GameObject* owner = engine::GameObject::Create("owner");
  for (const bool byItsSkeletonName : {true, false}) {
    const auto load = [this, owner, byItsSkeletonName](const std::string& name, const SkeletonLoadCallback& callback) {
      if (byItsSkeletonName) {
        manager->LoadUISkeleton(name, callback, owner);
      } else {
        manager->LoadUISpine(name, callback, owner);
      }
    };
    console.Clear();
    // The named load records true for a null result, and the empty name would record false if it
    // ever called back. A single true therefore proves both rules at once.
    std::vector<bool> answers;
    load("villain", SkeletonLoadCallback([&answers](engine::SkeletonDataAsset* data) { answers.push_back(data == nullptr); }));
    load("", SkeletonLoadCallback([&answers](engine::SkeletonDataAsset*) { answers.push_back(false); }));
    TickIdle();
    EXPECT_EQ(answers, std::vector<bool>{true}) << byItsSkeletonName;
    // Both entry points log the word "spine", whichever name the request came in under.
    EXPECT_EQ(console.CountContaining("load ui spine failed.villain"), 1u) << byItsSkeletonName;
  }
}

TEST_F(UIResourceKindsTest, LateBoundAtlasesAndWebTextures) {
  std::vector<std::string> atlases;
  const auto record = [&](engine::SpriteAtlas* atlas) { atlases.push_back(atlas ? atlas->GetTag() : "none"); };
  ASSERT_TRUE(engine::SpriteAtlasManager::RequestAtlas("common", record));
  ASSERT_TRUE(engine::SpriteAtlasManager::RequestAtlas("missing", record));
  // No tick has passed, so atlas requests are answered inside the call. A missing atlas is still
  // accepted, with true returned and a null atlas handed to the callback.
  EXPECT_EQ(atlases, (std::vector<std::string>{"common", "none"}));
  EXPECT_EQ(console.CountContaining("load SpriteAtlas failed.missing"), 1u);

  WritePng(dir.Path() / "web/avatar.png", 6);
  test_support::LoopbackHttpServer server(dir.Path());
  std::vector<std::string> got;
  const TextureFlagCallback record2([&](engine::Texture2D* texture, bool flag) {
    got.push_back(std::to_string(texture != nullptr ? texture->GetWidth() : -1) + (flag ? ":true" : ":false"));
  });
  manager->LoadWebTexture("avatars", server.Url("/web/avatar.png"), nullptr, record2);
  // For web textures the flag follows the outcome: a failed download gives null and false, whereas
  // a missing icon gives null and true.
  manager->LoadWebTexture("avatars", server.Url("/web/missing.png"), nullptr, record2);
  manager->LoadWebTexture("avatars", "", nullptr, record2);  // nothing at all
  // The download runs in real time, not in ticked frames, so the wait is bounded by the clock. The
  // short sleep leaves the server time to answer between frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Two further frames would reveal a late callback from the empty address.
  player.Tick(2, 1.0 / 64);
  // The two downloads may finish in either order. Sorting fixes it, with "-1:false" first because
  // '-' sorts before '6'.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"-1:false", "6:true"}));
}

TEST_F(UIResourceKindsTest, LocalisedSpritesFollowTheLanguage) {
  // The part after '_' is replaced by the language and the whole name becomes lower case, hence
  // "rgba32" in the result. A name without '_' is returned untouched, with its capitals.
  EXPECT_EQ(LocalLangSprite::Localise("atlaspage-0-8x8-RGBA32-flags_english", "French"),
            "atlaspage-0-8x8-rgba32-flags_french");
  EXPECT_EQ(LocalLangSprite::Localise("atlaspage-0-8x8-RGBA32-common", "French"), "atlaspage-0-8x8-RGBA32-common");

  using TessorEngine::ClientEvents::ClientEventManager;
  // A fresh event manager comes first, so that no listener from an earlier test reacts to the
  // language changes below.
  FreshSingleton<ClientEventManager>();
  LanguageManager::SetLanguageChangedEvent(5001);
  LanguageManager* language = FreshSingleton<LanguageManager>();
  LanguageManager::Services services;
  // The stored language is English, matching the "flags_english" atlas the first widget starts
  // with.
  services.getStringDatabase = [](std::string_view) { return std::string("English"); };
  services.setStringDatabase = [](std::string_view, std::string_view) {};
  services.pushImmediateEvent = [](std::optional<int> id) {
    ClientEventManager::Instance()->PushImmediateEvent(id, std::nullopt);
  };
  services.deviceLanguage = [] { return std::string("en-US"); };
  services.loadLanguageSheet = [](std::string_view) {};
  language->SetServices(services);

  // Within this test the struct hides the fixture's Widget function template, so objects are
  // created through make instead.
  struct Widget {
    engine::UI::Image* image;
    LocalLangSprite* local;
  };
  const auto make = [&](const std::string& sprite, const std::string& locator) {
    engine::GameObject* object = engine::GameObject::Create("flag");
    auto* image = object->AddComponent<engine::UI::Image>();
    auto* local = object->AddComponent<LocalLangSprite>();
    // The names are set before the first tick, because Start already uses them for its refresh.
    local->SetNames(sprite, locator);
    return Widget{image, local};
  };
  const Widget flag = make("flag", "atlaspage-0-4x4-RGBA32-flags_english");
  const Widget plain = make("btn_ok", "atlaspage-0-16x16-RGBA32-common");
  player.Tick(1, 0.125);  // Start refreshes
  TickIdle();
  ASSERT_NE(flag.image->GetSprite(), nullptr);
  // A width of 4 proves the English flag; after the switch the same sprite name has to come back 8
  // wide from the French atlas.
  EXPECT_EQ(flag.image->GetSprite()->GetRect().width, 4.0f);
  ASSERT_NE(plain.image->GetSprite(), nullptr);

  ASSERT_TRUE(language->SetCurrentLanguage("French"));
  TickIdle();
  EXPECT_EQ(flag.local->m_mantexturename, "atlaspage-0-4x4-rgba32-flags_french");
  ASSERT_NE(flag.image->GetSprite(), nullptr);
  EXPECT_EQ(flag.image->GetSprite()->GetRect().width, 8.0f);
  EXPECT_EQ(plain.image->GetSprite()->GetName(), "btn_ok");  // no '_': the same atlas

  // A language without an atlas leaves the image without a sprite.
  ASSERT_TRUE(language->SetCurrentLanguage("German"));
  TickIdle();
  // The French sprite must not stay on screen when the German atlas is missing; the failed load
  // clears the image.
  EXPECT_EQ(flag.image->GetSprite(), nullptr);
  EXPECT_EQ(console.CountContaining("load sprite failed.flags_german,flag"), 1u);
  // The event id is static, so it is cleared here and later tests do not send language events.
  LanguageManager::SetLanguageChangedEvent(std::nullopt);
}

TEST_F(UIResourceKindsTest, TypedLoadsAndDefaultAssets) {
  // Synchronous: served inside the call, never through the queue.
  AssetLoadRequestPtr now = loader->LoadSync<engine::Texture2D>("Assets/Arts/ui/icon/gold", nullptr);
  ASSERT_TRUE(now);
  // The asset can be read straight from the returned request, with no tick in between.
  EXPECT_NE(dynamic_cast<engine::Texture2D*>(now->Asset()), nullptr);
  EXPECT_EQ(loader->QueuedCount(), 0u);
  // Asynchronous without owner: queued, the callback once.
  int calls = 0;
  AssetLoadRequestPtr later = loader->LoadAsync<engine::Sprite>(
      "Assets/Arts/ui/sprite/common/moon", AssetLoadCallback([&](AssetLoadRequest*) { ++calls; }), 90);
  EXPECT_EQ(loader->QueuedCount(), 1u);
  TickIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(dynamic_cast<engine::Sprite*>(later->Asset()), nullptr);
  // An empty path yields no request object, so callers have to expect null, and the callback is
  // not run.
  EXPECT_EQ(loader->LoadAsync<engine::Sprite>("", AssetLoadCallback([&](AssetLoadRequest*) { ++calls; }), 90),
            nullptr);

  // Parameters: a missing key or table gives the default; a value of another type is an error.
  later->SetParam("name", std::string("moon"));
  // Stored as an int so that the reads below can ask for the wrong type: GetParamAs answers with
  // nullopt, while GetParamOr throws instead of hiding the mistake behind the default.
  later->SetParam("count", 3);
  EXPECT_EQ(now->GetParamOr<std::string>("name", "none"), "none");
  EXPECT_EQ(later->GetParamOr<std::string>("name", "none"), "moon");
  EXPECT_EQ(later->GetParamAs<std::string>("count"), std::nullopt);
  EXPECT_THROW(later->GetParamOr<std::string>("count", "none"), std::bad_any_cast);
  // A key holding an empty std::any counts as present, so the default does not apply and the cast
  // throws.
  later->SetParam("empty", std::any());
  EXPECT_THROW(later->GetParamOr<int>("empty", 0), std::bad_any_cast);

  // Default assets: none before the provider is loaded; then the exact type picks the entry.
  EXPECT_EQ(loader->GetDefaultAsset<engine::Sprite>("ui", "star"), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "DefaultAssetProvider not loaded."), 1u);
  AssetLoadRequestPtr provider = loader->LoadDefaultAssetProvider("Assets/Arts/conf/defaults");
  TickIdle();
  ASSERT_NE(loader->GetDefaultAssetProvider(), nullptr);
  engine::Sprite* sprite = loader->GetDefaultAsset<engine::Sprite>("ui", "star");
  engine::Texture2D* texture = loader->GetDefaultAsset<engine::Texture2D>("ui", "star");
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(loader->GetDefaultAsset<engine::Texture>("ui", "star"), nullptr);  // a derived type is no match
  // An unknown group ends the search with its own message, so the count of "Not found default
  // asset:star" stays at one, from the lookup by the base type above.
  EXPECT_EQ(loader->GetDefaultAsset<engine::Sprite>("other", "star"), nullptr);
  EXPECT_EQ(console.CountContaining("Not found default asset group:other"), 1u);
  EXPECT_EQ(console.CountContaining("Not found default asset:star"), 1u);
}

TEST(DefaultAssetProviderTest, GroupsAddedAfterLoadingLeaveTheLoadedOnesFindable) {
  test_support::ConsoleCapture console{false};
  engine::Texture2D* texture = engine::Texture2D::New(2, 2);
  texture->SetName("star");
  DefaultAssetProvider provider;
  provider.defaultAssetGroups.push_back({"ui", {texture->shared_from_this()}});
  // OnAfterLoad builds the lookup from the groups present at this moment. Groups pushed later are
  // in the list but cannot be found, which is what "late3" shows.
  provider.OnAfterLoad();
  // Enough groups to move the list more than once.
  for (int i = 0; i < 64; ++i) provider.defaultAssetGroups.push_back({"late" + std::to_string(i), {}});
  EXPECT_EQ(provider.GetDefaultAsset<engine::Texture2D>("ui", "star"), texture);
  EXPECT_EQ(provider.GetDefaultAsset<engine::Texture2D>("late3", "star"), nullptr) << "not loaded";
  EXPECT_EQ(console.CountContaining("Not found default asset group:late3"), 1u);
  // A loaded position that now holds another group finds nothing rather than the wrong group.
  provider.defaultAssetGroups.erase(provider.defaultAssetGroups.begin());
  // With "ui" erased, its remembered first position holds "late0". The name is compared before the
  // group is used, so the lookup returns null.
  EXPECT_EQ(provider.GetDefaultAsset<engine::Texture2D>("ui", "star"), nullptr);
  // The texture was made directly and not through a loader, so the test destroys it itself.
  engine::DestroyImmediate(texture);
}

}  // namespace
}  // namespace club::test
