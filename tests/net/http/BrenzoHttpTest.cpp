// The Brenzo protobuf client against the devserver's protobuf POST service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/http/BrenzoHttpManager.h"
#include "net/http/BrenzoSessionFilter.h"
#include "net/http/NoThreadHttpManager.h"
#include "net/socket/SocketMessages.pb.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "tests/net/http/HttpTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackPort.h"

using namespace club;
using http_test::Peer;

namespace {

// The service answers this id under the same id with the payload unchanged, so one raw handler on
// it is enough to see the reply.
constexpr std::int32_t kEcho = 20101;
// A time sync is sent under this id but answered under the next one, which differs by 0x1000.
// Handlers therefore go on the response id.
constexpr std::int32_t kTimeSyncRequest = 0x10020004;
constexpr std::int32_t kTimeSyncResponse = 0x10021004;

// What the handlers of one channel saw, by id.
struct Seen {
  // Raw replies and errors both add an id here, while a raw reply adds to payloads and an error
  // adds to errors. After one error and one echo, ids holds two entries and the other two lists
  // hold one each, so an index in ids does not carry over to them.
  std::vector<std::int32_t> ids;
  std::vector<std::string> payloads;
  std::vector<ErrorResponse> errors;
};

class BrenzoHttpTest : public http_test::SchemeTest<> {
 protected:
  // The launch settings are static and outlive the fixture, so they are put back to an empty
  // object before the next test runs.
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }

  // A manager whose channel records every reply of `ids` and of the error id.
  std::shared_ptr<BrenzoChannel> Open(BrenzoHttpManager& manager, const std::string& baseUrl,
                                      const std::vector<std::int32_t>& ids) {
    manager.Open();
    auto channel = manager.Channel();
    channel->SetBaseUrl(baseUrl);
    for (std::int32_t id : ids) {
      // The handler keeps a pointer to the fixture and copies the bytes into a string, so the
      // payload can be checked after the callback has returned.
      channel->RegisterRawHandler(id, [this](std::int32_t msgId, const HttpChannel::Bytes& data) {
        seen_.ids.push_back(msgId);
        seen_.payloads.emplace_back(data.begin(), data.end());
      });
    }
    // A failure counts as a reply in ids. WaitFor therefore ends on an error too, and the checks
    // after it show what went wrong instead of a bare timeout.
    channel->RegisterHandler<ErrorResponse>(BrenzoResponse::ErrorMsgId,
                                            [this](std::int32_t msgId, const ErrorResponse& error) {
                                              seen_.ids.push_back(msgId);
                                              seen_.errors.push_back(error);
                                            });
    return channel;
  }

  // The count is the total since the test began, not since the last call: a test that waits for
  // one reply and then sends again must wait for 2. The return type stays void because ASSERT_TRUE
  // needs that.
  void WaitFor(BrenzoHttpManager& manager, std::size_t count) {
    ASSERT_TRUE(
        http_test::WaitUntil([&] { return seen_.ids.size() >= count; }, [&] { manager.DispatchAll(); }))
        << "replies seen: " << seen_.ids.size();
  }

  // The range constructor copies the characters without a terminating zero, so "x" becomes one
  // byte.
  static HttpChannel::Bytes BytesOf(const std::string& text) {
    return HttpChannel::Bytes(text.begin(), text.end());
  }

  // GoogleTest builds a new fixture for each test, so the totals that WaitFor compares start at
  // zero.
  Seen seen_;
  test_support::ConsoleCapture console{false};
};

// Runs each TEST_P of the fixture once per scheme; GetParam() then returns "http" or "https".
INSTANTIATE_TEST_SUITE_P(Schemes, BrenzoHttpTest, ::testing::Values("http", "https"));

