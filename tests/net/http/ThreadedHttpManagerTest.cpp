// The threaded manager against the devserver over HTTP and HTTPS.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/thread/ThreadReaper.h"
#include "net/http/ThreadedHttpManager.h"
#include "platform/engine/LaunchSettings.h"
#include "tests/net/http/HttpTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackPort.h"

using namespace club;
using http_test::Peer;

namespace {

// Shared between the test and the callback, so that whichever of them lasts longer still finds
// valid memory.
struct Outcome {
  bool done = false;
  std::shared_ptr<HttpResponse> response;
};

class ThreadedHttpManagerTest : public http_test::SchemeTest<> {
 protected:
  // Drops the authority that SetUp trusted, as the settings outlive the test object.
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }


  // A channel on the base URL of the scheme under test.
  std::shared_ptr<HttpChannel> Channel(ThreadedHttpManager& manager) {
    auto channel = manager.DefaultChannel();
    channel->SetBaseUrl(Url(""));
    return channel;
  }

  // Returns at once with an outcome that is still open; Pump has to run before its response is
  // read. A timeout of 0 leaves the request's default in place.
  static std::shared_ptr<Outcome> Get(HttpChannel& channel, const std::string& path, bool gzip = false,
                                      std::int32_t timeoutMs = 0,
                                      const HttpRequest::QueryMap* query = nullptr) {
    auto outcome = std::make_shared<Outcome>();
    channel.Get(
        path, query,
        [outcome](const std::shared_ptr<HttpRequest>&, const std::shared_ptr<HttpResponse>& response) {
          // The order of these two assignments does not matter: the callback runs inside
          // DispatchAll, and Pump looks at done between dispatches.
          outcome->done = true;
          outcome->response = response;
        },
        gzip, timeoutMs);
    return outcome;
  }

  // Workers finish requests in the background, but callbacks wait for DispatchAll, which is
  // therefore the step here. The function returns void because ASSERT_TRUE cannot be used in one
  // that returns a value.
  static void Pump(ThreadedHttpManager& manager, const Outcome& outcome) {
    ASSERT_TRUE(http_test::WaitUntil([&] { return outcome.done; }, [&] { manager.DispatchAll(); }));
  }

  test_support::ConsoleCapture console{false};
};

INSTANTIATE_TEST_SUITE_P(Schemes, ThreadedHttpManagerTest, ::testing::Values("http", "https"));

TEST_P(ThreadedHttpManagerTest, AnswersStatusesAndBodies) {
  ThreadedHttpManager manager;
  manager.Open();
  auto channel = Channel(manager);

  auto ok = Get(*channel, "/test/bytes/1000");
  Pump(manager, *ok);
  ASSERT_EQ(ok->response->ErrorCode(), HttpErrorCode::ERR_NO);
  EXPECT_EQ(ok->response->HttpCode(), 200);
  ASSERT_TRUE(ok->response->Data());
  EXPECT_EQ(ok->response->Data()->size(), 1000u);
  EXPECT_EQ(ok->response->Headers()["content-length"], "1000");

  // A status other than 200 is an error, with its body when it is below 400.
  auto created = Get(*channel, "/test/status/201");
  Pump(manager, *created);
  EXPECT_EQ(created->response->ErrorCode(), HttpErrorCode::ERR_HTTP);
  EXPECT_EQ(created->response->HttpCode(), 201);
  EXPECT_EQ(created->response->Text(), "status 201");

  auto missing = Get(*channel, "/test/status/404");
  Pump(manager, *missing);
  EXPECT_EQ(missing->response->ErrorCode(), HttpErrorCode::ERR_HTTP);
  EXPECT_EQ(missing->response->HttpCode(), 404);
  EXPECT_FALSE(missing->response->Data());
  // The count covers the whole test so far. It is one after the 404, so the 201 above did not log
  // this line even though it too came back as ERR_HTTP.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Http Exception! status:ProtocolError,msg:"), 1u);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "http status code:NotFound"), 1u);

  // Escaped query: the value arrives whole.
  HttpRequest::QueryMap query{{"v", "a&b=c d"}};
  auto echo = Get(*channel, "/test/echo", false, 0, &query);
  Pump(manager, *echo);
  // & becomes %26, = becomes %3D and the space becomes +. Unescaped, the value would break at the
  // & into v=a and a second parameter b.
  EXPECT_EQ(nlohmann::json::parse(echo->response->Text())["path"], "/test/echo?v=a%26b%3Dc+d");
  manager.Close();
}

