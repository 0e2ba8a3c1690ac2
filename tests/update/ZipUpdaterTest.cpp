#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/crypto/Crc32.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/platform/engine/web/LoopbackServers.h"
#include "tests/update/DamagedPackage.h"
#include "tests/update/UpdateFixture.h"
#include "update/PackageFiles.h"
#include "update/UpdateCon.h"
#include "config/SystemLanguage.h"
#include "platform/engine/Application.h"
#include "update/ZipUpdater.h"

namespace club::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The package road against nginx serving what contentpack made (one step 10140000 -> 10140001): one
// content build for the binary, a fresh nginx with its own copy of the server folder per case.
class ZipUpdaterTest : public UpdateFixture {
 protected:
  static void SetUpTestSuite() {
    content_ = new test_support::TempDir();
    const fs::path content = content_->Path() / "content";
    fs::copy(fs::path(CLUB_SOURCE_DIR) / "content" / "sample", content, fs::copy_options::recursive);
    WriteFile(content / "lua" / "Logic" / "Game.lua", "Game = {}\n");
    WriteFile(content_->Path() / "v1" / "lua" / "Logic" / "Game.lua", "Game = {version = 1}\n");
    const std::string command =
        std::string("/usr/bin/python3 ") + CLUB_SOURCE_DIR + "/tools/contentpack/contentpack.py --config " +
        CLUB_SOURCE_DIR + "/config/dev-settings.json --content " + content.string() + " --out " +
        out().string() + " --bundletool " + CLUB_BUNDLETOOL + " --tablepack " + CLUB_TABLEPACK +
        " --step 10140001=" + (content_->Path() / "v1").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
  }
  void SetUp() override {
    UpdateFixture::SetUp();
    fs::copy(out() / "server", nginx.Root(), fs::copy_options::recursive);
    std::string control = Read(out() / "server" / "update_control.xml");
    std::string base = nginx.HttpUrl("/");
    base.pop_back();
    control.replace(control.find("{content}"), 9, base);
    engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, 114);
    engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, 10140000);
    replies = {Good(control)};
    ServiceManager::GetInstance()->FirstLoadServerAddr();
    ServiceManager::GetInstance()->StartLoadServiceConf([](int) {});
    ASSERT_EQ(ServiceManager::GetInstance()->ZipUpgradeVersion(), 10140001);
    UpdateCon::Instance()->mServerDataListInfo = OrvaneDLInfo::FromJson(R"({"FileList":[]})");
  }
  static fs::path out() { return content_->Path() / "cp"; }
  fs::path Served() const { return nginx.Root() / "114" / "10140001" / "androidBundle.7z"; }
  // Packs the folder with the 7z tool (options such as "-mx=1 ") into the archive and serves it as
  // package 10140001 with a readme that matches it.
  void ServeFolderAsPackage(const fs::path& folder, const fs::path& archive, const std::string& options) {
    fs::remove(archive);
    const std::string command =
        "cd '" + folder.string() + "' && 7zz a " + options + "-bd -y '" + archive.string() + "' . > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string package = Read(archive);
    WriteFile(Served(), package);
    WriteFile(nginx.Root() / "114" / "10140001" / "readme.xml", ReadmeOf(package, 10140001));
  }

  // Ticks until `done` holds or 8 s pass.
  bool TickUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      player.Tick(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Starts the road on an object of its own; the handler's report lands in `result`.
  ZipUpdater* Start(std::optional<std::pair<bool, int>>& result) {
    auto* updater = engine::GameObject::Create("UpdateCon zip")->AddComponent<ZipUpdater>();
    updater->StartUpdate([&result](bool ok, int code) { result = {ok, code}; });
    return updater;
  }
  std::string BoxBody(int code) const { return std::string(SystemLanguage::GetTextByUpdateCode(code).value_or("")); }

  // Runs the road until the handler is called, `waiting` holds (then 30 frames more) or 8 s pass.
  std::optional<std::pair<bool, int>> Run(const std::function<bool()>& waiting = {}) {
    auto* updater = engine::GameObject::Create("UpdateCon zip")->AddComponent<ZipUpdater>();
    std::optional<std::pair<bool, int>> result;
    updater->StartUpdate([&result](bool ok, int code) { result = {ok, code}; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      player.Tick(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (waiting && waiting()) {
        player.Tick(30);
        break;
      }
    }
    return result;
  }

  static inline test_support::TempDir* content_ = nullptr;
  web_test::TestCa ca;
  web_test::Nginx nginx{ca};
};

TEST_F(ZipUpdaterTest, DownloadsChecksAndUnpacksThePackageAndStoresTheVersion) {
  const fs::path stale = fs::path(ResourcePaths::PersistentRoot() + "/temp/") / "androidBundle_10139999.7z";
  WriteFile(stale, "old partial");
  const auto result = Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::make_pair(true, 0));
  // A progress warning every frame of the unpacking, the last one with the final count.
  std::vector<std::string> progress;
  for (const std::string& text : console.Texts(engine::LogType::Warning)) {
    if (text.find("progress[0]:") != std::string::npos) progress.push_back(text);
  }
  ASSERT_FALSE(progress.empty());
  const std::vector<std::string> counts = console.Texts(engine::LogType::Log);
  const auto total = std::find_if(counts.begin(), counts.end(),
                                  [](const std::string& text) { return text.find(" count progress[0]:") == 0; });
  ASSERT_NE(total, counts.end());
  EXPECT_EQ(progress.back(), total->substr(std::string(" count ").size()));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140001);
  EXPECT_EQ(Read(BundleDir() + "AssetBundle/lua64/lua_logic.bundle"),
            Read(out() / "stage" / "10140001" / "AssetBundle" / "lua64" / "lua_logic.bundle"));
  EXPECT_TRUE(fs::exists(UpdateCon::LocalFileListPath()));
  EXPECT_FALSE(fs::exists(stale)) << "partial files of other versions are removed";
  EXPECT_TRUE(fs::is_empty(ResourcePaths::PersistentRoot() + "/temp/"));
}

