/*
 * Tests the web request class that game code uses, from sending to results, limits and
 * cancellation. A request goes out with SendWebRequest and becomes done while the player is
 * ticked, so the tests drive frames with TickUntilDone or Tick and then read result, error,
 * headers and data. Three fixtures supply the other end: the devserver, an nginx with its own
 * certificate authority, and a loopback server that streams bodies of chosen length. Each fixture
 * owns a Player and a ConsoleCapture.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/web/WebForm.h"
#include "platform/engine/web/WebRequest.h"
#include "tests/platform/engine/web/LoopbackServers.h"
#include "tests/platform/engine/web/WebTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/TempDir.h"

using engine::WebRequest;
using engine::WebResult;
using web_test::DevserverUrl;
using web_test::TickUntilDone;

namespace {

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DevserverUrl("/").empty()) GTEST_SKIP() << "needs the devserver fixture (run through ctest)";
  }
  // Launch settings are shared by the process, so they are reset even when a test fails halfway.
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }

  // Sends the request, ticks frames until it is done, and returns the same request so that calls
  // can be chained. The check does not stop the test; a request that never finished is reported
  // with its URL.
  std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request) {
    request->SendWebRequest();
    TickUntilDone(player, *request);
    EXPECT_TRUE(request->IsDone()) << request->GetUrl();
    return request;
  }
  static nlohmann::json Echo(const WebRequest& request) { return nlohmann::json::parse(request.GetText()); }
  static std::string EchoHeader(const nlohmann::json& echo, const std::string& name) {
    for (const auto& pair : echo["headers"]) {
      if (pair[0] == name) return pair[1];
    }
    return "<none>";
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
};

TEST_F(WebRequestTest, GetGivesBytesTextHeadersAndProgress) {
  auto request = WebRequest::Get(DevserverUrl("/test/bytes/100000"));
  EXPECT_FALSE(request->KeepWaiting());  // not sent: nothing to wait for
  request->SendWebRequest();
  EXPECT_TRUE(request->KeepWaiting());
  EXPECT_EQ(request->GetDownloadProgress(), 0.0f);
  TickUntilDone(player, *request);
  ASSERT_EQ(request->GetResult(), WebResult::Success) << request->GetError();
  EXPECT_EQ(request->GetResponseCode(), 200);
  EXPECT_TRUE(request->GetError().empty());
  ASSERT_EQ(request->GetData().size(), 100000u);
  // The server fills byte i with i % 251, so byte 997 has to be 244. Sampling every 997th byte
  // covers the whole body with about a hundred checks and would show lost or reordered chunks.
  for (std::size_t i = 0; i < request->GetData().size(); i += 997) ASSERT_EQ(request->GetData()[i], i % 251);
  EXPECT_EQ(request->GetResponseHeader("content-length"), "100000");  // names compare without case
  EXPECT_EQ(request->GetDownloadedBytes(), 100000u);
  EXPECT_EQ(request->GetDownloadProgress(), 1.0f);
  // A finished request no longer counts as active, even while the test still holds it.
  EXPECT_EQ(WebRequest::GetActiveCount(), 0u);

  auto text = Finish(WebRequest::Get(DevserverUrl("/test/status/200")));
  EXPECT_EQ(text->GetText(), "status 200");
}

TEST_F(WebRequestTest, HeadGivesHeadersWithoutBody) {
  auto request = Finish(WebRequest::Head(DevserverUrl("/test/bytes/4096")));
  ASSERT_EQ(request->GetResult(), WebResult::Success) << request->GetError();
  // The length is the one GET would have; no body comes with it, so the data stays empty.
  EXPECT_EQ(request->GetResponseHeader("Content-Length"), "4096");
  EXPECT_TRUE(request->GetData().empty());
}

TEST_F(WebRequestTest, PostRawBodyWithHeaders) {
  auto request =
      WebRequest::Post(DevserverUrl("/test/echo"), std::string_view("{\"a\":1}"), "application/json");
  request->SetRequestHeader("X-Club-Test", "yes");
  auto echo = Echo(*Finish(request));
  EXPECT_EQ(echo["method"], "POST");
  EXPECT_EQ(echo["body"], "{\"a\":1}");
  EXPECT_EQ(EchoHeader(echo, "Content-Type"), "application/json");
  EXPECT_EQ(EchoHeader(echo, "X-Club-Test"), "yes");
  // With an Expect header a client may wait for an interim answer before it sends the body; this
  // one sends none.
  EXPECT_EQ(EchoHeader(echo, "Expect"), "<none>");
  // Headers are fixed once the request has been sent. A line break in a value is refused when it
  // is set, before anything goes out, because it would start a header line of its own.
  EXPECT_THROW(request->SetRequestHeader("X", "late"), std::logic_error);
  EXPECT_THROW(WebRequest::Get("http://x/")->SetRequestHeader("X-Bad", "a\r\nInjected: 1"),
               std::invalid_argument);
}

// The content of the form picks the encoding: plain fields go out URL-encoded, and adding binary
// data switches the whole form to multipart.
TEST_F(WebRequestTest, FormPostUrlEncodedAndMultipart) {
  engine::WebForm fields;
  fields.AddField("name", "a b&c");
  fields.AddField("id", "7");
  auto echo = Echo(*Finish(WebRequest::Post(DevserverUrl("/test/echo"), fields)));
  // The space becomes a plus, and the ampersand inside the value becomes %26 so that it is not
  // read as the separator before "id".
  EXPECT_EQ(echo["body"], "name=a+b%26c&id=7");
  EXPECT_EQ(EchoHeader(echo, "Content-Type"), "application/x-www-form-urlencoded");

  engine::WebForm files;
  files.AddField("kind", "avatar");
  files.AddBinaryData("file", {'P', 'N', 'G'}, "a.png", "image/png");
  auto multipart = Echo(*Finish(WebRequest::Post(DevserverUrl("/test/echo"), files)));
  const std::string type = EchoHeader(multipart, "Content-Type");
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  // The boundary is read from the header, because the body has to use the very string announced
  // there.
  const std::string boundary = type.substr(type.find('=') + 1);
  const std::string body = multipart["body"];
  EXPECT_NE(body.find("--" + boundary + "\r\nContent-Disposition: form-data; name=\"kind\""),
            std::string::npos);
  EXPECT_NE(body.find("name=\"file\"; filename=\"a.png\"\r\nContent-Type: image/png\r\n\r\nPNG\r\n"),
            std::string::npos);
  // Each part opens with two dashes and the boundary; two more dashes behind it mark the end of
  // the form.
  EXPECT_NE(body.find("--" + boundary + "--\r\n"), std::string::npos);
}

TEST_F(WebRequestTest, GetToFileReplacesOnlyOnSuccess) {
  test_support::TempDir dir;
  // The folder "sub" does not exist yet, so the download has to create it.
  const auto file = dir.Path() / "sub" / "data.bin";
  auto good = Finish(WebRequest::GetToFile(DevserverUrl("/test/bytes/5000"), file));
  ASSERT_EQ(good->GetResult(), WebResult::Success) << good->GetError();
  EXPECT_EQ(std::filesystem::file_size(file), 5000u);

  auto missing = Finish(WebRequest::GetToFile(DevserverUrl("/test/status/404"), file));
  EXPECT_EQ(missing->GetResult(), WebResult::HttpError);
  EXPECT_EQ(std::filesystem::file_size(file), 5000u);  // the error page did not replace it
  // One entry is data.bin itself. A second would be what remained of the failed download.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);  // no temp left
}

// An HttpError comes from a server that did answer, so code and body are there to read. A
// NetworkError has code 0 and leaves an error text.
TEST_F(WebRequestTest, ErrorKinds) {
  auto notFound = Finish(WebRequest::Get(DevserverUrl("/test/status/404")));
  EXPECT_EQ(notFound->GetResult(), WebResult::HttpError);
  EXPECT_EQ(notFound->GetResponseCode(), 404);
  EXPECT_EQ(notFound->GetError(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(notFound->GetText(), "status 404");  // the body of an error answer is kept

  test_support::RefusedPort refused;
  auto noServer = Finish(WebRequest::Get("http://127.0.0.1:" + std::to_string(refused.Port()) + "/"));
  EXPECT_EQ(noServer->GetResult(), WebResult::NetworkError);
  EXPECT_EQ(noServer->GetResponseCode(), 0);
  EXPECT_FALSE(noServer->GetError().empty());

  // A file URL ends as an error and yields no data, so a request cannot be used to read local
  // files.
  auto badScheme = Finish(WebRequest::Get("file:///etc/passwd"));
  EXPECT_EQ(badScheme->GetResult(), WebResult::NetworkError);
  EXPECT_TRUE(badScheme->GetData().empty());
}

TEST_F(WebRequestTest, TimeOutInWholeSeconds) {
  auto request = WebRequest::Get(DevserverUrl("/test/delay/4000"));
  // One second against an answer delayed by four. The lower bound of 900 ms leaves room for timer
  // rounding, and the upper one shows that the end came from the timeout and not from the answer.
  request->SetTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  Finish(request);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(request->GetResult(), WebResult::NetworkError);
  // The missing first letter lets the text match with a capital or a small T.
  EXPECT_NE(request->GetError().find("imed out"), std::string::npos) << request->GetError();
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::milliseconds(3000));
}

// A hook like the asset layer's decoders: refuses what it cannot decode.
class RefusingHandler : public engine::DownloadHandler {
 public:
  // Accepts and counts each chunk, so the refusal can come from Complete alone.
  bool ReceiveData(std::span<const std::uint8_t> bytes) override {
    received += bytes.size();
    return true;
  }
  // Asked after the body is in. False turns a transfer that went well into a DataError, with
  // GetError as the request's error text.
  bool Complete() override { return false; }
  std::string GetError() const override { return "not a texture"; }
  std::size_t received = 0;
};

// All 300 bytes arrive first, which shows that the handler's final answer, and not the transfer,
// decides the result.
TEST_F(WebRequestTest, DownloadHandlerHookDecidesTheResult) {
  auto handler = std::make_shared<RefusingHandler>();
  auto request = WebRequest::Get(DevserverUrl("/test/bytes/300"));
  request->SetDownloadHandler(handler);
  Finish(request);
  EXPECT_EQ(handler->received, 300u);
  EXPECT_EQ(request->GetResult(), WebResult::DataError);
  EXPECT_EQ(request->GetError(), "not a texture");
}

// The coroutine keeps the request in its own frame, so destroying the frame lets go of the
// request. The URL is taken by value because the caller's string may be gone when the body runs
// on; the journal is a plain pointer and must outlive the task.
struct Waiter : engine::MonoBehaviour {
  engine::Task Fetch(std::string url, std::vector<std::string>* journal) {
    auto request = WebRequest::Get(url);
    co_await request->SendWebRequest();
    journal->push_back(std::string(engine::WebResultName(request->GetResult())) + " " + request->GetText());
  }
};

// First lets a task run to its end, then destroys the object of a second task while its request is
// still waiting for the server.
TEST_F(WebRequestTest, TasksAwaitRequestsAndStoppingOneDisposesIt) {
  std::vector<std::string> journal;
  auto* go = engine::GameObject::Create("Loader");
  auto* waiter = go->AddComponent<Waiter>();
  engine::Task task = waiter->StartCoroutine(waiter->Fetch(DevserverUrl("/test/status/200"), &journal));
  // The frames are bounded so that a lost request fails the test instead of hanging it. The 1 ms
  // sleep gives the transfer real time, since ticks alone pass much faster.
  for (int i = 0; i < 2000 && !task.IsDone(); ++i) {
    player.Tick(1, 1.0 / 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(journal, std::vector<std::string>{"Success status 200"});

  waiter->StartCoroutine(waiter->Fetch(DevserverUrl("/test/delay/3000"), &journal));
  // A few frames send the request, while the 3000 ms delay makes sure it is still open when the
  // object is destroyed.
  player.Tick(3, 1.0 / 64);
  EXPECT_EQ(WebRequest::GetActiveCount(), 1u);
  engine::DestroyImmediate(go);  // stops the task: its request goes with it
  EXPECT_EQ(WebRequest::GetActiveCount(), 0u);
  player.Tick(3, 1.0 / 64);
  // The extra frames would have let a leftover task write; the one entry is from the first task.
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(WebRequestTest, AbortAndDispose) {
  auto request = WebRequest::Get(DevserverUrl("/test/delay/3000"))->SendWebRequest();
  player.Tick(2, 1.0 / 64);
  // Abort takes effect in the call itself: result, error and active count are checked without
  // another tick.
  request->Abort();
  EXPECT_EQ(request->GetResult(), WebResult::NetworkError);
  EXPECT_EQ(request->GetError(), "Request aborted");
  EXPECT_EQ(WebRequest::GetActiveCount(), 0u);

  auto done = Finish(WebRequest::Get(DevserverUrl("/test/bytes/10")));
  // Disposing drops the data at once, and the request cannot be sent again.
  done->Dispose();
  EXPECT_TRUE(done->IsDisposed());
  EXPECT_TRUE(done->GetData().empty());
  EXPECT_THROW(done->SendWebRequest(), std::logic_error);
}

// The slow request is sent first and the fast one finishes first, so the recorded order has to
// follow completion and not sending.
TEST_F(WebRequestTest, CompletionsArriveInTheCompletionPhaseInFinishingOrder) {
  std::vector<std::string> order;
  auto slow = WebRequest::Get(DevserverUrl("/test/delay/300"))->SendWebRequest();
  auto fast = WebRequest::Get(DevserverUrl("/test/status/200"))->SendWebRequest();
  EXPECT_FALSE(fast->IsDone());  // nothing completes inside the call
  player.AddPhaseHandler(engine::FramePhase::FixedUpdate, [&] {
    for (auto* r : {fast.get(), slow.get()}) {
      // The handler runs again in later frames, so a URL already in the list is skipped and keeps
      // its first place.
      if (r->IsDone() && std::find(order.begin(), order.end(), r->GetUrl()) == order.end())
        order.push_back(r->GetUrl());
    }
  });
  TickUntilDone(player, *slow);
  // The tick that completed the slow request may already have passed FixedUpdate, so one more lets
  // the handler see it.
  player.Tick(1, 1.0 / 64);
  EXPECT_EQ(order, (std::vector<std::string>{fast->GetUrl(), slow->GetUrl()}));
}

// Each row is checked in both directions. A space turns into a plus, so a real plus has to be
// escaped as %2B to survive the way back. Bytes outside ASCII are escaped one by one, and the last
// row gives its length explicitly because a C string would end at the zero.
TEST(WebRequestEscape, RoundTripsAndKnownForms) {
  struct Case {
    std::string plain, escaped;
  } cases[] = {{"abc-_.~XYZ09", "abc-_.~XYZ09"},
               {"a b", "a+b"},
               {"a+b&c=d/e?f", "a%2Bb%26c%3Dd%2Fe%3Ff"},
               {"\xE4\xB8\xAD", "%E4%B8%AD"},
               {std::string("\0x", 2), "%00x"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WebRequest::EscapeURL(c.plain), c.escaped);
    EXPECT_EQ(WebRequest::UnEscapeURL(c.escaped), c.plain);
  }
  // %20 decodes to a space, %zz is not hexadecimal and %4 is a digit short, so the last two are
  // copied as they stand.
  EXPECT_EQ(WebRequest::UnEscapeURL("%20%zz%4"), " %zz%4");  // malformed sequences stay
}

// TLS against nginx with a certificate of an authority made here with openssl.
class WebTlsTest : public ::testing::Test {
 protected:
  // Making certificates and starting nginx is slow, so one pair serves the whole suite. The
  // authority comes first because nginx is configured with its files.
  static void SetUpTestSuite() {
    ca = new web_test::TestCa();
    nginx = new web_test::Nginx(*ca);
    std::ofstream(nginx->Root() / "hello.txt") << "hello over tls";
  }
  static void TearDownTestSuite() {
    // The reverse order of creation: nginx is stopped before the folder with its certificate goes
    // away.
    delete nginx;
    delete ca;
  }
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }

  static inline web_test::TestCa* ca = nullptr;
  static inline web_test::Nginx* nginx = nullptr;
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

// The same URL fails, then succeeds after CaFile is set, so the setting is read for new requests
// and not fixed at the start. The failed handshake yields no data.
TEST_F(WebTlsTest, TrustsTheConfiguredAuthorityOnly) {
  auto refused = WebRequest::Get(nginx->HttpsUrl("/hello.txt"))->SendWebRequest();
  TickUntilDone(player, *refused);
  EXPECT_EQ(refused->GetResult(), WebResult::NetworkError);
  EXPECT_TRUE(refused->GetData().empty());

  engine::LaunchSettings::SetSettings({{"CaFile", ca->caFile.string()}});
  auto trusted = WebRequest::Get(nginx->HttpsUrl("/hello.txt"))->SendWebRequest();
  TickUntilDone(player, *trusted);
  ASSERT_EQ(trusted->GetResult(), WebResult::Success) << trusted->GetError();
  EXPECT_EQ(trusted->GetText(), "hello over tls");

  // The plain port of the same server answers too; a missing file gives its usual 404.
  auto plain = WebRequest::Get(nginx->HttpUrl("/missing.txt"))->SendWebRequest();
  TickUntilDone(player, *plain);
  EXPECT_EQ(plain->GetResponseCode(), 404);
}

// A hostile server cannot make a request hold more than its handler's limit: a declared length
// above it is refused as soon as the head is in, before a byte of the body is read, and a body
// that streams on without a length stops at the limit.
class WebBodyLimitTest : public ::testing::Test {
 protected:
  std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request) {
    request->SendWebRequest();
    // Bodies here run up to the default limit, so a time of 60 seconds is passed in.
    TickUntilDone(player, *request, std::chrono::seconds(60));
    EXPECT_TRUE(request->IsDone()) << request->GetUrl();
    return request;
  }

  test_support::TempDir dir;
  // Built from dir's path, so dir has to be declared above it; members are constructed in that
  // order and destroyed in reverse.
  test_support::LoopbackHttpServer server{dir.Path()};
  engine::Player player;
  test_support::ConsoleCapture console{false};
};

// Pins the limit from both sides: a body of exactly kLimit bytes passes and one byte more is
// refused. The error texts differ by how the excess is noticed, from the announced length or by
// counting what arrives.
TEST_F(WebBodyLimitTest, TheDefaultHandlerRefusesBodiesAboveItsLimit) {
  constexpr std::uint64_t kLimit = engine::DownloadHandler::kDefaultBodyLimit;
  constexpr std::uint64_t kEndless = test_support::LoopbackHttpServer::kEndless;
  const std::string tooLarge = "the body is larger than " + std::to_string(kLimit) + " bytes";
  const struct {
    const char* path;
    // 0 stands for a response that announces no length.
    std::uint64_t declared;
    std::uint64_t streamed;
    WebResult result;
    std::string error;
  } cases[] = {
      {"/declares-4g", 4ull << 30, kEndless, WebResult::DataError,
       "the server announces 4294967296 bytes; " + tooLarge},
      {"/declares-one-over", kLimit + 1, kLimit + 1, WebResult::DataError,
       "the server announces " + std::to_string(kLimit + 1) + " bytes; " + tooLarge},
      {"/endless", 0, kEndless, WebResult::DataError, tooLarge},
      {"/exactly-the-limit", kLimit, kLimit, WebResult::Success, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    server.SetStream(c.path, c.declared, c.streamed);
    auto request = Finish(WebRequest::Get(server.Url(c.path)));
    EXPECT_EQ(request->GetResult(), c.result);
    EXPECT_EQ(request->GetError(), c.error);
    // Holds for the refused bodies as well: whatever had arrived before the stop may not exceed
    // the limit.
    EXPECT_LE(request->GetData().size(), kLimit) << "the bytes the request holds";
    if (c.declared > kLimit) {
      EXPECT_EQ(request->GetDownloadedBytes(), 0u) << "refused before the body was read";
    }
    if (c.result == WebResult::Success) {
      EXPECT_EQ(request->GetData().size(), kLimit);
    }
  }
  // A HEAD request announces the length of what it did not fetch.
  auto head = Finish(WebRequest::Head(server.Url("/declares-4g")));
  EXPECT_EQ(head->GetResult(), WebResult::Success) << head->GetError();
}

TEST_F(WebBodyLimitTest, ARequestNamesALimitOfItsOwnAndAFileHandlerKeepsItToo) {
  server.SetStream("/endless", 0, test_support::LoopbackHttpServer::kEndless);
  // No length is announced, so the 1000 bytes have to be counted as they arrive: a limit of 999
  // refuses them and 1000 lets them through.
  server.SetStream("/small", 0, 1000);

  auto tight = WebRequest::Get(server.Url("/small"));
  tight->SetBodyLimit(999);
  Finish(tight);
  EXPECT_EQ(tight->GetResult(), WebResult::DataError);
  EXPECT_EQ(tight->GetError(), "the body is larger than 999 bytes");
  auto roomy = WebRequest::Get(server.Url("/small"));
  roomy->SetBodyLimit(1000);
  Finish(roomy);
  EXPECT_EQ(roomy->GetResult(), WebResult::Success) << roomy->GetError();
  EXPECT_EQ(roomy->GetData().size(), 1000u);

  // A body streamed to a file is held to its handler's limit as well, and leaves no file.
  const auto file = dir.Path() / "out" / "endless.bin";
  // 1 << 20 is 1048576, the number expected in the error text below.
  auto handler = std::make_shared<engine::DownloadHandlerFile>(file, 1 << 20);
  auto toFile = WebRequest::Get(server.Url("/endless"));
  toFile->SetDownloadHandler(handler);
  Finish(toFile);
  EXPECT_EQ(toFile->GetResult(), WebResult::DataError);
  EXPECT_EQ(toFile->GetError(), "the body is larger than 1048576 bytes");
  // is_empty throws if the folder is missing, so this also shows that "out" was created and then
  // left without files.
  EXPECT_TRUE(std::filesystem::is_empty(file.parent_path())) << "no file and no temporary file";

  // Refusing an empty body keeps an empty file from standing for a download.
  server.SetReply("/empty", {200, "", "video/mp4"});
  auto empty = std::make_shared<engine::DownloadHandlerFile>(file);
  // Without this call an answer of 200 with no bytes could count as success. With it the request
  // ends as a DataError and the target path stays free.
  empty->RefuseEmptyBody();
  auto nothing = WebRequest::Get(server.Url("/empty"));
  nothing->SetDownloadHandler(empty);
  Finish(nothing);
  EXPECT_EQ(nothing->GetResult(), WebResult::DataError);
  EXPECT_EQ(nothing->GetError(), "nothing to write to " + file.string());
  EXPECT_TRUE(std::filesystem::is_empty(file.parent_path()));
}

}  // namespace
