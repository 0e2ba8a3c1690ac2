// The web image cache against a loopback server: one download per URL shared by use count, the
// pics files named by MD5, the sweep, pre-loading, and the repairs of broken or failed loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assets/web/LoadWebImageMgr.h"
#include "assets/web/WebCacheFile.h"
#include "platform/engine/assets/DecodeBudget.h"
#include "platform/engine/assets/Texture2D.h"
#include "startup/CoreStartUp.h"
#include "tests/assets/web/WebCacheFixture.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/StaleTemps.h"

namespace club::test {
namespace {

using Callback = LoadWebImageMgr::TextureCallback;

class WebImageCacheTest : public WebCacheFixture {
 protected:
  WebImageCacheTest() {
    LoadWebImageMgr::ResetForTests();
    engine::SystemInfo::SetSystemMemorySize(2048);
  }
  ~WebImageCacheTest() override { LoadWebImageMgr::ResetForTests(); }

  LoadWebImageMgr* Manager() { return LoadWebImageMgr::Instance(); }
  const WebImageEntry* Entry(const std::string& url) {
    const auto& cache = Manager()->GetCache();
    const auto found = cache.find(url);
    return found == cache.end() ? nullptr : &found->second;
  }
  // Loads the URL with a callback of its own and waits for the answer.
  engine::Texture2D* Load(const std::string& url) {
    engine::Texture2D* got = nullptr;
    bool called = false;
    Manager()->LoadImage(url, Callback([&](engine::Texture2D* texture) {
      got = texture;
      called = true;
    }));
    EXPECT_TRUE(TickUntil([&] { return called; })) << url;
    return got;
  }
  std::filesystem::path Pics() const { return Persistent() / "pics"; }
  // LateUpdate calls until the next one sweeps.
  void UpToTheSweep() {
    while (Manager()->GetFrameCounter() < LoadWebImageMgr::SweepInterval) Manager()->LateUpdate();
  }
};

TEST_F(WebImageCacheTest, TwoRequestsShareOneDownloadAndTheSecondReleaseDestroysTheTexture) {
  const std::string url = ServePng("/img/a.png", 5, 4);
  std::vector<engine::Texture2D*> first, second;
  Manager()->LoadImage(url, Callback([&](engine::Texture2D* t) { first.push_back(t); }));
  Manager()->LoadImage(url, Callback([&](engine::Texture2D* t) { second.push_back(t); }));
  ASSERT_TRUE(TickUntil([&] { return !first.empty() && !second.empty(); }));

  EXPECT_EQ(server.Requests("/img/a.png"), 1);
  ASSERT_NE(first[0], nullptr);
  EXPECT_EQ(first[0], second[0]);
  EXPECT_EQ(first[0]->GetWidth(), 5);
  EXPECT_EQ(Entry(url)->GetUseCount(), 2);
  // The file is the texture re-encoded as PNG, named by the URL's MD5.
  const std::filesystem::path file = Pics() / (LoadWebImageMgr::UrlFileName(url) + ".png");
  EXPECT_TRUE(DecodesAsPng(file));

  const engine::Ref<engine::Texture2D> texture(first[0]);
  Manager()->ReleaseImage(texture.Get());
  Frames(1);
  EXPECT_TRUE(texture);
  Manager()->ReleaseImage(texture.Get());
  Frames(1);
  EXPECT_FALSE(texture);
  ASSERT_NE(Entry(url), nullptr);  // kept, empty, until a sweep
  EXPECT_EQ(Entry(url)->GetTexture(), nullptr);

  // A texture the cache never handed out changes nothing.
  engine::Texture2D* stranger = engine::Texture2D::New(2, 2);
  Manager()->ReleaseImage(stranger);
  EXPECT_TRUE(engine::IsAlive(stranger));
}

TEST_F(WebImageCacheTest, ACallbackGivenTwiceWhileLoadingIsCalledOnce) {
  const std::string url = ServePng("/img/a.png");
  int calls = 0;
  const Callback callback([&](engine::Texture2D*) { ++calls; });
  Manager()->LoadImage(url, callback);
  Manager()->LoadImage(url, callback);
  ASSERT_TRUE(TickUntil([&] { return calls > 0; }));
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Entry(url)->GetUseCount(), 1);