TEST_F(ZipUpdaterTest, ACorruptPackageIsDeletedAndNeverUnpacked) {
  std::string bad = Read(Served());
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x01);
  WriteFile(Served(), bad);
  const auto result = Run([this] { return console.Contains("file check error!!!!!"); });
  EXPECT_FALSE(result) << "the road waits at the -22515 box";
  EXPECT_TRUE(console.Contains("file check error!!!!!"));
  EXPECT_FALSE(fs::exists(BundleDir() + "AssetBundle/lua64/lua_logic.bundle"));
  EXPECT_TRUE(fs::is_empty(ResourcePaths::PersistentRoot() + "/temp/"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
}

TEST_F(ZipUpdaterTest, AnArchiveThatFailsToUnpackEndsWithMinus22514AndNoVersion) {
  // A checked package (its readme matches) that is no 7z archive at all.
  const std::string junk(5000, 'j');
  WriteFile(Served(), junk);
  Crc32 crc;
  crc.AddBytes(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()));
  WriteFile(nginx.Root() / "114" / "10140001" / "readme.xml",
            "<ReadMeFile><packageTime/><packageSize>5000</packageSize><packageCrc>" +
                std::to_string(crc.Value()) + "</packageCrc><version>10140001</version></ReadMeFile>");
  const auto result = Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::make_pair(false, ZipUpdater::UnpackFailed));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
  EXPECT_FALSE(fs::exists(UpdateCon::LocalFileListPath()));
}

