/*
 * Checks the folder and archive paths that ResourcePaths, ResourcesSetting and Util derive from
 * the selected platform. The fixture pins the engine's data and streaming paths to fixed strings,
 * so the tests can compare whole paths, trailing slashes included. Most tests select a platform
 * through ResourcesSetting and then read the paths; one leaves it unset to see the fallback. The
 * settings are static and outlive a test, so the fixture puts them back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "bindings/framework/Util.h"
#include "tests/core/CoreFixture.h"

namespace club::test {
namespace {

using engine::RuntimePlatform;

class ResourcePathsTest : public CoreFixture {
 protected:
  // The mixed case in "/opt/Club/Data" matters: LowerDataPath has to turn it into
  // "/opt/club/data", which an all-lowercase path could not show.
  ResourcePathsTest() {
    engine::Application::SetDataPath("/opt/Club/Data");
    engine::Application::SetStreamingAssetsPath("/opt/Club/Data/StreamingAssets");
  }
  // The engine platform is put back as well because one test switches it to WindowsEditor, and
  // that would leak into later tests.
  ~ResourcePathsTest() override {
    engine::Application::SetDataPath({});
    engine::Application::SetStreamingAssetsPath({});
    engine::Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    ResourcesSetting::ResetForTests();
  }
  std::string P() { return dataDir.Path().string(); }
};

// The persistent bundle folder holds the platform folder twice, while the archive sits beside the
// outer one as "androidBundle.7z".
TEST_F(ResourcePathsTest, AndroidFolders) {
  ResourcesSetting::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(ResourcePaths::PersistentBundleDir(), P() + "/androidBundle/androidBundle/");
  EXPECT_EQ(ResourcePaths::PersistentArchivePath(), P() + "/androidBundle.7z");
  EXPECT_EQ(ResourcePaths::StreamingBundleDir(), "/opt/Club/Data/StreamingAssets/androidBundle/");
  EXPECT_EQ(ResourcePaths::BuiltinBundleDir(), ResourcePaths::StreamingBundleDir());
  EXPECT_EQ(ResourcePaths::StreamingBundleFolder(), "/opt/Club/Data/StreamingAssets/androidBundle");
  EXPECT_EQ(Util::DataPath(), P() + "/androidBundle/androidBundle/");
  EXPECT_EQ(ResourcesSetting::PlatformBundleSubPath(), "androidBundle/androidBundle");
  EXPECT_EQ(ResourcesSetting::LowerDataPath(), "/opt/club/data");
  EXPECT_EQ(ResourcesSetting::EditorLuaFolder(), "/opt/club/data/Scripts/Code/ClubFramework/lua/");
  // The platform was set explicitly, so none of the reads above may have taken the fallback that
  // logs this message.
  EXPECT_EQ(console.CountContaining("not set value"), 0u);
}

TEST_F(ResourcePathsTest, FoldersByPlatform) {
  const struct {
    RuntimePlatform platform;
    std::string folder;
  } cases[] = {
      {RuntimePlatform::OSXPlayer, "macData"},     {RuntimePlatform::WindowsPlayer, "pcData"},
      {RuntimePlatform::OSXEditor, "pcData"},      {RuntimePlatform::IPhonePlayer, "iosBundle"},
      {RuntimePlatform::Android, "androidBundle"}, {RuntimePlatform::WebGLPlayer, "webData"},
      {RuntimePlatform::LinuxPlayer, "pcData"},
  };
  for (const auto& c : cases) {
    ResourcesSetting::SetPlatform(c.platform);
    EXPECT_EQ(ResourcesSetting::PlatformFolder(), c.folder);
  }
  // The persistent root depends on the platform too: relative to the working directory for the OSX
  // player, beside the data folder for the Windows player, and the streaming folder for WebGL.
  ResourcesSetting::SetPlatform(RuntimePlatform::OSXPlayer);
  EXPECT_EQ(ResourcePaths::PersistentRoot(), "./");
  EXPECT_EQ(ResourcePaths::PersistentBundleDir(), "./macData/macData/");
  ResourcesSetting::SetPlatform(RuntimePlatform::WindowsPlayer);
  EXPECT_EQ(ResourcePaths::PersistentRoot(), "/opt/Club/Data/../");
  ResourcesSetting::SetPlatform(RuntimePlatform::WebGLPlayer);
  EXPECT_EQ(ResourcePaths::PersistentRoot(), "/opt/Club/Data/StreamingAssets/");
}

TEST_F(ResourcePathsTest, AnUnsetPlatformIsReportedOnceAndTheEnginesIsUsed) {
  // The headless engine plays Android unless told otherwise.
  EXPECT_EQ(ResourcesSetting::PlatformFolder(), "androidBundle");
  // This second read must not log again, so the count below stays at one after two reads.
  EXPECT_EQ(ResourcesSetting::Platform(), RuntimePlatform::Android);
  EXPECT_EQ(console.CountContaining(
                engine::LogType::Error,
                "ResourcesSetting.Platform not set value. Please set value befor use, set Android"),
            1u);
}

// StreamingBundleFolder keeps the value of its first read, so it still ends in "androidBundle"
// after the switch to iPhone, while StreamingBundleDir moves on to "iosBundle/".
TEST_F(ResourcePathsTest, SetPlatformRefreshesEveryPathButTheStreamingBundleFolder) {
  ResourcesSetting::SetPlatform(RuntimePlatform::Android);
  const std::string folderBefore = ResourcePaths::StreamingBundleFolder();
  // Reading the path under Android first gives any kept value a chance to go stale; without this
  // call the check after the switch would prove less.
  ResourcePaths::PersistentBundleDir();
  ResourcesSetting::SetPlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(ResourcePaths::PersistentBundleDir(), P() + "/iosBundle/iosBundle/");
  EXPECT_EQ(ResourcePaths::PersistentArchivePath(), P() + "/iosBundle.7z");
  EXPECT_EQ(ResourcePaths::StreamingBundleDir(), "/opt/Club/Data/StreamingAssets/iosBundle/");
  EXPECT_EQ(ResourcePaths::StreamingBundleFolder(), folderBefore);
}

TEST_F(ResourcePathsTest, TheEditorReadsShippedContentBesideTheProject) {
  // The engine's own platform makes this an editor run; the Android setting below does not move
  // the streaming root back to StreamingAssets.
  engine::Application::SetPlatform(RuntimePlatform::WindowsEditor);
  ResourcesSetting::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(ResourcePaths::StreamingRoot(), "/opt/Club/Data/../");
}

}  // namespace
}  // namespace club::test
