// The engine-based manager: one request at a time on the engine's web requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/http/NoThreadHttpManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "platform/engine/Time.h"
#include "platform/engine/web/WebRequest.h"
#include "tests/net/http/HttpTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackPort.h"

using namespace club;

namespace {

// Shows the engine requests it makes.
class ObservedManager : public NoThreadHttpManager {
 public:
  // Both vectors grow together, so the same index in each belongs to the same request.
  std::vector<std::shared_ptr<engine::WebRequest>> made;
  std::vector<int> startFrames;

 protected:
  std::shared_ptr<engine::WebRequest> CreateWebRequest(const HttpChannel& channel,
                                                       const HttpRequest& request) override {
    auto web = NoThreadHttpManager::CreateWebRequest(channel, request);
    made.push_back(web);
    startFrames.push_back(engine::Time::GetFrameCount());
    return web;
  }
};

class NoThreadHttpManagerTest : public http_test::SchemeTest<> {
 protected:
  // SetUp put the test authority into static engine settings; an empty object takes it out again,
  // so the next test does not inherit it.
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

INSTANTIATE_TEST_SUITE_P(Schemes, NoThreadHttpManagerTest, ::testing::Values("http", "https"));

TEST_P(NoThreadHttpManagerTest, SendsOneAfterTheOtherOnItsHostObject) {
  ObservedManager manager;
  manager.Open();
  ASSERT_NE(engine::GameObject::Find(NoThreadHttpManager::HostName), nullptr);
  auto channel = manager.DefaultChannel();
  channel->SetBaseUrl(peer_.Url(GetParam(), ""));
  std::vector<std::shared_ptr<HttpResponse>> responses;
  const auto keep = [&](auto&, const std::shared_ptr<HttpResponse>& response) {
    responses.push_back(response);
  };
  // Asking for gzip is answered with an error line but does not stop the request. The second
  // request does not ask for it, hence the count of one below.
  channel->Get("/test/bytes/10", nullptr, keep, /*gzip=*/true, 30000);
  channel->Get("/test/status/404", nullptr, keep, false, 0);
  // Dispatching sits inside the condition because WaitUntil evaluates that before and after each
  // frame, so an answer is delivered in the pass that completes it.
  ASSERT_TRUE(http_test::TickUntil(player, [&] {
    manager.DispatchAll();
    return responses.size() == 2;
  }));
  ASSERT_EQ(manager.made.size(), 2u);
  // The engine request counts in seconds: 30000 ms arrives as 30.
  EXPECT_EQ(manager.made[0]->GetTimeout(), 30);
  EXPECT_EQ(manager.made[1]->GetTimeout(), 30);  // the request's default, 30000 ms
  // Strictly later frames show that the second request was not started alongside the first,
  // although both were queued before any tick.
  EXPECT_LT(manager.startFrames[0], manager.startFrames[1]);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "Gzip not support!"), 1u);

  EXPECT_TRUE(responses[0]->IsOK());
  EXPECT_EQ(responses[0]->Data()->size(), 10u);
  EXPECT_EQ(responses[1]->ErrorCode(), HttpErrorCode::ERR_HTTP);
  EXPECT_EQ(responses[1]->HttpCode(), 404);

  manager.Close();
  // The host object is looked up after one more frame, so the test does not demand that it is gone
  // the moment Close returns.
  player.Tick(1, 1.0 / 64);
  EXPECT_EQ(engine::GameObject::Find(NoThreadHttpManager::HostName), nullptr);
}

TEST_P(NoThreadHttpManagerTest, NoAnswerIsHttpErrorWithCodeZeroAndNoHeaders) {
  NoThreadHttpManager manager;
  manager.Open();
  test_support::RefusedPort refused;
  auto channel = manager.DefaultChannel();
  channel->SetBaseUrl(GetParam() == "https" ? "https://127.0.0.1:" + std::to_string(refused.Port())
                                            : refused.Url(""));
  std::shared_ptr<HttpResponse> response;
  channel->Get(
      "/x", nullptr, [&](auto&, const std::shared_ptr<HttpResponse>& r) { response = r; }, false, 0);
  ASSERT_TRUE(http_test::TickUntil(player, [&] {
    manager.DispatchAll();
    return response != nullptr;
  }));
  // A refused connection shares its error code with a 404 here; the HTTP code of zero tells them
  // apart.
  EXPECT_EQ(response->ErrorCode(), HttpErrorCode::ERR_HTTP);
  EXPECT_EQ(response->HttpCode(), 0);
  EXPECT_TRUE(response->Headers().empty());
}

TEST_P(NoThreadHttpManagerTest, TimeoutEndsTheRequestAndCloseDropsQueued) {
  NoThreadHttpManager manager;
  manager.Open();
  auto channel = manager.DefaultChannel();
  channel->SetBaseUrl(peer_.Url(GetParam(), ""));
  std::shared_ptr<HttpResponse> response;
  channel->Get(
      "/test/delay/3000", nullptr, [&](auto&, const std::shared_ptr<HttpResponse>& r) { response = r; },
      false, 500);  // below a second: 1 s
  // The server holds its answer for 3 s, so a timeout of 1 s comes first and no status is ever
  // received.
  ASSERT_TRUE(http_test::TickUntil(player, [&] {
    manager.DispatchAll();
    return response != nullptr;
  }));
  EXPECT_EQ(response->ErrorCode(), HttpErrorCode::ERR_HTTP);
  EXPECT_EQ(response->HttpCode(), 0);

  bool called = false;
  channel->Get(
      "/test/bytes/1", nullptr, [&](auto&, auto&) { called = true; }, false, 0);
  // No frame has run since Get, so the request is still queued when Close drops it. The ticks and
  // the dispatch afterwards give a surviving callback its chance to show up.
  manager.Close();
  EXPECT_EQ(manager.QueuedRequestCount(), 0u);
  player.Tick(5, 1.0 / 64);
  manager.DispatchAll();
  EXPECT_FALSE(called);
}

}  // namespace
