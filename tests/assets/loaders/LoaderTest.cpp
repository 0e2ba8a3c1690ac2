// The three loader kinds against real files: bundles built by the bundle tool in the downloaded
// bundle folder, built-in resources, and downloads from a loopback HTTP server.
#include <stdexcept>

#include "assets/bundles/BundleLoader.h"
#include "assets/loaders/ResourceLoader.h"
#include "assets/web/WebLoader.h"
#include "assets/bundles/BundleFileStream.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/VideoClip.h"
#include "tests/assets/LoaderFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace club::test {
namespace {

std::string TextOf(engine::Object* asset) {
  auto* text = dynamic_cast<engine::TextAsset*>(asset);
  return text != nullptr ? std::string(text->GetText()) : std::string("<none>");
}

class LoaderTest : public LoaderFixture {
 protected:
  // Ticks until the loader is done (at most 20 frames).
  bool Settle(const LoaderPtr& loader) {
    // Stops in the very frame in which the loader ends, so tests can count the hold time from
    // here. A loader that failed inside its request is already done and costs no tick.
    for (int i = 0; i < 20 && !loader->IsDone; ++i) Tick();
    return loader->IsDone;
  }
};

TEST_F(LoaderTest, AKeyedBundleLoadsWithItsViewsAndIsReleasedOneSecondAfterItsLoad) {
  TextBundle("item/hats.bundle", "red hat");
  BuildBundles();
  int called = 0;
  LoaderPtr loader = Load("item/hats.bundle", LoaderCallback([&](BaseLoader* done) {
                            ++called;
                            EXPECT_TRUE(done->IsDone);
                          }));
  ASSERT_NE(loader, nullptr);
  EXPECT_NE(dynamic_cast<BundleLoader*>(loader.get()), nullptr);
  EXPECT_TRUE(console.Contains("----new BundleLoader"));
  // A bundle loader's progress is full before its load ended.
  EXPECT_FALSE(loader->IsDone);
  EXPECT_EQ(loader->Progress(), 1.0f);

  ASSERT_TRUE(Settle(loader));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(loader->Error, "");
  EXPECT_EQ(loader->MainAsset(), nullptr);  // the cache is filled on demand
  // This call loads the assets and fills the cache, which is why MainAsset is null before it and
  // gives the first asset after it.
  const std::vector<engine::Object*> all = loader->GetAllAssets();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(TextOf(all[0]), "red hat");
  EXPECT_EQ(loader->MainAsset(), all[0]);
  EXPECT_EQ(loader->LoadAsset<engine::TextAsset>("0"), all[0]);
  // The name exists but the type does not fit, so the typed lookup gives null rather than a
  // wrongly cast object.
  EXPECT_EQ(loader->LoadAsset<engine::Texture2D>("0"), nullptr);
  EXPECT_EQ(loader->Text(), "");
  EXPECT_EQ(loader->Texture(), nullptr);
  EXPECT_EQ(loader->Audio(), nullptr);
  // The copy of a text asset is no scene object: none, and the copy does not stay behind.
  EXPECT_EQ(loader->GetAsset<engine::GameObject>(), nullptr);
  // Gives a new copy, not the cached asset: the text is equal but the pointer differs.
  auto* copy = loader->GetAsset<engine::TextAsset>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, all[0]);
  EXPECT_EQ(TextOf(copy), "red hat");

  // A Ref turns false once its object is destroyed, so the unload can be checked below without
  // touching a dangling pointer.
  const engine::Ref<engine::AssetBundle> bundle = static_cast<BundleLoader*>(loader.get())->Bundle();
  ASSERT_TRUE(bundle);
  ASSERT_EQ(Manager()->Finished().size(), 1u);
  Tick(9, 0.1);  // 0.9 s of the 1 s hold
  EXPECT_EQ(Manager()->Finished().size(), 1u);
  // Brings the total to 1.1 s, clearly past the hold, so the result does not depend on rounding at
  // exactly 1 s.
  Tick(2, 0.1);
  EXPECT_TRUE(Manager()->Finished().empty());
  EXPECT_FALSE(bundle);
  EXPECT_EQ(engine::AssetBundle::FindLoaded("item/hats.bundle"), nullptr);
  // Reset leaves the loader reading as done.
  EXPECT_TRUE(loader->IsDone);
  // The test's own LoaderPtr keeps the object alive after the manager has dropped it, so the reset
  // state can still be read.
  EXPECT_EQ(loader->Path, "");
  EXPECT_EQ(loader->LoadSource, Type_RunAssets);
}

