// Downloads through the asset loader against a loopback HTTP server: web groups with their one
// download per URL, cache and recency sweep, and bundle roots served from a base URL.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "assets/web/WebLoadGroup.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/assets/BundleRootFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace club::test {
namespace {

// Parent folders are made first, since std::ofstream does not create them. Opening this way
// truncates, so writing the same path again replaces what the server sends for it.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Encodes a picture of one opaque colour. The product is computed as int before the cast, so this
// suits only small sizes such as the 2x2 and 4x3 used below.
std::vector<std::uint8_t> Png(int width, int height) {
  const std::vector<engine::Color32> pixels(static_cast<std::size_t>(width * height), {10, 20, 30, 255});
  return engine::PngCodec::Encode(width, height, pixels, true);
}

// Adds a loopback server to the bundle fixture. The server serves the fixture's own temporary
// folder, so a file written to "web/a.png" below it answers at "/web/a.png", and a bundle root
// built in that folder can be fetched too.
class WebLoadTest : public BundleRootFixture {
 protected:
  // dir belongs to the base class, so it is already constructed when the server member takes its
  // path.
  WebLoadTest() : server(dir.Path()) {}

  // Frames with short real pauses, so that the transfers get their answers.
  bool TickUntil(const std::function<bool()>& done, int seconds = 10) {
    // The timeout runs on the real clock, while each pass moves the player by one frame of 1/64
    // second. A slow transfer therefore costs extra frames, and a test must not count on how many
    // have gone by.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      player.Tick(1, 1.0 / 64);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is asked once more, so a success in the very last frame still counts. It must
    // therefore bear being called repeatedly.
    return done();
  }
  // 200 lies in the range accepted for web loads: WebLoadsAreAsynchronousOnly shows 100 refused
  // and 101 queued. With a null owner, no object keeps the texture referenced once the request is
  // released.
  AssetLoadRequestPtr Texture(const std::string& group, const std::string& file, engine::GameObject* owner) {
    return loader->LoadWebTexture(group, server.Url("/web/" + file), owner, {}, 200);
  }
  // Runs one load to its end and releases the request. Having no owner, the texture is then held
  // by the group's cache alone, which is the state the sweep tests start from.
  AssetLoadRequestPtr Fetched(const std::string& group, const std::string& file) {
    AssetLoadRequestPtr request = Texture(group, file, nullptr);
    EXPECT_TRUE(TickUntil([&] { return request->IsFinished(); })) << file;
    request->Release();
    return request;
  }
  // Cache entries are keyed by the full URL, not by the file name. The group must already exist,
  // because the pointer is used without a check.
  bool Cached(const std::string& group, const std::string& file) {
    return loader->GetWebGroup(group)->Cache().contains(server.Url("/web/" + file));
  }
  // Passes game frames without real pauses: right for counting the sweep's frames, but not for
  // waiting on a transfer, which needs TickUntil.
  void Frames(int count) { player.Tick(count, 1.0 / 64); }

