/*
 * Runs LocalResInstaller against an archive that contentpack builds afresh for each test, and
 * checks what an install leaves on disk, in PlayerPrefs, on the console and on the update screen.
 * SetUp puts the archive in packagedDir; Install then creates an installer component and ticks the
 * player until the completion callback fires or the frames run out. The failure tests swap, damage
 * or remove that archive, or change the launch settings, before they call Install. A failed
 * install shows as Install returning false, because the callback is the one success signal the
 * helper looks at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/crypto/CryptoUtil.h"
#include "platform/archive/SevenZipReader.h"
#include "config/SystemLanguage.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/java/JavaRuntime.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/update/DamagedPackage.h"
#include "tests/update/UpdateFixture.h"
#include "core/native/UnityPluginTools.h"
#include "update/LocalResInstaller.h"
#include "update/OrvaneLanguchGameHotUpdate.h"
#include "update/UpdateCon.h"

namespace club::test {
namespace {

namespace fs = std::filesystem;

// The first install over contentpack's packaged archive of the sample content.
class LocalResInstallerTest : public UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    const fs::path content = dataDir.Path() / "content";
    fs::copy(fs::path(CLUB_SOURCE_DIR) / "content" / "sample", content, fs::copy_options::recursive);
    // Goes into the copy under dataDir, so the sample in the source tree stays as it is.
    WriteFile(content / "lua" / "Main.lua", "function Main() end\n");
    const std::string command = std::string("/usr/bin/python3 ") + CLUB_SOURCE_DIR +
                                "/tools/contentpack/contentpack.py --config " + CLUB_SOURCE_DIR +
                                "/config/dev-settings.json --content " + content.string() + " --out " +
                                (dataDir.Path() / "cp").string() + " --bundletool " + CLUB_BUNDLETOOL +
                                " --tablepack " + CLUB_TABLEPACK;
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
    // missing archive.
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::copy_file(dataDir.Path() / "cp" / "packaged" / "androidBundle", packagedDir / "androidBundle");
  }

  // Runs an install to its end (or 600 frames); true when OnInstallComplete was called.
  bool Install() {
    LocalResInstaller* installer = nullptr;
    return Install(installer);
  }
  // Hands back the installer so that a test can act on it afterwards. Nothing here destroys its
  // game object, on success or failure, so the pointer can still be used until the test destroys
  // that object.
  bool Install(LocalResInstaller*& installer) {
    installer = engine::GameObject::Create("UpdateCon installer")->AddComponent<LocalResInstaller>();
    bool complete = false;
    // Set before StartInstall, so that a completion during that very call would be seen too.
    installer->OnInstallComplete = [&complete] { complete = true; };
    installer->StartInstall();
    // Success ends the loop early; a failed install uses up all 600 ticks, as no failure signal is
    // read here.
    for (int i = 0; i < 600 && !complete; ++i) {
      player.Tick(1);
      // Ticks take next to no real time, so without the pause the 600 frames could pass before the
      // extraction is done. With it, 600 waiting frames give the extraction at least 600 ms. The
      // null check covers frames in which there is no extraction to wait for.
      if (installer->Extraction() != nullptr && !installer->Extraction()->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return complete;
  }
  // Maps each regular file's path, relative to root and with forward slashes, to its bytes. Two
  // trees are equal when they have the same files with the same content; empty folders do not
  // count.
  static std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      tree[fs::relative(entry.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return tree;
  }
};

TEST_F(LocalResInstallerTest, InstallsThePackagedContentAndStoresTheVersions) {
  ASSERT_TRUE(Install());
  // The same numbers ServiceManager gives for AppVersion() and PackResVersion. The default of 0
  // makes a missing key fail as well.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ClientVersionKey, 0), 114);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
  EXPECT_TRUE(fs::exists(UpdateCon::LocalFileListPath()));
  EXPECT_TRUE(fs::exists(BundleDir() + "AssetBundle/lua64/ab_files.txt"));
  EXPECT_TRUE(fs::exists(BundleDir() + "conf/xml_group.dat"));
  EXPECT_FALSE(fs::exists(ResourcePaths::PersistentArchivePath())) << "the archive is removed";
  // The install leaves the file list loaded in memory too, not just written to disk.
  ASSERT_NE(UpdateCon::Instance()->localListInfo, nullptr);
}

TEST_F(LocalResInstallerTest, AFailedInstallStoresNoVersionAndNeverCompletes) {
  struct Case {
    const char* name;
    std::string packaged;  // replaces the packaged archive
    bool packagedFolder;   // the setting names the packaged files' folder
    std::string reason;    // the console's one line for the failure ends with it
  };
  const std::vector<Case> cases = {
      {"not enciphered by our key", std::string(4096, 'x'), true,
       "copy: javax.crypto.BadPaddingException: bad padding (wrong key or damaged file)"},
      {"missing", "", true, "copy: java.io.FileNotFoundException: " + (packagedDir / "androidBundle").string()},
      {"no packaged files folder", "", false,
       "copy: java.io.FileNotFoundException: CopyAndDecryptFile: no packaged files (setting PackagedFilesDir)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    console.Clear();
    // Takes away the archive of SetUp or of the case before, so a case with an empty `packaged`
    // finds none. Removing a file that does not exist is no error for fs::remove.
    fs::remove(packagedDir / "androidBundle");
    if (!c.packaged.empty()) WriteFile(packagedDir / "androidBundle", c.packaged);
    // An empty object drops PackagedFilesDir. The setting is put back right after the install, so
    // the next case starts with it again.
    if (!c.packagedFolder) engine::LaunchSettings::SetSettings(nlohmann::json::object());
    EXPECT_FALSE(Install());
    engine::LaunchSettings::SetSettings({{"PackagedFilesDir", packagedDir.string()}});
    // HasKey is stricter than comparing with a default: even a stored 0 would fail here.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ServiceManager::ClientVersionKey));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ServiceManager::ResVersionKey));
    EXPECT_TRUE(console.Contains("first install failed"));
    // The two counts work together: this one allows a single failure line whatever its reason, the
    // next one requires that line to carry the expected reason. They hold per case because the
    // console is cleared at the top of the loop.
    EXPECT_EQ(console.CountContaining("club-client: the first install failed: "), 1u);
    EXPECT_EQ(console.CountContaining("club-client: the first install failed: " + c.reason), 1u) << c.reason;
  }
}

// After an app update the packaged archive is installed again; one whose last entry is damaged
// leaves the earlier install whole (every other entry differs from it) and stores no new version.
TEST_F(LocalResInstallerTest, ADamagedArchiveLeavesTheEarlierInstallWhole) {
  ASSERT_TRUE(Install());
  // Snapshot of the good install, compared byte for byte after the failed one.
  const auto installed = Tree(BundleDir());
  // One below the 114 that the install has just stored, which is the state after an app update. It
  // is also the marker that the failed install must leave untouched.
  engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, 113);
  engine::PlayerPrefs::Save();

  const fs::path unpacked = dataDir.Path() / "repack";
  std::ifstream in(packagedDir / "androidBundle", std::ios::binary);
  const std::string enciphered{std::istreambuf_iterator<char>(in), {}};
  // The packaged file is an enciphered 7z archive, so it is deciphered, unpacked, altered,
  // repacked with damage and enciphered again. Without the last step the install would already
  // fail at deciphering, as in the wrong-key case above, and never reach the damaged entry.
  const auto plain = CryptoUtil::Decrypt(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(enciphered.data()), enciphered.size()));
  ASSERT_TRUE(plain);
  WriteFile(dataDir.Path() / "good.7z", std::string(plain->begin(), plain->end()));
  archives::SevenZipReader reader;
  std::atomic<int> files{0};
  ASSERT_EQ(reader.ExtractAll(dataDir.Path() / "good.7z", unpacked, files), archives::ExtractSucceeded);
  // Tree has read all files before the first write, so rewriting them does not disturb the loop.
  // Since each file now differs from the installed one, replacing even a single file would show in
  // the comparison below.
  for (const auto& [name, bytes] : Tree(unpacked)) WriteFile(unpacked / name, bytes + " changed");
  const std::string damaged = DamagedPackage(unpacked, dataDir.Path() / "damaged.7z");
  const auto cipher = CryptoUtil::Encrypt(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size()));
  WriteFile(packagedDir / "androidBundle", std::string(cipher.begin(), cipher.end()));

  EXPECT_FALSE(Install());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both trees, file contents included,
  // on a mismatch.
  EXPECT_TRUE(Tree(BundleDir()) == installed) << "no installed file was replaced or removed";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ClientVersionKey, 0), 113);
  // The failed install must also clear away its staging folder.
  EXPECT_FALSE(fs::exists(ResourcePaths::PersistentRoot() + "staging"));
  EXPECT_TRUE(console.Contains("first install failed"));
}

// The first install needs more than 499 MB free: with 499 it copies nothing and shows the no-space
// box; with 500 it installs.
TEST_F(LocalResInstallerTest, TheFirstInstallNeedsMoreThan499MegabytesFree) {
  OrvaneLanguchGameHotUpdate* screen = MakeScreen();
  // The refused size comes first: had 500 run before it, the version key would already be stored
  // and the HasKey check for 499 could not hold.
  for (const auto& [megabytes, installs] : {std::pair{499, false}, std::pair{500, true}}) {
    SCOPED_TRACE(megabytes);
    engine::LaunchSettings::SetSettings(
        {{"PackagedFilesDir", packagedDir.string()}, {"FreeDiskMegabytes", megabytes}});
    // Reset after the settings have changed and before Install, so that each round starts these
    // three afresh under its own free-space value.
    java::JavaRuntime::Reset();
    AndroidNativeToolsBridge::ResetForTests();
    com::Tarvos::plugin::tools::UnityPluginTools::ResetForTests();
    EXPECT_EQ(Install(), installs);
    EXPECT_EQ(engine::PlayerPrefs::HasKey(ServiceManager::ResVersionKey), installs);
    if (!installs) {
      EXPECT_TRUE(screen->MsgBox().Shown());
      EXPECT_EQ(screen->Body().text, SystemLanguage::GetTextByUpdateCode(LocalResInstaller::NoSpace).value());
      EXPECT_FALSE(fs::exists(ResourcePaths::PersistentArchivePath())) << "nothing was copied";
    }
  }
}

TEST_F(LocalResInstallerTest, TheFailureBoxButtonDoesNothingOnceTheInstallerIsGone) {
  OrvaneLanguchGameHotUpdate* screen = MakeScreen();
  // With no archive the install fails at the copy, which brings up the box whose button is tested.
  fs::remove(packagedDir / "androidBundle");
  LocalResInstaller* installer = nullptr;
  EXPECT_FALSE(Install(installer));
  ASSERT_TRUE(screen->MsgBox().Shown());
  engine::Destroy(installer->GetGameObject());
  // The tick lets the destruction take effect before the button is clicked.
  player.Tick(1);
  // Counted after the installer is gone, so a higher count later could come only from the click.
  const std::size_t failures = console.CountContaining("first install failed");
  screen->OnOkClick();
  // Gives an install wrongly started by the click five frames in which to fail and log.
  player.Tick(5);
  EXPECT_EQ(console.CountContaining("first install failed"), failures) << "no install ran";
}

}  // namespace
}  // namespace club::test