  // Cached now: every call is answered at once and counted.
  Manager()->LoadImage(url, callback);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Entry(url)->GetUseCount(), 2);
  // No callback takes no use.
  Manager()->LoadImage(url, Callback());
  EXPECT_EQ(Entry(url)->GetUseCount(), 2);
}

TEST_F(WebImageCacheTest, AReleasedUrlLoadsAgainFromItsFileAndPreloadingWaitsForTheSweep) {
  const std::string url = ServePng("/img/a.png");
  engine::Texture2D* texture = Load(url);
  ASSERT_NE(texture, nullptr);
  Manager()->ReleaseImage(texture);
  // The server no longer has it: only the pics file can answer.
  std::filesystem::remove(Site() / "img/a.png");

  Manager()->RreLoadImageToDic(url);  // the emptied entry still stands
  EXPECT_FALSE(Manager()->IsLoading(url));

  engine::Texture2D* again = Load(url);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(server.Requests("/img/a.png"), 1);
  EXPECT_EQ(again->GetWidth(), 4);
  Manager()->ReleaseImage(again);

  // Eleven entries are above the limit of ten: the sweep removes the emptied ones.
  for (int i = 0; i < 10; ++i) {
    const std::string other = ServePng("/img/o" + std::to_string(i) + ".png");
    engine::Texture2D* kept = Load(other);
    ASSERT_NE(kept, nullptr);
  }
  UpToTheSweep();
  Manager()->LateUpdate();
  EXPECT_EQ(Entry(url), nullptr);

  Manager()->RreLoadImageToDic(url);
  EXPECT_TRUE(Manager()->IsLoading(url));
  ASSERT_TRUE(TickUntil([&] { return Entry(url) != nullptr; }));
  EXPECT_NE(Entry(url)->GetTexture(), nullptr);
  EXPECT_EQ(Entry(url)->GetUseCount(), 0);
  EXPECT_EQ(server.Requests("/img/a.png"), 1);
}

TEST_F(WebImageCacheTest, ASecondLoadBesideTheFirstKeepsTheTextureItsUsersHold) {
  const std::string url = ServePng("/img/a.png");
  engine::Texture2D* got = nullptr;
  Manager()->LoadImage(url, Callback([&](engine::Texture2D* t) { got = t; }));
  Manager()->RreLoadImageToDic(url);  // a second load of the same URL, side by side
  ASSERT_TRUE(TickUntil([&] { return got != nullptr && server.Requests("/img/a.png") == 2; }));
  Frames(3);
  const engine::Ref<engine::Texture2D> held(got);
  ASSERT_EQ(Entry(url)->GetTexture(), got);
  EXPECT_EQ(Entry(url)->GetUseCount(), 1);
  // The user's release still reaches the texture it holds.
  Manager()->ReleaseImage(got);
  Frames(1);
  EXPECT_FALSE(held);
}

TEST_F(WebImageCacheTest, TheSweepRunsAtEvery901stCallAndOnlyAboveTheLimit) {
  ASSERT_EQ(Manager()->GetCacheLimit(), 10);
  struct Case {
    int entries;
    int inUse;
    std::size_t left;
  };
  for (const Case& c : {Case{11, 3, 3}, Case{10, 3, 10}, Case{10, 0, 10}}) {
    SCOPED_TRACE(c.entries);
    LoadWebImageMgr::ResetForTests();
    std::vector<engine::Ref<engine::Texture2D>> textures;
    for (int i = 0; i < c.entries; ++i) {
      const std::string url = ServePng("/sweep/" + std::to_string(c.entries) + "_" + std::to_string(i) + ".png");
      if (i < c.inUse) {
        textures.emplace_back(Load(url));
      } else {
        Manager()->RreLoadImageToDic(url);
        ASSERT_TRUE(TickUntil([&] { return Entry(url) != nullptr; }));
        textures.emplace_back(Entry(url)->GetTexture());
      }
    }
    UpToTheSweep();
    EXPECT_EQ(Manager()->GetCache().size(), static_cast<std::size_t>(c.entries));  // 900 calls: not yet
    Manager()->LateUpdate();
    EXPECT_EQ(Manager()->GetFrameCounter(), 0);
    EXPECT_EQ(Manager()->GetCache().size(), c.left);
    Frames(1);
    for (int i = 0; i < c.entries; ++i) {
      const bool swept = c.left < static_cast<std::size_t>(c.entries) && i >= c.inUse;
      EXPECT_EQ(static_cast<bool>(textures[static_cast<std::size_t>(i)]), !swept) << i;
    }
    Manager()->Release();
  }
}