TEST_P(ThreadedHttpManagerTest, GrowsTheReadBufferToTheExactBody) {
  ThreadedHttpManager manager;
  manager.Open();
  // The body is two and a half times the smallest read buffer of 1048576 bytes. Being no whole
  // multiple, it also shows whether the result is cut to the real length instead of the buffer's.
  auto big = Get(*Channel(manager), "/test/bytes/2621440");
  Pump(manager, *big);
  ASSERT_TRUE(big->response->Data());
  ASSERT_EQ(big->response->Data()->size(), 2621440u);
  // The server's bytes count 0 to 250 and start over. Steps of 4099 sample 640 places, expecting
  // 0, 83, 166 and so on. As 1048576 is not a multiple of 251, a piece shifted by one such buffer
  // would not match.
  for (std::size_t i = 0; i < big->response->Data()->size(); i += 4099)
    ASSERT_EQ((*big->response->Data())[i], i % 251);
}

TEST_P(ThreadedHttpManagerTest, GzipAndCookiesSharedAcrossChannels) {
  // Two threads are within the allowed range and kept; a buffer of 10 bytes is raised to the
  // minimum.
  ThreadedHttpManager manager(2, 10);
  EXPECT_EQ(manager.ThreadCount(), 2);
  EXPECT_EQ(manager.ReadBufferSize(), ThreadedHttpManager::MinReadBufferSize);
  manager.Open();
  auto first = Channel(manager);
  auto second = std::make_shared<HttpChannel>();
  second->SetBaseUrl(Url(""));
  manager.AddChannel("second", second);
  EXPECT_EQ(manager.GetChannel("second"), second);

  auto zipped = Get(*first, "/test/gzip", true);
  Pump(manager, *zipped);
  ASSERT_TRUE(zipped->response->IsOK());
  // The header still names the encoding although Text already returns the unpacked body, so the
  // header must not be taken as a sign that unpacking is still to be done.
  EXPECT_EQ(zipped->response->Headers()["Content-Encoding"], "gzip");
  EXPECT_EQ(zipped->response->Text().substr(0, 15), "gzip body line\n");

  // The cookie answer is pumped before the second request goes out. With two workers, sending both
  // at once could let the reading request leave before the cookie is stored.
  auto set = Get(*first, "/test/cookie/set?a=1");
  Pump(manager, *set);
  auto got = Get(*second, "/test/cookie/get");
  Pump(manager, *got);
  EXPECT_EQ(nlohmann::json::parse(got->response->Text())["cookie"], "a=1");
}

TEST_P(ThreadedHttpManagerTest, TimeoutAndRefusedPortAreNetworkErrors) {
  ThreadedHttpManager manager;
  manager.Open();
  auto slow = Get(*Channel(manager), "/test/delay/3000", false, 300);
  Pump(manager, *slow);
  // The same timeout that the engine-based manager reports as ERR_HTTP is ERR_NETWORK here. The
  // HTTP code is 0 in both.
  EXPECT_EQ(slow->response->ErrorCode(), HttpErrorCode::ERR_NETWORK);
  EXPECT_EQ(slow->response->HttpCode(), 0);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Http Exception! status:Timeout"), 1u);

  test_support::RefusedPort refused;
  auto channel = std::make_shared<HttpChannel>();
  channel->SetBaseUrl(refused.Url(""));
  manager.AddChannel("refused", channel);
  auto none = Get(*channel, "/x");
  Pump(manager, *none);
  EXPECT_EQ(none->response->ErrorCode(), HttpErrorCode::ERR_NETWORK);
  EXPECT_EQ(none->response->HttpCode(), 0);
  EXPECT_FALSE(none->response->Data());
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Http Exception! status:ConnectFailure"), 1u);
}

TEST_P(ThreadedHttpManagerTest, RestrictedHeaderRefusedAndContentTypeOnlyWithBody) {
  ThreadedHttpManager manager;
  manager.Open();
  auto channel = Channel(manager);
  auto request = channel->NewRequest();
  // A request built by hand takes its scheme and host from the channel explicitly; the Get and
  // PostText helpers need just a path.
  request->SetScheme(channel->Scheme());
  request->SetHost(channel->Host());
  request->SetPath("/test/echo");
  // Written in lower case on purpose of the check below: the server sees "POST".
  request->SetMethod("post");
  request->Headers()["Content-Type"] = "text/evil";
  // An ordinary header beside the restricted one shows that the refusal drops a single header and
  // not the request.
  request->Headers()["X-Club"] = "yes";
  auto outcome = std::make_shared<Outcome>();
  request->SetCallback([outcome](auto&, const std::shared_ptr<HttpResponse>& response) {
    outcome->done = true;
    outcome->response = response;
  });
  channel->Send(request);
  Pump(manager, *outcome);
  const auto echo = nlohmann::json::parse(outcome->response->Text());
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(http_test::EchoHeader(echo, "X-Club"), "yes");
  EXPECT_EQ(http_test::EchoHeader(echo, "Content-Type"), "<none>");
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Warning, "restricted header can not be set:Content-Type"), 1u);

  channel->PostText(
      "/test/echo", "hi",
      [outcome](auto&, const std::shared_ptr<HttpResponse>& response) {
        outcome->response = response;
        outcome->done = true;
      },
      false, 0);
  // done is still true from the first request, and Pump would return without dispatching. Clearing
  // it after PostText is early enough, because the new callback cannot run before Pump dispatches.
  outcome->done = false;
  Pump(manager, *outcome);
  const auto posted = nlohmann::json::parse(outcome->response->Text());
  EXPECT_EQ(posted["body"], "hi");
  // With a text body the manager supplies the content type itself, without the caller setting a
  // header.
  EXPECT_EQ(http_test::EchoHeader(posted, "Content-Type"), "text/plain; charset=utf-8");
}