TEST_F(LoaderTest, AShaderBundleStaysForTheRun) {
  TextBundle("shader/shaders.bundle", "gray");
  TextBundle("item/coat.bundle", "coat");
  BuildBundles();
  LoaderPtr shader = Load("shader/shaders.bundle");
  LoaderPtr coat = Load("item/coat.bundle");
  ASSERT_TRUE(Settle(shader) && Settle(coat));
  // Three seconds, three times the normal hold. The coat bundle is the control: it is gone by
  // then, so the shader loader stayed because of its kind and not for lack of time.
  Tick(30, 0.1);
  ASSERT_EQ(Manager()->Finished().size(), 1u);
  EXPECT_EQ(Manager()->Finished()[0], shader);
  EXPECT_FALSE(shader->AutoRelease);
  EXPECT_EQ(shader->Path, "shader/shaders.bundle");
  EXPECT_EQ(coat->Path, "");  // released and reset
}

TEST_F(LoaderTest, TheFirstByteIsRestoredOnlyForBundleFilesWithTheSwitchOn) {
  TextBundle("item/keyed.bundle", "keyed");
  BuildBundles();
  // The same bundle as the packer would leave it without the key.
  std::string plain = ReadFile(BundleDir() + "item/keyed.bundle");
  // XOR with the same key twice gives the first value again: the packed byte is p ^ k, and (p ^ k)
  // ^ k is p. Only byte 0 differs between the two forms.
  plain[0] = static_cast<char>(plain[0] ^ BundleFileStream::Key());
  // The same plain bytes are stored under two names, so the extension alone decides the outcome
  // with the switch on: raw.dat is read as it is and loads, while raw.bundle has its correct first
  // byte changed and fails.
  WriteFile(BundleDir() + "plain/raw.dat", plain);
  WriteFile(BundleDir() + "plain/raw.bundle", plain);
  struct Case {
    const char* path;
    bool encrypted;
    bool loads;
  };
  for (const Case& c : {Case{"item/keyed.bundle", true, true}, Case{"plain/raw.dat", true, true},
                        Case{"plain/raw.bundle", false, true}, Case{"item/keyed.bundle", false, false},
                        Case{"plain/raw.bundle", true, false}}) {
    SCOPED_TRACE(c.path + std::string(c.encrypted ? " switch on" : " switch off"));
    // The switch is global and is read for the load, so it has to be set before the request.
    AppConfig::BundleEncrypted = c.encrypted;
    LoaderPtr loader = Load(c.path);
    ASSERT_TRUE(Settle(loader));
    EXPECT_EQ(loader->Error, c.loads ? "" : "BundleLoad Failed");
    if (c.loads) {
      EXPECT_EQ(loader->GetAllAssets().size(), 1u);
    }
    // Gone (and its bundle unloaded) before the next case loads the same bundle name again.
    Tick(12, 0.1);
    EXPECT_TRUE(Manager()->Finished().empty());
  }
}