  test_support::LoopbackHttpServer server;
};

TEST_F(WebLoadTest, RequestsForOneUrlShareOneDownloadAndOneCachedTexture) {
  WriteFile(dir.Path() / "web/a.png", Png(4, 3));
  std::vector<engine::GameObject*> owners;
  std::vector<AssetLoadRequestPtr> requests;
  int called = 0;
  // All three requests are made before the first tick, so none can find a finished texture in the
  // cache; they have to join one download.
  for (int i = 0; i < 3; ++i) {
    owners.push_back(engine::GameObject::Create("owner"));
    requests.push_back(loader->LoadWebTexture("icons", server.Url("/web/a.png"), owners.back(),
                                              AssetLoadCallback([&](AssetLoadRequest*) { ++called; }), 200));
  }
  ASSERT_TRUE(TickUntil([&] { return called == 3; }));
  EXPECT_EQ(server.Requests("/web/a.png"), 1);
  auto* texture = dynamic_cast<engine::Texture2D*>(requests[0]->Asset());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 4);
  EXPECT_FALSE(texture->IsReadable());
  for (const AssetLoadRequestPtr& request : requests) EXPECT_EQ(request->Asset(), texture);
  WebLoadGroup* group = loader->GetWebGroup("icons");
  ASSERT_NE(group, nullptr);
  const AssetRefPtr ref = group->Refs().Find(texture->GetInstanceID());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->RefCount(), 3);  // one per owner, on one reference
  EXPECT_EQ(group->Cache().size(), 1u);
  for (const AssetLoadRequestPtr& request : requests) request->Release();

  // Unreferenced, the texture stays 30 frames after the first sweep that saw it unused.
  for (engine::GameObject* owner : owners) engine::DestroyImmediate(owner);
  // Destroying the owners does not by itself prove the count has dropped; this call clears the
  // references of dead owners, taking the count from 3 to 0.
  loader->ClearInvalidObjects();
  EXPECT_EQ(ref->RefCount(), 0);
  // The Ref turns false once the object is destroyed, so it can be tested after the sweep, when
  // the raw texture pointer must no longer be used.
  engine::Ref<engine::Object> cached(texture);
  // This sweep only starts the wait. After 29 frames the next sweep spares the texture; one frame
  // more makes 30, and the third sweep drops it.
  group->Sweep(false);
  Frames(29);
  group->Sweep(false);
  EXPECT_TRUE(Cached("icons", "a.png"));
  Frames(1);
  group->Sweep(false);
  EXPECT_FALSE(Cached("icons", "a.png"));
  // The sweep removes the cache entry at once; the texture's destruction is checked one frame
  // later.
  Frames(1);
  EXPECT_FALSE(cached);  // destroyed
}

TEST_F(WebLoadTest, RecentlyReusedUrlsAreSparedUntilAForcedSweep) {
  for (const char* name : {"a.png", "b.png", "c.png"}) WriteFile(dir.Path() / "web" / name, Png(2, 2));
  // The capacity of 1 is the size of the protected list, so a single reused URL fills it and the
  // next one has to compete for the place.
  loader->AddWebGroup("tiny", 1);
  loader->AddWebGroup("tiny", 3);  // taken: logged, the group keeps its capacity
  EXPECT_TRUE(console.Contains("already has group name:tiny"));
  // a is served again from the cache while the protected list has room: protected.
  Fetched("tiny", "a.png");
  Fetched("tiny", "a.png");
  // b once more from the cache with the list full: only on probation, so swept.
  Fetched("tiny", "b.png");
  Fetched("tiny", "b.png");
  // c is never served again: swept.
  Fetched("tiny", "c.png");
  // One request each, despite two fetches, proves that the second fetch came from the cache.
  // Without that the reuse rules would not be exercised.
  EXPECT_EQ(server.Requests("/web/a.png"), 1);
  EXPECT_EQ(server.Requests("/web/b.png"), 1);
  WebLoadGroup* group = loader->GetWebGroup("tiny");
  // Two sweeps 30 frames apart are needed: the first notes what is unused, the second may free it.
  group->Sweep(false);
  Frames(30);
  group->Sweep(false);
  EXPECT_TRUE(Cached("tiny", "a.png"));
  EXPECT_FALSE(Cached("tiny", "b.png"));
  EXPECT_FALSE(Cached("tiny", "c.png"));

  // b downloaded again and served twice more from the cache: it enters the protected list and a
  // leaves it.
  Fetched("tiny", "b.png");
  Fetched("tiny", "b.png");
  Fetched("tiny", "b.png");
  // The first download was before the sweep, the second after it. The two later fetches were cache
  // hits: the first puts b on probation, the second moves it into the one protected place and
  // pushes a out.
  EXPECT_EQ(server.Requests("/web/b.png"), 2);
  group->Sweep(false);
  Frames(30);
  group->Sweep(false);
  EXPECT_FALSE(Cached("tiny", "a.png"));
  EXPECT_TRUE(Cached("tiny", "b.png"));
  // A forced unload ignores both the protection and the 30-frame wait: b is still protected here
  // and goes at once.
  loader->UnloadUnused(true);  // forced: every web group too
  EXPECT_TRUE(group->Cache().empty());
}

