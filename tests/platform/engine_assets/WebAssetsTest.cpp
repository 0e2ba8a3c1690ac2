// Textures and bundles over web requests: http from a loopback server and file:// URLs, bundles
// with a version hash through the download cache, and bodies that are not what was asked for.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/DecodeBudget.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/WebAssetRequests.h"
#include "tests/platform/engine_assets/AssetSources.h"
#include "tests/platform/engine_assets/BundleFixture.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"
#include "tools/bundletool/BundleBuilder.h"

namespace {
using namespace engine;

// Serves fixed bodies by path on 127.0.0.1, one connection at a time.
class TinyHttpServer {
 public:
  // The thread starts last, once the socket is listening, so a test can send requests as soon as
  // the constructor returns. Port 0 covers both a missing socket and a failed bind, and the one
  // check turns either of these or a failed listen into an exception.
  TinyHttpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    port_ = fd_ < 0 ? 0 : test_support::BindLoopback(fd_);
    if (port_ == 0 || ::listen(fd_, 8) != 0) throw std::runtime_error("cannot listen on loopback");
    thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
  }
  ~TinyHttpServer() {
    // The stop request alone does not wake a thread blocked in accept4; shutting the socket down
    // does, and Serve returns on the negative result. The join follows when thread_ is destroyed.
    thread_.request_stop();
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
  }