// A crafted package, whole and checked against its readme, whose listing holds more than a package
// of its size may (a small archive of zeros), or more than the disk has free: refused before
// anything is unpacked, with -22514, and the package goes.
TEST_F(ZipUpdaterTest, APackageListingMoreThanItsSizeAllowsOrTheDiskHoldsIsRefusedBeforeUnpacking) {
  const struct {
    const char* name;
    std::uint64_t listed;
    std::int64_t freeMegabytes;  // -1: the disk as it is
    std::string reason;
  } cases[] = {
      {"inflates", 512ull << 20, -1, "more than a package of "},
      {"disk", 20ull << 20, 10, "it lists 20971520 bytes of files and the disk has 10 MB free"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console.Clear();
    nlohmann::json settings = {{"PackagedFilesDir", packagedDir.string()}};
    if (c.freeMegabytes >= 0) settings["FreeDiskMegabytes"] = c.freeMegabytes;
    engine::LaunchSettings::SetSettings(settings);
    const fs::path folder = content_->Path() / (std::string("crafted-") + c.name);
    fs::create_directories(folder / "AssetBundle");
    { std::ofstream(folder / "AssetBundle" / "zeros.bundle"); }
    fs::resize_file(folder / "AssetBundle" / "zeros.bundle", c.listed);  // sparse: no disk taken
    ServeFolderAsPackage(folder, content_->Path() / (std::string("crafted-") + c.name + ".7z"), "-mx=1 ");
    const auto result = Run();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::make_pair(false, ZipUpdater::UnpackFailed));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
    EXPECT_FALSE(fs::exists(BundleDir() + "AssetBundle/zeros.bundle"));
    EXPECT_FALSE(fs::exists(ResourcePaths::PersistentRoot() + "staging"));
    EXPECT_TRUE(fs::is_empty(ResourcePaths::PersistentRoot() + "/temp/"));
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "cannot be installed, the installed content is kept: " +
                                                                  (c.reason.rfind("it lists", 0) == 0 ? c.reason : "")),
              1u);
    EXPECT_TRUE(console.Contains(c.reason));
    EXPECT_FALSE(console.Contains("unzip time"));
  }
}

// Every regular file below the folder, by relative path.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).generic_string()] = Read(entry.path());
  return tree;
}

// A package whose readme matches it but whose last entry is damaged: every other entry unpacks,
// yet nothing of it reaches the installed content, and the road fails without storing a version.
TEST_F(ZipUpdaterTest, APackageWithADamagedLastEntryLeavesTheInstalledContentWhole) {
  fs::create_directories(BundleDir());
  fs::copy(out() / "stage" / "10140000", BundleDir(), fs::copy_options::recursive);
  WriteFile(UpdateCon::LocalFileListPath(), "{\"FileList\":[]}");
  const auto installed = Tree(BundleDir());
  const std::string damaged = DamagedPackage(out() / "stage" / "10140001", content_->Path() / "damaged.7z");
  WriteFile(Served(), damaged);
  WriteFile(nginx.Root() / "114" / "10140001" / "readme.xml", ReadmeOf(damaged, 10140001));
  const auto result = Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::make_pair(false, ZipUpdater::UnpackFailed));
  EXPECT_TRUE(Tree(BundleDir()) == installed) << "no installed file was replaced or removed";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
  EXPECT_FALSE(fs::exists(ResourcePaths::PersistentRoot() + "staging"));
  EXPECT_TRUE(fs::is_empty(ResourcePaths::PersistentRoot() + "/temp/")) << "the next road fetches it again";
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "cannot be installed, the installed content is kept"),
            1u);
}

// The file list goes in with the package: when it cannot be written (here a folder of the package
// stands where it goes), the road fails like a package that does not unpack and installs nothing.
TEST_F(ZipUpdaterTest, AFileListThatCannotBeWrittenLeavesTheInstalledContentWhole) {
  fs::create_directories(BundleDir());
  fs::copy(out() / "stage" / "10140000", BundleDir(), fs::copy_options::recursive);
  WriteFile(UpdateCon::LocalFileListPath(), "{\"FileList\":[]}");
  const auto installed = Tree(BundleDir());
  const fs::path folder = content_->Path() / "blocking";
  fs::remove_all(folder);
  fs::copy(out() / "stage" / "10140001", folder, fs::copy_options::recursive);
  WriteFile(folder / "filelist.txt" / "blocker", "x");
  ServeFolderAsPackage(folder, content_->Path() / "blocking.7z", "");
  const auto result = Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::make_pair(false, ZipUpdater::UnpackFailed));
  EXPECT_TRUE(Tree(BundleDir()) == installed);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "save file list failed: "), 1u);
}

