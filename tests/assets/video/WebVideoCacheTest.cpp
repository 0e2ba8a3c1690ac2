// The web video cache against a loopback server: files named by MD5 in the persistent data
// folder, one download per URL, and no name handed out for a file that was not written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/video/LoadWebVideoMgr.h"
#include "startup/CoreStartUp.h"
#include "tests/assets/web/WebCacheFixture.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/StaleTemps.h"

namespace club::test {
namespace {

using Callback = LoadWebVideoMgr::NameCallback;

// The manager is reached through a static instance that would outlive a test, so it is reset on
// both sides. The base fixture is built first and destroyed last, so its folders and server exist
// during both resets.
class WebVideoCacheTest : public WebCacheFixture {
 protected:
  WebVideoCacheTest() { LoadWebVideoMgr::ResetForTests(); }
  ~WebVideoCacheTest() override { LoadWebVideoMgr::ResetForTests(); }

  LoadWebVideoMgr* Manager() { return LoadWebVideoMgr::Instance(); }
  // The list is captured by reference and must outlive the download; the tag is copied. The tag
  // goes in front of the name, so "1:" and "abc" are recorded as "1:abc".
  Callback Into(std::vector<std::string>& names, const std::string& tag = "") {
    return Callback([&names, tag](std::string name) { names.push_back(tag + name); });
  }
  // The tests compare these bytes with what was stored and never play them, so a short stub will
  // do.
  const std::vector<std::uint8_t> clip = {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'};
};

// The file is planted under the expected hash, which pins the naming: another hash or another
// spelling of it would miss the file. The callback receives the name without ".mp4".
TEST_F(WebVideoCacheTest, ACachedFileIsNamedBeforeLoadVideoReturns) {
  const std::string url = "http://example.com/a.png";
  WriteBytes(Persistent() / "b876851593b9e119ed73f38561576bda.mp4", clip);
  std::vector<std::string> names;
  LoadWebVideoMgr::S_LoadVideo(url, Into(names));
  // No frame has run since the call, so the answer must have come from within it.
  EXPECT_EQ(names, std::vector<std::string>{"b876851593b9e119ed73f38561576bda"});
  // Nothing to call, nothing to do.
  Manager()->LoadVideo(url, Callback());
  EXPECT_FALSE(Manager()->IsDownloading(url));
  EXPECT_EQ(server.TotalRequests(), 0);
}

// Four calls are made for one URL while its download runs; the one without a callback joins in but
// gets no answer, hence three names.
TEST_F(WebVideoCacheTest, CallsDuringADownloadShareItAndAreAnsweredInOrder) {
  const std::string url = Serve("/v/intro.mp4", clip);
  std::vector<std::string> names;
  Manager()->LoadVideo(url, Into(names, "1:"));
  Manager()->LoadVideo(url, Into(names, "2:"));
  Manager()->LoadVideo(url, Callback());
  Manager()->LoadVideo(url, Into(names, "3:"));
  // With no file in the cache, the answer has to wait for later frames.
  EXPECT_TRUE(names.empty());
  ASSERT_TRUE(TickUntil([&] { return names.size() == 3; }));
  const std::string name = LoadWebVideoMgr::UrlFileName(url);
  EXPECT_EQ(names, (std::vector<std::string>{"1:" + name, "2:" + name, "3:" + name}));
  // A single request on the server shows that the later calls joined the first download.
  EXPECT_EQ(server.Requests("/v/intro.mp4"), 1);
  EXPECT_EQ(ReadBytes(Persistent() / (name + ".mp4")), clip);
  EXPECT_FALSE(Manager()->IsDownloading(url));
}

// There is no answer to wait for here, so the test watches IsDownloading; once it turns false the
// file must already be complete.
TEST_F(WebVideoCacheTest, WithoutACallbackTheFileIsStillDownloaded) {
  const std::string url = Serve("/v/intro.mp4", clip);
  Manager()->LoadVideo(url, Callback());
  ASSERT_TRUE(TickUntil([&] { return !Manager()->IsDownloading(url); }));
  EXPECT_EQ(ReadBytes(LoadWebVideoMgr::FilePath(url)), clip);
}

// Both files also lie side by side in the server's folder as "clip.mp4" and "Clip.mp4", so the
// test needs a file system that tells letter case apart.
TEST_F(WebVideoCacheTest, UrlsThatDifferInLetterCaseAreTwoFiles) {
  const std::string lower = Serve("/v/clip.mp4", clip);
  const std::string upper = Serve("/v/Clip.mp4", {1, 2, 3});
  std::vector<std::string> names;
  Manager()->LoadVideo(lower, Into(names));
  Manager()->LoadVideo(upper, Into(names));
  ASSERT_TRUE(TickUntil([&] { return names.size() == 2; }));
  // The two downloads may finish in either order, so the names are only compared with each other
  // and the contents are looked up by URL.
  EXPECT_NE(names[0], names[1]);
  EXPECT_EQ(ReadBytes(LoadWebVideoMgr::FilePath(lower)), clip);
  EXPECT_EQ(ReadBytes(LoadWebVideoMgr::FilePath(upper)), (std::vector<std::uint8_t>{1, 2, 3}));
}

// One URL has nothing behind it and the other answers 200 with an empty body. Both count as
// failures, and neither may block a later attempt.
TEST_F(WebVideoCacheTest, FailedOrEmptyDownloadsAnswerWithNoNameAndTheNextRequestRetries) {
  const std::string url = server.Url("/v/late.mp4");
  server.SetReply("/v/empty.mp4", {200, "", "video/mp4"});
  const std::string empty = server.Url("/v/empty.mp4");
  std::vector<std::string> names;
  Manager()->LoadVideo(url, Into(names));
  Manager()->LoadVideo(empty, Into(names));
  ASSERT_TRUE(TickUntil([&] { return !Manager()->IsDownloading(url) && !Manager()->IsDownloading(empty); }));
  // The extra frames give a second, unwanted answer time to appear before the list is compared.
  Frames(2);
  EXPECT_EQ(names, (std::vector<std::string>{"", ""})) << "each caller is answered, with no file";
  EXPECT_FALSE(std::filesystem::exists(LoadWebVideoMgr::FilePath(url)));
  EXPECT_FALSE(std::filesystem::exists(LoadWebVideoMgr::FilePath(empty)));
  // One line for each failure: the download that failed, the empty body that could not be stored.
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "LoadWebVideoMgr"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "LoadWebVideoMgr SaveFile"), 1u);