// Ticks steps of one second, so 30 frames and 30 seconds coincide. The first 31 frames pass one
// periodic sweep, the next 30 pass another, and no test code calls Sweep.
TEST_F(WebLoadTest, TheGroupsOwnSweepFreesWhatNobodyHolds) {
  WriteFile(dir.Path() / "web/a.png", Png(2, 2));
  Fetched("icons", "a.png");
  ASSERT_TRUE(Cached("icons", "a.png"));
  // One sweep every 30 seconds: the first marks it unused, the next one (30 frames on) frees it.
  player.Tick(31, 1.0);
  EXPECT_TRUE(Cached("icons", "a.png"));
  player.Tick(30, 1.0);
  EXPECT_FALSE(Cached("icons", "a.png"));
}

TEST_F(WebLoadTest, WebLoadsAreAsynchronousOnly) {
  WriteFile(dir.Path() / "web/a.png", Png(2, 2));
  EXPECT_THROW(loader->LoadWebTexture("icons", server.Url("/web/a.png"), nullptr, {}, 100),
               std::invalid_argument);
  // The refused call must throw before it queues anything, or a request nobody holds would stay
  // behind.
  EXPECT_EQ(loader->QueuedCount(), 0u);
  AssetLoadRequestPtr request = loader->LoadWebTexture("icons", server.Url("/web/a.png"), nullptr, {}, 101);
  EXPECT_FALSE(request->IsFinished());
  // Checked before any tick, while the request is still waiting in the queue.
  EXPECT_EQ(loader->QueuedCount(), 1u);
  ASSERT_TRUE(TickUntil([&] { return request->IsFinished(); }));
  EXPECT_TRUE(request->Result().IsValid());
}

TEST_F(WebLoadTest, FailedDownloadsFinishEveryWaiterWithNothing) {
  WriteFile(dir.Path() / "web/not-an-image.png", {'n', 'o', 'p', 'e'});
  struct Case {
    const char* file;
    const char* logged;
    bool bytesKept;  // a download that arrived but is not an image keeps its bytes
  };
  for (const Case& c : {Case{"missing.png", "404", false}, Case{"not-an-image.png", "not an image", true}}) {
    // Both requests are made before a tick, so they wait on the same download and its failure has
    // to reach each of them.
    std::vector<AssetLoadRequestPtr> requests = {Texture("icons", c.file, nullptr),
                                                 Texture("icons", c.file, nullptr)};
    ASSERT_TRUE(TickUntil([&] { return requests[0]->IsFinished() && requests[1]->IsFinished(); })) << c.file;
    EXPECT_EQ(server.Requests(std::string("/web/") + c.file), 1) << c.file;
    for (const AssetLoadRequestPtr& request : requests) {
      EXPECT_EQ(request->Result().Status(), AssetLoadStatus::NotExist) << c.file;
      EXPECT_EQ(request->Asset(), nullptr) << c.file;
      // The raw bytes are a separate result from the asset: a 404 leaves none, while the four
      // bytes of "nope" stay readable although the status is NotExist.
      EXPECT_EQ(request->GetParamAs<std::vector<std::uint8_t>>("__webBytes").has_value(), c.bytesKept)
          << c.file;
      request->Release();
    }
    EXPECT_TRUE(console.Contains(c.logged)) << c.file;
    // A failure takes no cache entry, so no later request can be served an empty result from
    // there.
    EXPECT_FALSE(Cached("icons", c.file)) << c.file;
  }
}

