/*
 * Tests the upload of log records to a loopback HTTP server, in a form with worker threads and a
 * form driven by frames, together with the log manager that feeds them. Records go from Log into a
 * queue, are posted as a form field of JSON, and in the threaded form return to the queue on
 * failure or move to a cache file on Stop. Reachability passes from the engine to the workers
 * through a behaviour that copies it at each frame, so tests must tick the player for a change to
 * take effect. Workers run in real time, hence the polling with deadlines and the short sleeps.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/time/EngineClock.h"
#include "core/log/LogClient.h"
#include "core/log/LogClientNoThread.h"
#include "core/log/LogFileWriter.h"
#include "core/log/LogHelper.h"
#include "core/log/LogManager.h"
#include "core/thread/ThreadReaper.h"
#include "core/thread/WorkerThread.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackHttpServer.h"

namespace club::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

using test_support::ReadFile;

// Web-form decoding of one field value.
std::string FormDecode(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' is decoded when two characters follow it; nearer the end it is kept as it stands. For
    // "a%2Bb" the escape at index 1 reads "2B" as 0x2B, a '+', then i moves to 3 and the loop goes
    // on with 'b'. The decoded '+' is not looked at again, so it does not turn into a space.
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// 2025-03-02 09:05:03.007 UTC.
const auto Instant = std::chrono::system_clock::time_point(std::chrono::milliseconds(1740906303007LL));

class LogClientTest : public CoreFixture {
 protected:
  // The base class is constructed first, so its data folder exists by the time the server takes
  // the path.
  LogClientTest() : server(dataDir.Path()) {}

  void SetUp() override {
    CoreFixture::SetUp();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // Reachability and platform are set through static calls and would carry over into the next
  // test, so both are put back here, even when an assertion has ended the test early.
  void TearDown() override {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Application::SetPlatform(savedPlatform);
    CoreFixture::TearDown();
  }

  // Ticks frames (the behaviour copies the reachability, the no-thread form's requests advance)
  // until the condition holds or five seconds have passed.
  bool TickUntil(const std::function<bool()>& done) {
    // The condition is tested before the deadline and before the first tick, so one that already
    // holds returns without moving a frame. The sleep gives worker threads and the server real
    // time to progress, which ticking alone would not.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      player.Tick(1, 0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::string FileLog() {
    LogManager& logs = *LogManager::GetInstance();
    const auto path = LogFileWriter::CurrentPath(logs.GetFilePathBase());
    // The writer is closed before the read so that the file is complete. Tests therefore call this
    // at the end, after the clients have logged what they are going to log.
    if (const auto writer = logs.GetShared().Writer()) writer->Close();
    return ReadFile(path);
  }

  // A started threaded client of one worker with a 1 s time-out, posting to "/log".
  std::unique_ptr<LogClient> Started(int cacheLines = 0, int queueLimit = 100) {
    // The arguments follow the order of Clamp: workers, time-out, interval, flush interval, cache
    // lines, queue limit. The URL below has a trailing slash on purpose; the client drops it and
    // posts to "/log".
    auto client = std::make_unique<LogClient>(1, 1000, 10, 1000, cacheLines, queueLimit);
    client->Init(server.Url("/log/"), "app-7", {});
    client->SetDeviceInfo("bench phone", "id-1");
    return client;
  }

  // Read while the fixture is constructed, before a test body can change the platform.
  const engine::RuntimePlatform savedPlatform = engine::Application::GetPlatform();
  test_support::LoopbackHttpServer server;
};

TEST_F(LogClientTest, SettingsAreClampedIntoTheirRanges) {
  const struct {
    // The inputs are in the order of the six settings. The first row lies at or under the lower
    // bounds (a time-out of -82 becomes 1000), the second lies above the upper ones (9 workers
    // become 4), and the third is inside and passes unchanged.
    int in[6];
    LogClient::Settings out;
  } cases[] = {
      {{1, -82, -18, 7, -76, -95}, {1, 1000, 10, 1000, 0, 0}},
      {{9, 9000, 2000, 70000, 20000, 20000}, {4, 8000, 1000, 60000, 10000, 10000}},
      {{2, 3000, 50, 5000, 10, 7}, {2, 3000, 50, 5000, 10, 7}},
  };
  for (const auto& c : cases) {
    const auto s = LogClient::Clamp(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], c.in[5]);
    EXPECT_EQ(s.workers, c.out.workers);
    EXPECT_EQ(s.timeoutMs, c.out.timeoutMs);
    EXPECT_EQ(s.intervalMs, c.out.intervalMs);
    EXPECT_EQ(s.flushIntervalMs, c.out.flushIntervalMs);
    EXPECT_EQ(s.cacheLineLimit, c.out.cacheLineLimit);
    EXPECT_EQ(s.queueLimit, c.out.queueLimit);
  }
}

TEST_F(LogClientTest, InitMakesTheClientOfItsMode) {
  engine::SystemInfo::SetDeviceName("bench phone");
  LogManager& logs = *LogManager::GetInstance();
  const struct {
    bool noThread;
    const char* object;
  } modes[] = {{false, "LogClient"}, {true, "LogClient_NoThread"}};
  for (const auto& mode : modes) {
    LogManager::InitOptions options;
    options.appId = "club-client";
    options.serverUrl = server.Url("/log");
    options.serverAppId = "app-7";
    options.noThread = mode.noThread;
    options.modeNames = {{5, "Shop"}};
    logs.Init(options);
    const auto uploader = logs.GetShared().Uploader();
    if (mode.noThread) {
      // The pointer stays valid because the local uploader shares ownership for the rest of the
      // loop body.
      const auto* client = dynamic_cast<LogClientNoThread*>(uploader.get());
      ASSERT_NE(client, nullptr);
      EXPECT_EQ(client->GetGameObject()->GetName(), mode.object);
    } else {
      const auto* client = dynamic_cast<LogClient*>(uploader.get());
      ASSERT_NE(client, nullptr);
      EXPECT_EQ(client->GetGameObject()->GetName(), mode.object);
      EXPECT_TRUE(client->IsRunning());
      const LogClient::Settings& s = client->GetSettings();
      // The options set none of these, and the values are the lower ends of the clamped ranges: no
      // cache, and a queue limit of 0, which still holds one record.
      EXPECT_EQ(s.workers, 1);
      EXPECT_EQ(s.timeoutMs, 1000);
      EXPECT_EQ(s.intervalMs, 10);
      EXPECT_EQ(s.flushIntervalMs, 1000);
      EXPECT_EQ(s.cacheLineLimit, 0);
      EXPECT_EQ(s.queueLimit, 0);
    }
    EXPECT_EQ(logs.GetLogModeName(LogManager::LogMode_Type_Engine), "Engine");
    EXPECT_EQ(logs.GetLogModeName(LogManager::LogMode_Type_Engine_Net), "EngineNet");
    EXPECT_EQ(logs.GetLogModeName(LogManager::LogMode_Type_Conf), "Conf");
    EXPECT_EQ(logs.GetLogModeName(5), "Shop");
  }
  // Each Init stops the client before: only the newest object stays.
  player.Tick(1, 0.02f);
  // The lookup follows a frame, so the old object need not be gone at the moment Init returns.
  EXPECT_EQ(engine::GameObject::Find("LogClient"), nullptr);
  EXPECT_NE(engine::GameObject::Find("LogClient_NoThread"), nullptr);
}

TEST_F(LogClientTest, AClientWithoutServerOrIdStaysStopped) {
  // The start-up's defaults are empty: its client logged the first line already.
  EXPECT_FALSE(dynamic_cast<LogClient&>(*LogManager::GetInstance()->GetShared().Uploader()).IsRunning());
  const struct {
    std::string url;
    std::string appId;
  } cases[] = {{"", "app-7"}, {"http://127.0.0.1:1/log", ""}};
  for (const auto& c : cases) {
    LogClient client(1, 1000, 10, 1000, 0, 5);
    client.Init(c.url, c.appId, {});
    EXPECT_FALSE(client.IsRunning());
    client.Log("trace", {{"level", "PLOG_LEVEL_LOG"}});
    EXPECT_TRUE(client.QueuedRecords().empty()) << "a stopped client ignores records";
    // Stopping a client that did not start has to return normally.
    client.Stop();
  }
  const std::string text = FileLog();
  EXPECT_NE(text.find("][PLOG_LEVEL_EXCEPTION]serverUrl must be valid\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("][PLOG_LEVEL_EXCEPTION]appid must be valid\r\n"), std::string::npos) << text;
  EXPECT_EQ(server.TotalRequests(), 0);
}

TEST_F(LogClientTest, TheQueueKeepsItsLimitOfNewestRecords) {
  // Without internet the workers take nothing from the queue, so what is left depends on the limit
  // alone.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  const struct {
    int limit;
    // The oldest records give way: with limit 2, adding "3" drops "1". Limit 0 still keeps the
    // newest one.
    std::vector<std::string> kept;
  } cases[] = {{0, {"3"}}, {2, {"2", "3"}}, {5, {"1", "2", "3"}}};
  for (const auto& c : cases) {
    auto client = Started(0, c.limit);
    player.Tick(1, 0.02f);
    for (const char* content : {"1", "2", "3"}) client->Log("trace", {{"content", content}});
    // A record without a type or without pairs is ignored. Under limit 5 there would be room for
    // both, so the unchanged list shows that they were refused and not pushed out.
    client->Log("", {{"content", "no type"}});
    client->Log("trace", {});
    std::vector<std::string> kept;
    for (const std::string& record : client->QueuedRecords()) {
      kept.push_back(nlohmann::json::parse(record)["pairs"]["content"]);
    }
    EXPECT_EQ(kept, c.kept) << "limit " << c.limit;
    client->Stop();
  }
  EXPECT_EQ(server.TotalRequests(), 0) << "nothing is posted while the internet is not reachable";
}

TEST_F(LogClientTest, ARecordIsPostedAsAFormFieldOfJson) {
  // The wall clock is pinned and sampled before the record is logged, and frames are ticked
  // afterwards, so the record's time equals Instant to the millisecond.
  player.SetWallClockStart(Instant);
  EngineClock::Sample();
  server.SetReply("/log", {200, R"({"code":200,"msg":"ok"})"});
  auto client = Started();
  EXPECT_EQ(client->GetServerUrl(), server.Url("/log"));
  // The content holds characters with a meaning in a web form (space, '+', '&', '=') and the two
  // UTF-8 bytes of one letter, so a missing escape would change the decoded text.
  client->Log("trace", {{"level", "PLOG_LEVEL_ERROR"}, {"content", "[Flog]a b+c&d=\xC3\xA9"}});
  ASSERT_TRUE(TickUntil([&] { return client->GetSentCount() == 1; }));

  EXPECT_EQ(server.LastHeader("/log", "content-type"), "application/x-www-form-urlencoded");
  const std::string body = server.LastBody("/log");
  ASSERT_EQ(body.rfind("data=", 0), 0u) << body;
  // The search starts at 5 to step over "data=", whose own '=' would otherwise match.
  EXPECT_EQ(body.find_first_of(" &=", 5), std::string::npos) << "the record is encoded: " << body;
  // The ordered form keeps keys as they were sent. The plain json type sorts them, which would put
  // "content" before "level" and break the comparison of the dumped pairs.
  const auto record = nlohmann::ordered_json::parse(FormDecode(body.substr(5)));
  EXPECT_TRUE(
      std::regex_match(record["guid"].get<std::string>(),
                       std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << record["guid"];
  EXPECT_EQ(record["appid"], "app-7");
  EXPECT_EQ(record["device_name"], "bench phone");
  EXPECT_EQ(record["device_id"], "id-1");
  EXPECT_EQ(record["time"], 1740906303007LL);
  EXPECT_EQ(record["type"], "trace");
  EXPECT_EQ(record["pairs"].dump(), R"({"level":"PLOG_LEVEL_ERROR","content":"[Flog]a b+c&d=é"})");
  client->Stop();
}

TEST_F(LogClientTest, OnlyAnAnswerOf200WithCode200IsASuccess) {
  // Success needs both the HTTP status and the code inside the body to be 200, so rows two and
  // three each break one of them. The last body, 20000 spaces, runs past the 16384 bytes the
  // client is willing to read.
  const struct {
    int status;
    std::string body;
    bool success;
    const char* logged;
  } cases[] = {
      {200, R"({"code":200})", true, ""},
      {200, R"({"code":500})", false, "LogClient post failed: the reply's code is not 200"},
      {500, R"({"code":200})", false, "LogClient post failed: status 500"},
      {200, "garbled{", false, "LogClient post failed: the reply is no JSON object"},
      {200, std::string(20000, ' '), false, "LogClient post failed: read data more than buffer size:"},
  };
  for (const auto& c : cases) {
    server.SetReply("/log", {c.status, c.body});
    auto client = Started();
    // The server lives through the whole loop and keeps counting, so each row compares with its
    // own starting count.
    const int before = server.Requests("/log");
    client->Log("trace", {{"content", "x"}});
    ASSERT_TRUE(TickUntil([&] { return server.Requests("/log") == before + 1; }));
    // A failure puts the record back and waits the time-out (1 s) before the next try.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(client->QueuedRecords().size(), c.success ? 0u : 1u) << c.status << " " << c.body.substr(0, 20);
    EXPECT_EQ(server.Requests("/log"), before + 1) << "no second post within the time-out";
    // The cache is off in this client, so a record left over from a failed row does not turn up in
    // the next one.
    client->Stop();
  }
  const std::string text = FileLog();
  for (const auto& c : cases) {
    if (!c.success) {
      EXPECT_NE(text.find(c.logged), std::string::npos) << c.logged << "\n" << text;
    }
  }
  EXPECT_NE(text.find(",16384\r\n"), std::string::npos) << "the buffer stops at its limit";
}

TEST_F(LogClientTest, ARefusedServerFailsThePostAndKeepsTheRecord) {
  LogClient client(1, 1000, 10, 1000, 0, 5);
  client.Init("http://127.0.0.1:1/log", "app-7", {});
  client.Log("trace", {{"content", "x"}});
  // No frame is ticked here: the reachability was handed over when the behaviour got its target,
  // so the worker can try at once. The wait is shorter than the 1 s pause after a failure, which
  // keeps the record in the queue when it is counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(client.QueuedRecords().size(), 1u);
  client.Stop();
  EXPECT_NE(FileLog().find("LogClient post failed: ConnectFailure"), std::string::npos);
}

// The frame-driven part of the client: its behaviour hands the engine's reachability over when it
// gets its target and then at every frame, each kind of reachability as reachable or not.
TEST_F(LogClientTest, TheBehaviourCopiesTheReachabilityAtOnceAndEveryFrame) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Starts as false so that the first check proves a copy was made inside SetTarget.
  auto reachable = std::make_shared<std::atomic<bool>>(false);
  auto* behaviour = engine::GameObject::Create("holder")->AddComponent<LogClientBehaviour>();
  behaviour->SetTarget(reachable);
  EXPECT_TRUE(reachable->load()) << "at once";
  // The expected values alternate, starting from the true set above. The check before each tick
  // relies on this: two equal rows in a row would make it fail.
  const std::pair<engine::NetworkReachability, bool> states[] = {
      {engine::NetworkReachability::NotReachable, false},
      {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
      {engine::NetworkReachability::NotReachable, false},
      {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true},
  };
  for (const auto& [state, expected] : states) {
    engine::Application::SetInternetReachability(state);
    EXPECT_NE(reachable->load(), expected) << "not before the frame";
    player.Tick(1, 0.02f);
    EXPECT_EQ(reachable->load(), expected) << static_cast<int>(state);
  }
}

TEST_F(LogClientTest, NothingIsPostedUntilTheInternetIsReachable) {
  server.SetReply("/log", {200, R"({"code":200})"});
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  auto client = Started();
  player.Tick(1, 0.02f);
  client->Log("trace", {{"content", "x"}});
  // At an interval of 10 ms this leaves time for many rounds of the worker, so a post that ignored
  // the reachability would show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(server.Requests("/log"), 0);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The behaviour hands the change over at the next frame.
  ASSERT_TRUE(TickUntil([&] { return server.Requests("/log") == 1; }));
  client->Stop();
}

TEST_F(LogClientTest, TheCacheCarriesRecordsIntoTheNextRun) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  const auto path = LogClient::CachePath();
  {
    auto first = Started(10);
    player.Tick(1, 0.02f);
    for (const char* content : {"1", "2", "3"}) first->Log("trace", {{"content", content}});
    // Stop writes the records still queued to the cache file, one per line, up to the 10 lines
    // this client may cache.
    first->Stop();
  }
  const std::string cached = ReadFile(path);
  ASSERT_EQ(std::count(cached.begin(), cached.end(), '\n'), 3) << cached;
  // The quotes belong to the search: a bare 3 or 1 could match a digit in the guid or the time.
  EXPECT_LT(cached.find("\"3\""), cached.find("\"1\"")) << "the newest first";

  // The next run reads it back, then posts it and removes the file once nothing waits.
  auto second = Started(10);
  // The file is read back after the start and not necessarily inside Init, so the test waits for
  // the three records. They must be in the queue before the internet comes back, or posting could
  // begin while they are being counted.
  ASSERT_TRUE(TickUntil([&] { return second->QueuedRecords().size() == 3; }));
  server.SetReply("/log", {200, R"({"code":200})"});
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(TickUntil([&] { return second->GetSentCount() == 3; }));
  // Stopping first lets the client finish with the file before its absence is checked.
  second->Stop();
  EXPECT_EQ(server.Requests("/log"), 3);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LogClientTest, ABrokenCacheFileIsReadWithinItsBounds) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  const auto path = LogClient::CachePath();
  const std::string good = R"({"type":"trace","pairs":{"content":"kept"}})";
  // The temporary stream closes at the end of this statement, before the client opens the file. It
  // holds four good lines, the first padded with blanks and the last without a line end, around an
  // empty, a broken and an over-long one. With a limit of 3, three good lines are loaded; the bad
  // ones use up none of that limit.
  std::ofstream(path, std::ios::binary) << "  " << good << "  \r\n\n{broken\n"
                                        << std::string(LogClient::CacheLineMaxBytes + 10, 'x') << "\n"
                                        << good << "\n"
                                        << good << "\n"
                                        << good;
  auto client = Started(3);
  ASSERT_TRUE(TickUntil([&] { return client->QueuedRecords().size() == 3; }));
  // Records come back trimmed but otherwise unchanged: no guid or app id is added to a cached
  // line.
  for (const std::string& record : client->QueuedRecords()) EXPECT_EQ(record, good);
  client->Stop();
  EXPECT_NE(FileLog().find("skipped 1 over-long and 1 broken lines"), std::string::npos);
}

TEST_F(LogClientTest, StopReturnsWithinTheTimeOutFromAHungServer) {
  server.SetHang(true);
  auto client = Started();
  client->Log("trace", {{"content", "x"}});
  // Stopping earlier could find the worker idle; waiting for the request puts it inside the hung
  // call.
  ASSERT_TRUE(TickUntil([&] { return server.Requests("/log") == 1; }));
  const auto begin = std::chrono::steady_clock::now();
  client->Stop();
  const auto took = std::chrono::steady_clock::now() - begin;
  // The bound is the 1 s time-out plus half a second of slack for a busy machine.
  EXPECT_LT(took, std::chrono::milliseconds(1500)) << "the time-out is 1 s";
  EXPECT_FALSE(client->IsRunning());
  // The client is destroyed while a worker may still be in its request, so the worker must not
  // depend on the client object. The server is released afterwards so that the request can end.
  client.reset();
  server.SetHang(false);
  // A worker still inside its request was handed to the reaper, which joins it once it ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ThreadReaper::Instance().Count() > 0 && std::chrono::steady_clock::now() < deadline) {
    ThreadReaper::Instance().Reap();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ThreadReaper::Instance().Count(), 0u);
}

TEST_F(LogClientTest, TheNoThreadFormPostsFromATaskAndIgnoresTheReply) {
  // The reply is a failure on purpose, so that a retry would show as a third request.
  server.SetReply("/log", {500, "no"});
  LogManager& logs = *LogManager::GetInstance();
  LogManager::InitOptions options;
  options.appId = "club-client";
  options.noThread = true;
  logs.Init(options);
  // The reference lives as long as the manager keeps this uploader, so the manager must not be
  // given another one below.
  auto& client = dynamic_cast<LogClientNoThread&>(*logs.GetShared().Uploader());
  client.Log("trace", {{"content", "before the address"}});
  player.Tick(3, 0.02f);
  EXPECT_EQ(server.TotalRequests(), 0) << "ignored until a server address is set";

  // Init is called again on the same object, this time with an address; the record logged before
  // it is not sent later.
  client.Init(server.Url("/log/"), "app-7", {});
  client.SetDeviceInfo("bench phone", "id-1");
  client.Log("trace", {{"content", "main"}});
  // The thread is joined at once, so "main" is logged before "worker" and the order of the bodies
  // can be compared.
  std::thread([&client] { client.Log("trace", {{"content", "worker"}}); }).join();
  ASSERT_TRUE(TickUntil([&] { return server.Requests("/log") == 2; }));
  std::vector<std::string> contents;
  for (const std::string& body : server.Bodies("/log")) {
    ASSERT_EQ(body.rfind("data=", 0), 0u);
    const auto record = nlohmann::json::parse(FormDecode(body.substr(5)));
    EXPECT_EQ(record["appid"], "app-7");
    EXPECT_EQ(record["device_id"], "id-1");
    contents.push_back(record["pairs"]["content"]);
  }
  EXPECT_EQ(contents, (std::vector<std::string>{"main", "worker"}));
  EXPECT_EQ(server.LastHeader("/log", "content-type"), "application/x-www-form-urlencoded");
  player.Tick(10, 0.02f);
  EXPECT_EQ(server.Requests("/log"), 2) << "a failed answer is not retried";

  client.Stop();
  player.Tick(1, 0.02f);
  EXPECT_EQ(engine::GameObject::Find("LogClient_NoThread"), nullptr);
  // The object is still owned by the manager after Stop, so logging to it is valid and has no
  // effect.
  client.Log("trace", {{"content", "after stop"}});
  player.Tick(3, 0.02f);
  EXPECT_EQ(server.Requests("/log"), 2);
}

TEST_F(LogClientTest, OnIosTheCacheFolderIsKeptOutOfBackups) {
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  std::filesystem::path marked;
  LogClient with(1, 1000, 10, 1000, 0, 0);
  // The callback runs inside Init, so marked is already filled on the next line.
  with.Init(server.Url("/log"), "app-7", [&](const std::filesystem::path& folder) { marked = folder; });
  EXPECT_EQ(marked, LogClient::CachePath().parent_path());
  LogClient without(1, 1000, 10, 1000, 0, 0);
  // Without a callback Init goes on and logs an error. The count of 1 also shows that the client
  // with a callback logged none.
  without.Init(server.Url("/log"), "app-7", {});
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Error,
                              "LogClient RuntimePlatform is IPhonePlayer, but iOSSetNoBackupFlag is null "),
      1u);
  with.Stop();
  without.Stop();
}

// The records handed to the upload client, read once the threads that log are joined.
struct Recorder : ILogUploader {
  void Init(const std::string&, const std::string&, const NoBackupCallback&) override {}
  void SetDeviceInfo(std::string, std::string) override {}
  void Log(const std::string& type, const Pairs& pairs) override {
    // Log can be called from a worker thread as well as from the test, so the list is changed
    // under the lock.
    const std::lock_guard lock(mutex);
    records.emplace_back(type, pairs);
  }
  void Stop() override {}
  std::mutex mutex;
  std::vector<std::pair<std::string, Pairs>> records;
};

TEST_F(LogClientTest, TheLogManagerSendsTraceRecordsWithTheLevelName) {
  auto recorder = std::make_shared<Recorder>();
  LogManager& logs = *LogManager::GetInstance();
  logs.Configure({}, -1, LogManager::LogOutput_Mode_Net, false);
  logs.SetUploader(recorder);
  LogHelper::Warning("disk low");
  // With the network output switched off the next line does not reach the uploader, although it
  // has a higher level than the warning that did.
  logs.SetOutput(LogManager::LogOutput_Mode_Net, false);
  LogHelper::Error("not sent");
  // Stops the test before records[0] is read from a list that might be empty.
  ASSERT_EQ(recorder->records.size(), 1u);
  EXPECT_EQ(recorder->records[0].first, "trace");
  EXPECT_EQ(recorder->records[0].second,
            (Pairs{{"level", "PLOG_LEVEL_WARNING"}, {"content", "[Flog]disk low"}}));
}

// An exception that ends a worker thread is captured as an unhandled exception while the capture
// is on, and is the thread's own failure line otherwise.
TEST_F(LogClientTest, TheCaptureTakesExceptionsThatEndAWorkerThread) {
  auto recorder = std::make_shared<Recorder>();
  LogManager& logs = *LogManager::GetInstance();
  logs.SetUploader(recorder);
  const auto failOnce = [] {
    WorkerThread worker("breaker", [](std::stop_token) { throw std::runtime_error("worker broke"); });
    // The wait ensures that the exception has ended the thread before Configure switches the
    // capture for the next run. A failed assertion leaves the lambda, not the test.
    ASSERT_TRUE(worker.WaitFinished(std::chrono::seconds(5)));
    worker.Release();
  };
  logs.Configure({}, -1, LogManager::LogOutput_Mode_Net, true);
  failOnce();
  logs.Configure({}, -1, LogManager::LogOutput_Mode_Net, false);
  failOnce();
  // The same failure is reported once per run, by one path or the other: with the capture on it
  // carries the thread name after "=>", with it off it is an ordinary log line that begins with
  // the thread name.
  EXPECT_EQ(recorder->records,
            (std::vector<std::pair<std::string, Pairs>>{
                {"trace", {{"level", "PLOG_LEVEL_EXCEPTION"}, {"content", "[UnhandledException]worker broke=>thread breaker"}}},
                {"trace", {{"level", "PLOG_LEVEL_EXCEPTION"}, {"content", "[Flog]thread breaker failed: worker broke"}}}}));
}

}  // namespace
}  // namespace club::test
