// The content update through the real club-client process: the devserver answers the server-address
// request with an update control, a real nginx serves what contentpack made, and the client installs,
// checks versions and runs the package road on its own data folder, printing its captions.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/crypto/Crc32.h"
#include "tests/support/FileBytes.h"
#include "tests/update/ClimbingArchive.h"
#include "tests/update/DamagedPackage.h"
#include "tests/net/DevServer.h"
#include "tests/platform/engine/web/LoopbackServers.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* EndLine = "the content update has ended";

using test_support::ReadFile;

using test_support::WriteFile;

std::string Readme(const std::string& package, int version) {
  return ReadmeOf(package, static_cast<std::uint32_t>(version));
}

// A 7z archive whose second entry climbs out of the target folder (our own writer refuses that).
std::string HostileArchive(const fs::path& path) {
  WriteArchiveOfPaths(path, {"lua/ok.txt", "../../escaped.txt"});
  return ReadFile(path);
}

// One club-client process on a data folder, its console in a file.
class Client {
 public:
  Client(const fs::path& dataDir, const fs::path& config)
      : log_(dataDir.parent_path() / ("client" + std::to_string(++runs_) + ".log")) {
    fs::create_directories(dataDir);
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::execl(CLUB_CLIENT, CLUB_CLIENT, "--data-dir", dataDir.c_str(), "--config", config.c_str(), "--fps", "200",
              "--seconds", "60", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Client() {
    if (pid_ > 0) Kill(SIGKILL);
  }
  // Waits until the console shows the text (or the process ends, or the time is up).
  bool WaitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(40)) {
    return WaitUntil([&] { return Output().find(text) != std::string::npos; }, limit);
  }
  bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(40)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || Exited()) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // SIGTERM: the orderly quit; the exit status (-1 when it did not end by itself).
  int Stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  void Kill(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  std::string Output() const { return ReadFile(log_); }

 private:
  bool Exited() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  static inline int runs_ = 0;
  fs::path log_;
  pid_t pid_ = -1;
  int status_ = -1;
};

// One content build (two resource steps, the second large enough to cut), one nginx serving it
// under several prefixes (slow, no ranges, corrupt, hostile), one devserver whose update control
// each case sets.
class ClientUpdateRoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new test_support::TempDir();
    ca_ = new TestCaHolder();
    nginx_ = new web_test::Nginx(ca_->ca,
                                 "    location /slow/ { limit_rate 300000; }\n"
                                 "    location /norange/ { max_ranges 0; }\n");
    const fs::path w = work_->Path();
    // The CTest fixture makes the content once for every case; a direct run makes its own.
    if (const char* made = std::getenv("CLUB_CLIENT_ROAD_CONTENT"); made != nullptr && fs::exists(made)) {
      content_ = made;
    } else {
      content_ = w / "out";
      const std::string command = std::string("sh ") + CLUB_SOURCE_DIR +
                                  "/tests/update/make_client_road_content.sh " + content_.string() + " " +
                                  CLUB_SOURCE_DIR + " " + CLUB_DEV_SETTINGS + " " + CLUB_BUNDLETOOL + " " +
                                  CLUB_TABLEPACK;
      ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const fs::path served = content_ / "server" / "114";
    for (const char* prefix : {"", "slow", "norange", "corrupt", "hostile", "damaged", "many"}) {
      fs::create_directories(nginx_->Root() / prefix);
      fs::copy(served, nginx_->Root() / prefix / "114", fs::copy_options::recursive);
    }
    // The corrupt copy: the first package with one byte changed (same size, other CRC).
    const fs::path corrupt = nginx_->Root() / "corrupt" / "114" / "10140001" / "androidBundle.7z";
    std::string bytes = ReadFile(corrupt);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    WriteFile(corrupt, bytes);
    // The hostile copy: a first package whose readme matches it, with an entry that leaves the folder.
    const fs::path hostile = nginx_->Root() / "hostile" / "114" / "10140001";
    const std::string evil = HostileArchive(w / "hostile.7z");
    WriteFile(hostile / "androidBundle.7z", evil);
    WriteFile(hostile / "readme.xml", Readme(evil, 10140001));

    // The damaged copy: the whole first step's folder, its last entry damaged, its readme matching.
    const fs::path damaged = nginx_->Root() / "damaged" / "114" / "10140001";
    const std::string package = DamagedPackage(Stage(10140001), w / "damaged.7z");
    WriteFile(damaged / "androidBundle.7z", package);
    WriteFile(damaged / "readme.xml", ReadmeOf(package, 10140001));
    // The many-files copy: the first step with thousands of small files more, so that moving the
    // package into place takes long enough to kill the client in the middle of it.
    const fs::path many = w / "many";
    fs::copy(Stage(10140001), many, fs::copy_options::recursive);
    for (int i = 0; i < ManyFiles; ++i) WriteFile(many / ManyFile(i), std::to_string(i));
    const fs::path manyPackage = nginx_->Root() / "many" / "114" / "10140001" / "androidBundle.7z";
    fs::remove(manyPackage);
    const std::string command = "cd '" + many.string() + "' && 7zz a -bd -y '" + manyPackage.string() + "' . > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    WriteFile(manyPackage.parent_path() / "readme.xml", Readme(ReadFile(manyPackage), 10140001));

    server_ = new DevServer({"--quiet"});
    json settings = json::parse(ReadFile(CLUB_DEV_SETTINGS));
    settings["PackagedFilesDir"] = (content_ / "packaged").string();
    settings["CaFile"] = server_->Ports()["ca"].get<std::string>();
    settings["ServerAddrUrl"] =
        "https://127.0.0.1:" + std::to_string(server_->Ports()["https"].get<int>()) + "/api/v2/get-server-addr";
    WriteFile(Config(), settings.dump());
  }
  static void TearDownTestSuite() {
    delete server_;
    delete nginx_;
    delete ca_;
    delete work_;
  }

