/*
 * Runs the blocking HTTP client against real local servers and checks how it sorts outcomes: any
 * status the server sends is an answer, and a failure kind is reported when the exchange itself
 * breaks off. A request is a plain struct that each test fills in and passes to
 * BlockingHttp::Perform, which returns after the exchange has ended. Most tests use the devserver
 * through the fixture's Get helper; the TLS test starts its own nginx with a certificate authority
 * made for the run.
 */
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "platform/engine/web/BlockingHttp.h"
#include "platform/engine/web/HttpSession.h"
#include "tests/platform/engine/web/LoopbackServers.h"
#include "tests/support/LoopbackPort.h"

using engine::BlockingHttp;
using engine::BlockingHttpRequest;
using engine::HttpFailure;
using web_test::DevserverUrl;

namespace {

class BlockingHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the port file DevserverUrl returns an empty string, and the tests are skipped
    // instead of failing on an unusable address.
    if (DevserverUrl("/").empty()) GTEST_SKIP() << "needs the devserver fixture (run through ctest)";
  }
  static BlockingHttpRequest Get(const std::string& path) {
    BlockingHttpRequest request;
    request.url = DevserverUrl(path);
    // Long enough for the 3000 ms delay route, so a test that waits on it ends through its own
    // shorter timeout or its stop request.
    request.timeoutMs = 5000;
    return request;
  }
};

TEST_F(BlockingHttpTest, StatusesAreAnswersNotFailures) {
  struct Case {
    std::string path;
    long status;
    std::string body;
  } cases[] = {{"/test/status/200", 200, "status 200"},
               {"/test/status/201", 201, "status 201"},
               {"/test/status/404", 404, "status 404"},
               {"/test/status/500", 500, "status 500"}};
  for (const Case& c : cases) {
    auto result = BlockingHttp::Perform(Get(c.path));
    EXPECT_EQ(result.failure, HttpFailure::None) << c.path << ": " << result.errorText;
    EXPECT_EQ(result.status, c.status) << c.path;
    EXPECT_EQ(std::string(result.body.begin(), result.body.end()), c.body) << c.path;
  }
}

TEST_F(BlockingHttpTest, PostWithHeadersAndBody) {
  BlockingHttpRequest request = Get("/test/echo");
  request.method = "POST";
  request.hasBody = true;
  // The zero in the middle shows that the length of the body counts: treated as a C string it
  // would end after 3 bytes, not 5.
  request.body = {1, 2, 3, 0, 5};
  request.contentType = "application/x-protobuf";
  // A name with a line break inside could start a new header line on the wire. That entry is
  // dropped and the rest of the request still goes out.
  request.headers = {{"X-Brenzo-Session-Token", "t0k"}, {"Bad\r\nName", "dropped"}};
  auto result = BlockingHttp::Perform(request);
  ASSERT_TRUE(result.Answered()) << result.errorText;
  auto echo = nlohmann::json::parse(std::string(result.body.begin(), result.body.end()));
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(echo["body_len"], 5);
  std::map<std::string, std::string> headers;
  // The echo lists headers as [name, value] pairs; if a name came twice, the last value would win
  // in this map.
  for (const auto& pair : echo["headers"]) headers[pair[0]] = pair[1];
  EXPECT_EQ(headers["Content-Type"], "application/x-protobuf");
  EXPECT_EQ(headers["X-Brenzo-Session-Token"], "t0k");
  EXPECT_EQ(headers.count("Bad"), 0u);
}

// One trigger for each failure kind, with the request reused and changed along the way. With no
// answer from the server the status stays 0 and the error text tells what happened.
TEST_F(BlockingHttpTest, FailureKinds) {
  test_support::RefusedPort refused;
  BlockingHttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(refused.Port()) + "/";
  auto result = BlockingHttp::Perform(request);
  EXPECT_EQ(result.failure, HttpFailure::ConnectFailure);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.errorText.empty());

  request = Get("/test/delay/3000");
  request.timeoutMs = 300;
  result = BlockingHttp::Perform(request);
  EXPECT_EQ(result.failure, HttpFailure::Timeout);

  request = Get("/test/bytes/1000");
  // The body is 1000 bytes against a cap of 100. It is given up as a whole; the first 100 bytes
  // are not handed over as if they were the answer.
  request.maxBodyBytes = 100;
  result = BlockingHttp::Perform(request);
  EXPECT_EQ(result.failure, HttpFailure::TooLarge);
  EXPECT_TRUE(result.body.empty());

  request.url = "ftp://127.0.0.1/";
  EXPECT_EQ(BlockingHttp::Perform(request).failure, HttpFailure::BadRequest);
}