// Whatever keeps the unpacking from starting ends the road at once with -22514. Here an earlier
// install, killed during its move, cannot be undone (a file now stands where its folder was), so the
// staging folder cannot be cleared for this package; the earlier journal stays for the next start.
TEST_F(ZipUpdaterTest, AnUnpackingThatCannotStartEndsTheRoad) {
  const std::string staging = ResourcePaths::PersistentRoot() + "staging";
  WriteFile(staging + "/journal.json", R"({"done":false,"files":["AssetBundle/x.bundle"],"keys":[]})");
  WriteFile(staging + "/old/AssetBundle/x.bundle", "the replaced file");
  WriteFile(BundleDir() + "AssetBundle", "a file where the folder was");
  const auto result = Run();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, std::make_pair(false, ZipUpdater::UnpackFailed));
  EXPECT_TRUE(console.Contains("unzip error :"));
  EXPECT_EQ(Read(BundleDir() + "AssetBundle"), "a file where the folder was");
  EXPECT_TRUE(fs::exists(staging + "/journal.json"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
}

TEST_F(ZipUpdaterTest, AMissingReadmeAsksAgainAndDownloadsNothing) {
  fs::remove(nginx.Root() / "114" / "10140001" / "readme.xml");
  EXPECT_FALSE(Run([this] { return console.Contains("load readme file"); }));
  EXPECT_TRUE(console.Contains("load readme file"));
  EXPECT_FALSE(fs::exists(ResourcePaths::PersistentRoot() + "/temp/"));
}

// A readme that is there but does not read is no readme: the road asks for it again and downloads
// nothing.
TEST_F(ZipUpdaterTest, AnUnreadableReadmeAsksAgainAndDownloadsNothing) {
  const fs::path readme = nginx.Root() / "114" / "10140001" / "readme.xml";
  for (const char* text : {"<ReadMeFile><packageSize>", "<ReadMeFile><packageSize>big</packageSize></ReadMeFile>",
                           "<ReadMeFile><version>-1</version></ReadMeFile>"}) {
    SCOPED_TRACE(text);
    WriteFile(readme, text);
    console.Clear();
    std::optional<std::pair<bool, int>> result;
    ZipUpdater* updater = Start(result);
    ASSERT_TRUE(TickUntil([this] { return console.Contains("load readme file is error!!!!!"); }));
    player.Tick(30);
    EXPECT_FALSE(result);
    EXPECT_FALSE(console.Contains("load readme file success"));
    EXPECT_FALSE(fs::exists(ResourcePaths::PersistentRoot() + "/temp/"));
    engine::DestroyImmediate(updater->GetGameObject());
  }
}

// The boxes' buttons drive the road: the refused package's button fetches it again from byte 0, the
// missing readme's button asks for it again, and a large package on a carrier network asks first.
TEST_F(ZipUpdaterTest, TheRefusedPackagesButtonFetchesItAgainFromTheStart) {
  OrvaneLanguchGameHotUpdate* screen = MakeScreen();
  const std::string good = Read(Served());
  std::string bad = good;
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x01);
  WriteFile(Served(), bad);
  std::optional<std::pair<bool, int>> result;
  Start(result);
  ASSERT_TRUE(TickUntil([&] { return screen->MsgBox().Shown(); }));
  EXPECT_EQ(screen->Body().text, BoxBody(ZipUpdater::BadPackage));
  EXPECT_FALSE(result);
  WriteFile(Served(), good);
  screen->OnOkClick();
  ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, std::make_pair(true, 0));
  EXPECT_FALSE(console.Contains("resuming at byte")) << "the refused bytes were not kept";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140001);
}

