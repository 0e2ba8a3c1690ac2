// The account-service helper: JSON POST with an enciphered reply, downloads into files, the
// network-type watch and the small file helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <openssl/evp.h>

#include "core/crypto/CryptoUtil.h"
#include "net/http/YQFileUtil.h"
#include "services/account/YQNetwork.h"
#include "platform/engine/Application.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/Player.h"
#include "tests/net/http/HttpTestSupport.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TempDir.h"

using namespace club;

namespace {

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
  // terminating NUL that needs room too. For 16 bytes that is 4 * 6 + 1 = 25, which the resize
  // below cuts to 24.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Builds the form in which a reply carries its "data": the JSON text enciphered, then written as
// base64.
std::string Enciphered(const std::string& json) {
  return Base64(
      CryptoUtil::Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size())));
}

using test_support::ReadFile;

// Common ground for the tests with and without a URL scheme. The helper works on engine frames, so
// Post and Download tick the player until the callback has stored its result.
class YQNetworkTestBase : public ::testing::Test {
 protected:
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }

  std::optional<YQHttpResult> Post(const std::string& url,
                                   const std::optional<nlohmann::ordered_json>& body) {
    std::optional<YQHttpResult> result;
    YQNetwork::Instance()->PostJson(url, body, [&](const YQHttpResult& r) { result = r; });
    http_test::TickUntil(player, [&] { return result.has_value(); });
    // Empty when no callback came within TickUntil's ten seconds, so callers assert on the
    // optional before they read it.
    return result;
  }
  std::optional<YQResult> Download(const std::string& url, const std::filesystem::path& path) {
    std::optional<YQResult> result;
    YQNetwork::Instance()->GetToFile(url, path, [&](const YQResult& r) { result = r; });
    http_test::TickUntil(player, [&] { return result.has_value(); });
    return result;
  }

  engine::Player player;
  test_support::ConsoleCapture console{false};
  test_support::TempDir dir;
};

// Feeds reply texts straight to ReadReply, with neither server nor frames involved.
TEST(YQNetworkReplyTest, CodesMessagesAndData) {
  const std::string data = Enciphered(R"({"server_addr":"127.0.0.1","server_port":8101})");
  struct Case {
    std::string body;
    std::int32_t code;
    std::optional<std::string> message;
    bool hasData;
  };
  // Code, message and data fall back independently: an unreadable code gives 10000, a missing
  // message gives "Net error", and bad data leaves Data empty without touching a code of 0.
  // Success therefore needs a look at Data as well as Code.
  const std::vector<Case> cases = {
      {R"({"code":0,"msg":"success","data":")" + data + R"("})", 0, "success", true},
      {R"({"code":0})", 0, "Net error", false},                       // no msg: the default text
      {R"({"msg":"m","data":")" + data + R"("})", 10000, "m", true},  // no code: data still read
      {R"({"code":"7","msg":"seven"})", 7, "seven", false},           // code as decimal text
      {R"({"code":"abc","data":")" + data + R"("})", 10000, "Net error", false},
      {R"({"code":1.5})", 10000, "Net error", false},
      {R"([1,2])", 10000, "Net error", false},
      {"not json", 10000, "Net error", false},
      {R"({"code":0,"data":"@@@"})", 0, "Net error", false},                           // not base64
      {R"({"code":0,"data":"AAAAAAAAAAAAAAAAAAAAAA=="})", 0, "Net error", false},      // does not decipher
      {R"({"code":0,"data":")" + Enciphered("[1]") + R"("})", 0, "Net error", false},  // not an object
  };
  for (const auto& c : cases) {
    const YQHttpResult result = YQNetwork::ReadReply(c.body);
    EXPECT_EQ(result.Code, c.code) << c.body;
    EXPECT_EQ(result.Message, c.message) << c.body;
    EXPECT_EQ(result.Data.has_value(), c.hasData) << c.body;
  }
  // The table checks merely that data is present; this reads a field back to show that it was
  // deciphered correctly.
  EXPECT_EQ((*YQNetwork::ReadReply(cases[0].body).Data)["server_port"], 8101);
}

// Layers the scheme parameter and the shared devserver over the base, which gives each test both
// peer_ and the Post and Download helpers.
class YQNetworkTest : public http_test::SchemeTest<YQNetworkTestBase> {
 protected:
};

INSTANTIATE_TEST_SUITE_P(Schemes, YQNetworkTest, ::testing::Values("http", "https"));