  static fs::path Config() { return work_->Path() / "client.json"; }
  static fs::path Stage(int version) { return content_ / "stage" / std::to_string(version); }
  static constexpr int ManyFiles = 4000;
  static fs::path ManyFile(int i) { return fs::path("AssetBundle") / "many" / (std::to_string(i % 100)) / (std::to_string(i) + ".txt"); }

  // The update control contentpack made, offering steps up to `last`, its packages under `prefix`.
  static void OfferSteps(int last, const std::string& prefix = "") {
    std::string control = ReadFile(content_ / "server" / "update_control.xml");
    if (last < 10140002) {
      control = std::regex_replace(control, std::regex("data_version=\"10140002\""),
                                   "data_version=\"" + std::to_string(last) + "\"");
      control = std::regex_replace(control, std::regex("<res_info[^>]*to_version=\"10140002\"[^>]*/>"), "");
    }
    std::string base = nginx_->HttpUrl("/" + prefix);
    if (base.back() == '/') base.pop_back();
    const std::size_t at = control.find("{content}");
    if (at != std::string::npos) control.replace(at, 9, base);
    server_->Command({{"cmd", "set"}, {"update_control", control}});
  }

  static json Prefs(const fs::path& data) {
    const std::string text = ReadFile(data / "PlayerPrefs.json");
    return text.empty() ? json::object() : json::parse(text);
  }
  static std::int64_t PrefInt(const fs::path& data, const std::string& key) {
    const json prefs = Prefs(data);
    if (!prefs.contains("values") || !prefs["values"].contains(key)) return 0;
    return prefs["values"][key].value("i", 0);
  }
  static void SetPrefInt(const fs::path& data, const std::string& key, int value) {
    json prefs = Prefs(data);
    prefs["values"][key] = {{"i", value}};
    WriteFile(data / "PlayerPrefs.json", prefs.dump());
  }
  static fs::path BundleDir(const fs::path& data) { return data / "androidBundle" / "androidBundle"; }

  // The installed bundle folder holds every file of that version's stage copy, byte for byte.
  static void ExpectContentOf(int version, const fs::path& data) {
    for (const auto& entry : fs::recursive_directory_iterator(Stage(version))) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), Stage(version));
      ASSERT_TRUE(fs::exists(BundleDir(data) / relative)) << relative;
      EXPECT_EQ(ReadFile(BundleDir(data) / relative), ReadFile(entry.path())) << relative;
    }
  }

  struct TestCaHolder {
    web_test::TestCa ca;
  };
  static test_support::TempDir* work_;
  static inline fs::path content_;
  static TestCaHolder* ca_;
  static web_test::Nginx* nginx_;
  static DevServer* server_;
  test_support::TempDir run;
};
test_support::TempDir* ClientUpdateRoadTest::work_ = nullptr;
ClientUpdateRoadTest::TestCaHolder* ClientUpdateRoadTest::ca_ = nullptr;
web_test::Nginx* ClientUpdateRoadTest::nginx_ = nullptr;
DevServer* ClientUpdateRoadTest::server_ = nullptr;