TEST_F(ZipUpdaterTest, TheMissingReadmesButtonAsksForItAgain) {
  OrvaneLanguchGameHotUpdate* screen = MakeScreen();
  const fs::path readme = nginx.Root() / "114" / "10140001" / "readme.xml";
  const std::string kept = Read(readme);
  fs::remove(readme);
  std::optional<std::pair<bool, int>> result;
  Start(result);
  ASSERT_TRUE(TickUntil([&] { return screen->MsgBox().Shown(); }));
  EXPECT_EQ(screen->Body().text, BoxBody(UpdateCodes::NoPackage));
  WriteFile(readme, kept);
  screen->OnOkClick();
  ASSERT_TRUE(TickUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, std::make_pair(true, 0));
}

TEST_F(ZipUpdaterTest, ALargePackageOnACarrierNetworkWaitsForConsent) {
  OrvaneLanguchGameHotUpdate* screen = MakeScreen();
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The readme announces more than the quiet limit (the check fails later; consent comes first).
  WriteFile(nginx.Root() / "114" / "10140001" / "readme.xml",
            "<ReadMeFile><packageTime/><packageSize>200000000</packageSize><packageCrc>1</packageCrc>"
            "<version>10140001</version></ReadMeFile>");
  ServiceManager::isUseMobile(false);
  std::optional<std::pair<bool, int>> result;
  ZipUpdater* updater = Start(result);
  ASSERT_TRUE(TickUntil([&] { return screen->MsgBox().Shown(); }));
  EXPECT_EQ(screen->Body().text, BoxBody(ZipUpdater::NotOnWifi));
  player.Tick(20);
  EXPECT_EQ(updater->Downloader(), nullptr) << "nothing is fetched before the player agrees";
  screen->OnOkClick();
  EXPECT_TRUE(ServiceManager::isUseMobile());
  ASSERT_TRUE(TickUntil([&] { return console.Contains("file check error!!!!!"); }));
  EXPECT_NE(updater->Downloader(), nullptr);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// The quiet limit holds the limit itself: a package of exactly 104857600 bytes is fetched over a
// carrier network without the question, one byte more waits for the player's consent.
TEST_F(ZipUpdaterTest, TheCarrierQuestionStartsOneByteAboveTheQuietLimit) {
  const struct {
    std::uint64_t size;
    bool asks;
  } cases[] = {{104857600, false}, {104857601, true}};
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    OrvaneLanguchGameHotUpdate* screen = MakeScreen();
    WriteFile(nginx.Root() / "114" / "10140001" / "readme.xml",
              "<ReadMeFile><packageTime/><packageSize>" + std::to_string(c.size) +
                  "</packageSize><packageCrc>1</packageCrc><version>10140001</version></ReadMeFile>");
    ServiceManager::isUseMobile(false);
    std::optional<std::pair<bool, int>> result;
    ZipUpdater* updater = Start(result);
    ASSERT_TRUE(TickUntil([&] { return screen->MsgBox().Shown() || updater->Downloader() != nullptr; }));
    EXPECT_EQ(updater->Downloader() == nullptr, c.asks);
    EXPECT_EQ(screen->MsgBox().Shown() && screen->Body().text == BoxBody(ZipUpdater::NotOnWifi), c.asks);
    EXPECT_FALSE(ServiceManager::isUseMobile());
    engine::DestroyImmediate(updater->GetGameObject());
    engine::DestroyImmediate(screen->GetGameObject());
    player.Tick(1);
  }
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ZipUpdaterTest, ABoxButtonPressedAfterTheRoadIsGoneDoesNothing) {
  OrvaneLanguchGameHotUpdate* screen = MakeScreen();
  fs::remove(nginx.Root() / "114" / "10140001" / "readme.xml");
  std::optional<std::pair<bool, int>> result;
  ZipUpdater* updater = Start(result);
  ASSERT_TRUE(TickUntil([&] { return screen->MsgBox().Shown(); }));
  engine::Destroy(updater->GetGameObject());
  player.Tick(1);
  screen->OnOkClick();
  player.Tick(5);
  EXPECT_FALSE(result);
}

}  // namespace
}  // namespace club::test