TEST_P(YQNetworkTest, ServerAddressReplyIsDeciphered) {
  const auto result = Post(Url("/api/v2/get-server-addr"),
                           nlohmann::ordered_json{{"game_id", 9999}, {"key", "bod_ndefz_diluno"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Code, 0);
  EXPECT_EQ(result->Message, "success");
  ASSERT_TRUE(result->Data);
  EXPECT_EQ((*result->Data)["server_addr"], "127.0.0.1");
  // The reply names the HTTPS port in both runs, also when the question was asked over plain HTTP.
  EXPECT_EQ((*result->Data)["http_port"], peer_.https);
  EXPECT_TRUE((*result->Data)["encrypt"].is_boolean());
  EXPECT_TRUE((*result->Data)["val"].is_string());
  EXPECT_TRUE(console.Contains("\n状态码 : 200"));

  // A refusal by the service arrives with its own code and text, unlike the local 10000 used when
  // no usable reply came.
  const auto unknown = Post(Url("/api/v2/get-server-addr"),
                            nlohmann::ordered_json{{"game_id", 1}, {"key", "bod_ndefz_diluno"}});
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->Code, 2);
  EXPECT_EQ(unknown->Message, "unknown game id");

  // An HTTP error status ends in the same 10000 as an unreadable reply.
  const auto failed = Post(Url("/test/status/500"), std::nullopt);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->Code, 10000);
  EXPECT_FALSE(failed->Data);
}

// The server-address reply is held to the service limit: a server that declares a huge length is
// refused before its body is read, and one that streams without end is cut at the limit, long
// before the time-out, with the client's memory where it was.
TEST_F(YQNetworkTestBase, AServiceReplyAboveTheLimitIsRefused) {
  test_support::LoopbackHttpServer hostile(dir.Path());
  // 4ull << 30 is 4294967296, the size that the expected message repeats. The endless stream has
  // no announced size in its message, so there the limit takes effect while the body is being
  // read.
  hostile.SetStream("/declares", 4ull << 30, test_support::LoopbackHttpServer::kEndless);
  hostile.SetStream("/endless", 0, test_support::LoopbackHttpServer::kEndless);
  const std::string limit = std::to_string(YQNetwork::MaxReplyBytes);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/declares", "the server announces 4294967296 bytes; the body is larger than " + limit + " bytes"},
      {"/endless", "the body is larger than " + limit + " bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Created anew for each case and before the request, so the growth covers that one exchange.
    const test_support::PeakResidentGrowth growth;
    const auto start = std::chrono::steady_clock::now();
    const auto result = Post(hostile.Url(c.path), nlohmann::ordered_json{{"game_id", 9999}});
    ASSERT_TRUE(result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(YQNetwork::PostTimeoutSeconds))
        << "ended by the limit, not by the time-out";
    EXPECT_EQ(result->Code, 10000);
    EXPECT_FALSE(result->Data);
    EXPECT_TRUE(console.Contains(c.reason)) << "the failure names the limit";
    // 16ll << 20 is 16777216 bytes, a small fraction of the 4 GiB that the first server declares.
    EXPECT_LT(growth.Bytes(), 16ll << 20);
  }
}

TEST_P(YQNetworkTest, OfflineCallsBackAtOnce) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::optional<YQHttpResult> result;
  // Calls PostJson directly because Post would tick frames. The result has to be there when the
  // call returns, with no frame in between.
  YQNetwork::Instance()->PostJson(Url("/api/v2/get-server-addr"), std::nullopt,
                                  [&](const YQHttpResult& r) { result = r; });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Code, 10000);
  EXPECT_EQ(result->Message, "Net error");
}

TEST_P(YQNetworkTest, DownloadsReplaceTheFileWholeAndFailuresLeaveIt) {
  // The folder "sub" does not exist yet, so the download has to create it.
  const auto path = dir.Path() / "sub" / "file.bin";
  const auto ok = Download(Url("/test/bytes/3000"), path);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->Code, 0);
  EXPECT_EQ(ok->Message, "Success");
  EXPECT_EQ(std::filesystem::file_size(path), 3000u);

  const auto missing = Download(Url("/test/status/404"), path);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Code, 10000);
  // The size of the first download shows that the 404 neither emptied nor replaced the file.
  EXPECT_EQ(std::filesystem::file_size(path), 3000u);

  // Nothing is left beside the file.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    (void)entry;
    ++entries;
  }
  // A temporary file left by either the successful or the failed download would make this 2.
  EXPECT_EQ(entries, 1u);

  // A file that cannot be written is reported as a failure (its folder is a regular file).
  const auto blocked = dir.Path() / "plain";
  std::ofstream(blocked) << "x";
  const auto unwritable = Download(Url("/test/bytes/10"), blocked / "file.bin");
  ASSERT_TRUE(unwritable);
  EXPECT_NE(unwritable->Code, 0);
  // A failure to write has its own code, apart from the 10000 of a failed transfer.
  EXPECT_EQ(unwritable->Code, 10005);
  EXPECT_EQ(ReadFile(blocked), "x");
}