TEST_F(ClientUpdateRoadTest, FirstStartInstallsChecksTheVersionAndRunsAPackageThenAnAppUpdateInstallsAgain) {
  OfferSteps(10140001);
  const fs::path data = run.Path() / "data";
  {
    Client client(data, Config());
    ASSERT_TRUE(client.WaitFor(EndLine)) << client.Output();
    EXPECT_EQ(client.Stop(), 0);
    const std::string out = client.Output();
    // The steps' captions, in the console as the player would see them on the screen.
    for (const char* line : {"local version = 0 AppVersion = 114", "[update] ", "Start CheckResVersion",
                             "load readme file success", "Downloading zip file", "unzip time", "100.00%"})
      EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_NE(out.find("quit after"), std::string::npos);
  }
  ExpectContentOf(10140001, data);
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140001);
  EXPECT_EQ(PrefInt(data, "ClientVersionKey"), 114);
  EXPECT_TRUE(fs::is_empty(data / "temp"));

  // The app was updated since: an older stored app version installs the packaged content again.
  SetPrefInt(data, "ClientVersionKey", 113);
  Client again(data, Config());
  ASSERT_TRUE(again.WaitFor(EndLine)) << again.Output();
  EXPECT_EQ(again.Stop(), 0);
  EXPECT_NE(again.Output().find("local version = 113 AppVersion = 114"), std::string::npos) << again.Output();
  ExpectContentOf(10140001, data);
  EXPECT_EQ(PrefInt(data, "ClientVersionKey"), 114);
}

TEST_F(ClientUpdateRoadTest, TwoPackagesInARowEndWithTheLastVersionsContent) {
  OfferSteps(10140002);
  const fs::path data = run.Path() / "data";
  Client client(data, Config());
  ASSERT_TRUE(client.WaitFor(EndLine)) << client.Output();
  EXPECT_EQ(client.Stop(), 0);
  const std::string out = client.Output();
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140002) << out;
  ExpectContentOf(10140002, data);
}

TEST_F(ClientUpdateRoadTest, ADownloadCutByKillingTheClientResumesInTheNextRun) {
  OfferSteps(10140002, "slow");
  const fs::path data = run.Path() / "data";
  const fs::path partial = data / "temp" / "androidBundle_10140002.7z";
  const std::uint64_t total = fs::file_size(nginx_->Root() / "114" / "10140002" / "androidBundle.7z");
  {
    Client client(data, Config());
    ASSERT_TRUE(client.WaitUntil([&] {
      std::error_code error;
      return fs::file_size(partial, error) > 400000 && !error;
    })) << client.Output();
    client.Kill(SIGKILL);
  }
  const std::uint64_t cut = fs::file_size(partial);
  ASSERT_LT(cut, total);

  OfferSteps(10140002);
  Client again(data, Config());
  ASSERT_TRUE(again.WaitFor(EndLine)) << again.Output();
  EXPECT_EQ(again.Stop(), 0);
  const std::string out = again.Output();
  // The downloader's worker logs to the file log of the data folder.
  std::string logs;
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file() && entry.path().extension() == ".log") logs += ReadFile(entry.path());
  std::smatch match;
  ASSERT_TRUE(std::regex_search(logs, match, std::regex("resuming at byte ([0-9]+)"))) << out << logs;
  EXPECT_GE(std::stoull(match[1].str()), cut) << "the second run goes on from the bytes on disk";
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140002) << out;
  ExpectContentOf(10140002, data);
  EXPECT_FALSE(fs::exists(partial));
}

TEST_F(ClientUpdateRoadTest, AServerThatIgnoresRangesGetsTheWholeBodyWritten) {
  OfferSteps(10140001, "norange");
  const fs::path data = run.Path() / "data";
  // A partial file that does not belong to the package: appended to, the check would fail.
  WriteFile(data / "temp" / "androidBundle_10140001.7z", std::string(1000, 'x'));
  Client client(data, Config());
  ASSERT_TRUE(client.WaitFor(EndLine)) << client.Output();
  EXPECT_EQ(client.Stop(), 0);
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140001) << client.Output();
  ExpectContentOf(10140001, data);
}

TEST_F(ClientUpdateRoadTest, ACorruptPackageIsRefusedAndNothingIsUnpacked) {
  OfferSteps(10140001, "corrupt");
  const fs::path data = run.Path() / "data";
  Client client(data, Config());
  ASSERT_TRUE(client.WaitFor("(-22515)")) << client.Output();
  EXPECT_EQ(client.Stop(), 0);
  EXPECT_NE(client.Output().find("file check error!!!!!"), std::string::npos);
  EXPECT_FALSE(fs::exists(BundleDir(data) / "AssetBundle" / "lua64" / "lua_logic.bundle") &&
               ReadFile(BundleDir(data) / "AssetBundle" / "lua64" / "lua_logic.bundle") ==
                   ReadFile(Stage(10140001) / "AssetBundle" / "lua64" / "lua_logic.bundle"))
      << "the package's content was not unpacked";
  EXPECT_TRUE(fs::is_empty(data / "temp")) << "the refused package is deleted";
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140000);
}