TEST_F(BlockingHttpTest, GzipIsInflatedOnRequest) {
  BlockingHttpRequest request = Get("/test/gzip");
  auto raw = BlockingHttp::Perform(request);
  request.gzip = true;
  auto inflated = BlockingHttp::Perform(request);
  ASSERT_TRUE(inflated.Answered()) << inflated.errorText;
  // The header still tells how the body travelled, although the bytes in result.body are already
  // inflated.
  EXPECT_EQ(inflated.headers["Content-Encoding"], "gzip");
  EXPECT_EQ(inflated.body, raw.body);  // the same text, whether sent compressed or not
  EXPECT_FALSE(inflated.body.empty());
}

TEST_F(BlockingHttpTest, SessionSharesCookiesAcrossThreads) {
  engine::HttpSession session;
  BlockingHttpRequest set = Get("/test/cookie/set?club=1");
  // The request holds a plain pointer, so the session has to outlive each request that uses it.
  set.session = &session;
  ASSERT_TRUE(BlockingHttp::Perform(set).Answered());
  std::string seen;
  std::jthread worker([&] {
    BlockingHttpRequest get = Get("/test/cookie/get");
    get.session = &session;
    auto result = BlockingHttp::Perform(get);
    seen = nlohmann::json::parse(std::string(result.body.begin(), result.body.end()))["cookie"]
               .get<std::string>();
  });
  // The worker writes `seen`; joining first makes that write visible here and keeps the two
  // threads off the string at the same time.
  worker.join();
  EXPECT_EQ(seen, "club=1");

  auto alone = BlockingHttp::Perform(Get("/test/cookie/get"));  // no session: no cookie
  const auto cookie = nlohmann::json::parse(std::string(alone.body.begin(), alone.body.end()))["cookie"];
  EXPECT_TRUE(cookie.is_null() || cookie == "") << cookie;
}

TEST_F(BlockingHttpTest, StreamingSinkAndCancellation) {
  BlockingHttpRequest request = Get("/test/bytes/300000");
  std::size_t streamed = 0;
  long headerStatus = 0;
  request.onHeaders = [&](long status, const engine::HttpHeaders&) { headerStatus = status; };
  // Once a sink is set the chunks go there and result.body stays empty. Returning false ends the
  // transfer as Cancelled.
  request.onBody = [&](std::span<const std::uint8_t> chunk) {
    streamed += chunk.size();
    return true;
  };
  auto result = BlockingHttp::Perform(request);
  EXPECT_EQ(result.failure, HttpFailure::None);
  EXPECT_EQ(headerStatus, 200);
  EXPECT_EQ(streamed, 300000u);
  EXPECT_TRUE(result.body.empty());

  request.onBody = [](std::span<const std::uint8_t>) { return false; };
  EXPECT_EQ(BlockingHttp::Perform(request).failure, HttpFailure::Cancelled);

  std::stop_source stop;
  // A fresh request also drops the sinks set above, so the stop token is the one thing that can
  // cancel it.
  request = Get("/test/delay/3000");
  request.stop = stop.get_token();
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(BlockingHttp::Perform(request).failure, HttpFailure::Cancelled);
  // The server would answer after 3000 ms and the stop comes after about 100. Ending below 2500
  // shows that the wait itself was interrupted.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

// Needs no devserver, so it stands outside the fixture. The same URL is asked before and after the
// authority is configured, which leaves the trust setting as the difference between the failure
// and the answer.
TEST(BlockingHttpTls, RangeAndTheTestAuthority) {
  web_test::TestCa ca;
  web_test::Nginx nginx(ca);
  std::string content(1000, 'x');
  // A repeating alphabet makes a wrong offset visible: byte 400 is 'k', because 400 % 26 is 10.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
  std::ofstream(nginx.Root() / "pack.7z") << content;

  BlockingHttpRequest request;
  request.url = nginx.HttpsUrl("/pack.7z");
  auto untrusted = BlockingHttp::Perform(request);
  EXPECT_EQ(untrusted.failure, HttpFailure::TlsFailure) << untrusted.errorText;

  engine::LaunchSettings::SetSettings({{"CaFile", ca.caFile.string()}});
  request.rangeFrom = 400;
  auto part = BlockingHttp::Perform(request);
  // The settings are shared by the process. They are cleared before the ASSERT below, which may
  // leave the test early and would otherwise pass the authority on to later tests.
  engine::LaunchSettings::SetSettings(nlohmann::json::object());
  ASSERT_TRUE(part.Answered()) << part.errorText;
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(std::string(part.body.begin(), part.body.end()), content.substr(400));

  request.url = nginx.HttpUrl("/pack.7z");
  request.method = "HEAD";
  // A negative start switches the range off, so HEAD reports the full 1000 bytes and not the 600
  // of the partial answer.
  request.rangeFrom = -1;
  auto head = BlockingHttp::Perform(request);
  EXPECT_EQ(head.headers["Content-Length"], "1000");
}

}  // namespace