// Certificate checks stay on: without the test authority the HTTPS answer is refused.
TEST(ThreadedHttpManagerTlsTest, UntrustedCertificateIsRefused) {
  auto peer = http_test::FixturePeer();
  if (!peer) GTEST_SKIP() << "needs the devserver fixture (run through ctest)";
  test_support::ConsoleCapture console{false};
  // This test has no fixture to set or reset the settings, so it empties them itself; a leftover
  // authority would make the certificate acceptable.
  engine::LaunchSettings::SetSettings(nlohmann::json::object());
  ThreadedHttpManager manager;
  manager.Open();
  auto channel = manager.DefaultChannel();
  channel->SetBaseUrl(peer->Https(""));
  auto outcome = std::make_shared<Outcome>();
  channel->Get(
      "/test/status/200", nullptr,
      [outcome](auto&, const std::shared_ptr<HttpResponse>& response) {
        outcome->done = true;
        outcome->response = response;
      },
      false, 0);
  ASSERT_TRUE(http_test::WaitUntil([&] { return outcome->done; }, [&] { manager.DispatchAll(); }));
  EXPECT_EQ(outcome->response->ErrorCode(), HttpErrorCode::ERR_NETWORK);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Http Exception! status:TlsFailure"), 1u);
}

TEST(ThreadedHttpManagerClampTest, ThreadsAndBufferAreClamped) {
  // Thread counts are held to 1 to 4, so 0 becomes 1 and 9 becomes 4. Buffer sizes are held to
  // 1048576 to 16613376 bytes. Values outside are moved to the nearest bound and not rejected.
  EXPECT_EQ(ThreadedHttpManager(0, 10).ThreadCount(), 1);
  EXPECT_EQ(ThreadedHttpManager(9, 10).ThreadCount(), 4);
  EXPECT_EQ(ThreadedHttpManager(1, 10).ReadBufferSize(), 1048576);
  EXPECT_EQ(ThreadedHttpManager(1, 20000000).ReadBufferSize(), 16613376);
}

// Close returns at once while a worker is still performing; the worker goes to the reaper, ends
// after its request, and nothing it used has gone away meanwhile.
TEST(ThreadedHttpManagerCloseTest, CloseReturnsWithoutWaitingAndTheReaperJoins) {
  auto peer = http_test::FixturePeer();
  if (!peer) GTEST_SKIP() << "needs the devserver fixture (run through ctest)";
  test_support::ConsoleCapture console{false};
  auto outcome = std::make_shared<Outcome>();
  // A weak reference watches the channel's lifetime without extending it.
  std::weak_ptr<HttpChannel> weakChannel;
  {
    // Manager and local channel pointer both end with this block, so whatever keeps the channel
    // alive afterwards has to be the worker.
    ThreadedHttpManager manager;
    manager.Open();
    auto channel = manager.DefaultChannel();
    weakChannel = channel;
    channel->SetBaseUrl(peer->Http(""));
    channel->Get(
        "/test/delay/800", nullptr, [outcome](auto&, auto&) { outcome->done = true; }, false, 5000);
    // Let a worker take it.
    ASSERT_TRUE(http_test::WaitUntil([&] { return manager.QueuedRequestCount() == 0; }, [] {}));
    // An empty queue means the request was taken, not that its transfer has begun; the pause gives
    // the worker time to get into it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = std::chrono::steady_clock::now();
    manager.Close();
    // About 750 ms of the server's 800 ms delay are left at this point, so a Close that waited for
    // the worker would overshoot the 300 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    EXPECT_GE(ThreadReaper::Instance().Count(), 1u);
  }
  // The channel stays alive with the worker, then goes with it.
  EXPECT_FALSE(weakChannel.expired());
  // The reaper is driven by hand here: each pass calls Reap until the worker, whose request ends
  // after the delay, has been collected.
  ASSERT_TRUE(http_test::WaitUntil([] { return ThreadReaper::Instance().Count() == 0; },
                                   [] { ThreadReaper::Instance().Reap(); }));
  EXPECT_TRUE(weakChannel.expired());
  EXPECT_FALSE(outcome->done);  // nobody dispatches after Close
}

}  // namespace
