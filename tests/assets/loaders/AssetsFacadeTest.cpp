/*
 * Exercises the static loading facade from the caller's side: short names go in, and instances,
 * templates, textures or sprites come back through callbacks. Most tests start from built content
 * and a running facade, ask for something and tick until the callback should have run, then
 * compare the result and the console's warnings. Further cases follow the panel queue, references
 * held by game objects, downloads from a local HTTP server and scene switches. The last two use
 * the plain fixture, because they check the state before the facade has started and the step-wise
 * start itself.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/bundles/AssetBundleMap.h"
#include "assets/bundles/BundleManager.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "startup/SubsystemHooks.h"
#include "tests/assets/AssetsFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "update/ServiceManager.h"

namespace club::test {

namespace {

std::string NameOf(const engine::Object* object) { return object != nullptr ? object->GetName() : "<none>"; }

// Content is built before the facade starts. Tests that need another order use AssetsFixture
// directly and make these calls themselves.
class AssetsFacadeTest : public AssetsFixture {
 protected:
  void SetUp() override {
    BuildContent();
    Start();
  }
};

}  // namespace

// Every kind of load by short name, with what each hands back, its failure and its warning.
TEST_F(AssetsFacadeTest, LoadsArtByShortName) {
  // Receivers for the loads that need an owner; they are shared by the cases, which run one after
  // another.
  engine::GameObject* target = engine::GameObject::Create("Target");
  auto* image = engine::GameObject::Create("Image")->AddComponent<engine::UI::Image>();
  auto* raw = engine::GameObject::Create("Raw")->AddComponent<engine::UI::RawImage>();
  auto* renderer = engine::GameObject::Create("Renderer")->AddComponent<engine::SpriteRenderer>();

  // One load with its expected outcome. The load gets the result string by reference and writes it
  // from the callback, so the callback has to run before the case ends.
  struct Case {
    const char* label;
    std::function<void(std::string& got)> load;
    std::string expected;  // "" : no callback
    const char* warning;   // null: none expected
  };
  // The failure cases differ on purpose: some kinds of load skip the callback, some call it with
  // null, and the raw image gets a white texture. Callers depend on which one they get.
  const std::vector<Case> cases = {
      {"panel",
       [](std::string& got) {
         // The suffix would show if the template itself were handed out. Panels and objects arrive
         // as instances without it; a cinema is expected with it.
         Assets::LoadPanel("p_testPanel", Assets::PanelCallback([&got](const std::string& name, engine::GameObject* go) {
                             got = name + "=" + NameOf(go) + (go->IsTemplate() ? " template" : "");
                           }),
                           5);
       },
       "p_testPanel=p_testPanel", nullptr},
      {"texture",
       [target](std::string& got) {
         Assets::LoadTexture("fade", target, Assets::TextureCallback([&got](engine::Texture* t) { got = NameOf(t); }));
       },
       "fade", nullptr},
      {"raw image texture",
       [raw](std::string& got) {
         Assets::LoadRawImageTexture("bg", raw, Assets::Texture2DCallback([&got](engine::Texture2D* t) { got = NameOf(t); }));
       },
       "bg", nullptr},
      {"image sprite",
       [image](std::string& got) {
         Assets::LoadImageSprite("common", "gold", image,
                                 Assets::SpriteCallback([&got](engine::Sprite* s) { got = NameOf(s); }));
       },
       "gold", nullptr},
      {"renderer sprite",
       [renderer](std::string& got) {
         Assets::LoadRendererSprite("common", "silver", renderer,
                                    Assets::SpriteCallback([&got](engine::Sprite* s) { got = NameOf(s); }));
       },
       "silver", nullptr},
      {"icon",
       [](std::string& got) { Assets::LoadIcon("star", Assets::Texture2DCallback([&got](engine::Texture2D* t) { got = NameOf(t); })); },
       "star", nullptr},
      {"object instance",
       [](std::string& got) {
         Assets::LoadObject("chip", Assets::ObjectCallback([&got](engine::GameObject* go) {
                              got = NameOf(go) + (go->IsTemplate() ? " template" : "");
                            }));
       },
       "chip", nullptr},
      {"cinema template",
       [](std::string& got) {
         // Here the template is what the caller gets, so making an instance is left to the caller.
         Assets::LoadCinema("intro", Assets::ObjectCallback([&got](engine::GameObject* go) {
                              got = NameOf(go) + (go->IsTemplate() ? " template" : "");
                            }));
       },
       "intro template", nullptr},
      // Failures.
      {"missing panel",
       [](std::string& got) {
         Assets::LoadPanel("p_nonePanel", Assets::PanelCallback([&got](const std::string&, engine::GameObject*) { got = "called"; }), 5);
       },
       "", "load panel failed.Assets/Arts/ui/panel/p_nonePanel"},
      {"missing texture",
       [target](std::string& got) {
         Assets::LoadTexture("none", target, Assets::TextureCallback([&got](engine::Texture*) { got = "called"; }));
       },
       "", "can not find any.none"},
      {"missing raw image texture: white",
       [raw](std::string& got) {
         Assets::LoadRawImageTexture("none", raw, Assets::Texture2DCallback([&got](engine::Texture2D* t) {
                                       // Compared by pointer, because it must be the engine's
                                       // shared white texture and not merely one with a similar
                                       // name.
                                       got = t == engine::Texture2D::GetWhiteTexture() ? "white" : NameOf(t);
                                     }));
       },
       "white", "load texture failed.none"},
      {"missing sprite",
       [image](std::string& got) {
         Assets::LoadImageSprite("common", "none", image, Assets::SpriteCallback([&got](engine::Sprite*) { got = "called"; }));
       },
       "", "load sprite failed.common,none"},
      {"missing renderer sprite: called with nothing",
       [renderer](std::string& got) {
         // Unlike the image load above, the renderer's callback does run, with null, so the
         // receiver has to check for it.
         Assets::LoadRendererSprite("common", "none", renderer,
                                    Assets::SpriteCallback([&got](engine::Sprite* s) { got = NameOf(s); }));
       },
       "<none>", "load sprite failed.common,none"},
      {"missing icon: called with nothing",
       [](std::string& got) { Assets::LoadIcon("none", Assets::Texture2DCallback([&got](engine::Texture2D* t) { got = NameOf(t); })); },
       "<none>", "load icon failed.Assets/Arts/ui/icon/none"},
      {"missing object",
       [](std::string& got) { Assets::LoadObject("none", Assets::ObjectCallback([&got](engine::GameObject*) { got = "called"; })); },
       "", "load object failed.none"},
      {"missing particle",
       [](std::string& got) { Assets::LoadParticle("none", Assets::ObjectCallback([&got](engine::GameObject*) { got = "called"; })); },
       "", "load particle failed.none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::size_t warningsBefore = console.Count(engine::LogType::Warning);
    // Counted before the load, since two cases share a text: "load sprite failed.common,none" goes
    // from 0 to 1 for the image and from 1 to 2 for the renderer.
    const std::size_t sameBefore = c.warning != nullptr ? console.CountContaining(engine::LogType::Warning, c.warning) : 0;
    std::string got;
    c.load(got);
    // Eight frames are enough for the queued loads and the panel task; priority 5 keeps the panels
    // from being delivered inside the call.
    Tick(8);
    EXPECT_EQ(got, c.expected);
    if (c.warning != nullptr) {
      EXPECT_EQ(console.CountContaining(engine::LogType::Warning, c.warning), sameBefore + 1);
    } else {
      // A successful load must add no warning of any kind, not just none with a known text.
      EXPECT_EQ(console.Count(engine::LogType::Warning), warningsBefore);
    }
  }
  // Failed panels must leave the pending list too, or their names could not be asked for again.
  EXPECT_EQ(assets->PendingPanelCount(), 0u);
}

// A name under both the no-alpha and the alpha folder comes from the no-alpha one.
TEST_F(AssetsFacadeTest, TexturePathsPreferTheNoAlphaFolder) {
  EXPECT_EQ(Assets::FindTexturePath("bg"), "Assets/Arts/ui/texture/NoneAlpha/bg");
  EXPECT_EQ(Assets::FindTexturePath("fade"), "Assets/Arts/ui/texture/Alpha/fade");
  // A name in neither folder gives an empty path, not a guess at one.
  EXPECT_EQ(Assets::FindTexturePath("none"), "");
}

// One queued instance per pending name (the second callback is dropped); priority 0 goes around
// the queue and delivers at once.
TEST_F(AssetsFacadeTest, QueuedPanelsAreMadeOncePerPendingName) {
  std::vector<std::string> calls;
  // Each callback is tagged with its caller, so the list shows which request was served as well as
  // the order.
  const auto record = [&calls](const char* who) {
    return Assets::PanelCallback(
        [&calls, who](const std::string& name, engine::GameObject* go) { calls.push_back(std::string(who) + ":" + name + ":" + NameOf(go)); });
  };
  // "first" makes the name pending, so "second" is dropped although it comes with its own callback
  // and priority. "now" has priority 0 and is delivered before the call returns, leaving the
  // pending entry in place.
  Assets::LoadPanel("p_testPanel", record("first"), 1);
  Assets::LoadPanel("p_testPanel", record("second"), 5);
  EXPECT_TRUE(assets->IsPendingPanel("p_testPanel"));
  Assets::LoadPanel("p_testPanel", record("now"), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"now:p_testPanel:p_testPanel"}));
  Tick(10);
  // "first" arrives once and "second" does not appear, even after ten frames.
  EXPECT_EQ(calls, (std::vector<std::string>{"now:p_testPanel:p_testPanel", "first:p_testPanel:p_testPanel"}));
  EXPECT_FALSE(assets->IsPendingPanel("p_testPanel"));

  // Delivered, the name may be asked for again.
  Assets::LoadPanel("p_testPanel", record("again"), 1);
  Tick(10);
  EXPECT_EQ(calls.back(), "again:p_testPanel:p_testPanel");
}

// Lower numbers first; a panel whose callback throws is logged and forgotten, and the task goes on
// with the next one.
TEST_F(AssetsFacadeTest, ThePanelTaskOutlivesAFailingPanel) {
  // The panel that throws is asked for last but has the lower number, 10 against 50, so it is
  // served first and the other one has to come through after the failure.
  std::vector<std::string> delivered;
  Assets::LoadPanel("p_otherPanel", Assets::PanelCallback([&delivered](const std::string& name, engine::GameObject*) {
                      delivered.push_back(name);
                    }),
                    50);
  Assets::LoadPanel("p_testPanel", Assets::PanelCallback([](const std::string&, engine::GameObject*) {
                      throw std::runtime_error("broken panel script");
                    }),
                    10);
  Tick(20);
  // Logged as an exception, not as a warning, and only once: the failed panel is not tried again.
  EXPECT_EQ(console.CountContaining(engine::LogType::Exception, "broken panel script"), 1u);
  // Had the name stayed pending, the later request for the same panel would be dropped as a
  // duplicate.
  EXPECT_FALSE(assets->IsPendingPanel("p_testPanel"));
  EXPECT_EQ(delivered, (std::vector<std::string>{"p_otherPanel"}));

  // Still alive for later panels, the failed name included.
  Assets::LoadPanel("p_testPanel", Assets::PanelCallback([&delivered](const std::string& name, engine::GameObject*) {
                      delivered.push_back(name);
                    }),
                    10);
  Tick(10);
  EXPECT_EQ(delivered, (std::vector<std::string>{"p_otherPanel", "p_testPanel"}));
}

// Clones hold the template's asset; a replaced sprite is let go by the image's object.
TEST_F(AssetsFacadeTest, InstancesHoldTheirAssetsAndReplacedSpritesAreReleased) {
  // References are kept per game object: an instance holds the asset it was cloned from, and an
  // image's object holds the sprite it shows.
  engine::GameObject* chip = nullptr;
  Assets::LoadObject("chip", Assets::ObjectCallback([&chip](engine::GameObject* go) { chip = go; }));
  Tick(8);
  ASSERT_NE(chip, nullptr);
  ASSERT_NE(loader->InstanceRefs(chip), nullptr);
  // Exactly one hold, on the asset behind the template, which must stay loaded as long as the
  // clone lives.
  EXPECT_EQ(loader->InstanceRefs(chip)->Count(), 1);

  auto* image = engine::GameObject::Create("Image")->AddComponent<engine::UI::Image>();
  // The receiver itself puts the sprite on the image; the facade only delivers it and keeps the
  // references.
  const auto show = Assets::SpriteCallback([image](engine::Sprite* sprite) { image->SetSprite(sprite); });
  Assets::LoadImageSprite("common", "gold", image, show);
  Tick(8);
  engine::Sprite* gold = image->GetSprite();
  ASSERT_EQ(NameOf(gold), "gold");
  Assets::LoadImageSprite("common", "silver", image, show);
  Tick(8);
  ASSERT_EQ(NameOf(image->GetSprite()), "silver");
  // The holder is the image's game object, not the component, so the lookup goes through
  // GetGameObject.
  const AssetRefSet* holds = loader->InstanceRefs(image->GetGameObject());
  ASSERT_NE(holds, nullptr);
  // After the switch from gold to silver only the sprite on show is held. Without the release, an
  // image that changes often would keep each sprite it ever showed.
  EXPECT_TRUE(holds->Contains(loader->FindAssetRef(image->GetSprite())));
  EXPECT_FALSE(holds->Contains(loader->FindAssetRef(gold)));
}

// Web objects come from the content server: ServiceManager.DataPath, "/", the path. A download
// that is no scene object calls back with nothing; an object no root holds goes the web road.
TEST_F(AssetsFacadeTest, WebObjectsLoadFromTheContentBase) {
  // The server hands out files from a folder in the test's own directory, so the whole download
  // road runs without an outside network.
  const std::filesystem::path served = dir.Path() / "served";
  test_support::LoopbackHttpServer server(served);
  ServiceManager::ResetForTests();
  // The service manager's data path reaches the assets through the start-up's hook.
  SubsystemHooks::Install();
  // The update control names this app's version, data version 7 and the server's "/cdn" address.
  // From these the data path becomes the address followed by "/7/" and the platform's bundle
  // folder, which is where the file is placed below.
  ASSERT_TRUE(ServiceManager::GetInstance()->LoadUpdateControl(
      R"(<update_control version="1"><version_control><available><version_info client_version=")" +
      std::to_string(ServiceManager::AppVersion()) + R"(" data_version="7" data_addr=")" + server.Url("/cdn") +
      R"("/></available></version_control></update_control>)"));
  const std::string base = "/cdn/7/" + ResourcesSetting::PlatformBundleSubPath();
  // The leading slash is cut off because joining a filesystem path with an absolute one would
  // discard the served folder.
  std::filesystem::create_directories(served / base.substr(1));
  // Any bytes that are no template will do: the download succeeds, and it is the reading of the
  // content that fails.
  std::ofstream(served / base.substr(1) / "chip_web", std::ios::binary) << "not a template";

  int calls = 0;
  engine::GameObject* got = nullptr;
  const auto record = Assets::ObjectCallback([&](engine::GameObject* go) {
    ++calls;
    got = go;
  });
  Assets::LoadObjectOrWeb("chip_web", record);
  // The download runs over a real socket, so ticks alone do not give it time; each round also
  // sleeps 5 ms, for at most 100 rounds.
  for (int i = 0; i < 100 && calls == 0; ++i) {
    Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  // Asked for once: content that cannot be read is not fetched again.
  EXPECT_EQ(server.Requests(base + "/chip_web"), 1);
  // An object that falls back to the web is loaded through the "common" group, which exists from
  // then on.
  EXPECT_NE(loader->GetWebGroup("common"), nullptr);

  // An empty path asks for nothing.
  Assets::LoadWebObject("common", "", record);
  Tick(3);
  // Still the one request from before, so the empty path was stopped before it reached the server.
  EXPECT_EQ(server.TotalRequests(), 1);
  // Hooks and service manager are global state, so both are put back for the tests that follow.
  SubsystemHooks::Uninstall();
  ServiceManager::ResetForTests();
}

// A scene switch marks the facade as switching until the loader's switch has ended, also when the
// scene cannot be had.
TEST_F(AssetsFacadeTest, ASceneSwitchEndsTheSwitchingStateEvenWhenItFails) {
  // The coroutine runs on this object, which is kept across scene loads so that the switch cannot
  // end its own runner.
  auto* host = engine::GameObject::Create("Host")->AddComponent<engine::MonoBehaviour>();
  engine::DontDestroyOnLoad(host->GetGameObject());
  const engine::Task task = host->StartCoroutine(Assets::SwitchScene("NoSuchScene"));
  // True without a tick in between: the state is set in the coroutine's first step, inside
  // StartCoroutine.
  EXPECT_TRUE(assets->IsSwitchingScene());
  for (int i = 0; i < 50 && !task.IsDone(); ++i) Tick();
  EXPECT_TRUE(task.IsDone());
  EXPECT_FALSE(assets->IsSwitchingScene());
  // The task ends the same way whether or not the scene was reached, so a caller has to ask here
  // to learn which it was.
  EXPECT_FALSE(Assets::LastSwitchReachedScene());

  // Panels still come after it.
  std::string delivered;
  // A switching state left on could hold back later loads, so an ordinary panel load is tried as
  // well.
  Assets::LoadPanel("p_testPanel", Assets::PanelCallback([&delivered](const std::string& name, engine::GameObject*) {
                      delivered = name;
                    }),
                    5);
  Tick(10);
  EXPECT_EQ(delivered, "p_testPanel");
}

// Before the facade starts, every load is refused with one warning and calls nothing back.
TEST_F(AssetsFixture, NothingLoadsBeforeTheFacadeStarts) {
  // One flag for all callbacks is enough, since none of them may run.
  bool called = false;
  const auto object = Assets::ObjectCallback([&called](engine::GameObject*) { called = true; });
  // Null receivers will do here, as the loads are refused before a receiver matters. The two Lua
  // loads return their result directly, so they are checked for null instead of for a callback.
  const std::vector<std::function<void()>> loads = {
      [&] { Assets::LoadPanel("p_testPanel", Assets::PanelCallback([&called](const std::string&, engine::GameObject*) { called = true; }), 0); },
      [&] { Assets::LoadTexture("bg", nullptr, Assets::TextureCallback([&called](engine::Texture*) { called = true; })); },
      [&] { Assets::LoadRawImageTexture("bg", nullptr, Assets::Texture2DCallback([&called](engine::Texture2D*) { called = true; })); },
      [&] { Assets::LoadImageSprite("common", "gold", nullptr, Assets::SpriteCallback([&called](engine::Sprite*) { called = true; })); },
      [&] { Assets::LoadRendererSprite("common", "gold", nullptr, Assets::SpriteCallback([&called](engine::Sprite*) { called = true; })); },
      [&] { Assets::LoadIcon("star", Assets::Texture2DCallback([&called](engine::Texture2D*) { called = true; })); },
      [&] { Assets::LoadParticle("x", object); },
      [&] { Assets::LoadSpine("x", object); },
      [&] { Assets::LoadObject("x", object); },
      [&] { Assets::LoadCinema("x", object); },
      [&] { Assets::LoadUIParticle("x", nullptr, object); },
      [&] { Assets::LoadObjectOrWeb("x", object); },
      [&] { Assets::LoadWebObject("common", "x", object); },
      [&] { EXPECT_EQ(Assets::LoadLuaBundle("lua64/lua"), nullptr); },
      [&] { EXPECT_EQ(Assets::LoadLuaBundles({"lua64/lua"}), nullptr); },
  };
  for (const auto& load : loads) load();
  Tick(5);
  EXPECT_FALSE(called);
  // Compared with the size of the list: one warning per load, also for a load such as
  // LoadObjectOrWeb that has two roads to try.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "Assets not init yet."), loads.size());
  EXPECT_FALSE(Assets::IsReady());
}

}  // namespace club::test

namespace club::test {

// The step-wise start: editor mode ends at once; bundle mode registers the root only once its
// manifest has arrived through file URLs, and keyed bundle files load through the bytes opener.
TEST_F(AssetsFixture, TheStepwiseStartRegistersTheRootWhenItsManifestHasArrived) {
  // Platform and key are set before the content is built, so that the bundles are written to suit
  // them.
  ResourcesSetting::SetPlatform(engine::RuntimePlatform::Android);
  // Bundles as a web root serves them: keyed for downloaded bytes.
  AppConfig::BundleFileKey = AppConfig::BundleMemoryKey;
  BuildContent();
  // The readable asset map that the local start leaves beside the enciphered one.
  AssetBundleMap map;
  // Called for what it leaves on disk; the loaded map itself is not used further.
  AssetBundleMap::Load(Assets::BundleRootPath(), map);
  ResourcesSetting::AssetLoadMode = 0;
  Start();
  // In mode 0 the ordinary start registers no root, so a root seen later can only come from
  // InitAsync.
  ASSERT_TRUE(loader->Roots().empty());
  engine::Task editor = assets->StartCoroutine(assets->InitAsync());
  // Done without a single tick, as editor mode has no manifest to wait for.
  EXPECT_TRUE(editor.IsDone());
  EXPECT_TRUE(loader->isEditorMode);
  EXPECT_EQ(AssetLoader::Mode, AssetLoadMode::ForceAsync);
  EXPECT_EQ(loader->MaxLoadsPerFrame, 2);
  EXPECT_TRUE(loader->Roots().empty());

  // The same facade is started a second time, now in bundle mode, which must also take back the
  // editor flag.
  ResourcesSetting::AssetLoadMode = 1;
  engine::Task start = assets->StartCoroutine(assets->InitAsync());
  EXPECT_FALSE(loader->isEditorMode);
  // The manifest is still on its way. A root registered now would be asked for bundles it cannot
  // look up yet.
  EXPECT_TRUE(loader->Roots().empty());
  // The number of frames the file URLs take is not fixed, so the loop stops as soon as the start
  // has ended, with 100 ticks as the limit.
  for (int i = 0; i < 100 && !start.IsDone(); ++i) Tick();
  ASSERT_TRUE(start.IsDone());
  ASSERT_EQ(loader->Roots().size(), 1u);
  const std::shared_ptr<BundleManager> root = loader->Roots()[0];
  EXPECT_NE(root->Manifest(), nullptr);
  EXPECT_TRUE(root->WebMode);
  EXPECT_FALSE(root->PreloadShadersOnRegister);
  ASSERT_TRUE(root->NameFilter);
  // Scene bundles are kept out by the start of their name: "scene/lobby.bundle" is refused, while
  // "ui_scene/x.bundle" passes although it also contains "scene/".
  EXPECT_FALSE(root->NameFilter("scene/lobby.bundle"));
  EXPECT_TRUE(root->NameFilter("ui_panel/panels.bundle"));
  EXPECT_TRUE(root->NameFilter("ui_scene/x.bundle"));

  std::string got;
  // One panel taken all the way through shows that the registered root can really open the keyed
  // files.
  Assets::LoadPanel("p_testPanel", Assets::PanelCallback([&got](const std::string& name, engine::GameObject* go) {
                      got = name + "=" + NameOf(go);
                    }),
                    5);
  for (int i = 0; i < 100 && got.empty(); ++i) Tick();
  EXPECT_EQ(got, "p_testPanel=p_testPanel");
  // Some failures would only be logged, so each error or exception on the console fails the test
  // and shows its text.
  for (const std::string& text : console.Texts(engine::LogType::Error)) ADD_FAILURE() << text;
  for (const std::string& text : console.Texts(engine::LogType::Exception)) ADD_FAILURE() << text;
}

}  // namespace club::test
