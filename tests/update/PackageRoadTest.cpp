/*
 * Takes contentpack's real output along the whole update road: decipher and unpack the packaged
 * archive, then download, check and unpack update packages served by nginx. SetUpTestSuite builds
 * the content and starts the server once for all tests, so a test that alters a served file must
 * put it back. RunPackage is the road of one package, from download through check to unpacking and
 * deletion. The resume test uses separate processes instead, so that nothing but the file on disk
 * can carry over from one download to the next.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/LaunchSettings.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "tests/platform/engine/web/LoopbackServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "update/ArchiveExtraction.h"
#include "update/HttpFileDownloader.h"
#include "update/PackageFiles.h"

namespace fs = std::filesystem;

namespace {

using test_support::ReadFile;

using test_support::WriteFile;

// Polls every 2 ms and gives up with false once the limit has passed. The condition is tested
// before the deadline, so one that already holds returns true at once. The steady clock keeps
// changes of the system time from stretching or cutting the wait.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Takes the first `<element>digits</element>` in the text, so `<packageSize>1234</packageSize>`
// gives 1234. A missing or non-numeric element gives 0. The name goes into the pattern unescaped,
// so it must contain no regex characters.
std::uint64_t ReadmeValue(const std::string& readme, const std::string& element) {
  std::smatch match;
  const std::regex pattern("<" + element + ">([0-9]+)</" + element + ">");
  if (!std::regex_search(readme, match, pattern)) return 0;
  return std::stoull(match[1].str());
}

// Every file of the list is in the folder with its size and CRC-32.
void ExpectListMatches(const nlohmann::json& list, const fs::path& folder) {
  ASSERT_TRUE(list.contains("FileList"));
  // An empty list would let the loop below pass without checking a single file.
  ASSERT_FALSE(list["FileList"].empty());
  for (const auto& entry : list["FileList"]) {
    const fs::path file = folder / entry["DataPath"].get<std::string>();
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), entry["Size"].get<std::uint64_t>());
    EXPECT_EQ(club::PackageFiles::FileCrc32(file), entry["CRC"].get<std::uint32_t>());
  }
}

// contentpack's output over the sample tables and two small Lua trees (two resource steps), and
// nginx serving its server folder (with a slow location for the resume test).
class PackageRoadTest : public ::testing::Test {
 protected:
  // The order matters: nginx needs the CA, and contentpack needs nginx's address for --data-addr,
  // so the server starts first and its folder is filled after packing.
  static void SetUpTestSuite() {
    work_ = new test_support::TempDir();
    ca_ = new web_test::TestCa();
    // limit_rate is in bytes per second. A package of about 3,000,000 bytes then takes some 15
    // seconds, which leaves time to kill the download halfway.
    nginx_ = new web_test::Nginx(*ca_, "    location /slow/ { limit_rate 200000; }\n");
    const fs::path w = work_->Path();
    fs::copy(fs::path(CLUB_SOURCE_DIR) / "content" / "sample", w / "content", fs::copy_options::recursive);
    WriteFile(w / "content" / "lua" / "Main.lua", "function Main() end\n");
    WriteFile(w / "content" / "lua" / "Logic" / "Game.lua", "Game = {}\n");
    // The first step replaces the base Game.lua; the second step, v2, adds Big.lua.
    WriteFile(w / "v1" / "lua" / "Logic" / "Game.lua", "Game = {version = 1}\n");
    std::string big(3000000, '\0');  // incompressible, so the second package is large enough to cut
    std::uint32_t x = 1;
    // The arithmetic wraps modulo 2^32, and the top byte is used because the low bits of such a
    // generator repeat quickly. From the fixed start of 1 the first x is 1015568748, whose top
    // byte is 60, so the data is the same in every run.
    for (auto& c : big) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
    WriteFile(w / "v2" / "lua" / "Logic" / "Big.lua", big);
    const std::string command =
        std::string("/usr/bin/python3 ") + CLUB_SOURCE_DIR + "/tools/contentpack/contentpack.py --config " +
        CLUB_SOURCE_DIR + "/config/dev-settings.json --content " + (w / "content").string() + " --out " +
        (w / "out").string() + " --bundletool " + CLUB_BUNDLETOOL + " --tablepack " + CLUB_TABLEPACK +
        " --step 10140001=" + (w / "v1").string() + " --step 10140002=" + (w / "v2").string() +
        " --data-addr " + nginx_->HttpUrl("/");
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::copy(w / "out" / "server", nginx_->Root(), fs::copy_options::recursive);
    fs::create_directories(nginx_->Root() / "slow");
    // The same packages again under /slow/, where the rate limit applies.
    fs::copy(w / "out" / "server" / "114", nginx_->Root() / "slow" / "114", fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    // Deleted in the reverse order of creation, so the server goes before the CA it was built
    // with.
    delete nginx_;
    delete ca_;
    delete work_;
  }
  // The settings are static, so without this a PackagedFilesDir set by one test would still be
  // there in the next.
  void TearDown() override { engine::LaunchSettings::SetSettings(nlohmann::json::object()); }

  static fs::path Out() { return work_->Path() / "out"; }

  // Downloads, checks and unpacks the package of `version` into `bundle`; false when the check fails.
  static bool RunPackage(std::int64_t version, const fs::path& temp, const fs::path& bundle,
                         const std::string& prefix = "/") {
    // Version 10140001 with the default prefix gives /114/10140001; with /slow/ it would give
    // /slow/114/10140001.
    const std::string folder = prefix + "114/" + std::to_string(version);
    // Read straight from the server's root folder, so the expected size and CRC do not depend on
    // the download being tested.
    const std::string readme = ReadFile(nginx_->Root() / ("114/" + std::to_string(version)) / "readme.xml");
    const fs::path package = club::PackageFiles::VersionedPackagePath(temp, "androidBundle", version);
    club::PackageFiles::RemoveStalePackages(temp, "androidBundle", version);
    club::HttpFileDownloader downloader;
    downloader.StartDownload(nginx_->HttpUrl(folder + "/androidBundle.7z"), package);
    EXPECT_TRUE(WaitFor([&] { return downloader.IsDone(); }));
    EXPECT_FALSE(downloader.IsFailed());
    // An element missing from the readme arrives here as 0. The cast loses nothing, since a CRC-32
    // fits in 32 bits.
    if (!club::PackageFiles::CheckPackage(package, ReadmeValue(readme, "packageSize"),
                                          static_cast<std::uint32_t>(ReadmeValue(readme, "packageCrc")))) {
      fs::remove(package);  // a package that fails its check is never unpacked
      return false;
    }
    club::ArchiveExtraction extraction;
    // Unpacks into `bundle` as it stands, so a package adds to and replaces what earlier ones left
    // there.
    extraction.Start(package, bundle);
    EXPECT_TRUE(WaitFor([&] { return extraction.IsDone(); }));
    EXPECT_TRUE(extraction.Succeeded()) << extraction.ErrorText();
    // Deleted whether or not the unpacking succeeded, so the temp folder is left without the
    // package.
    fs::remove(package);
    return extraction.Succeeded();
  }

  static test_support::TempDir* work_;
  static web_test::TestCa* ca_;
  static web_test::Nginx* nginx_;
};
test_support::TempDir* PackageRoadTest::work_ = nullptr;
web_test::TestCa* PackageRoadTest::ca_ = nullptr;
web_test::Nginx* PackageRoadTest::nginx_ = nullptr;

TEST_F(PackageRoadTest, FirstInstallThenTwoPackagesInARowEndWithTheServersContent) {
  test_support::TempDir data;
  const fs::path bundle = data.Path() / "androidBundle" / "androidBundle";
  const fs::path archive = data.Path() / "androidBundle.7z";
  engine::LaunchSettings::SetSettings({{"PackagedFilesDir", (Out() / "packaged").string()}});
  // Reset once the setting is stored, so that the instance fetched next works with the new folder.
  club::AndroidNativeToolsBridge::ResetForTests();
  auto& bridge = club::AndroidNativeToolsBridge::Instance();
  ASSERT_TRUE(bridge.FileExist("androidBundle"));
  bridge.CopyAndDecryptFile("androidBundle", archive.string());
  // Shows that the deciphered file opens as an archive with more than one file before anything is
  // unpacked from it.
  ASSERT_GT(club::ArchiveExtraction::CountFiles(archive), 1);
  club::ArchiveExtraction install;
  install.Start(archive, bundle);
  ASSERT_TRUE(WaitFor([&] { return install.IsDone(); }));
  ASSERT_TRUE(install.Succeeded()) << install.ErrorText();
  fs::remove(archive);
  // The archive carries the file list enciphered under this name; the readable copy written here
  // is what gets parsed next.
  bridge.DecryptAndWriteFile((bundle / "a87e543a42797532").string(), (bundle / "filelist.txt").string());
  const auto installed = nlohmann::json::parse(ReadFile(bundle / "filelist.txt"));
  ExpectListMatches(installed, bundle);

  // Both packages go onto the same folder in ascending order, so the second builds on the result
  // of the first.
  for (std::int64_t version : {10140001, 10140002}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(RunPackage(version, data.Path() / "temp", bundle));
    // The whole bundle folder now matches the server's list of that version (the stage copy).
    const fs::path stage = Out() / "stage" / std::to_string(version);
    for (const auto& entry : fs::recursive_directory_iterator(stage)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), stage);
      EXPECT_EQ(ReadFile(bundle / relative), ReadFile(entry.path())) << relative;
    }
  }
  // Neither package may be left behind once it is unpacked.
  EXPECT_TRUE(fs::is_empty(data.Path() / "temp"));
}

TEST_F(PackageRoadTest, ACorruptPackageIsRefusedAndDeleted) {
  test_support::TempDir data;
  const fs::path served = nginx_->Root() / "114" / "10140001" / "androidBundle.7z";
  const std::string good = ReadFile(served);
  std::string bad = good;
  // Flipping one bit keeps the size right, so the size check passes and the CRC has to catch it; a
  // CRC-32 detects every single-bit change.
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x40);  // same size, other CRC
  WriteFile(served, bad);
  const fs::path bundle = data.Path() / "bundle";
  EXPECT_FALSE(RunPackage(10140001, data.Path() / "temp", bundle));
  // The folder is created only by unpacking, so its absence shows that no extraction was started.
  EXPECT_FALSE(fs::exists(bundle)) << "nothing unpacked";
  EXPECT_FALSE(
      fs::exists(club::PackageFiles::VersionedPackagePath(data.Path() / "temp", "androidBundle", 10140001)));
  // Needed for the retry, and for any other test that downloads this version from the shared
  // server.
  WriteFile(served, good);
  EXPECT_TRUE(RunPackage(10140001, data.Path() / "temp", bundle));  // the retry starts from 0
}

TEST_F(PackageRoadTest, ADownloadKilledWithSigkillResumesInTheNextProcess) {
  test_support::TempDir data;
  const fs::path package =
      club::PackageFiles::VersionedPackagePath(data.Path() / "temp", "androidBundle", 10140002);
  const std::string url = "/114/10140002/androidBundle.7z";
  const std::uint64_t total = fs::file_size(nginx_->Root() / "114" / "10140002" / "androidBundle.7z");
  // Makes sure that a kill soon after 300000 bytes falls well inside the transfer.
  ASSERT_GT(total, 1000000u);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // execl returns only when it fails. The child then leaves through _exit, which skips the exit
  // handlers and stream buffers copied from the test process.
  if (child == 0) {
    ::execl(CLUB_UPDATE_FETCH, CLUB_UPDATE_FETCH, nginx_->HttpUrl("/slow" + url).c_str(), package.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_TRUE(WaitFor([&] {
    std::error_code error;
    // On failure file_size returns the largest possible value, which is above 300000, so `!error`
    // is needed while the file does not exist yet. It is read after the call because && evaluates
    // from left to right.
    return fs::file_size(package, error) > 300000 && !error;
  }));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Proves that the signal ended the process rather than the download finishing by itself.
  ASSERT_TRUE(WIFSIGNALED(status));
  // Measured after waitpid, when the killed process can no longer add to the file.
  const std::uint64_t partial = fs::file_size(package);
  ASSERT_LT(partial, total);

  // Fetches the same bytes from the location without the rate limit, into the same file.
  const std::string command =
      std::string(CLUB_UPDATE_FETCH) + " " + nginx_->HttpUrl(url) + " " + package.string();
  // The output is read to its end before pclose, which then waits for the process and gives its
  // exit status.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  std::string output;
  while (std::fgets(line, sizeof line, pipe) != nullptr) output += line;
  EXPECT_EQ(::pclose(pipe), 0) << output;
  unsigned long long resumedFrom = 0;
  // The tool's output begins with "start" and the offset it continues from; an offset of 0 would
  // mean it began again.
  ASSERT_EQ(std::sscanf(output.c_str(), "start %llu", &resumedFrom), 1) << output;
  EXPECT_EQ(resumedFrom, partial) << "the second process resumes from the bytes on disk";
  const std::string readme = ReadFile(nginx_->Root() / "114" / "10140002" / "readme.xml");
  // Size and CRC cover the whole joined file, so bytes doubled or lost at the seam would show
  // here.
  EXPECT_TRUE(
      club::PackageFiles::CheckPackage(package, ReadmeValue(readme, "packageSize"),
                                       static_cast<std::uint32_t>(ReadmeValue(readme, "packageCrc"))));
}

}  // namespace