TEST_F(LoaderTest, BadBundleFilesAndEscapingPathsEndDoneWithTheError) {
  TextBundle("item/good.bundle", "good");
  BuildBundles();
  const std::string good = ReadFile(BundleDir() + "item/good.bundle");
  WriteFile(BundleDir() + "bad/empty.bundle", "");
  // The damaged files fail in different ways: nothing to read, a file that ends halfway, and a
  // full-sized file in which every byte is 0xff.
  WriteFile(BundleDir() + "bad/truncated.bundle", good.substr(0, good.size() / 2));
  WriteFile(BundleDir() + "bad/hostile.bundle", std::string(good.size(), '\xff'));
  std::string flipped = good;
  // Changes one byte near the end, which lies in the entry's data and not in the header, so the
  // bundle opens and the damage shows only when the asset is read.
  flipped[flipped.size() - 3] = static_cast<char>(flipped[flipped.size() - 3] ^ 0x55);
  WriteFile(BundleDir() + "bad/corrupt.bundle", flipped);
  WriteFile(dir.Path() / "outside.bundle", good);
  const std::string escape = "../../../outside.bundle";
  // The target really exists, so the failure below comes from the path rule and not from a missing
  // file.
  ASSERT_TRUE(std::filesystem::exists(BundleDir() + escape));
  // The last three paths leave the bundle folder: one climbs directly, one climbs after first
  // entering a subfolder, and one is absolute. They account for the three errors counted after the
  // loop.
  for (const std::string& path : std::vector<std::string>{
           "bad/missing.bundle", "bad/empty.bundle", "bad/truncated.bundle", "bad/hostile.bundle", escape,
           std::string("item/../../../outside.bundle"), (dir.Path() / "outside.bundle").string()}) {
    SCOPED_TRACE(path);
    int called = 0;
    LoaderPtr loader = Load(path, LoaderCallback([&](BaseLoader*) { ++called; }));
    ASSERT_TRUE(Settle(loader));
    Tick();  // a refused path ends inside the request: its requester is called next frame
    EXPECT_EQ(loader->Error, "BundleLoad Failed");
    // Exactly one call, whether the load failed inside the request or some frames later.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(loader->GetAllAssets().size(), 0u);
    // After a failure the views stay usable and give empty results, so a requester that ignores
    // Error gets null and not a crash.
    EXPECT_EQ(loader->InstantiateMainAsset(), nullptr);
  }
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "must stay inside the bundle folder"), 3u);
  // A bundle whose entry is damaged still loads; the damaged asset is refused when it is read.
  LoaderPtr corrupt = Load("bad/corrupt.bundle");
  ASSERT_TRUE(Settle(corrupt));
  EXPECT_EQ(corrupt->InstantiateMainAsset(), nullptr);
}

TEST_F(LoaderTest, AThrowingRequesterLeavesTheOthersAndTheReleaseIntact) {
  TextBundle("item/boots.bundle", "boots");
  BuildBundles();
  std::vector<std::string> calls;
  LoaderPtr loader = Load("item/boots.bundle", LoaderCallback([&](BaseLoader*) {
                            // Recorded before the throw, so the list shows that the failing
                            // requester ran first and the next one still followed.
                            calls.push_back("first");
                            throw std::runtime_error("requester broke");
                          }));
  Load("item/boots.bundle", LoaderCallback([&](BaseLoader*) { calls.push_back("second"); }));
  bool groupFired = false;
  // Joins the same loader as a third requester, placed behind the one that throws, and takes a
  // reference that must come back.
  auto group = LoaderGroup::Create({"item/boots.bundle"},
                                   LoaderGroupCallback([&](LoaderGroup*) { groupFired = true; }), false,
                                   AssetType_Default, Type_Default, false);
  ASSERT_TRUE(Settle(loader));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(groupFired);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "requester broke"), 1u);
  // The group's reference was returned in spite of the exception. With any left over, the loader
  // would outlast its hold and the check on Finished below would fail.
  EXPECT_EQ(loader->RefCount(), 0);
  Tick(12, 0.1);
  EXPECT_TRUE(Manager()->Finished().empty());
  EXPECT_EQ(loader->Path, "");
}

class ResourceLoaderTest : public LoaderTest {
 protected:
  ResourceLoaderTest() {
    // This global mode sends requests that are not web requests to the ResourceLoader. It must be
    // set before the first Load of a test.
    ResourcesSetting::AssetLoadMode = ResourcesSetting::LoaderType_Local;
    const auto root = dir.Path() / "res";
    content.Png("x.png");  // the PNG bytes, copied below
    WriteFile(root / "ui/white.png", ReadFile(dir.Path() / "src/x.png"));
    WriteFile(root / "ui/notes.txt", "some notes");
    WriteFile(root / "ui/hero.prefab",
              R"({"kind": "template", "root": {"name": "hero", "components": [], "children": []}})");
    WriteFile(root / "ui/intro.mp4", "not really a film");
    // The clip's length and size come from this file beside it, so the video can be loaded
    // although its bytes are no film.
    WriteFile(root / "ui/intro.mp4.import.json",
              R"({"length": 1, "width": 4, "height": 4, "frameRate": 30})");
    engine::Resources::SetRoot(root);
  }
  // The resource root is static state, so it is cleared before the base fixture and its temporary
  // folder go away.
  ~ResourceLoaderTest() override { engine::Resources::SetRoot({}); }
};