TEST_F(WebLoadTest, PreparedRequestsGiveTextAssetsOrRawBytes) {
  WriteFile(dir.Path() / "web/t.txt", {'h', 'e', 'l', 'l', 'o'});
  WriteFile(dir.Path() / "web/raw.bin", {1, 2, 3});
  // The header is set before the request is handed to the loader, so that it goes out with the
  // download.
  std::shared_ptr<engine::WebRequest> prepared = engine::WebRequest::Get(server.Url("/web/t.txt"));
  prepared->SetRequestHeader("X-Club-Test", "yes");
  AssetLoadRequestPtr text = loader->LoadWebRequest("texts", prepared, nullptr, {}, 150);
  // The type decides the result: with TextAsset the body becomes an asset, while the untyped
  // request below gets no asset and only its bytes. It is set before the first tick, ahead of the
  // answer.
  text->SetType(engine::TypeRegistry::Instance().Of<engine::TextAsset>());
  AssetLoadRequestPtr raw =
      loader->LoadWebRequest("texts", engine::WebRequest::Get(server.Url("/web/raw.bin")), nullptr, {}, 150);
  ASSERT_TRUE(TickUntil([&] { return text->IsFinished() && raw->IsFinished(); }));
  // The lookup uses lower case although the header was set in mixed case; HTTP header names do not
  // depend on case.
  EXPECT_EQ(server.LastHeader("/web/t.txt", "x-club-test"), "yes");
  auto* asset = dynamic_cast<engine::TextAsset*>(text->Asset());
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->GetText(), "hello");
  EXPECT_EQ(raw->Asset(), nullptr);
  EXPECT_EQ(raw->GetParamAs<std::vector<std::uint8_t>>("__webBytes"), (std::vector<std::uint8_t>{1, 2, 3}));
  text->Release();
  raw->Release();
}

// Serves a built bundle root over HTTP and loads its manifest from there, reusing the server and
// the waiting loop of the web tests.
class WebRootTest : public WebLoadTest {
 protected:
  void BuildServedRoot() {
    // b.bundle depends on a.bundle, so loading b/1 has to fetch both files.
    Build({{"a.bundle", {"a/1"}, {}}, {"b.bundle", {"b/1"}, {"a.bundle"}}}, false);
    // The web copy of the asset map is plain text.
    std::filesystem::copy_file(dir.Path() / "map.txt", Root() / (AssetBundleMap::MapFileName + ".txt"));
  }
  // Returns the root even when its manifest did not load, so callers check Manifest() first. The
  // root is not yet added to the loader; a test that loads by asset path does that itself.
  std::shared_ptr<BundleManager> WebRoot(const std::string& base) {
    std::shared_ptr<BundleManager> root = BundleManager::Create();
    engine::Task task = loader->StartCoroutine(root->LoadManifestFromWeb(server.Url(base), 25));
    EXPECT_TRUE(TickUntil([&] { return task.IsDone(); }));
    return root;
  }
};

TEST_F(WebRootTest, BundlesComeFromTheBaseUrlWithTheirDependencies) {
  BuildServedRoot();
  const std::shared_ptr<BundleManager> root = WebRoot("/AssetBundle");
  ASSERT_NE(root->Manifest(), nullptr);
  EXPECT_TRUE(root->WebMode);
  EXPECT_EQ(root->AssetMap().Count(), 2u);
  loader->AddBundleRoot(root);

  // Even a load asked for at once waits for its downloads.
  AssetLoadRequestPtr now = loader->LoadSync<engine::TextAsset>(PathOf("b/1"));
  EXPECT_FALSE(now->IsFinished());
  AssetLoadRequestPtr queued = loader->LoadAsync<engine::TextAsset>(PathOf("b/1"), nullptr, {}, 50);
  ASSERT_TRUE(TickUntil([&] { return now->IsFinished() && queued->IsFinished(); }));
  EXPECT_EQ(TextOf(now), "b/1");
  EXPECT_EQ(TextOf(queued), "b/1");
  // Two loads of b/1 are under way together, yet each bundle is fetched once, the dependency
  // included.
  EXPECT_EQ(server.Requests("/AssetBundle/a.bundle"), 1);
  EXPECT_EQ(server.Requests("/AssetBundle/b.bundle"), 1);
  EXPECT_TRUE(root->Loaded().contains("a.bundle"));
  now->Release();
  queued->Release();

  // Loaded now: served at once.
  AssetLoadRequestPtr again = loader->LoadSync<engine::TextAsset>(PathOf("a/1"));
  // The text is read without a tick in between: a.bundle came in as a dependency of b, so this
  // load needs no download.
  EXPECT_EQ(TextOf(again), "a/1");
  again->Release();
}