TEST_P(BrenzoHttpTest, RoundTripOfEnvelopesAndTypedReplies) {
  BrenzoHttpManager manager;
  // The raw handler for the time sync is on the response id, since nothing comes back under the id
  // it is sent with. The checks below show how the URL is divided: the base ends after the port,
  // and the path loses its leading slash.
  auto channel = Open(manager, peer_.Url(GetParam(), "/svc/rpc"), {kEcho, kTimeSyncResponse});
  EXPECT_EQ(channel->BaseUrl(), peer_.Url(GetParam(), ""));
  EXPECT_EQ(channel->Path(), "svc/rpc");

  PBTimeSyncResponse sync;
  // This is a second handler on an id that Open already gave a raw one. It adds nothing to seen_,
  // so the time-sync reply still counts once towards the three awaited below.
  channel->RegisterHandler<PBTimeSyncResponse>(kTimeSyncResponse,
                                               [&](std::int32_t, const PBTimeSyncResponse& m) { sync = m; });
  channel->Send(kEcho, BytesOf("payload bytes"));
  channel->Send(kEcho, HttpChannel::Bytes{});  // an empty body is still an envelope
  channel->Send(kTimeSyncRequest, PBTimeSyncRequest());
  WaitFor(manager, 3);
  // Typed handlers run before raw ones for the same id: the time-sync raw handler saw it too.
  EXPECT_EQ(seen_.ids, (std::vector<std::int32_t>{kEcho, kEcho, kTimeSyncResponse}));
  EXPECT_EQ(seen_.payloads[0], "payload bytes");
  EXPECT_EQ(seen_.payloads[1], "");
  // sync starts as an empty message whose numeric fields are zero, so a value this large shows
  // that the typed handler ran and was given a parsed reply.
  EXPECT_GT(sync.servertime(), 1.0e12);
}

TEST_P(BrenzoHttpTest, RefusedConnectionAndStatusWithoutEnvelopeReachTheErrorHandler) {
  test_support::RefusedPort refused;
  BrenzoHttpManager manager;
  // This address replaces the peer's, so the first half does not depend on the scheme parameter.
  auto channel = Open(manager, refused.Url("/rpc"), {kEcho});
  channel->Send(kEcho, BytesOf("x"));
  WaitFor(manager, 1);
  ASSERT_EQ(seen_.errors.size(), 1u);
  // The failure comes in under the error id -1, not under the 20101 that was sent, so a handler
  // for the sent id alone would not hear of it.
  EXPECT_EQ(seen_.ids[0], -1);
  EXPECT_EQ(seen_.errors[0].code(), 3);
  EXPECT_EQ(seen_.errors[0].message(), "connection timeout");

  // A 404 answer has no envelope (and the manager keeps no body for it).
  channel->SetBaseUrl(peer_.Url(GetParam(), "/test/status/404"));
  // The channel, its handlers and seen_ are the same as before; the new base URL alone sends this
  // request elsewhere. That is why the wait is for 2 and the new error is at index 1.
  channel->Send(kEcho, BytesOf("x"));
  WaitFor(manager, 2);
  ASSERT_EQ(seen_.errors.size(), 2u);
  // Both failures carry code 3, so the message is what tells a refused connection from a bad
  // status.
  EXPECT_EQ(seen_.errors[1].code(), 3);
  EXPECT_EQ(seen_.errors[1].message(), "http status error:404");
}

TEST_P(BrenzoHttpTest, BaseUrlSplitsOnceSoTheHostMayRecurInThePath) {
  BrenzoHttpManager manager;
  // The port has to match the scheme, because the peer listens for http and https on different
  // ports.
  const std::string host = "127.0.0.1:" + std::to_string(GetParam() == "https" ? peer_.https : peer_.http);
  auto channel = Open(manager, GetParam() + "://" + host + "/" + host + "/rpc ", {kEcho});
  EXPECT_EQ(channel->Path(), host + "/rpc");
  EXPECT_EQ(channel->BaseUrl(), GetParam() + "://" + host);
  channel->Send(kEcho, BytesOf("x"));
  WaitFor(manager, 1);
  EXPECT_EQ(seen_.ids[0], kEcho);
}