TEST_F(YQNetworkTestBase, WatchReportsTheNetworkTypeEverySecond) {
  std::vector<NetworkType> seen;
  YQNetwork::Instance()->WatchNetworkType([&](NetworkType type) { seen.push_back(type); });
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // 80 frames of 1/64 s are 1.25 s, enough for the first report at one second. The next two rounds
  // of 64 frames end at 2.25 s and 3.25 s. The extra quarter keeps each change of reachability
  // away from the moment of a report, and exactly three reports show that none is made on
  // registering.
  player.Tick(80, 1.0 / 64);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  player.Tick(64, 1.0 / 64);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  player.Tick(64, 1.0 / 64);
  EXPECT_EQ(seen, (std::vector<NetworkType>{NetworkType::WWAN, NetworkType::Wifi, NetworkType::None}));
}

TEST_F(YQNetworkTestBase, FileHelpers) {
  const auto file = dir.Path() / "a.txt";
  std::ofstream(file) << "abc";
  EXPECT_EQ(YQFileUtil::FileMd5(file), "900150983cd24fb0d6963f7d28e17f72");
  // A missing file gives an empty digest and one logged exception; nothing is thrown at the
  // caller.
  EXPECT_EQ(YQFileUtil::FileMd5(dir.Path() / "missing"), "");
  EXPECT_EQ(console.Count(engine::LogType::Exception), 1u);

  const auto tree = dir.Path() / "tree";
  std::filesystem::create_directories(tree / "x" / "y");
  // A file two folders down makes sure that deletion works through a tree that is not empty.
  std::ofstream(tree / "x" / "y" / "f") << "1";
  YQFileUtil::DeletePath(tree);
  EXPECT_FALSE(std::filesystem::exists(tree));
  YQFileUtil::DeletePath(file);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Deleting a path that does not exist is accepted quietly; an exception here would fail the
  // test.
  YQFileUtil::DeletePath(dir.Path() / "none");
}

// Scripted replies of a devserver of the test's own.
class YQNetworkScriptedTest : public YQNetworkTestBase {
 protected:
  // The test's own server comes with its own authority. It can be trusted here because members are
  // constructed before SetUp runs, and the base's TearDown removes it again.
  void SetUp() override { own_.Get().TrustCa(); }
  void Script(const std::string& path, const nlohmann::json& fields) {
    nlohmann::json command = {{"cmd", "json_on"}, {"path", path}};
    // update merges the caller's fields into the command, so one helper serves both "reply" and
    // "body_text" scripts.
    command.update(fields);
    own_.Command(command);
  }
  http_test::OwnPeer own_;
};

TEST_F(YQNetworkScriptedTest, ReplyWithoutCodeStillDecodesItsData) {
  Script("/acct", {{"reply", {{"msg", "m"}, {"data", {{"k", "v"}}}}}});
  const auto result = Post(own_.Get().Https("/acct"), nlohmann::ordered_json{{"a", 1}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Code, 10000);
  EXPECT_EQ(result->Message, "m");
  ASSERT_TRUE(result->Data);
  EXPECT_EQ((*result->Data)["k"], "v");
  const auto log = own_.Command({{"cmd", "http_log"}})["requests"];
  // One entry in the log shows that the post went out once, with no repeat after a reply that
  // lacks a code.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["body_b64"], "eyJhIjoxfQ==");  // {"a":1}
}

TEST_F(YQNetworkScriptedTest, DownloadOfServiceReplies) {
  const auto path = dir.Path() / "new" / "f.json";
  std::filesystem::create_directories(path.parent_path());
  // Known old content lets each failure below prove that it left the file alone.
  std::ofstream(path) << "old";

  // The transfer itself succeeds. It is the non-zero code inside the JSON body that turns the
  // download into a failure and supplies its code and message.
  Script("/err", {{"body_text", R"({"code":3,"msg":"x"})"}});
  const auto refused = Download(own_.Get().Http("/err"), path);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Code, 3);
  EXPECT_EQ(refused->Message, "x");
  EXPECT_EQ(ReadFile(path), "old");

  // An empty body counts as a failure and does not replace the file with an empty one.
  Script("/empty", {{"body_text", ""}});
  const auto empty = Download(own_.Get().Http("/empty"), path);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Code, 10005);
  EXPECT_EQ(empty->Message, "Unknown error");
  EXPECT_EQ(ReadFile(path), "old");

  Script("/good", {{"body_text", R"({"code":0,"msg":"fine"})"}});
  const auto good = Download(own_.Get().Http("/good"), path);
  ASSERT_TRUE(good);
  EXPECT_EQ(good->Code, 0);
  // The message is taken from the downloaded JSON; a body of plain bytes gets "Success" instead.
  // The JSON is still saved unchanged as the file's content.
  EXPECT_EQ(good->Message, "fine");
  EXPECT_EQ(ReadFile(path), R"({"code":0,"msg":"fine"})");
}