  // The same URL now has a file behind it. The server counts two requests in all, the failed one
  // and this one, so the failure was not remembered.
  Serve("/v/late.mp4", clip);
  names.clear();
  Manager()->LoadVideo(url, Into(names));
  ASSERT_TRUE(TickUntil([&] { return names.size() == 1; }));
  EXPECT_EQ(server.Requests("/v/late.mp4"), 2);
  EXPECT_EQ(names[0], LoadWebVideoMgr::UrlFileName(url));
}

TEST_F(WebVideoCacheTest, AWriteThatFailsPartWayAnswersWithNoNameAndLeavesNoFile) {
  std::vector<std::uint8_t> big(4096, 7);
  const std::string url = Serve("/v/big.mp4", big);
  std::vector<std::string> names;
  {
    // The body has 4096 bytes and a file may hold 100, so writing starts and then breaks off. The
    // limit ends with this block, which lets the retry below succeed.
    FileSizeLimit limit(100);
    Manager()->LoadVideo(url, Into(names));
    ASSERT_TRUE(TickUntil([&] { return !Manager()->IsDownloading(url); }));
  }
  EXPECT_EQ(names, (std::vector<std::string>{""}));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "LoadWebVideoMgr SaveFile"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "LoadWebVideoMgr"), 0u) << "one line for one failure";
  // Searches for ".mp4" anywhere in the name, so that a leftover temporary file named after the
  // video is caught as well.
  for (const std::string& file : FileNames(Persistent())) EXPECT_EQ(file.find(".mp4"), std::string::npos) << file;

  names.clear();
  Manager()->LoadVideo(url, Into(names));
  ASSERT_TRUE(TickUntil([&] { return names.size() == 1; }));
  EXPECT_EQ(ReadBytes(LoadWebVideoMgr::FilePath(url)), big);
}