  // May be called while the thread is serving, as the lock keeps the map whole. Putting a path
  // again replaces its body for later requests.
  void Put(const std::string& path, std::vector<std::uint8_t> body) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
  }
  // A hostile body: the head declares `declared` bytes (none when 0, the body then ends with the
  // connection), and zeros stream until `streamed` bytes are out or the client goes.
  void PutStream(const std::string& path, std::uint64_t declared, std::uint64_t streamed) {
    std::lock_guard lock(mutex_);
    streams_[path] = {declared, streamed};
  }
  // The path goes straight after the port and is also the lookup key, so it must begin with a
  // slash, just as it was given to Put or PutStream.
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_.load(); }

 private:
  // Handles one request per connection: read the head, look the path up, answer, close. The next
  // client waits in the listen queue meanwhile, so a long stream holds up the others until it ends
  // or its client leaves.
  void Serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
      const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::string request;
      char buffer[4096];
      // TCP may deliver the head in pieces, so reading goes on until the blank line that ends it.
      // The loop also ends when the client closes or recv fails.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // Counted before any byte of the answer goes out, so a test that has seen its request
      // succeed finds it included in Requests().
      ++requests_;
      // For "GET /a.png HTTP/1.1" start is 4 and the next space is at 10, which leaves the six
      // characters "/a.png". A query string would stay part of the path and so of the key.
      const auto start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      std::vector<std::uint8_t> body;
      bool found = false;
      std::optional<std::pair<std::uint64_t, std::uint64_t>> stream;
      {
        // The body is copied out under the lock and sent after it is released, so a slow client
        // does not block a test that calls Put.
        std::lock_guard lock(mutex_);
        if (auto it = bodies_.find(path); it != bodies_.end()) {
          body = it->second;
          found = true;
        }
        // A stream wins over a fixed body registered under the same path, because it is checked
        // first below.
        if (auto it = streams_.find(path); it != streams_.end()) stream = it->second;
      }
      if (stream) {
        Stream(client, stream->first, stream->second);
        ::close(client);
        continue;
      }
      // An unknown path gets a 404 with a length of 0. That is a complete HTTP answer, so the
      // client reports a status error and not a broken connection.
      std::string head = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                         "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n";
      ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
      ::send(client, body.data(), body.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  static void Stream(int client, std::uint64_t declared, std::uint64_t streamed) {
    std::string head = "HTTP/1.1 200 OK\r\n";
    // Without this header the client has no size to judge in advance and has to count the bytes as
    // they arrive.
    if (declared > 0) head += "Content-Length: " + std::to_string(declared) + "\r\n";
    head += "Connection: close\r\n\r\n";
    ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
    const std::vector<char> zeros(64 * 1024, 0);
    // Each call offers a whole 64 KiB block, so the total can pass `streamed` by almost a block:
    // 65537 asked for becomes 131072 when both sends take everything.
    for (std::uint64_t sent = 0; sent < streamed;) {
      const ssize_t n = ::send(client, zeros.data(), zeros.size(), MSG_NOSIGNAL);
      // A client that refuses the body closes its end and send fails here, which frees the thread
      // for the next connection. MSG_NOSIGNAL makes that an error return; the default SIGPIPE
      // would end the test process.
      if (n <= 0) return;
      sent += static_cast<std::uint64_t>(n);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  // Guards bodies_ and streams_, which the test thread fills while the server thread reads them.
  // requests_ is atomic and needs no lock.
  std::mutex mutex_;
  std::map<std::string, std::vector<std::uint8_t>> bodies_;
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> streams_;
  std::atomic<int> requests_{0};
  // Declared last so that it is destroyed first: its destructor joins the thread while the mutex
  // and the maps that Serve uses still exist.
  std::jthread thread_;
};

// Drives the player in real time, since the answers come from another thread. After ten seconds it
// gives up without a failure of its own, so the caller has to check the request's result. A
// request that is already done costs no tick.
void TickUntilDone(Player& player, const WebRequest& request) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class WebAssets : public ::testing::Test {
 protected:
  // The cache lives in this test's own temporary directory, so a version stored by one test cannot
  // satisfy a request in another.
  void SetUp() override {
    assets_test::SampleBundles();
    Caching::SetCacheFolder(dir.Path() / "cache");
  }
  // Runs before the fixture's members are destroyed: bundles are unloaded while the player still
  // exists, and the cache folder is reset before its directory goes.
  void TearDown() override {
    AssetBundle::UnloadAllAssetBundles(true);
    Caching::SetCacheFolder({});
  }

  // Members are destroyed in reverse order, so the player goes before the server it talks to, and
  // the directory outlives both.
  test_support::TempDir dir;
  TinyHttpServer server;
  Player player{PlayerOptions{.deterministic = false}};
  test_support::ConsoleCapture console{false};
};

TEST_F(WebAssets, TexturesOverHttpAndFileUrls) {
  assets_test::AssetSources src(dir.Path());
  // Width and height differ, so a decoder that swapped them would fail the width check.
  src.WritePng("pics/a.png", 5, 3);
  server.Put("/a.png", assets_test::ReadAll(dir.Path() / "pics/a.png"));
  // Served with status 200, so the content is the only thing that can fail this request.
  server.Put("/not.png", {'<', 'h', 't', 'm', 'l', '>'});

  auto readable = WebRequestTexture::GetTexture(server.Url("/a.png"));
  readable->SendWebRequest();
  // The second argument asks for a texture whose pixels cannot be read back, which IsReadable
  // confirms below.
  auto locked = WebRequestTexture::GetTexture("file://" + (dir.Path() / "pics/a.png").string(), true);
  locked->SendWebRequest();
  auto wrong = WebRequestTexture::GetTexture(server.Url("/not.png"));
  wrong->SendWebRequest();
  auto missing = WebRequestTexture::GetTexture(server.Url("/none.png"));
  missing->SendWebRequest();
  auto noFile = WebRequestTexture::GetTexture("file://" + (dir.Path() / "pics/none.png").string());
  noFile->SendWebRequest();
  for (auto* r : {&readable, &locked, &wrong, &missing, &noFile}) TickUntilDone(player, **r);

  ASSERT_EQ(readable->GetResult(), WebResult::Success) << readable->GetError();
  Texture2D* texture = DownloadHandlerTexture::GetContent(*readable);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 5);
  // The last column of the last row: a wrong row order or stride would give another colour than
  // the pattern's.
  EXPECT_EQ(ToColor32(texture->GetPixel(4, 2)), assets_test::AssetSources::Pattern(4, 2));

  ASSERT_EQ(locked->GetResult(), WebResult::Success) << locked->GetError();
  ASSERT_NE(DownloadHandlerTexture::GetContent(*locked), nullptr);
  EXPECT_FALSE(DownloadHandlerTexture::GetContent(*locked)->IsReadable());

  // Each failure has its own result: a body that arrived but does not decode, a status that is not
  // success, and a file that could not be opened.
  EXPECT_EQ(wrong->GetResult(), WebResult::DataError);
  EXPECT_NE(wrong->GetError().find("not an image"), std::string::npos);
  EXPECT_EQ(DownloadHandlerTexture::GetContent(*wrong), nullptr);
  EXPECT_EQ(missing->GetResult(), WebResult::HttpError);
  EXPECT_EQ(noFile->GetResult(), WebResult::NetworkError);
}

// A server cannot make the client hold more than a handler's limit: a declared length above it is
// refused before a byte of the body is taken, and an undeclared body stops at the limit.
TEST_F(WebAssets, BodiesAboveTheLimitAreRefusedBeforeTheyAreRead) {
  constexpr std::uint64_t kImage = DownloadHandlerTexture::kMaxImageBytes;
  constexpr std::uint64_t kBundle = DownloadHandlerAssetBundle::kMaxBundleBytes;
  // 4000000000 does not fit a signed 32-bit integer, so those rows also check that lengths are
  // kept in a wider type. "/over.png" is one byte above the limit, the smallest length to be
  // refused, and "/endless.png" declares nothing and sends twice the limit.
  const struct {
    const char* path;
    bool bundle;
    std::uint64_t declared;
    std::uint64_t streamed;
    std::string error;
    // False where the declared length alone decides; true for the undeclared body, which is read
    // up to the limit before it is refused.
    bool anyBytesTaken;
  } cases[] = {
      {"/huge.png", false, 4000000000ull, 64ull << 20,
       "the server announces 4000000000 bytes; the body is larger than " + std::to_string(kImage) + " bytes", false},
      {"/over.png", false, kImage + 1, kImage + 1,
       "the server announces " + std::to_string(kImage + 1) + " bytes; the body is larger than " +
           std::to_string(kImage) + " bytes",
       false},
      {"/endless.png", false, 0, 2 * kImage, "the body is larger than " + std::to_string(kImage) + " bytes", true},
      {"/huge.bundle", true, 4000000000ull, 64ull << 20,
       "the server announces 4000000000 bytes; the body is larger than " + std::to_string(kBundle) + " bytes",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    server.PutStream(c.path, c.declared, c.streamed);
    auto request = c.bundle ? WebRequestAssetBundle::GetAssetBundle(server.Url(c.path))
                            : WebRequestTexture::GetTexture(server.Url(c.path));
    request->SendWebRequest();
    TickUntilDone(player, *request);
    EXPECT_EQ(request->GetResult(), WebResult::DataError);
    EXPECT_EQ(request->GetError(), c.error);
    EXPECT_EQ(request->GetDownloadedBytes() > 0, c.anyBytesTaken);
    // The image limit serves for the bundle row too, since that row takes no bytes at all.
    EXPECT_LE(request->GetDownloadedBytes(), kImage);
  }
}

TEST_F(WebAssets, BundlesWithAVersionComeFromTheCacheTheSecondTime) {
  // The update's file list: the text asset "FileList" inside "filelist.bundle".
  assets_test::AssetSources src(dir.Path() / "src");
  src.Write("FileList.txt", R"({"FileList": []})");
  bundletool::BuildOptions options;
  options.sourceDir = dir.Path() / "src";
  options.description = {{"bundles", {{{"name", "filelist.bundle"}, {"assets", {"FileList.txt"}}}}}};
  options.outDir = dir.Path() / "out";
  bundletool::Build(options);
  const auto bytes = assets_test::ReadAll(dir.Path() / "out/filelist.bundle");
  server.Put("/zip/filelist.bundle", bytes);
  // 32 hex digits, the full 128 bits. Parse returns an optional, and the literal is known to
  // parse.
  const Hash128 version = *Hash128::Parse("00112233445566778899aabbccddeeff");

  // The checksum is taken over the same bytes the server sends, so this request passes the check
  // that badCrc fails below.
  auto first =
      WebRequestAssetBundle::GetAssetBundle(server.Url("/zip/filelist.bundle"), version, Crc32(bytes));
  first->SendWebRequest();
  TickUntilDone(player, *first);
  ASSERT_EQ(first->GetResult(), WebResult::Success) << first->GetError();
  AssetBundle* bundle = DownloadHandlerAssetBundle::GetContent(*first);
  ASSERT_NE(bundle, nullptr);
  auto* list = bundle->LoadAsset<TextAsset>("FileList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetText(), R"({"FileList": []})");
  bundle->Unload(true);
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_TRUE(Caching::IsVersionCached(server.Url("/zip/filelist.bundle"), version));

  // Same URL and version as before, now without a checksum. The server's count staying at 1 proves
  // that nothing was downloaded.
  auto second = WebRequestAssetBundle::GetAssetBundle(server.Url("/zip/filelist.bundle"), version);
  second->SendWebRequest();
  TickUntilDone(player, *second);
  ASSERT_EQ(second->GetResult(), WebResult::Success) << second->GetError();
  ASSERT_NE(DownloadHandlerAssetBundle::GetContent(*second), nullptr);
  EXPECT_EQ(server.Requests(), 1);  // read from the cache
  DownloadHandlerAssetBundle::GetContent(*second)->Unload(true);

  // Clearing goes by the cache name, the file name at the end of the URL, and not by the URL or
  // the version.
  EXPECT_TRUE(Caching::ClearAllCachedVersions("filelist.bundle"));
  EXPECT_FALSE(Caching::IsVersionCached(server.Url("/zip/filelist.bundle"), version));
  auto unversioned = WebRequestAssetBundle::GetAssetBundle(server.Url("/zip/filelist.bundle"));
  unversioned->SendWebRequest();
  // The body is the valid bundle again and the version is left empty, so only the wrong checksum
  // can cause the failure.
  auto badCrc = WebRequestAssetBundle::GetAssetBundle(server.Url("/zip/filelist.bundle"), {}, 12345);
  badCrc->SendWebRequest();
  // Three bytes are no bundle. The request carries a version, so the check below shows that a body
  // which failed to load is not kept in the cache.
  server.Put("/junk.bundle", {1, 2, 3});
  auto junk = WebRequestAssetBundle::GetAssetBundle(server.Url("/junk.bundle"), version);
  junk->SendWebRequest();
  for (auto* r : {&unversioned, &badCrc, &junk}) TickUntilDone(player, **r);
  EXPECT_EQ(unversioned->GetResult(), WebResult::Success);
  EXPECT_EQ(badCrc->GetResult(), WebResult::DataError);
  EXPECT_EQ(junk->GetResult(), WebResult::DataError);
  EXPECT_FALSE(Caching::IsVersionCached(server.Url("/junk.bundle"), version));
  // A URL that ends in a slash has no file name and gives an empty cache name; a query is cut off,
  // so "y.bundle?v=1" becomes "y.bundle".
  EXPECT_EQ(Caching::CacheNameOf("http://h/a/../"), "");
  EXPECT_EQ(Caching::CacheNameOf("http://h/x/y.bundle?v=1"), "y.bundle");
}

// An image's header decides before a pixel is decoded: more pixels than the handler allows, or more
// decoded bytes than its budget has left beside the decodes still held, fail the request; the
// budget comes back when the request is disposed of.
TEST_F(WebAssets, PixelLimitAndDecodeBudgetRefuseAnImageFromItsHeader) {
  assets_test::AssetSources src(dir.Path());
  src.WritePng("pics/a.png", 64, 32);
  server.Put("/a.png", assets_test::ReadAll(dir.Path() / "pics/a.png"));
  // Four bytes for each decoded pixel: 64 * 32 * 4 = 8192.
  constexpr std::uint64_t kImageBytes = 64 * 32 * 4;
  // Room for two and a half images, 20480 bytes: two decodes fit and a third, which would bring
  // the total to 24576, does not.
  auto budget = std::make_shared<DecodeBudget>(2 * kImageBytes + kImageBytes / 2);
  // The handler is built by hand so that its limits are set before the request is sent. The
  // returned request must be kept by the caller, because a live one goes on holding its share of
  // the budget.
  auto send = [&](std::uint64_t pixelLimit) {
    auto request = WebRequest::Get(server.Url("/a.png"));
    auto handler = std::make_shared<DownloadHandlerTexture>();
    handler->SetPixelLimit(pixelLimit);
    handler->SetDecodeBudget(budget);
    request->SetDownloadHandler(handler);
    request->SendWebRequest();
    TickUntilDone(player, *request);
    return request;
  };

  // One below the image's 2048 pixels. The refusal comes before anything is reserved, so the
  // budget still reads 0.
  auto tooLarge = send(64 * 32 - 1);
  EXPECT_EQ(tooLarge->GetResult(), WebResult::DataError);
  EXPECT_EQ(tooLarge->GetError(), "the image is 64x32 pixels, more than the 2047 allowed");
  EXPECT_EQ(budget->GetInUse(), 0u);

  auto first = send(64 * 32);
  auto second = send(64 * 32);
  auto third = send(64 * 32);
  ASSERT_EQ(first->GetResult(), WebResult::Success) << first->GetError();
  ASSERT_EQ(second->GetResult(), WebResult::Success) << second->GetError();
  EXPECT_EQ(third->GetResult(), WebResult::DataError);
  EXPECT_EQ(third->GetError(),
            "decoding the 64x32 image needs 8192 bytes; 16384 of the 20480 bytes for images in "
            "decoding are in use");
  EXPECT_EQ(DownloadHandlerTexture::GetContent(*third), nullptr);
  // Only the two successes count; the refused third request is still alive but holds nothing.
  EXPECT_EQ(budget->GetInUse(), 2 * kImageBytes);
  EXPECT_LE(budget->GetPeak(), budget->GetLimit());

  Destroy(DownloadHandlerTexture::GetContent(*first));
  first->Dispose();
  EXPECT_EQ(budget->GetInUse(), kImageBytes);
  // With 8192 bytes in use another 8192 fit, so the same image that was refused before now
  // decodes.
  auto fourth = send(64 * 32);
  EXPECT_EQ(fourth->GetResult(), WebResult::Success) << fourth->GetError();
  Destroy(DownloadHandlerTexture::GetContent(*second));
  Destroy(DownloadHandlerTexture::GetContent(*fourth));
  // Dropping the last reference gives the budget back just as Dispose did for the first request.
  second.reset();
  fourth.reset();
  EXPECT_EQ(budget->GetInUse(), 0u);
}

}  // namespace
