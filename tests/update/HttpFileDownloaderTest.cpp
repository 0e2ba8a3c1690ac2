/*
 * Runs three downloaders and the package file checks against servers on the loopback address.
 * DownloaderTest starts one nginx for the whole suite; a test puts bytes under its root with
 * Serve, points a downloader at the URL and compares the file on disk with those bytes. Replies
 * that nginx would not give come from ScriptedServer, whose GET reply is fixed text. The downloads
 * run in the background for HttpFileDownloader and BackgroundPackageDownloader, so their tests
 * poll through WaitDone or WaitIdle before they look at results, while ChunkedHttpDownloader
 * returns its answer from the call. The background downloader is a single shared instance, so its
 * tests destroy its object at the end.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/LaunchSettings.h"
#include "tests/platform/engine/web/LoopbackServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Player.h"
#include "assets/loaders/ResourcesSetting.h"
#include "update/BackgroundPackageDownloader.h"
#include "update/ChunkedHttpDownloader.h"
#include "update/HttpFileDownloader.h"
#include "update/PackageFiles.h"

namespace {

using club::HttpFileDownloader;

// Bytes that depend on position and seed, so a piece written at the wrong offset or from another
// file shows up. Seed 0 gives 0, 131, 6 (262 & 0xff), 137 and so on; as 131 is odd, the sequence
// repeats after 256 bytes and not sooner. Another seed below 256 shifts the whole sequence, so two
// such patterns differ at every position.
std::string Pattern(std::size_t size, int seed = 0) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(seed)) & 0xff);
  return bytes;
}

using test_support::WriteFile;
using test_support::ReadFile;

// Waits (20 s at most) until the background downloader's queue has run out.
void WaitIdle(const club::BackgroundPackageDownloader& downloader) {
  // Running out of time is not reported here. The callers find out from what they assert next,
  // IsDownloading() or the number of finished entries. The clock is the steady one, so a change of
  // the system time cannot stretch or cut the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (downloader.IsDownloading() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Polls until the transfer has ended, well or badly, and gives false after 20 s. Callers wrap it
// in ASSERT_TRUE, because progress, failure text and file content are final only once IsDone()
// holds.
bool WaitDone(const HttpFileDownloader& downloader) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!downloader.IsDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// nginx with "/norange/" ignoring Range requests and "/slow/" sending 64 KB a second.
class DownloaderTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. An nginx "if" cannot join two conditions, so the
  // from120000 location collects letters: G for a GET, R for a Range header other than
  // "bytes=120000-". A plain GET ends as "GR" and gets 412; a HEAD ends as "R" and a GET with the
  // right range as "G", and both are served. The fixed status locations give replies that no file
  // under the root could cause.
  static void SetUpTestSuite() {
    ca_ = new web_test::TestCa();
    // "/from120000/" answers a GET only when it asks for the bytes from 120000 on.
    nginx_ = new web_test::Nginx(*ca_,
                                 "    location /norange/ { max_ranges 0; }\n"
                                 "    location /slow/ { limit_rate 65536; }\n"
                                 "    location /from120000/ {\n"
                                 "      set $refuse \"\";\n"
                                 "      if ($request_method = GET) { set $refuse \"G\"; }\n"
                                 "      if ($http_range != \"bytes=120000-\") { set $refuse \"${refuse}R\"; }\n"
                                 "      if ($refuse = GR) { return 412; }\n"
                                 "    }\n"
                                 "    location = /status/304.7z { return 304; }\n"
                                 "    location = /status/401.7z { return 401; }\n"
                                 "    location = /status/403.7z { return 403; }\n"
                                 "    location = /status/500.7z { return 500; }\n");
  }
  // The reverse of the order of creation: nginx was built from the CA, so it goes first.
  static void TearDownTestSuite() {
    delete nginx_;
    delete ca_;
  }
  // Both settings belong to the process and not to the fixture. Without this, a test that switches
  // the network off or trusts the test CA would change the outcome of the tests after it.
  void TearDown() override {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::LaunchSettings::SetSettings(nlohmann::json::object());
  }
  // The leading slash is cut because joining an absolute path to the root would replace the root:
  // "/pkg/a.7z" has to become "pkg/a.7z" under it. Returns where the file was written.
  std::filesystem::path Serve(const std::string& path, const std::string& bytes) {
    WriteFile(nginx_->Root() / path.substr(1), bytes);
    return nginx_->Root() / path.substr(1);
  }

  // Shared by the tests of the suite, so a file served by one test is still there for the next.
  // The tests serve their own paths or write the bytes anew.
  static web_test::TestCa* ca_;
  static web_test::Nginx* nginx_;
  // Not static: gtest builds a new fixture object for each test, so local files do not carry over
  // from one test to the next.
  test_support::TempDir local_;
};
web_test::TestCa* DownloaderTest::ca_ = nullptr;
web_test::Nginx* DownloaderTest::nginx_ = nullptr;

TEST_F(DownloaderTest, FetchesAndResumesFromPartialFilesAgainstNginx) {
  const std::string remote = Pattern(300000);
  struct Case {
    const char* name;
    std::string url;
    std::string local;         // bytes already on disk
    std::int64_t resumedFrom;  // the bytes kept when the transfer began
  };
  Serve("/pkg/a.7z", remote);
  Serve("/norange/a.7z", remote);
  Serve("/from120000/a.7z", remote);
  // With 300000 remote bytes, the resumed case keeps 120000 and fetches 180000. A local file
  // longer than the remote one cannot be a part of it, so nothing is kept and the count is 0. In
  // the last case the transfer begins as a resume from 120000, but the server replies with the
  // whole file, and that must replace the bad bytes instead of being added after them.
  const std::vector<Case> cases = {
      {"fresh", "/pkg/a.7z", "", 0},
      // One ranged request from byte 120000 (the location refuses any other GET).
      {"resumed at 40 %", "/from120000/a.7z", remote.substr(0, 120000), 120000},
      {"already whole", "/pkg/a.7z", remote, 300000},
      {"longer than the remote file", "/pkg/a.7z", remote + "trailing garbage", 0},
      {"damaged partial, server ignores Range", "/norange/a.7z", std::string(120000, 'x'), 120000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = local_.Path() / "temp" / "androidBundle_7.7z";
    // The cases share one path, so the file of the case before has to go. An empty local string
    // then means no file at all, not a file of length 0.
    std::filesystem::remove(path);
    if (!c.local.empty()) WriteFile(path, c.local);
    HttpFileDownloader downloader;
    downloader.Reset();
    downloader.StartDownload(nginx_->HttpUrl(c.url), path);
    ASSERT_TRUE(WaitDone(downloader));
    EXPECT_FALSE(downloader.IsFailed());
    EXPECT_EQ(downloader.Progress(), 1.0f);
    // The count takes in the bytes kept from before as well as those fetched, so it equals the
    // full length in the resumed cases too.
    EXPECT_EQ(downloader.BytesOnDisk(), remote.size());
    EXPECT_EQ(downloader.ResumedFrom(), c.resumedFrom);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 300000 bytes.
    EXPECT_TRUE(ReadFile(path) == remote);
  }
  // A fresh download from the same location is refused: its check of the range is real.
  const auto fresh = local_.Path() / "fresh.7z";
  // No local file means no range from 120000, so the location answers this GET with 412. If this
  // passed, the resumed case above would prove nothing about the request it sent.
  HttpFileDownloader downloader;
  downloader.StartDownload(nginx_->HttpUrl("/from120000/a.7z"), fresh);
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_TRUE(downloader.IsFailed());
}

TEST_F(DownloaderTest, FailsWithoutRemoteFileOrNetworkAndKeepsPartialOnCancel) {
  const auto path = local_.Path() / "p.7z";
  HttpFileDownloader downloader;
  downloader.StartDownload(nginx_->HttpUrl("/missing.7z"), path);  // HEAD gets 404
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_TRUE(downloader.IsFailed());
  EXPECT_EQ(downloader.FailureText(), "HTTP status 404");

  Serve("/empty.7z", "");  // a length of 0 is no package
  // The same object is used again for the next transfer; Reset clears the outcome of the last one
  // before the new start.
  downloader.Reset();
  downloader.StartDownload(nginx_->HttpUrl("/empty.7z"), path);
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_TRUE(downloader.IsFailed());
  EXPECT_EQ(downloader.FailureText(), "the server gives the length 0");

  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  downloader.Reset();
  downloader.StartDownload(nginx_->HttpUrl("/empty.7z"), path);
  // Checked without a wait: with no network the outcome has to be settled by the time
  // StartDownload returns. The URL is that of the empty package, so the text "no network" also
  // shows that this check comes before the server's length is looked at.
  EXPECT_TRUE(downloader.IsDone());
  EXPECT_TRUE(downloader.IsFailed());
  EXPECT_EQ(downloader.FailureText(), "no network");
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);

  // Cancelled mid-way: failed, the partial file stays and the next start resumes it.
  const std::string remote = Pattern(400000, 3);
  Serve("/slow/p.7z", remote);
  // A file left at this path would be taken for the start of the package and resumed.
  std::filesystem::remove(path);
  downloader.Reset();
  downloader.StartDownload(nginx_->HttpUrl("/slow/p.7z"), path);
  // At 65536 bytes a second the 400000 bytes take about 6 s, so after 50000 bytes there is ample
  // time to cancel before the end. The IsDone() test ends the loop if the transfer fails early;
  // without it the loop would never finish.
  while (downloader.BytesOnDisk() < 50000 && !downloader.IsDone())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  downloader.SetCancel(true);
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_TRUE(downloader.IsFailed());
  EXPECT_EQ(downloader.FailureText(), "cancelled");
  const auto partial = std::filesystem::file_size(path);
  EXPECT_GT(partial, 0u);
  EXPECT_LT(partial, remote.size());
  // A resume adds to what is on disk, so the partial file has to be an exact prefix of the remote
  // one, with no gap or half-written tail.
  EXPECT_EQ(ReadFile(path), remote.substr(0, partial));
  EXPECT_LT(downloader.Progress(), 1.0f);

  Serve("/pkg/p.7z", remote);  // same bytes, full speed
  downloader.Reset();
  // The local path is unchanged while the URL is new, so the transfer starts with the partial file
  // already in place.
  downloader.StartDownload(nginx_->HttpUrl("/pkg/p.7z"), path);
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_FALSE(downloader.IsFailed());
  EXPECT_TRUE(ReadFile(path) == remote);
}

TEST_F(DownloaderTest, KeepsCertificateChecksOnForHttps) {
  const std::string remote = Pattern(5000);
  Serve("/tls/a.7z", remote);
  const auto path = local_.Path() / "tls.7z";
  HttpFileDownloader downloader;
  downloader.StartDownload(nginx_->HttpsUrl("/tls/a.7z"), path);  // test CA not trusted
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_TRUE(downloader.IsFailed());

  // The same downloader and URL now succeed, so the failure above came from the unknown issuer and
  // not from the server or the file. The setting is in place before StartDownload, and TearDown
  // removes it again.
  engine::LaunchSettings::SetSettings({{"CaFile", ca_->caFile.string()}});
  downloader.Reset();
  downloader.StartDownload(nginx_->HttpsUrl("/tls/a.7z"), path);
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_FALSE(downloader.IsFailed());
  EXPECT_TRUE(ReadFile(path) == remote);
}

// A server that answers HEAD with a length of 100 and every GET with the given reply head and body;
// with an empty head it closes every connection without an answer.
class ScriptedServer {
 public:
  // The socket is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns: its connection waits in the queue until accept takes it. The reply
  // texts are moved into the thread's own function object and are not shared with the caller.
  ScriptedServer(std::string getHead, std::string getBody) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    port_ = test_support::BindLoopback(fd_);
    ::listen(fd_, 8);
    thread_ = std::jthread([this, getHead = std::move(getHead),
                            getBody = std::move(getBody)](std::stop_token stop) {
      while (!stop.stop_requested()) {
        const int client = ::accept(fd_, nullptr, nullptr);
        // The way out of the loop: accept fails once the destructor has shut the socket down.
        if (client < 0) return;
        std::string request;
        char buffer[2048];
        // A request may arrive in several pieces, so it is read up to the blank line that ends its
        // headers. HEAD and GET carry no body, so nothing is left to read after that.
        while (request.find("\r\n\r\n") == std::string::npos) {
          const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
          if (n <= 0) break;
          request.append(buffer, static_cast<std::size_t>(n));
        }
        // The Content-Length of a GET reply comes from the body itself, so such a reply is
        // complete in its own terms. A body of 70 bytes is announced as 70, and the mismatch a
        // test sees is with the 100 given to HEAD. The head passed in must end with a line break,
        // as further header lines follow it.
        const std::string reply = request.rfind("HEAD", 0) == 0
                                      ? "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n"
                                      : getHead + "Content-Length: " + std::to_string(getBody.size()) +
                                            "\r\nConnection: close\r\n\r\n" + getBody;
        // A HEAD gets its reply even when the head is empty; it is the other requests that are
        // then closed without one.
        if (!getHead.empty() || request.rfind("HEAD", 0) == 0)
          (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(client);
      }
    });
  }
  ~ScriptedServer() {
    // Shutting the socket down wakes a thread blocked in accept; the stop request alone would not.
    // The join happens after this body, when the jthread member is destroyed.
    thread_.request_stop();
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/p.7z"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  // Declared last, so it is destroyed, and thereby joined, before the other members.
  std::jthread thread_;
};

TEST(HttpFileDownloaderReplies, RefusesRangedRepliesThatDoNotFit) {
  test_support::TempDir dir;
  // These 40 bytes are the partial file. The server gives a length of 100, so the one range that
  // fits is 40-99/100 with 60 bytes.
  const std::string local(40, 'a');
  struct Case {
    const char* name;
    std::string head;
    std::string body;
  };
  // The first three cases break one rule each for a 206: the wrong start, the wrong total (120
  // instead of 100), no range given. The two with status 200 send a whole file, but of 150 or 70
  // bytes where HEAD promised 100.
  const std::vector<Case> cases = {
      {"206 from the wrong offset", "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-59/100\r\n",
       std::string(60, 'b')},
      {"206 for another length", "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 40-99/120\r\n",
       std::string(60, 'b')},
      {"206 without Content-Range", "HTTP/1.1 206 Partial Content\r\n", std::string(60, 'b')},
      {"416", "HTTP/1.1 416 Range Not Satisfiable\r\n", ""},
      {"500", "HTTP/1.1 500 Internal Server Error\r\n", "oops"},
      {"more bytes than announced", "HTTP/1.1 200 OK\r\n", std::string(150, 'c')},
      {"fewer bytes than announced", "HTTP/1.1 200 OK\r\n", std::string(70, 'c')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.head, c.body);
    const auto path = dir.Path() / "p.7z";
    // Written again for each case, since a reply with status 200 may have replaced the file of the
    // case before.
    WriteFile(path, local);
    HttpFileDownloader downloader;
    downloader.StartDownload(server.Url(), path);
    ASSERT_TRUE(WaitDone(downloader));
    EXPECT_TRUE(downloader.IsFailed());
    EXPECT_LT(downloader.Progress(), 1.0f);
    // A 200 carries the file from its first byte, so the old part need not survive it. With the
    // other replies nothing usable came, and the 40 bytes must stay for a later resume.
    if (c.head.find(" 200 ") == std::string::npos) {
      EXPECT_EQ(ReadFile(path), local) << "partial file kept";
    }
  }
  // A 206 that fits completes the file.
  ScriptedServer good("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 40-99/100\r\n",
                      std::string(60, 'b'));
  const auto path = dir.Path() / "p.7z";
  WriteFile(path, local);
  HttpFileDownloader downloader;
  downloader.StartDownload(good.Url(), path);
  ASSERT_TRUE(WaitDone(downloader));
  EXPECT_FALSE(downloader.IsFailed());
  // 40 old bytes and 60 new ones: the kept part was neither fetched again nor overwritten.
  EXPECT_EQ(ReadFile(path), local + std::string(60, 'b'));
}

TEST(PackageFiles, KeysTempFilesByVersionAndChecksSizeAndCrc) {
  test_support::TempDir dir;
  using club::PackageFiles;
  const auto p7 = PackageFiles::VersionedPackagePath(dir.Path(), "androidBundle", 7);
  EXPECT_EQ(p7.filename(), "androidBundle_7.7z");
  for (const char* name :
       {"androidBundle_5.7z", "androidBundle_7.7z", "androidBundle.7z", "other.7z", "androidBundle_8.txt"})
    WriteFile(dir.Path() / name, "x");
  // The two that go are version 5 and the name without a version. Version 7 is the one to keep,
  // other.7z has another base name and androidBundle_8.txt another extension. That last file is
  // not looked up below; the count of 2 is what covers it.
  EXPECT_EQ(PackageFiles::RemoveStalePackages(dir.Path(), "androidBundle", 7), 2);
  EXPECT_TRUE(std::filesystem::exists(p7));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "androidBundle_5.7z"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "androidBundle.7z"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "other.7z"));

  WriteFile(p7, "123456789");
  EXPECT_EQ(PackageFiles::FileCrc32(p7), 0xCBF43926u);  // the CRC-32 check value
  EXPECT_TRUE(PackageFiles::CheckPackage(p7, 9, 0xCBF43926u));
  EXPECT_FALSE(PackageFiles::CheckPackage(p7, 10, 0xCBF43926u));
  EXPECT_FALSE(PackageFiles::CheckPackage(p7, 9, 0xCBF43927u));
  // An empty file has size 0 and CRC 0, so these arguments would match one. A missing file must
  // not pass for an empty one.
  EXPECT_FALSE(PackageFiles::CheckPackage(dir.Path() / "none.7z", 0, 0));
}

}  // namespace

namespace {

TEST_F(DownloaderTest, BackgroundDownloaderFetchesEachEntryToItsPathAndGivesUpAfterBoundedRetries) {
  const std::string a = Pattern(70000, 1);
  const std::string b = Pattern(1000, 2);
  Serve("/bg/a.7z", a);
  Serve("/bg/b.7z", b);
  engine::Player player;
  auto* downloader = club::BackgroundPackageDownloader::Instance();
  ASSERT_NE(downloader, nullptr);
  EXPECT_EQ(club::BackgroundPackageDownloader::Instance(), downloader);
  // Shortens the pause between attempts, so that the entry which uses up its attempts does not
  // slow the test.
  downloader->SetRetryDelayForTests(std::chrono::milliseconds(5));
  downloader->SetDirectory((local_.Path() / "bg").string());
  // An entry without a URL or path is refused and does not enter the queue, so the counts below
  // cover four entries.
  EXPECT_FALSE(downloader->Enqueue(club::BackgroundDownloadEntry{}));
  ASSERT_TRUE(downloader->Enqueue({nginx_->HttpUrl("/bg/a.7z"), "a/a.7z", a.size()}));
  ASSERT_TRUE(downloader->Enqueue({nginx_->HttpUrl("/bg/missing.7z"), "m.7z", 10}));      // 404: no retry
  ASSERT_TRUE(downloader->Enqueue({nginx_->HttpUrl("/bg/b.7z"), "b.7z", b.size() + 1}));  // wrong size
  // The same URL as the entry before, now with the true size and another local path: the failure
  // of one entry must not touch another.
  ASSERT_TRUE(downloader->Enqueue({nginx_->HttpUrl("/bg/b.7z"), "b2.7z", b.size()}));
  EXPECT_TRUE(downloader->StartWorker(true));
  WaitIdle(*downloader);
  ASSERT_FALSE(downloader->IsDownloading());
  // Two of the four entries failed, yet progress is full: an entry that was given up counts as
  // dealt with.
  EXPECT_EQ(downloader->Progress(), 1.0f);
  EXPECT_TRUE(ReadFile(local_.Path() / "bg" / "a" / "a.7z") == a);
  EXPECT_TRUE(ReadFile(local_.Path() / "bg" / "b2.7z") == b);
  ASSERT_EQ(downloader->Finished().size(), 2u);
  const auto failed = downloader->Failed();
  // The list follows the order in which entries were given up. The 404 ends after one attempt,
  // while the file of 1000 bytes announced as 1001 fails again on each attempt until the limit is
  // reached.
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].LocalPath, "m.7z");
  EXPECT_EQ(failed[0].Attempts, 1);
  EXPECT_EQ(failed[1].LocalPath, "b.7z");
  EXPECT_EQ(failed[1].Attempts, club::BackgroundPackageDownloader::MaxAttempts);
  // Destroyed while the player still exists. The next test then gets a new instance with empty
  // lists; with this one left over, its counts of finished entries would be wrong.
  engine::DestroyImmediate(downloader->GetGameObject());
}

// The probe's answer decides whether another attempt can help: not for a missing or unchanged file,
// a refused login or a server error, nor when nobody answers; yes for another length or status.
TEST_F(DownloaderTest, TheChunkedDownloadersProbeDecidesOnARetry) {
  const std::string bytes = Pattern(5000, 5);
  Serve("/chunked/a.7z", bytes);
  // Holds a port on which connections are refused, for the case where nobody answers.
  test_support::RefusedPort refused;
  struct Case {
    std::string url;
    std::uint64_t expectedSize;
    bool ok;
    bool retry;
  };
  const std::vector<Case> cases = {
      {nginx_->HttpUrl("/chunked/a.7z"), bytes.size(), true, true},
      {nginx_->HttpUrl("/chunked/a.7z"), bytes.size() + 1, false, true},
      // An expected size of 0 is a size like any other: the file's length does not match it.
      {nginx_->HttpUrl("/chunked/a.7z"), 0, false, true},
      {nginx_->HttpUrl("/status/403.7z"), 10, false, true},
      {nginx_->HttpUrl("/chunked/missing.7z"), 10, false, false},
      {nginx_->HttpUrl("/status/304.7z"), 10, false, false},
      {nginx_->HttpUrl("/status/401.7z"), 10, false, false},
      {nginx_->HttpUrl("/status/500.7z"), 10, false, false},
      {"http://127.0.0.1:" + std::to_string(refused.Port()) + "/a.7z", 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " size " + std::to_string(c.expectedSize));
    const auto path = local_.Path() / "chunked" / "a.7z";
    // The first case leaves a complete file here; the later ones are meant to start with none.
    std::filesystem::remove(path);
    club::ChunkedHttpDownloader downloader;
    // Starts as false, so a true found afterwards was set by the call.
    bool retry = false;
    EXPECT_EQ(downloader.HttpDownloadFile(c.url, path, c.expectedSize, retry, false, true), c.ok);
    EXPECT_EQ(retry, c.retry);
    // The counter is back at 0 once the call has returned, after a success as well as after a
    // failure.
    EXPECT_EQ(downloader.DownloadedBytes(), 0u);
    if (c.ok) {
      EXPECT_TRUE(ReadFile(path) == bytes);
    }
  }
}

// The probe is a GET: a fresh file is its body (one request to a server that answers GET alone), a
// resume asks for the rest by a ranged request, and a probe that is not answered in time ends the
// retries.
TEST_F(DownloaderTest, TheChunkedDownloadersProbeIsAGetWhoseBodyIsAFreshFile) {
  const std::string bytes = Pattern(40000, 7);
  test_support::TempDir served;
  WriteFile(served.Path() / "pkg" / "a.7z", bytes);
  test_support::LoopbackHttpServer server(served.Path());
  const auto path = local_.Path() / "probe" / "a.7z";
  club::ChunkedHttpDownloader downloader;
  bool retry = false;
  ASSERT_TRUE(downloader.HttpDownloadFile(server.Url("/pkg/a.7z"), path, bytes.size(), retry, false, false));
  // Were the probe followed by a second request for the content, this count would be 2.
  EXPECT_EQ(server.Requests("/pkg/a.7z"), 1);
  EXPECT_TRUE(ReadFile(path) == bytes);

  Serve("/probe/b.7z", bytes);
  // A true prefix of 15000 bytes, so the remaining 25000 complete the file.
  WriteFile(path, bytes.substr(0, 15000));
  ASSERT_TRUE(downloader.HttpDownloadFile(nginx_->HttpUrl("/probe/b.7z"), path, bytes.size(), retry, true, true));
  EXPECT_TRUE(ReadFile(path) == bytes) << "resumed from the partial file";

  server.SetHang(true);
  // The call must give up after about 1 s; the limit of 8 s below leaves room for a slow machine
  // and still catches a wait without end.
  downloader.SetTimeoutMsForTests(1000);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(downloader.HttpDownloadFile(server.Url("/pkg/a.7z"), path, bytes.size(), retry, false, false));
  EXPECT_FALSE(retry) << "a probe without an answer in time";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  server.SetHang(false);
}

// A local file longer than the remote one is not a resumable part of it: the answer is false and
// the file starts again, so the next attempt fetches it whole. A server that closes the connection
// without an answer ends the retries.
TEST_F(DownloaderTest, TheChunkedDownloaderStartsALongerLocalFileAgainAndGivesUpOnNoResponse) {
  const std::string bytes = Pattern(1000, 9);
  Serve("/longer/a.7z", bytes);
  const auto path = local_.Path() / "longer" / "a.7z";
  // Longer than the remote file (1500 against 1000 bytes) and made with another seed, so any old
  // byte left in the result would show.
  WriteFile(path, Pattern(1500, 3));
  club::ChunkedHttpDownloader downloader;
  bool retry = false;
  EXPECT_FALSE(downloader.HttpDownloadFile(nginx_->HttpUrl("/longer/a.7z"), path, bytes.size(), retry, false, true));
  EXPECT_TRUE(retry);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(downloader.DownloadedBytes(), 0u);
  // The file is gone by now, so this attempt is a fresh download and gets all 1000 bytes.
  EXPECT_TRUE(downloader.HttpDownloadFile(nginx_->HttpUrl("/longer/a.7z"), path, bytes.size(), retry, false, true));
  EXPECT_TRUE(ReadFile(path) == bytes);

  ScriptedServer silent("", "");
  // The call before may have left it true, and the check below needs to see what this call makes
  // of it.
  retry = false;
  EXPECT_FALSE(downloader.HttpDownloadFile(silent.Url(), path, bytes.size(), retry, false, true));
  EXPECT_FALSE(retry) << "a server that closes without an answer";
  EXPECT_TRUE(ReadFile(path) == bytes) << "the local file is left alone";
}

// File-list entries go each to a file named by their content, so two packages never share one.
TEST_F(DownloaderTest, TheBackgroundDownloaderTakesFileListEntries) {
  const std::string a = Pattern(3000, 8);
  const std::string b = Pattern(2000, 9);
  Serve("/list/a.7z", a);
  Serve("/list/b.7z", b);
  engine::Player player;
  auto* downloader = club::BackgroundPackageDownloader::Instance();
  downloader->SetDirectory((local_.Path() / "list").string());
  // An empty pointer written with its type, which selects the overload for file-list entries.
  EXPECT_FALSE(downloader->Enqueue(std::shared_ptr<club::OrvaneDataInfo>()));
  for (const auto& [url, crc, size] : {std::tuple{"/list/a.7z", 0xa1u, a.size()}, {"/list/b.7z", 0xb2u, b.size()}}) {
    auto entry = std::make_shared<club::OrvaneDataInfo>();
    // CRC and Size become part of the local file name: 0xa1 and 3000 give "_000000a1_3000.7z"
    // after the platform folder's name, with the CRC as eight hex digits and the size in decimal.
    entry->DataPath = nginx_->HttpUrl(url);
    entry->CRC = crc;
    entry->Size = static_cast<std::uint32_t>(size);
    ASSERT_TRUE(downloader->Enqueue(entry));
  }
  downloader->StartWorker(false);
  WaitIdle(*downloader);
  ASSERT_EQ(downloader->Finished().size(), 2u);
  const std::string platform = club::ResourcesSetting::PlatformFolder();
  EXPECT_TRUE(ReadFile(local_.Path() / "list" / (platform + "_000000a1_3000.7z")) == a);
  EXPECT_TRUE(ReadFile(local_.Path() / "list" / (platform + "_000000b2_2000.7z")) == b);
  engine::DestroyImmediate(downloader->GetGameObject());
}

TEST_F(DownloaderTest, TheBackgroundDownloaderCountsAsDownloadingUntilItsFirstAttemptHasRun) {
  engine::Player player;
  auto* downloader = club::BackgroundPackageDownloader::Instance();
  // Needs an instance that has tried nothing, hence the clean-up at the end of the other tests.
  // WaitIdle relies on this answer: were it false before the first attempt, a wait right after
  // StartWorker could return before the worker had done anything.
  EXPECT_TRUE(downloader->IsDownloading()) << "nothing has been tried yet";
  Serve("/bg/c.7z", Pattern(100, 6));
  downloader->SetDirectory((local_.Path() / "bg").string());
  ASSERT_TRUE(downloader->Enqueue({nginx_->HttpUrl("/bg/c.7z"), "c.7z", 100}));
  downloader->StartWorker(false);
  WaitIdle(*downloader);
  EXPECT_FALSE(downloader->IsDownloading());
  EXPECT_EQ(downloader->Finished().size(), 1u);
  engine::DestroyImmediate(downloader->GetGameObject());
}

TEST_F(DownloaderTest, DestroyingTheBackgroundDownloaderStopsItsWorker) {
  Serve("/slow/big.7z", Pattern(2000000, 4));  // ~30 s at the slow rate
  engine::Player player;
  auto* downloader = club::BackgroundPackageDownloader::Instance();
  downloader->SetDirectory((local_.Path() / "bg").string());
  ASSERT_TRUE(downloader->Enqueue({nginx_->HttpUrl("/slow/big.7z"), "big.7z", 2000000}));
  downloader->StartWorker(false);
  // Gives the worker time to get into the transfer, so that the destruction meets a running
  // download.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto started = std::chrono::steady_clock::now();
  engine::DestroyImmediate(downloader->GetGameObject());
  // Far below the 30 s the file would need: destruction has to break the transfer off and not wait
  // for its end.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