// A video goes to its file as it arrives: the client holds a chunk, never the body, and the
// cache name appears only once the whole body is in.
TEST_F(WebVideoCacheTest, AVideoStreamsToItsFileAndTakesItsNameOnlyWhenWhole) {
  constexpr std::uint64_t kBytes = 48ull << 20;
  // The first number is the length announced and the second the number of bytes sent; here they
  // agree, so the body is whole.
  server.SetStream("/v/long.mp4", kBytes, kBytes);
  const std::string url = server.Url("/v/long.mp4");
  std::vector<std::string> names;
  bool namedEarly = false;
  // Has to be created before the download begins, since only growth from this point on is counted.
  const test_support::PeakResidentGrowth growth;
  Manager()->LoadVideo(url, Into(names));
  // The check runs between frames: a cache file that is visible while no answer has come counts as
  // early, and the flag stays set once raised. The wait is a minute because the body is large.
  ASSERT_TRUE(TickUntil(
      [&] {
        namedEarly = namedEarly || (names.empty() && std::filesystem::exists(LoadWebVideoMgr::FilePath(url)));
        return !names.empty();
      },
      60));
  // Half of the body's size is allowed for buffers and noise, while a client that keeps all 48 MiB
  // would go well past it.
  EXPECT_LT(growth.Bytes(), 24ll << 20) << "a body of 48 MiB held in memory would show here";
  EXPECT_FALSE(namedEarly) << "the cache file appeared before the body was whole";
  EXPECT_EQ(names, std::vector<std::string>{LoadWebVideoMgr::UrlFileName(url)});
  EXPECT_EQ(std::filesystem::file_size(LoadWebVideoMgr::FilePath(url)), kBytes);
  for (const std::string& file : FileNames(Persistent()))
    EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
}

// A server decides neither how much the client stores nor what stands for the video: a declared
// length above the limit is refused before a byte is read, and a body cut short leaves no file.
TEST_F(WebVideoCacheTest, AVideoAboveItsLimitOrCutShortLeavesNoFile) {
  // 4ull << 30 is 4294967296, the number that the expected warning quotes. The body has no end, so
  // a client that read on would not finish.
  server.SetStream("/v/huge.mp4", 4ull << 30, test_support::LoopbackHttpServer::kEndless);
  // Announces 1048576 bytes but sends only 300000, so the shortfall shows only when the connection
  // ends.
  server.SetStream("/v/cut.mp4", 1 << 20, 300000);
  const struct {
    std::string url;
    std::string warning;
  } cases[] = {
      {server.Url("/v/huge.mp4"),
       "LoadWebVideoMgr : the server announces 4294967296 bytes; the body is larger than " +
           std::to_string(LoadWebVideoMgr::kMaxVideoBytes) + " bytes " + server.Url("/v/huge.mp4")},
      {server.Url("/v/cut.mp4"), "LoadWebVideoMgr : "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> names;
    Manager()->LoadVideo(c.url, Into(names));
    ASSERT_TRUE(TickUntil([&] { return !names.empty(); }));
    EXPECT_EQ(names, std::vector<std::string>{""});
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, c.warning), 1u);
    // The second case looks for a mere prefix, "LoadWebVideoMgr : ", which the first case's
    // warning also contains. Without clearing, it would count two lines.
    console.Clear();
    for (const std::string& file : FileNames(Persistent()))
      EXPECT_EQ(file.find(".mp4"), std::string::npos) << file;
  }
}

// The cache sweeps nothing itself: the start's one sweep removes a killed run's temporary video
// file and nothing else.
TEST_F(WebVideoCacheTest, StaleTemporaryVideoFilesAreRemovedByTheStartSweepAndNothingElse) {
  // The temporary file belongs to a writer that has ended, which is what marks it as stale; the
  // other two files must survive.
  WriteBytes(test_support::EndedWritersTemp(Persistent() / "b876851593b9e119ed73f38561576bda.mp4"), {1});
  WriteBytes(Persistent() / "notes.txt", {1});
  WriteBytes(Persistent() / "b876851593b9e119ed73f38561576bda.mp4", clip);
  EXPECT_EQ(CoreStartUp::RemoveStaleTemps(), 1);
  // Creates the manager after the sweep, to show that its start removes nothing further.
  Manager();
  // FileNames returns a sorted list, so the expected names must be in alphabetical order too.
  EXPECT_EQ(FileNames(Persistent()),
            (std::vector<std::string>{"b876851593b9e119ed73f38561576bda.mp4", "notes.txt"}));
}

}  // namespace
}  // namespace club::test
