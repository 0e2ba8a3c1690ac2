// The accessor manager of scripts and of the content update, on the engine's web requests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "net/http/HttpAccessorManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "tests/net/http/HttpTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TempDir.h"

using TessorEngine::Http::HttpAccessor;
using TessorEngine::Http::HttpAccessorManager;

namespace {

// Collects what the callbacks deliver in order of arrival. Success texts and "[error] " texts
// share the list, so a failed request also satisfies a wait.
struct Replies {
  std::vector<std::string> texts;
  // The returned callback points at this object. It must stay where it is until the last request
  // has answered; a copy would not receive the texts.
  HttpAccessor::ResponseCallback Callback() {
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

class HttpAccessorTestBase : public ::testing::Test {
 protected:
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }
  // Ticks the player until the total reaches count. More replies than expected also end the wait,
  // so a test that cares about the exact number checks the size or the whole list.
  bool Wait(const Replies& replies, std::size_t count) {
    return http_test::TickUntil(player, [&] { return replies.texts.size() >= count; });
  }
  // A callback runs before its accessor is given back, and accessors go back one per frame.
  // Waiting for the active count to reach zero therefore covers more than waiting for the replies.
  void Drain(HttpAccessorManager& manager) {
    ASSERT_TRUE(http_test::TickUntil(player, [&] { return manager.ActiveCount() == 0; }));
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

// Adds the scheme parameter and Url() to the base fixture. Tests that do not depend on the scheme
// use the base directly and run once.
class HttpAccessorManagerTest : public http_test::SchemeTest<HttpAccessorTestBase> {
 protected:
};

INSTANTIATE_TEST_SUITE_P(Schemes, HttpAccessorManagerTest, ::testing::Values("http", "https"));

TEST_P(HttpAccessorManagerTest, GetJsonPostAndErrors) {
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, HttpAccessorManager::instance());
  EXPECT_EQ(manager->GetGameObject()->GetName(), "HttpManager");

  Replies replies;
  ASSERT_TRUE(manager->StartRequestGet(Url("/test/status/200?timestamp=1"), replies.Callback()));
  // The arguments after the callback are the timeout in milliseconds, whether a failure is sent
  // again, and the JSON. A body that is not empty turns the request into a POST.
  ASSERT_TRUE(manager->StartRequestJson(Url("/test/echo"), replies.Callback(), 3000, false, R"({"a":1})"));
  ASSERT_TRUE(Wait(replies, 2));
  ASSERT_EQ(replies.texts.size(), 2u);
  // The two requests run side by side and may finish in either order, so the echo is found by
  // ruling out the status text.
  const std::string echoText = replies.texts[0] == "status 200" ? replies.texts[1] : replies.texts[0];
  const auto echo = nlohmann::json::parse(echoText);
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(echo["body"], R"({"a":1})");
  EXPECT_EQ(http_test::EchoHeader(echo, "Content-Type"), "application/json");

  // Empty JSON makes a GET without a content type.
  replies.texts.clear();
  ASSERT_TRUE(manager->StartRequestJson(Url("/test/echo"), replies.Callback()));
  ASSERT_TRUE(Wait(replies, 1));
  const auto get = nlohmann::json::parse(replies.texts[0]);
  EXPECT_EQ(get["method"], "GET");
  EXPECT_EQ(http_test::EchoHeader(get, "Content-Type"), "<none>");

  // An HTTP error: "[error] " and the engine's text; the logged URL has no query.
  replies.texts.clear();
  ASSERT_TRUE(manager->StartRequestGet(Url("/test/status/404?token=secret"), replies.Callback()));
  ASSERT_TRUE(Wait(replies, 1));
  EXPECT_EQ(replies.texts[0], "[error] HTTP/1.1 404 Not Found");
  player.Tick(1, 1.0 / 64);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning,
                                    "HTTP/1.1 404 Not Found -- " + Url("/test/status/404")),
            1u);
  EXPECT_EQ(console.CountContaining("secret"), 0u);
}

TEST_P(HttpAccessorManagerTest, SameAddressInFlightIsRefusedWhateverTheQueryButOthersAreNot) {
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  http_test::LogHookCapture log;
  Replies replies;
  // The 400 in the path keeps this request in flight long enough for the checks below, which need
  // it to be busy.
  ASSERT_TRUE(manager->StartRequestGet(Url("/test/delay/400?x=1"), replies.Callback()));
  EXPECT_TRUE(manager->IsLoading(Url("/test/delay/400?x=2")));
  EXPECT_FALSE(manager->StartRequestGet(Url("/test/delay/400?x=2"), replies.Callback()));
  // The refusal covers both ways of starting a request: a JSON start is turned away by a running
  // GET to the same address.
  EXPECT_FALSE(manager->StartRequestJson(Url("/test/delay/400"), replies.Callback()));
  // The two refused starts leave one such line between them, and it names the address without its
  // query.
  EXPECT_EQ(log.CountContaining(Url("/test/delay/400") + "--is Loading!!!!!"), 1u);
  EXPECT_EQ(log.CountContaining("x=2"), 0u);
  // A different address that happens to be part of the busy one is its own request.
  EXPECT_FALSE(manager->IsLoading(Url("/test/delay/40")));
  // "/test/delay/40" is the beginning of the busy "/test/delay/400", so a comparison by prefix or
  // substring would refuse it.
  ASSERT_TRUE(manager->StartRequestGet(Url("/test/delay/40"), replies.Callback()));
  ASSERT_TRUE(Wait(replies, 2));
  // Both texts are the same, so the check holds whichever finished first. Exactly two entries also
  // show that the refused starts did not call their callback.
  EXPECT_EQ(replies.texts, (std::vector<std::string>{"delayed", "delayed"}));
  // Done: the same address may go again.
  EXPECT_TRUE(manager->StartRequestGet(Url("/test/delay/400?x=3"), replies.Callback()));
  // The last reply is awaited because its callback points at the local replies, which goes away
  // when the test ends.
  ASSERT_TRUE(Wait(replies, 3));
}

TEST_P(HttpAccessorManagerTest, FinishedAccessorsGoBackOnePerFrameAndAreReused) {
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  Replies replies;
  // The addresses differ (1, 2 and 3 bytes) because a second request to a busy address would be
  // refused.
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(manager->StartRequestGet(Url("/test/bytes/" + std::to_string(i + 1)), replies.Callback()));
  EXPECT_EQ(manager->ActiveCount(), 3u);
  ASSERT_TRUE(Wait(replies, 3));
  // Some accessors may already have gone back while Wait was ticking, so the loop starts from the
  // present count. From there each frame must lower it by exactly one, for example 2, 1, 0.
  for (std::size_t active = manager->ActiveCount(); active > 0; --active) {
    EXPECT_EQ(manager->ActiveCount(), active);
    player.Tick(1, 1.0 / 64);
  }
  EXPECT_EQ(manager->ActiveCount(), 0u);
  player.Tick(1, 1.0 / 64);
  engine::GameObject* pool = engine::GameObject::Find("HttpAccessor_Pool");
  ASSERT_NE(pool, nullptr);
  const std::size_t objects = pool->GetTransform()->GetChildCount();
  // The exact number also needs a pool that starts empty: objects left from an earlier test would
  // raise it.
  EXPECT_EQ(objects, 4u);  // the template and the three accessors
  ASSERT_TRUE(manager->StartRequestGet(Url("/test/bytes/1"), replies.Callback()));
  EXPECT_EQ(pool->GetTransform()->GetChildCount(), objects);  // a parked object was taken again
  ASSERT_TRUE(Wait(replies, 4));
}

TEST_F(HttpAccessorTestBase, EmptyUrlIsRefusedAndTimeoutsAreWholeSeconds) {
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  Replies replies;
  EXPECT_FALSE(manager->StartRequestJson("", replies.Callback()));
  EXPECT_FALSE(manager->StartRequestGet("", replies.Callback()));
  EXPECT_EQ(manager->ActiveCount(), 0u);
  EXPECT_TRUE(manager->IsLoading("") == false);  // nothing active

  // Milliseconds are divided by 1000 without rounding up, and the result is at least 1: 2500 gives
  // 2, while 999, 0 and -3 give 1.
  EXPECT_EQ(HttpAccessor::TimeoutSeconds(999), 1);
  EXPECT_EQ(HttpAccessor::TimeoutSeconds(2500), 2);
  EXPECT_EQ(HttpAccessor::TimeoutSeconds(0), 1);
  EXPECT_EQ(HttpAccessor::TimeoutSeconds(-3), 1);
  EXPECT_EQ(HttpAccessor::TimeoutSeconds(3000), 3);
  // The cut is made at the question mark only when something stands before it. Text that begins
  // with one is returned whole, so the result is not empty.
  EXPECT_EQ(HttpAccessor::QueryFreePart("?a=1"), "?a=1");
  EXPECT_EQ(HttpAccessor::QueryFreePart("/p?a=1"), "/p");

  // A refused port: the callback gets the error text.
  test_support::RefusedPort refused;
  ASSERT_TRUE(manager->StartRequestGet(refused.Url("/x"), replies.Callback(), 999));
  // An empty address is refused here too, now with a request active; the checks above ran with
  // none.
  EXPECT_FALSE(manager->StartRequestGet("", replies.Callback()));
  ASSERT_TRUE(Wait(replies, 1));
  // rfind with position 0 tests for a prefix. The rest of the text depends on the system's
  // connection error and is not compared.
  EXPECT_EQ(replies.texts[0].rfind("[error] ", 0), 0u) << replies.texts[0];
}

// A service reply (scripts' requests, the readme) is held to the accessor's small limit: a huge
// declared length is refused before the body is read, an endless body is cut at the limit, and
// the caller hears of it at once, not at the end of the time-out.
TEST_F(HttpAccessorTestBase, RepliesAboveTheServiceLimitAreRefused) {
  // Declared before the server that is given its path, so the directory is removed after the
  // server has gone.
  test_support::TempDir dir;
  test_support::LoopbackHttpServer hostile(dir.Path());
  // The numbers are the announced length and the amount really sent. 4ull << 30 is the 4294967296
  // in the expected text; a 0, as below, announces no length.
  hostile.SetStream("/declares", 4ull << 30, test_support::LoopbackHttpServer::kEndless);
  hostile.SetStream("/endless", 0, test_support::LoopbackHttpServer::kEndless);
  // Exactly the limit, which must still be accepted; a comparison with >= in place of > would fail
  // this case.
  hostile.SetStream("/fits", 0, HttpAccessor::MaxReplyBytes);
  const std::string limit = std::to_string(HttpAccessor::MaxReplyBytes);
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  const struct {
    std::string path;
    std::string reply;
  } cases[] = {
      {"/declares",
       "[error] the server announces 4294967296 bytes; the body is larger than " + limit + " bytes"},
      {"/endless", "[error] the body is larger than " + limit + " bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Replies replies;
    // Measured from before the request, so memory set aside for the announced 4 GiB would show up.
    // Growth has to stay below 16 MiB.
    const test_support::PeakResidentGrowth growth;
    const auto start = std::chrono::steady_clock::now();
    // The timeout of 10 seconds is twice the 5 allowed below, so a request that merely ran into it
    // would fail the check.
    ASSERT_TRUE(manager->StartRequestGet(hostile.Url(c.path), replies.Callback(), 10000));
    ASSERT_TRUE(Wait(replies, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "ended by the limit";
    EXPECT_EQ(replies.texts, std::vector<std::string>{c.reply});
    EXPECT_LT(growth.Bytes(), 16ll << 20);
  }
  Replies fits;
  // No JSON is passed, so this is a GET through the other entry point, and the limit is tested on
  // both.
  ASSERT_TRUE(manager->StartRequestJson(hostile.Url("/fits"), fits.Callback()));
  ASSERT_TRUE(Wait(fits, 1));
  EXPECT_EQ(fits.texts.at(0).size(), HttpAccessor::MaxReplyBytes);
}

TEST_F(HttpAccessorTestBase, UntrustedCertificateIsRefused) {
  // Nothing here calls TrustCa, which is the point of the test: the address is otherwise an
  // ordinary one that answers 200.
  auto peer = http_test::FixturePeer();
  if (!peer) GTEST_SKIP() << "needs the devserver fixture (run through ctest)";
  Replies replies;
  ASSERT_TRUE(
      HttpAccessorManager::instance()->StartRequestGet(peer->Https("/test/status/200"), replies.Callback()));
  ASSERT_TRUE(Wait(replies, 1));
  EXPECT_EQ(replies.texts[0].rfind("[error] ", 0), 0u) << replies.texts[0];
}

// Retries against a devserver of the test's own, which counts what arrives.
class HttpAccessorRetryTest : public HttpAccessorTestBase {
 protected:
  // Without this the https requests below would fail on the certificate and the log would stay
  // empty.
  void SetUp() override { own_.Get().TrustCa(); }
  // Reads the log without clearing it, so the number covers what has arrived since the last clear.
  std::size_t Arrived() { return own_.Command({{"cmd", "http_log"}})["requests"].size(); }
  http_test::OwnPeer own_;
};

TEST_F(HttpAccessorRetryTest, FailedJsonPostIsSentTwiceWithTheSameBodyAndCalledBackOnce) {
  HttpAccessorManager* manager = HttpAccessorManager::instance();
  Replies replies;
  ASSERT_TRUE(manager->StartRequestJson(own_.Get().Https("/test/status/500"), replies.Callback(), 3000, true,
                                        R"({"k":"v"})"));
  ASSERT_TRUE(Wait(replies, 1));
  // The log is read after the accessor has gone back, when no further attempt can be under way.
  Drain(*manager);
  EXPECT_EQ(replies.texts, (std::vector<std::string>{"[error] HTTP/1.1 500 Internal Server Error"}));
  // Clearing the log here lets the later Arrived() count the second request alone, giving 1 and
  // not 3.
  const auto log = own_.Command({{"cmd", "http_log"}, {"clear", true}})["requests"];
  ASSERT_EQ(log.size(), 2u);
  for (const auto& request : log) {
    EXPECT_EQ(request["method"], "POST");
    // The log keeps bodies in base64, so they are compared in that form; both attempts must have
    // sent the same bytes.
    EXPECT_EQ(request["body_b64"], "eyJrIjoidiJ9");
  }

  // Without a callback an error is not retried.
  ASSERT_TRUE(
      manager->StartRequestJson(own_.Get().Https("/test/status/500"), nullptr, 3000, true, R"({"k":"v"})"));
  // Without a callback there is no reply to wait for, so the active count is the sign that the
  // request has ended.
  Drain(*manager);
  EXPECT_EQ(Arrived(), 1u);
}

}  // namespace