// Works on a channel without a manager: responses are built by hand and passed straight to
// Dispatch, so neither network nor waiting is involved.
TEST(BrenzoHandlerTest, RegistrationRules) {
  test_support::ConsoleCapture console{false};
  BrenzoChannel channel;
  // A null callback is refused with a warning and leaves the id free, so the next registration of
  // 5 is not counted as a duplicate.
  channel.RegisterRawHandler(5, nullptr);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "callback is null"), 1u);
  int first = 0;
  int second = 0;
  channel.RegisterRawHandler(5, [&](std::int32_t, const auto&) { ++first; });
  // The earlier handler wins: the second is dropped with a warning and does not replace or join
  // the first, as the counters show after the dispatch.
  channel.RegisterRawHandler(5, [&](std::int32_t, const auto&) { ++second; });
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "duplicate msg handler:5"), 1u);

  auto response = std::make_shared<BrenzoResponse>();
  RawPacket packet;
  // The uri carries the message id as decimal text. "5" is read as id 5 and selects the handler
  // registered above.
  packet.mutable_rawany()->set_uri("5");
  packet.mutable_rawany()->set_raw("x");
  response->SetData(*ProtoBufHelper::Serialize(&packet));
  channel.Dispatch(std::make_shared<BrenzoRequest>(), response);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  packet.mutable_rawany()->set_uri("6");
  auto other = std::make_shared<BrenzoResponse>();
  other->SetData(*ProtoBufHelper::Serialize(&packet));
  // The request may be null here, as the handler is chosen by the id in the response. An id
  // without a handler ends in a warning.
  channel.Dispatch(nullptr, other);
  EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "not registered msg id:6"), 1u);

  // A handler that throws is contained.
  channel.RegisterRawHandler(6, [](std::int32_t, const auto&) { throw std::runtime_error("boom"); });
  EXPECT_NO_THROW(channel.Dispatch(nullptr, other));

  // A uri that is no number is an HTTP error under the error id.
  packet.mutable_rawany()->set_uri("abc");
  auto bad = std::make_shared<BrenzoResponse>();
  bad->SetData(*ProtoBufHelper::Serialize(&packet));
  EXPECT_EQ(bad->MsgId(), -1);
  EXPECT_EQ(bad->ErrorCode(), HttpErrorCode::ERR_HTTP);
  // No status was set on this response, so the text names 200 although the fault lies in the uri.
  EXPECT_EQ(bad->Message(), "http status error:200");
}

// Scripted replies: the session token, the service's error replies, and a body that is no envelope.
class BrenzoScriptedTest : public ::testing::Test {
 protected:
  // The peer's authority has to be trusted before the first https request, which the session test
  // makes.
  void SetUp() override { own_.Get().TrustCa(); }
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }
  // A peer per test keeps scripted replies, the session token and the request log from reaching
  // the next test.
  http_test::OwnPeer own_;
  test_support::ConsoleCapture console{false};
};

TEST_F(BrenzoScriptedTest, SessionTokenIsKeptAndSentAndNotClearedByAnEmptyOne) {
  own_.Command({{"cmd", "set"}, {"session_token", "tok-1"}});
  BrenzoHttpManager manager;
  manager.Open();
  auto channel = manager.Channel();
  channel->SetBaseUrl(own_.Get().Https("/rpc"));
  int replies = 0;
  channel->RegisterRawHandler(kEcho, [&](std::int32_t, const auto&) { ++replies; });
  // Each call waits for its reply before the next request leaves. The token arrives with a reply,
  // so overlapping requests would make it uncertain which of them already carries it.
  const auto send = [&](int expected) {
    channel->Send(kEcho, HttpChannel::Bytes{1});
    ASSERT_TRUE(http_test::WaitUntil([&] { return replies == expected; }, [&] { manager.DispatchAll(); }));
  };
  send(1);
  // The test adds no filter itself; the channel handed out by the manager already has the session
  // filter.
  auto* session = channel->GetFilter<BrenzoSessionFilter>();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->SessionToken(), "tok-1");
  own_.Command({{"cmd", "set"}, {"session_token", ""}});
  send(2);
  EXPECT_EQ(session->SessionToken(), "tok-1");
  // The second request left before the empty token came back, so a third is needed to show on the
  // wire that the old token is still sent.
  send(3);

  const auto log = own_.Command({{"cmd", "http_log"}})["requests"];
  ASSERT_EQ(log.size(), 3u);
  std::vector<std::string> tokens;
  for (const auto& request : log) {
    // The placeholder keeps a missing header apart from one sent with an empty value; the first
    // request must have no such header.
    std::string token = "<none>";
    for (const auto& header : request["headers"]) {
      if (header[0] == "X-Brenzo-Session-Token") token = header[1];
    }
    tokens.push_back(token);
    EXPECT_EQ(request["scheme"], "https");
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"<none>", "tok-1", "tok-1"}));
}