TEST_F(WebImageCacheTest, ReleaseAllKeepsTheTexturesInUse) {
  const std::string used = ServePng("/img/used.png");
  const std::string idle = ServePng("/img/idle.png");
  const engine::Ref<engine::Texture2D> usedTexture(Load(used));
  Manager()->RreLoadImageToDic(idle);
  ASSERT_TRUE(TickUntil([&] { return Entry(idle) != nullptr; }));
  const engine::Ref<engine::Texture2D> idleTexture(Entry(idle)->GetTexture());

  Manager()->ReleaseAll();
  Frames(1);
  EXPECT_TRUE(usedTexture);
  EXPECT_FALSE(idleTexture);
  EXPECT_EQ(Manager()->GetCache().size(), 2u);
  EXPECT_EQ(Entry(used)->GetUseCount(), 1);
}

TEST_F(WebImageCacheTest, FilesAreNamedByTheMd5OfTheWholeUrlWithPng) {
  // Digests from an independent MD5 tool.
  const std::map<std::string, std::string> digests = {
      {"http://example.com/a.png", "b876851593b9e119ed73f38561576bda"},
      {"http://example.com/a.jpg", "6c1fd52c961019f29e4aff02e2387768"},
      {"http://example.com/photo?id=7&size=2", "490d513b56220668311037fa67a325ac"},
  };
  for (const auto& [url, md5] : digests) {
    EXPECT_EQ(LoadWebImageMgr::UrlFileName(url), md5);
    EXPECT_FALSE(Manager()->ExistsFile(url));
    WriteBytes(Pics() / (md5 + ".png"), {1});
    EXPECT_TRUE(Manager()->ExistsFile(url));
    EXPECT_TRUE(LoadWebImageMgr::S_ExistsFile(url));
  }
}

TEST_F(WebImageCacheTest, PreloadingStoresTheMissingFilesOneAfterAnother) {
  Manager()->PreLoadImage(std::nullopt);
  Frames(3);
  EXPECT_EQ(server.TotalRequests(), 0);

  // Stored as sent.
  const std::vector<std::uint8_t> png = Png(3, 2);
  const std::string first = Serve("/pre/1.png", png);
  const std::string second = ServePng("/pre/2.png");
  const std::string third = ServePng("/pre/3.png");
  WriteBytes(LoadWebImageMgr::FilePath(second), Png(2, 2));

  LoadWebImageMgr::S_PreLoadImage(std::vector<std::string>{first, second, third});
  ASSERT_TRUE(TickUntil([&] { return Manager()->ExistsFile(first); }));
  EXPECT_EQ(server.Requests("/pre/3.png"), 0);  // the third waits for the first
  ASSERT_TRUE(TickUntil([&] { return Manager()->ExistsFile(third); }));
  EXPECT_EQ(server.Requests("/pre/1.png"), 1);
  EXPECT_EQ(server.Requests("/pre/2.png"), 0);
  EXPECT_EQ(ReadBytes(LoadWebImageMgr::FilePath(first)), png);
  EXPECT_TRUE(Manager()->GetCache().empty());

  // A failed or empty download, or a body that is no image the loader decodes, leaves no file: the
  // next load would take it for the picture.
  server.SetReply("/pre/empty.png", {200, "", "image/png"});
  const std::string empty = server.Url("/pre/empty.png");
  const std::string missing = server.Url("/pre/missing.png");
  const std::string page = Serve("/pre/page.png", {'<', 'h', 't', 'm', 'l', '>'});
  const std::string gif = Serve("/pre/1.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
  Manager()->PreLoadImage(std::vector<std::string>{missing, empty, page, gif});
  ASSERT_TRUE(TickUntil([&] { return server.Requests("/pre/1.gif") == 1; }));
  Frames(3);
  for (const std::string& url : {missing, empty, page, gif}) EXPECT_FALSE(Manager()->ExistsFile(url)) << url;
}

TEST_F(WebImageCacheTest, TheLimitFollowsTheSystemMemory) {
  const std::map<int, int> limits = {{1024, 10}, {2048, 10}, {2049, 15}, {4096, 15}, {4097, 25}, {8192, 25}};
  for (const auto& [megabytes, limit] : limits) {
    engine::SystemInfo::SetSystemMemorySize(megabytes);
    Manager()->SetCacheLimitByMemory();
    EXPECT_EQ(Manager()->GetCacheLimit(), limit) << megabytes;
  }
}

TEST_F(WebImageCacheTest, ACorruptPicsFileIsReplacedByADownload) {
  const std::string url = ServePng("/img/a.png", 6, 2);
  const std::filesystem::path file = LoadWebImageMgr::FilePath(url);
  WriteBytes(file, {0x89, 'P', 'N', 'G', 0, 0});  // a torn write of an earlier run

  engine::Texture2D* texture = Load(url);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 6);
  EXPECT_EQ(server.Requests("/img/a.png"), 1);
  EXPECT_TRUE(DecodesAsPng(file));
  EXPECT_TRUE(console.Contains("does not decode"));
}