TEST_F(ResourceLoaderTest, GivesItsOneAssetForAnyNameAndSharesTexturesAndVideos) {
  // Resource paths carry no extension: "ui/white" finds ui/white.png.
  LoaderPtr white = Load("ui/white");
  EXPECT_NE(dynamic_cast<ResourceLoader*>(white.get()), nullptr);
  // Unlike a bundle loader, this one starts at 0 and reads 1 only when it has ended.
  EXPECT_EQ(white->Progress(), 0.0f);
  // Nobody holds it: it is released in the step of its callbacks, so the test keeps it.
  white->Retain();
  ASSERT_TRUE(Settle(white));
  EXPECT_EQ(white->Error, "");
  EXPECT_EQ(white->Progress(), 1.0f);
  engine::Texture2D* texture = white->Texture();
  ASSERT_NE(texture, nullptr);
  // A resource loader has just one asset, so the name is ignored and any name returns it.
  EXPECT_EQ(white->LoadAsset("anything at all"), texture);
  // Textures and videos are handed out shared and not copied, so destroying the result would
  // destroy the loader's own asset.
  EXPECT_EQ(white->InstantiateMainAsset(), texture);
  EXPECT_EQ(white->GetAllAssets(), std::vector<engine::Object*>{texture});
  EXPECT_EQ(white->GetAsset<engine::Texture2D>(), texture);

  LoaderPtr intro = Load("ui/intro");
  intro->Retain();
  ASSERT_TRUE(Settle(intro));
  ASSERT_NE(dynamic_cast<engine::VideoClip*>(intro->MainAsset()), nullptr);
  EXPECT_EQ(intro->InstantiateMainAsset(), intro->MainAsset());

  LoaderPtr hero = Load("ui/hero");
  hero->Retain();
  ASSERT_TRUE(Settle(hero));
  auto* copy = hero->GetAsset<engine::GameObject>();
  ASSERT_NE(copy, nullptr);
  // A template is copied for each caller, in contrast to the texture and the video, so a caller
  // may change its object freely.
  EXPECT_NE(copy, hero->MainAsset());
  EXPECT_EQ(copy->GetName(), "hero");
  EXPECT_EQ(hero->Texture(), nullptr);

  LoaderPtr notes = Load("ui/notes");
  notes->Retain();
  ASSERT_TRUE(Settle(notes));
  EXPECT_EQ(notes->Text(), "some notes");
  EXPECT_EQ(notes->GetAsset<engine::GameObject>(), nullptr);
}

TEST_F(ResourceLoaderTest, AMissingResourceFailsAndAnUnheldLoaderGoesAtOnce) {
  int called = 0;
  LoaderPtr missing = Load("ui/nothing", LoaderCallback([&](BaseLoader* loader) {
                             ++called;
                             // The error has to be read inside the callback: without a holder the
                             // loader is released and reset in that same step, and by the time
                             // Settle returns its path is empty.
                             EXPECT_EQ(loader->Error, "ResLoad Failed");
                           }));
  ASSERT_TRUE(Settle(missing));
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Manager()->Finished().empty());
  EXPECT_EQ(missing->Path, "");
  EXPECT_TRUE(missing->IsDone);
}

class WebLoaderTest : public LoaderTest {
 protected:
  // The server is given a folder inside the base fixture's directory. Base classes are built first
  // and destroyed last, so that directory outlives the server.
  WebLoaderTest() : server(dir.Path() / "www") {}
  test_support::LoopbackHttpServer server;
};

