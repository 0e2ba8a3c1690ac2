// The whole update road against the devserver: the server-address request over HTTPS (checked
// against the test authority), the update control it carries, and the server file list fetched
// from its content folders.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/app/AppConfig.h"
#include "net/NodeChangeHook.h"
#include "platform/engine/Application.h"
#include "platform/engine/assets/BundleFormat.h"
#include "tests/net/DevServer.h"
#include "tests/update/UpdateFixture.h"
#include "update/UpdateCon.h"
#include "update/ZipUpdater.h"

namespace club::test {
namespace {

class UpdateRoadDevserverTest : public UpdateFixture {
 protected:
  UpdateRoadDevserverTest() {
    // The base constructor has just installed the scripted poster, so it must be removed here;
    // `replies` and `posted` play no part in these tests.
    ServiceManager::SetPoster(nullptr);  // the real request
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // The hook set by the test refers to its local variables, so it may not stay behind.
  ~UpdateRoadDevserverTest() override { ZipUpdater::Outcome = nullptr; }

  // Runs frames until the condition holds, or gives false after 10 s of real time. Each pass
  // advances the game by 0.02 s and sleeps 2 ms, which leaves the network threads and the server
  // time to work.
  bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      player.Tick(1, 0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void Trust(const DevServer& server) {
    // The packaged folder is given again beside the authority file, so it holds even if this call
    // replaces the earlier settings.
    engine::LaunchSettings::SetSettings(
        {{"PackagedFilesDir", packagedDir.string()}, {"CaFile", server.Ports()["ca"].get<std::string>()}});
    AppConfig::ServerAddrUrl =
        "https://127.0.0.1:" + std::to_string(server.Ports()["https"].get<int>()) + "/api/v2/get-server-addr";
  }
};

TEST_F(UpdateRoadDevserverTest, ConfigurationControlAndServerListFromTheDevserver) {
  const std::filesystem::path content = dataDir.Path() / "content";
  engine::BundleWriter writer("filelist.bundle");
  engine::BundleEntryInfo entry;
  entry.path = "Assets/FileList.txt";
  entry.name = "FileList";
  const std::string list = R"({"FileList":[{"DataPath":"a.bundle","CRC":9,"Size":1}]})";
  writer.Add(entry, std::vector<std::uint8_t>(list.begin(), list.end()));
  const std::vector<std::uint8_t> bytes = writer.Finish();
  // The folder name has to equal the target of the step and the data version in the control below,
  // 10140005.
  WriteFile(content / "10140005" / "filelist.bundle", std::string(bytes.begin(), bytes.end()));
  WriteFile(dataDir.Path() / "control.xml", ControlXml("{content}", 10140005, {{10140000, 10140005}}));

  DevServer server({"--content-dir", content.string(), "--update-control",
                    (dataDir.Path() / "control.xml").string(), "--encrypt"});
  Trust(server);
  MakeScreen();
  // 114 is the one app version ControlXml lists, and its is_force="0" lets the road go on to the
  // resources.
  engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, 114);
  WriteFile(BundleDir() + "a.bundle", "x");
  // The local list names the same file with CRC 1 where the server list has 9, so the check at the
  // end can tell which list was read.
  WriteFile(BundleDir() + "filelist.txt", R"({"FileList":[{"DataPath":"a.bundle","CRC":1,"Size":1}]})");
  int packages = 0;
  // Stands in for the package download: it stores the target version as a finished install would,
  // then reports success with code 0.
  ZipUpdater::Outcome = [&packages](ZipUpdater& updater) {
    ++packages;
    engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey,
                                ServiceManager::GetInstance()->ZipUpgradeVersion());
    updater.Report(true, 0);
  };

  ServiceManager::GetInstance()->FirstLoadServerAddr();
  int ends = 0;
  UpdateCon* controller = UpdateCon::Instance();
  controller->AddUpdateCtrlListener([&ends](UpdateCtrlState state, int, const UpdateArgs&) {
    ends += state == UpdateCtrlState::CC_UpdateEnd ? 1 : 0;
  });
  controller->StartUpdate();
  ASSERT_TRUE(Until([&] { return ends > 0; }));
  EXPECT_EQ(packages, 1);
  EXPECT_EQ(AppConfig::SocketPort, server.Ports()["socket"].get<int>());
  EXPECT_EQ(AppConfig::ServicePort, server.Ports()["https"].get<int>());
  EXPECT_TRUE(CryptoUtil::Enabled);
  ASSERT_TRUE(controller->mServerDataListInfo);
  EXPECT_EQ(controller->mServerDataListInfo->FindFile("a.bundle")->CRC, 9u);
  EXPECT_TRUE(console.Contains("the content address is not https"));

  // The node change the network manager asks for: a fresh request, then its continuation.
  server.Command({{"cmd", "set"}, {"encrypt", false}});
  bool changed = false;
  ASSERT_TRUE(NodeChangeHook::Request([&changed] { changed = true; }));
  ASSERT_TRUE(Until([&] { return changed; }));
  // The server answered with encryption on before the command, so the switch going off shows that
  // the configuration was really fetched again.
  EXPECT_FALSE(CryptoUtil::Enabled);
}

}  // namespace
}  // namespace club::test