TEST_F(WebImageCacheTest, AFailedDownloadAnswersNoneAndTheNextRequestRetries) {
  const std::string url = server.Url("/img/late.png");
  std::vector<engine::Texture2D*> answers;
  Manager()->LoadImage(url, Callback([&](engine::Texture2D* t) { answers.push_back(t); }));
  Manager()->LoadImage(url, Callback([&](engine::Texture2D* t) { answers.push_back(t); }));
  ASSERT_TRUE(TickUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers, (std::vector<engine::Texture2D*>{nullptr, nullptr}));
  EXPECT_FALSE(Manager()->IsLoading(url));
  EXPECT_EQ(Entry(url), nullptr);
  EXPECT_FALSE(Manager()->ExistsFile(url));
  EXPECT_TRUE(console.Contains("404"));

  ServePng("/img/late.png");
  engine::Texture2D* texture = Load(url);
  EXPECT_NE(texture, nullptr);
  EXPECT_EQ(server.Requests("/img/late.png"), 2);

  // Data that is no image fails the same way, and leaves no file.
  const std::string text = Serve("/img/text.png", {'h', 'i'});
  EXPECT_EQ(Load(text), nullptr);
  EXPECT_FALSE(Manager()->ExistsFile(text));
}

// A picture is held to the web limits, far below the engine's: a small file that decodes to a
// huge image is refused from its header, before its pixels take any memory, with the cache's
// usual failure line, and neither a texture nor a file is kept for it; a file of an earlier run
// is held to the same limit.
TEST_F(WebImageCacheTest, APictureThatDecodesHugeIsRefusedFromItsHeader) {
  const std::vector<std::uint8_t> huge = CompressedPng(8192, 8192);  // 256 MiB decoded
  ASSERT_LT(huge.size(), std::size_t{1} << 20);
  const std::string url = Serve("/img/huge.png", huge);
  const std::string line = "LoadWebImageMgr : the image is 8192x8192 pixels, more than the " +
                           std::to_string(WebCacheFile::kMaxImagePixels) + " allowed " + url;
  const test_support::PeakResidentGrowth growth;
  EXPECT_EQ(Load(url), nullptr);
  EXPECT_LT(growth.Bytes(), 64ll << 20) << "a decode of 256 MiB would show here";
  EXPECT_EQ(console.CountContaining(engine::LogType::Log, line), 1u);
  EXPECT_EQ(Entry(url), nullptr);
  EXPECT_FALSE(Manager()->ExistsFile(url));
  EXPECT_EQ(WebCacheFile::ImageDecodeBudget().GetInUse(), 0u);

  WriteBytes(LoadWebImageMgr::FilePath(url), huge);
  EXPECT_EQ(Load(url), nullptr);
  EXPECT_FALSE(Manager()->ExistsFile(url)) << "the file is dropped as one that does not decode";

  // At the limit a picture still loads.
  const std::string largest = ServePng("/img/largest.png", 2048, 2048);
  EXPECT_NE(Load(largest), nullptr);
}