TEST_F(BrenzoScriptedTest, ServiceErrorReplyCarriesItsOwnCode) {
  own_.Command({{"cmd", "pb_on"},
                {"id", kEcho},
                {"action", "error"},
                {"code", 42},
                {"message", "no table"},
                {"status", 500}});
  BrenzoHttpManager manager;
  manager.Open();
  auto channel = manager.Channel();
  channel->SetBaseUrl(own_.Get().Http("/rpc"));
  std::vector<ErrorResponse> errors;
  channel->RegisterHandler<ErrorResponse>(-1,
                                          [&](std::int32_t, const ErrorResponse& e) { errors.push_back(e); });
  channel->Send(kEcho, HttpChannel::Bytes{1});
  ASSERT_TRUE(http_test::WaitUntil([&] { return !errors.empty(); }, [&] { manager.DispatchAll(); }));
  // 500 is an error status: the body is not kept, so the transfer failure code stands.
  EXPECT_EQ(errors[0].code(), 3);
  EXPECT_EQ(errors[0].message(), "http status error:500");

  // The same id is scripted again, this time without an error status. The body is now kept, so the
  // service's own code 42 and text reach the handler in place of the transfer failure.
  own_.Command({{"cmd", "pb_on"}, {"id", kEcho}, {"action", "error"}, {"code", 42}, {"message", "no table"}});
  channel->Send(kEcho, HttpChannel::Bytes{1});
  ASSERT_TRUE(http_test::WaitUntil([&] { return errors.size() == 2; }, [&] { manager.DispatchAll(); }));
  EXPECT_EQ(errors[1].code(), 42);
  EXPECT_EQ(errors[1].message(), "no table");
}

// A reply that is not an envelope used to end the worker, after which nothing was ever answered:
// it is delivered as a system error (code 3) and the next request is answered as usual.
TEST_F(BrenzoScriptedTest, ReplyThatIsNoEnvelopeKeepsTheWorkerAlive) {
  // With times set to 1 the scripted body answers the first request alone; the second gets the
  // ordinary echo.
  own_.Command({{"cmd", "pb_on"}, {"id", kEcho}, {"times", 1}, {"body_b64", "//////////8="}});
  BrenzoHttpManager manager;
  manager.Open();
  auto channel = manager.Channel();
  channel->SetBaseUrl(own_.Get().Http("/rpc"));
  std::vector<std::int32_t> ids;
  std::vector<ErrorResponse> errors;
  channel->RegisterHandler<ErrorResponse>(-1, [&](std::int32_t id, const ErrorResponse& e) {
    ids.push_back(id);
    errors.push_back(e);
  });
  channel->RegisterRawHandler(kEcho, [&](std::int32_t id, const auto&) { ids.push_back(id); });
  channel->Send(kEcho, HttpChannel::Bytes{1});
  // Sent before anything is awaited, so the worker has to go on from the bad reply to this request
  // without any help from the test.
  channel->Send(kEcho, HttpChannel::Bytes{2});
  ASSERT_TRUE(http_test::WaitUntil([&] { return ids.size() == 2; }, [&] { manager.DispatchAll(); }));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{-1, kEcho}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code(), 3);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "http response could not be read"), 1u);
}

// The same on the engine-based manager: the send loop goes on after a bad reply.
TEST_F(BrenzoScriptedTest, ReplyThatIsNoEnvelopeKeepsTheSendLoopAlive) {
  own_.Command({{"cmd", "pb_on"}, {"id", kEcho}, {"times", 1}, {"body_b64", "//////////8="}});
  engine::Player player;
  NoThreadHttpManager manager;
  manager.Open();
  // Here the channel is made by hand and set as the default one, whereas the tests above take
  // theirs from the manager.
  auto channel = std::make_shared<BrenzoChannel>();
  manager.SetDefaultChannel(channel);
  channel->SetBaseUrl(own_.Get().Http("/rpc"));
  std::vector<std::int32_t> ids;
  int errors = 0;
  channel->RegisterHandler<ErrorResponse>(-1, [&](std::int32_t, const ErrorResponse& e) {
    EXPECT_EQ(e.code(), 3);
    ++errors;
  });
  channel->RegisterRawHandler(kEcho, [&](std::int32_t id, const auto&) { ids.push_back(id); });
  channel->Send(kEcho, HttpChannel::Bytes{1});
  channel->Send(kEcho, HttpChannel::Bytes{2});
  // Requests on this manager advance with the player's frames, so the wait ticks the player, and
  // DispatchAll is called inside the condition to deliver what has arrived.
  ASSERT_TRUE(http_test::TickUntil(player, [&] {
    manager.DispatchAll();
    return errors == 1 && ids.size() == 1;
  }));
  // The handlers refer to ids and errors, which are destroyed before the manager. Closing it here
  // ends its work while both still exist.
  manager.Close();
}

}  // namespace