TEST_F(WebLoaderTest, ViewsDecodeTheBodyOnceAndResetFreesWhatTheyMade) {
  content.Png("x.png");
  WriteFile(dir.Path() / "www/pic.png", ReadFile(dir.Path() / "src/x.png"));
  WriteFile(dir.Path() / "www/note.txt", "hello from the web");
  content.Wav("x.wav", 0.5);
  WriteFile(dir.Path() / "www/click.wav", ReadFile(dir.Path() / "src/x.wav"));
  TextBundle("web/remote.bundle", "remote text");
  BuildBundles();
  std::string bundle = ReadFile(BundleDir() + "web/remote.bundle");
  // The second XOR takes the key out again, so the served file starts with its plain byte, and the
  // web loader opens it in that form.
  bundle[0] = static_cast<char>(bundle[0] ^ BundleFileStream::Key());
  WriteFile(dir.Path() / "www/remote.bundle", bundle);

  std::vector<LoaderPtr> loaders;
  // This order fixes the indexes used below: 0 is the picture, 1 the note, 2 the sound and 3 the
  // bundle.
  for (const char* file : {"/pic.png", "/note.txt", "/click.wav", "/remote.bundle"}) {
    loaders.push_back(Load(server.Url(file), {}, AssetType_Default, true));
    // The downloads end at different times. The reference keeps an early one from being released
    // and reset while the others are still running.
    loaders.back()->Retain();
  }
  EXPECT_NE(dynamic_cast<WebLoader*>(loaders[0].get()), nullptr);
  ASSERT_TRUE(TickUntil([&] {
    return std::all_of(loaders.begin(), loaders.end(), [](const LoaderPtr& l) { return l->IsDone; });
  }));
  for (const LoaderPtr& loader : loaders) EXPECT_EQ(loader->Error, "") << loader->Path;
  EXPECT_EQ(loaders[0]->Progress(), 1.0f);

  engine::Texture2D* texture = loaders[0]->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 4);
  // The first call decodes and stores the texture and later calls return the same object;
  // otherwise each access would make a new one that someone had to free.
  EXPECT_EQ(loaders[0]->Texture(), texture);
  EXPECT_EQ(loaders[0]->Audio(), nullptr);
  EXPECT_EQ(loaders[1]->Text(), "hello from the web");
  // A view that does not fit the body gives null, so trying the wrong one does no harm to the
  // right one.
  EXPECT_EQ(loaders[1]->Texture(), nullptr);
  engine::AudioClip* clip = loaders[2]->Audio();
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->GetLength(), 0.5f, 0.01f);
  EXPECT_EQ(loaders[2]->Audio(), clip);
  auto* web = static_cast<WebLoader*>(loaders[3].get());
  engine::AssetBundle* remote = web->Bundle();
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(web->Bundle(), remote);
  ASSERT_EQ(web->GetAllAssets().size(), 1u);
  EXPECT_EQ(TextOf(web->LoadAsset("0")), "remote text");
  EXPECT_EQ(TextOf(web->GetAsset<engine::TextAsset>()), "remote text");
  // Repeated views work on the body already received and send no new request.
  EXPECT_EQ(server.Requests("/pic.png"), 1);

  // These watchers must be taken before the release, since the plain pointers may not be used once
  // the reset has destroyed their objects.
  const engine::Ref<engine::Texture2D> textureRef(texture);
  const engine::Ref<engine::AudioClip> clipRef(clip);
  const engine::Ref<engine::AssetBundle> remoteRef(remote);
  // Gives back the references from the start of the test; the 1.2 s that follow run past the hold,
  // so all four loaders leave the manager.
  for (const LoaderPtr& loader : loaders) loader->Release();
  Tick(12, 0.1);
  EXPECT_TRUE(Manager()->Finished().empty());
  EXPECT_FALSE(textureRef);
  EXPECT_FALSE(clipRef);
  EXPECT_FALSE(remoteRef);
  // The loaders vector still owns the WebLoader, so this pointer is valid although the manager has
  // let the loader go.
  EXPECT_EQ(web->Request(), nullptr);
  // After the reset there is neither a stored texture nor a body to decode, so the view gives null
  // and makes nothing new.
  EXPECT_EQ(loaders[0]->Texture(), nullptr);
}

TEST_F(WebLoaderTest, ANotFoundAndATimeOutEndDoneWithTheRequestsError) {
  int called = 0;
  LoaderPtr missing = Load(server.Url("/nothing.png"), LoaderCallback([&](BaseLoader*) { ++called; }),
                           AssetType_Default, true);
  ASSERT_TRUE(TickUntil([&] { return missing->IsDone; }));
  // The error is the server's status line as it stands, so a reply with an error status counts as
  // a failed load although the transfer itself worked.
  EXPECT_EQ(missing->Error, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->Texture(), nullptr);
  EXPECT_EQ(static_cast<WebLoader*>(missing.get())->Bundle(), nullptr);

  server.SetHang(true);
  // Measures real time, because the frame time that the ticks advance says nothing about how long
  // the request itself waited.
  const auto start = std::chrono::steady_clock::now();
  LoaderPtr hung =
      Load(server.Url("/slow.png"), LoaderCallback([&](BaseLoader*) { ++called; }), AssetType_Default, true);
  ASSERT_TRUE(TickUntil([&] { return hung->IsDone; }, 15));
  // At least 2.5 s must pass, which tells a real time-out from a connection that was refused at
  // once.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_NE(hung->Error, "");
  // Both requests share this counter: one call for the missing file and one for the time-out, so a
  // failed load still calls its requester exactly once.
  EXPECT_EQ(called, 2);
  server.SetHang(false);
}

}  // namespace
}  // namespace club::test