TEST_F(WebRootTest, DownloadedBytesGoThroughTheOpenerWithTheRootsHeaders) {
  BuildServedRoot();
  const std::shared_ptr<BundleManager> root = WebRoot("/AssetBundle");
  ASSERT_NE(root->Manifest(), nullptr);
  int opened = 0;
  // The opener receives the whole downloaded body and returns the stream the bundle is read from.
  // Counting its calls shows which downloads got that far.
  root->BytesStreamOpener = [&opened](std::vector<std::uint8_t> bytes) {
    ++opened;
    return std::make_shared<engine::MemoryStream>(std::move(bytes));
  };
  // Set after the manifest has loaded, so the token seen below was sent with the bundle requests
  // themselves.
  root->RequestHeaders["X-Club-Token"] = "t1";
  WriteFile(Root() / "junk.bundle", {'j', 'u', 'n', 'k'});
  // The manifest already loaded still lists b.bundle, so the load is attempted and meets a 404.
  // junk.bundle is the reverse case: it downloads but is no bundle.
  std::filesystem::remove(Root() / "b.bundle");

  struct Case {
    const char* bundle;
    bool loads;
    const char* logged;
  };
  for (const Case& c : {Case{"a.bundle", true, ""}, Case{"junk.bundle", false, "Load ab failed:junk.bundle"},
                        Case{"b.bundle", false, "load asset bundle failed:b.bundle"}}) {
    bool called = false;
    bool loaded = false;
    // The callback comes on failure as well, possibly with a null entry, so the entry is tested
    // before its bundle.
    root->LoadBundle(c.bundle, 50, [&](BundleEntry* entry) {
      called = true;
      loaded = entry != nullptr && entry->bundle;
    });
    ASSERT_TRUE(TickUntil([&] { return called; })) << c.bundle;
    EXPECT_EQ(loaded, c.loads) << c.bundle;
    if (*c.logged != '\0') {
      EXPECT_TRUE(console.Contains(c.logged)) << c.bundle;
    }
    EXPECT_EQ(server.LastHeader(std::string("/AssetBundle/") + c.bundle, "x-club-token"), "t1") << c.bundle;
    // No use is left counted after the callback, whether the load succeeded or failed.
    EXPECT_EQ(root->InUseCount(c.bundle), 0) << c.bundle;
  }
  // The two calls are for a.bundle and junk.bundle: bytes that turn out to be no bundle are still
  // opened first.
  EXPECT_EQ(opened, 2);  // the 404 never reaches the opener
}

// A missing manifest is no endless wait: the load task still finishes, the failure is logged, and
// the root stays usable as an empty one with no assets in its map.
TEST_F(WebRootTest, ABaseUrlWithoutAManifestLeavesTheRootEmpty) {
  BuildServedRoot();
  const std::shared_ptr<BundleManager> root = WebRoot("/nothing");
  EXPECT_EQ(root->Manifest(), nullptr);
  EXPECT_EQ(root->AssetMap().Count(), 0u);
  EXPECT_TRUE(console.Contains("Load Manifest failed."));
}

}  // namespace
}  // namespace club::test