// What a hostile service writes into its reply reaches the terminal escaped: it can neither clear
// the screen nor forge a log line of its own. A long reply shows its length and a prefix only.
TEST_F(YQNetworkScriptedTest, HostileReplyReachesTheTerminalEscaped) {
  // ESC [2J clears a terminal and ESC ]0; up to BEL sets its title; the line break is there to
  // start a forged log line.
  const std::string hostile = "{\"code\":1,\"msg\":\"\x1b[2J\x1b]0;owned\x07\r\nLog: forged\"}";
  Script("/hostile", {{"body_text", hostile}});
  // Echo has to be on and the capture started before the post, or its console lines would not be
  // in the captured text. Echo goes off again before the first assertion, so a failing one cannot
  // leave it on.
  engine::Console::SetEcho(true);
  testing::internal::CaptureStderr();
  const auto result = Post(own_.Get().Https("/hostile"), nlohmann::ordered_json{{"a", 1}});
  const std::string terminal = testing::internal::GetCapturedStderr();
  engine::Console::SetEcho(false);
  ASSERT_TRUE(result);
  // Raw control bytes are not JSON: the reply is refused, and the terminal is told why.
  EXPECT_EQ(result->Code, 10000);
  EXPECT_NE(terminal.find("club-client: the service at " + own_.Get().Https("/hostile") +
                          " answered with something that is not JSON"),
            std::string::npos)
      << terminal;
  // Each control byte appears as a backslash, x and two hex digits, so the forged line stays
  // inside the quoted reply. The line break at the end is the log's own.
  EXPECT_NE(terminal.find("[HTTP] response : {\"code\":1,\"msg\":\"\\x1B[2J\\x1B]0;owned\\x07\\x0D\\x0ALog: forged\"}\n"),
            std::string::npos)
      << terminal;
  EXPECT_EQ(terminal.find('\x1b'), std::string::npos);
  EXPECT_EQ(terminal.find('\r'), std::string::npos);
  EXPECT_EQ(terminal.find("\nLog: forged"), std::string::npos);

  // The enciphered text is not JSON, which does not matter: this part looks at how a long reply is
  // logged, not at its result.
  const std::string data = Enciphered(std::string(4000, 'x'));
  const std::string whole = R"({"code":0,"data":")" + data + "\"}";
  Script("/long", {{"body_text", whole}});
  console.Clear();
  ASSERT_TRUE(Post(own_.Get().Https("/long"), nlohmann::ordered_json{{"a", 1}}));
  // The log keeps the first 64 characters and the length of the whole reply, counted in its
  // enciphered form.
  EXPECT_EQ(console.CountContaining("[HTTP] response : " + whole.substr(0, 64) + "... (" +
                                    std::to_string(whole.size()) + " bytes)"),
            1u);
  EXPECT_FALSE(console.Contains(data));
}

// A reply that is JSON but unusable names what is wrong: a number beyond a double names its
// field (not the JSON reader's own text), an object without "code" names the missing field.
TEST_F(YQNetworkScriptedTest, AnUnusableReplyNamesTheFieldAtFault) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"GameId": 1e400})", "its \"GameId\" holds the number 1e400, beyond a 64-bit floating-point number"},
      {R"({"code": 0, "data": [-1e999]})", "its \"data\" holds the number -1e999, beyond a 64-bit floating-point number"},
      {"{}", "it has no \"code\""},
      {R"({"msg": "fine", "data": "x"})", "it has no \"code\""},
  };
  for (const auto& [body, reason] : cases) {
    // Each round scripts the same path again, so the newest body is the one that answers.
    Script("/unusable", {{"body_text", body}});
    // Without clearing, lines from earlier rounds would count towards this one; the two rows
    // without a code expect the same text.
    console.Clear();
    const auto result = Post(own_.Get().Https("/unusable"), nlohmann::ordered_json{{"a", 1}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Code, 10000) << body;
    EXPECT_EQ(console.CountContaining("club-client: the service at " + own_.Get().Https("/unusable") +
                                      " answered with an unusable reply: " + reason),
              1u)
        << body;
    // The JSON library starts its exception texts with this word, so finding it would mean that
    // its raw message had reached the log.
    EXPECT_FALSE(console.Contains("json.exception")) << body;
  }
}

}  // namespace