TEST_F(ClientUpdateRoadTest, AHostileArchiveIsRefusedAndWritesNothingOutsideTheBundleFolder) {
  OfferSteps(10140001, "hostile");
  const fs::path data = run.Path() / "data";
  Client client(data, Config());
  ASSERT_TRUE(client.WaitFor("ZipUpdateResEnd False -22514")) << client.Output();
  client.Stop();
  EXPECT_FALSE(fs::exists(data / "androidBundle" / "escaped.txt"));
  EXPECT_FALSE(fs::exists(data / "escaped.txt"));
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140000) << "a failed package stores no version";
}

// A package whose size and CRC match its readme but whose last entry is damaged: the road fails with
// -22514, says so on the screen instead of the completion line, and the installed content stays whole.
TEST_F(ClientUpdateRoadTest, APackageWithADamagedLastEntryLeavesTheInstalledContentWhole) {
  OfferSteps(10140001, "damaged");
  const fs::path data = run.Path() / "data";
  Client client(data, Config());
  ASSERT_TRUE(client.WaitFor(EndLine)) << client.Output();
  EXPECT_EQ(client.Stop(), 0);
  const std::string out = client.Output();
  EXPECT_NE(out.find("ZipUpdateResEnd False -22514"), std::string::npos) << out;
  EXPECT_NE(out.find("file error,please download again"), std::string::npos) << out;
  EXPECT_EQ(out.find("Resource update completed."), std::string::npos) << out;
  ExpectContentOf(10140000, data);
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140000);
  EXPECT_FALSE(fs::exists(data / "staging"));
  EXPECT_TRUE(fs::is_empty(data / "temp"));
}

// The client killed with SIGKILL while it moves a package into place: the next start puts the old
// content back whole (and the one after installs the package whole).
TEST_F(ClientUpdateRoadTest, AClientKilledDuringTheMoveFindsTheOldContentWholeAtTheNextStart) {
  OfferSteps(10140001, "many");
  const fs::path data = run.Path() / "data";
  const fs::path journal = data / "staging" / "journal.json";
  bool midMove = false;
  for (int attempt = 0; attempt < 3 && !midMove; ++attempt) {
    fs::remove_all(data);
    Client client(data, Config());
    // The package road logs its unpacking time before it checks the staged files and moves them.
    ASSERT_TRUE(client.WaitFor("unzip time", std::chrono::seconds(120))) << client.Output();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The first file it replaces has gone to the staging folder: the move has begun.
    while (!fs::exists(data / "staging" / "old") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    client.Kill(SIGKILL);
    // Some files moved and some not: the kill came in the middle of the move.
    midMove = ReadFile(journal).find("\"done\":false") != std::string::npos &&
              fs::exists(data / "staging" / "new" / ManyFile(ManyFiles - 1)) && fs::exists(data / "staging" / "old");
  }
  ASSERT_TRUE(midMove) << "the kill never landed during the move";

  OfferSteps(10140000);
  {
    Client again(data, Config());
    ASSERT_TRUE(again.WaitFor(EndLine, std::chrono::seconds(120))) << again.Output();
    EXPECT_EQ(again.Stop(), 0);
    EXPECT_NE(again.Output().find("content install: undid an interrupted install"), std::string::npos)
        << again.Output();
  }
  ExpectContentOf(10140000, data);
  for (int i = 0; i < ManyFiles; i += 397) EXPECT_FALSE(fs::exists(BundleDir(data) / ManyFile(i))) << i;
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140000);
  EXPECT_FALSE(fs::exists(data / "staging"));

  OfferSteps(10140001, "many");
  Client last(data, Config());
  ASSERT_TRUE(last.WaitFor(EndLine, std::chrono::seconds(120))) << last.Output();
  EXPECT_EQ(last.Stop(), 0);
  ExpectContentOf(10140001, data);
  for (int i = 0; i < ManyFiles; i += 397) EXPECT_TRUE(fs::exists(BundleDir(data) / ManyFile(i))) << i;
  EXPECT_EQ(PrefInt(data, "ResVersionKey"), 10140001);
}

}  // namespace
}  // namespace club::test