// Decodes share one budget of decoded bytes in flight: while it is spent, a picture is refused
// with the cache's usual failure line; once it is back, the same URL loads.
TEST_F(WebImageCacheTest, APictureBeyondTheDecodeBudgetIsRefusedWithTheUsualLine) {
  const std::string url = ServePng("/img/a.png", 16, 16);
  engine::DecodeBudget& budget = WebCacheFile::ImageDecodeBudget();
  ASSERT_EQ(budget.GetLimit(), WebCacheFile::kDecodeBudgetBytes);
  engine::DecodeBudget::Hold spent = budget.TryReserve(budget.GetLimit() - 1000);
  ASSERT_TRUE(spent);
  EXPECT_EQ(Load(url), nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Log,
                                    "LoadWebImageMgr : decoding the 16x16 image needs 1024 bytes; " +
                                        std::to_string(budget.GetLimit() - 1000) + " of the " +
                                        std::to_string(budget.GetLimit()) +
                                        " bytes for images in decoding are in use " + url),
            1u);
  EXPECT_FALSE(Manager()->ExistsFile(url));
  spent.Release();
  EXPECT_NE(Load(url), nullptr);
  EXPECT_EQ(budget.GetInUse(), 0u) << "the cache took the texture, the decode gave its bytes back";

  // A sound file of an earlier run that meets a spent budget stays, and is read once it is back.
  const std::string stored = server.Url("/img/stored.png");
  WriteBytes(LoadWebImageMgr::FilePath(stored), Png(16, 16));
  spent = budget.TryReserve(budget.GetLimit() - 1000);
  EXPECT_EQ(Load(stored), nullptr);
  EXPECT_TRUE(Manager()->ExistsFile(stored));
  spent.Release();
  EXPECT_NE(Load(stored), nullptr);
  EXPECT_EQ(server.Requests("/img/stored.png"), 0);
}

TEST_F(WebImageCacheTest, AWriteThatFailsPartWayLeavesNoFile) {
  const std::string url = ServePng("/img/big.png", 64, 64);
  engine::Texture2D* texture = nullptr;
  {
    FileSizeLimit limit(16);
    texture = Load(url);
  }
  // The picture is shown all the same; only the file is missing, and no part of it is left.
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(console.Contains("SaveFile"));
  EXPECT_TRUE(FileNames(Pics()).empty());

  // A later run downloads it again, and stores it this time.
  Manager()->Release();
  LoadWebImageMgr::ResetForTests();
  EXPECT_NE(Load(url), nullptr);
  EXPECT_EQ(server.Requests("/img/big.png"), 2);
  EXPECT_EQ(FileNames(Pics()), std::vector<std::string>{LoadWebImageMgr::UrlFileName(url) + ".png"});
}

TEST_F(WebImageCacheTest, AnUnwritableFolderIsLoggedAndThePictureStillShown) {
  WriteBytes(Persistent() / "pics", {1});  // a file where the folder should be
  const std::string url = ServePng("/img/a.png");
  EXPECT_NE(Load(url), nullptr);
  EXPECT_FALSE(Manager()->ExistsFile(url));
  EXPECT_TRUE(console.Contains("cannot create the cache folder"));
  EXPECT_TRUE(console.Contains("SaveFile"));
}

// The cache sweeps nothing itself: the start's one sweep removes a killed run's temporary file.
TEST_F(WebImageCacheTest, StaleTemporaryFilesAreRemovedByTheStartSweep) {
  const std::filesystem::path pics = Persistent() / "pics";
  WriteBytes(test_support::EndedWritersTemp(pics / "b876851593b9e119ed73f38561576bda.png"), {1, 2});
  WriteBytes(pics / "b876851593b9e119ed73f38561576bda.png", Png(1, 1));
  EXPECT_EQ(CoreStartUp::RemoveStaleTemps(), 1);
  Manager();
  EXPECT_EQ(FileNames(pics), std::vector<std::string>{"b876851593b9e119ed73f38561576bda.png"});
}

}  // namespace
}  // namespace club::test
