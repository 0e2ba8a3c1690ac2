#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/update/UpdateFixture.h"
#include "update/LocalResInstaller.h"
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
    WriteFile(content / "lua" / "Main.lua", "function Main() end\n");
    const std::string command = std::string("/usr/bin/python3 ") + CLUB_SOURCE_DIR +
                                "/tools/contentpack/contentpack.py --config " + CLUB_SOURCE_DIR +
                                "/config/dev-settings.json --content " + content.string() + " --out " +
                                (dataDir.Path() / "cp").string() + " --bundletool " + CLUB_BUNDLETOOL +
                                " --tablepack " + CLUB_TABLEPACK;
    ASSERT_EQ(std::system(command.c_str()), 0);
    fs::copy_file(dataDir.Path() / "cp" / "packaged" / "androidBundle", packagedDir / "androidBundle");
  }

  // Runs an install to its end (or 600 frames); true when OnInstallComplete was called.
  bool Install() {
    auto* installer = engine::GameObject::Create("UpdateCon installer")->AddComponent<LocalResInstaller>();
    bool complete = false;
    installer->OnInstallComplete = [&complete] { complete = true; };
    installer->StartInstall();
    for (int i = 0; i < 600 && !complete; ++i) {
      player.Tick(1);
      if (installer->Extraction() != nullptr && !installer->Extraction()->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return complete;
  }
};

TEST_F(LocalResInstallerTest, InstallsThePackagedContentAndStoresTheVersions) {
  ASSERT_TRUE(Install());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ClientVersionKey, 0), 114);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), 10140000);
  EXPECT_TRUE(fs::exists(UpdateCon::LocalFileListPath()));
  EXPECT_TRUE(fs::exists(BundleDir() + "AssetBundle/lua64/ab_files.txt"));
  EXPECT_TRUE(fs::exists(BundleDir() + "conf/xml_group.dat"));
  EXPECT_FALSE(fs::exists(ResourcePaths::PersistentArchivePath())) << "the archive is removed";
  ASSERT_NE(UpdateCon::Instance()->localListInfo, nullptr);
}

TEST_F(LocalResInstallerTest, AFailedInstallStoresNoVersionAndNeverCompletes) {
  struct Case {
    const char* name;
    std::string packaged;  // replaces the packaged archive
  };
  const std::vector<Case> cases = {
      {"not enciphered by our key", std::string(4096, 'x')},
      {"missing", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(packagedDir / "androidBundle");
    if (!c.packaged.empty()) WriteFile(packagedDir / "androidBundle", c.packaged);
    EXPECT_FALSE(Install());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ServiceManager::ClientVersionKey));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ServiceManager::ResVersionKey));
    EXPECT_TRUE(console.Contains("first install failed"));
  }
}

}  // namespace
}  // namespace club::test
