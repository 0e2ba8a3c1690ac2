/*
 * Drives UpdateCon from its start to its reported end against scripted control replies and file
 * lists written to a local folder. The fixture replaces the package and install steps with hooks
 * that just store versions and count calls, and a listener records the controller's reports.
 * Usually a test sets `replies`, calls FirstLoadServerAddr, then Start, and ticks frames until the
 * road has had time to end. Preferences, the ServiceManager and the hooks are shared state, so
 * tests that run several cases reset what the previous case left before starting again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/SystemLanguage.h"
#include "core/log/FailureNotice.h"
#include "platform/engine/Application.h"
#include "platform/engine/assets/BundleFormat.h"
#include "tests/update/UpdateFixture.h"
#include "update/LocalResInstaller.h"
#include "update/UpdateCon.h"
#include "update/ZipUpdater.h"

namespace club::test {
namespace {

// The resource version that the install hook stores and from which the offered steps start.
constexpr int Pack = 10140000;

// Only the size of the arguments is kept, because the tests check no more than that an end report
// carries none.
struct Report {
  UpdateCtrlState state;
  int code;
  std::size_t infoSize;
};

class UpdateConTest : public UpdateFixture {
 protected:
  // Control replies name `contentUrl` as the content address, so the lists ServerList writes below
  // `contentDir` are what the update fetches. The hooks set here are static and capture this
  // fixture, so the destructor must clear them.
  UpdateConTest() {
    contentDir = dataDir.Path() / "content";
    contentUrl = "file://" + contentDir.string();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    UpdateCon::OpenUrl = [this](const std::string& url) { opened.push_back(url); };
    // The package road installs the offered step.
    ZipUpdater::Outcome = [this](ZipUpdater& updater) {
      ++packages;
      engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey,
                                  ServiceManager::GetInstance()->ZipUpgradeVersion());
      updater.Report(true, 0);
    };
    LocalResInstaller::Outcome = [this](LocalResInstaller& installer) {
      ++installs;
      engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, ServiceManager::AppVersion());
      engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, Pack);
      installer.OnInstallComplete();
    };
  }
  ~UpdateConTest() override {
    ZipUpdater::Outcome = nullptr;
    LocalResInstaller::Outcome = nullptr;
    UpdateCon::OpenUrl = nullptr;
  }

  // An installed content: its file list (files present) and the stored app version.
  void Installed(int clientVersion = 114) {
    // 114 counts as the current app version in these tests, while a stored 113 makes the app look
    // newer and leads to a first install. The resource version is not touched here.
    engine::PlayerPrefs::SetInt(ServiceManager::ClientVersionKey, clientVersion);
    WriteFile(BundleDir() + "a.bundle", "x");
    // p.bundle is listed but never written. As a StreamFile entry it doesn't hold up the presence
    // check, whereas a missing a.bundle does.
    WriteFile(BundleDir() + "filelist.txt", R"({"FileList":[{"DataPath":"a.bundle","CRC":1,"Size":1},)"
                                            R"({"DataPath":"p.bundle","StreamFile":true}]})");
  }
  // The server file list of a version folder.
  void ServerList(int version, const std::string& fileListText = R"({"FileList":[]})",
                  bool withAsset = true) {
    engine::BundleWriter writer("filelist.bundle");
    engine::BundleEntryInfo entry;
    // Without the asset the bundle is still well formed but holds no FileList, which gives a
    // different failure from a list whose text can't be parsed.
    entry.path = withAsset ? "Assets/FileList.txt" : "Assets/Other.txt";
    entry.name = withAsset ? "FileList" : "Other";
    entry.kind = engine::AssetKind::TextAsset;
    writer.Add(entry, std::vector<std::uint8_t>(fileListText.begin(), fileListText.end()));
    const std::vector<std::uint8_t> bytes = writer.Finish();
    WriteFile(contentDir / std::to_string(version) / "filelist.bundle",
              std::string(bytes.begin(), bytes.end()));
  }
  // The listener goes in before StartUpdate, which already does work before it returns. Tests that
  // call Start again first destroy the old controller and tick a frame, so that its listener
  // doesn't record along with the new one.
  UpdateCon* Start() {
    UpdateCon* controller = UpdateCon::Instance();
    controller->AddUpdateCtrlListener([this](UpdateCtrlState state, int code, const UpdateArgs& info) {
      reports.push_back({state, code, info.size()});
    });
    controller->StartUpdate();
    return controller;
  }
  // A frame is 0.1 simulated seconds, so 60 frames cover 6 seconds of retry waits without real
  // waiting.
  void Frames(int count) { player.Tick(count, 0.1f); }
  // Also checks each end it counts: success and failure alike must report -22528 with no
  // arguments. The real result is therefore looked for in the log or on the screen.
  int Ends() const {
    int ends = 0;
    for (const Report& r : reports) {
      if (r.state == UpdateCtrlState::CC_UpdateEnd) {
        EXPECT_EQ(r.code, -22528);
        EXPECT_EQ(r.infoSize, 0u);
        ++ends;
      }
    }
    return ends;
  }
  int Announced() const {
    int count = 0;
    for (const Report& r : reports) count += r.state == UpdateCtrlState::CC_UpdateRes ? 1 : 0;
    return count;
  }

  std::filesystem::path contentDir;
  std::string contentUrl;
  std::vector<Report> reports;
  std::vector<std::string> opened;
  int packages = 0;
  int installs = 0;
};

TEST_F(UpdateConTest, UpToDateContentEndsAfterThePresenceCheck) {
  auto* screen = MakeScreen();
  Installed();
  // The control offers the version already held and no steps, so neither hook may run.
  replies = {Good(ControlXml(contentUrl, Pack, {}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Start();
  Frames(3);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(installs, 0);
  EXPECT_EQ(packages, 0);
  EXPECT_EQ(posted.size(), 1u);  // the kept first reply served the update
  EXPECT_NE(
      screen->LogText().text.find(std::string(club::SystemLanguage::GetTextByUpdateCode(-22523).value())),
      std::string::npos);
  EXPECT_FALSE(ServiceManager::isUseMobile());
}

// A run killed after it stored the new version but before it removed the package leaves the
// package; the next start removes the packages of installed versions and keeps a newer partial one
// for its resume.
TEST_F(UpdateConTest, TheStartRemovesThePackagesOfInstalledVersions) {
  Installed();
  engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, Pack + 1);
  const std::filesystem::path temp = ZipUpdater::PackageFolder();
  // Installed is 10140001, so the packages for 10140001 and 10140000 go, as does the one without a
  // version. 10140002 is newer and stays, and so do names that don't carry a number in the
  // expected place.
  const std::pair<std::string, bool> packages[] = {
      {"androidBundle_" + std::to_string(Pack + 1) + ".7z", true},
      {"androidBundle_" + std::to_string(Pack) + ".7z", true},
      {"androidBundle.7z", true},
      {"androidBundle_" + std::to_string(Pack + 2) + ".7z", false},
      {"androidBundle_next.7z", false},
      {"notes.txt", false},
  };
  for (const auto& [name, removed] : packages) WriteFile(temp / name, "package");
  replies = {Good(ControlXml(contentUrl, Pack + 1, {}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Start();
  // No frame has been ticked, so the removal must be done by the time Start returns.
  for (const auto& [name, removed] : packages) EXPECT_EQ(std::filesystem::exists(temp / name), !removed) << name;
}

TEST_F(UpdateConTest, FirstInstallWhenTheListIsMissingOrTheAppIsNewer) {
  struct Case {
    bool listed;
    // Plays no part when `listed` is false, since Installed is then not called and no version is
    // stored.
    int storedVersion;
    int installs;
  } cases[] = {{false, 114, 1}, {true, 113, 1}, {true, 114, 0}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(BundleDir());
    // The install hook of the previous case stored both versions, which would otherwise decide
    // this case.
    engine::PlayerPrefs::DeleteAll();
    installs = 0;
    reports.clear();
    // Goes back to 0 together with the new `replies`, so the case is answered from the start of
    // its own list.
    next = 0;
    ServiceManager::ResetForTests();
    if (c.listed) Installed(c.storedVersion);
    replies = {Good(ControlXml(contentUrl, Pack, {}))};
    ServiceManager::GetInstance()->FirstLoadServerAddr();
    UpdateCon* controller = Start();
    Frames(2);
    EXPECT_EQ(installs, c.installs) << c.listed << " " << c.storedVersion;
    EXPECT_EQ(Ends(), 1);
    controller->DestroySelf();
    Frames(1);
  }
}

TEST_F(UpdateConTest, RetriesSendFreshRequestsFiveSilentlyThenABox) {
  auto* screen = MakeScreen();
  Installed();
  // No usable control in the first six replies, then a good one.
  for (int i = 0; i < 6; ++i) replies.push_back(Good(i % 2 == 0 ? "" : "[error]"));
  replies.push_back(Good(ControlXml(contentUrl, Pack, {})));
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  UpdateCon* controller = Start();
  EXPECT_EQ(controller->mConfRetryCount, 1);
  EXPECT_EQ(posted.size(), 1u);  // the retry waits a little
  // The six bad replies are used up by the first request and five retries. The count then stands
  // at 5 and the box opens instead of a sixth silent retry.
  Frames(60);
  EXPECT_EQ(posted.size(), 6u);  // the first request and five fresh ones
  EXPECT_EQ(controller->mConfRetryCount, 5);
  EXPECT_TRUE(screen->MsgBox().Shown());
  EXPECT_EQ(screen->curState, UpdateCtrlState::CC_NotNetwork);
  EXPECT_EQ(screen->Body().text, club::SystemLanguage::GetTextByUpdateCode(-22530).value());
  EXPECT_EQ(Ends(), 0);
  screen->OnOkClick();  // a fresh request at once, and the road goes on
  EXPECT_EQ(posted.size(), 7u);
  EXPECT_EQ(controller->mConfRetryCount, 0);
  Frames(3);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(UpdateConTest, SuccessInBetweenResetsTheRetryCount) {
  MakeScreen();
  Installed();
  // Two failures raise the count to 2; the good third reply must bring it back to 0, so a later
  // failure would have all its silent retries again.
  replies = {Good(""), Good(""), Good(ControlXml(contentUrl, Pack, {}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  UpdateCon* controller = Start();
  Frames(30);
  EXPECT_EQ(controller->mConfRetryCount, 0);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(UpdateConTest, ForcedUpgradeStopsTheRoadOnItsBox) {
  auto* screen = MakeScreen();
  Installed();
  // The extra "1" makes the upgrade forced; the other tests leave that argument out.
  replies = {Good(ControlXml(contentUrl, Pack, {}, "1"))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Start();
  Frames(5);
  EXPECT_EQ(screen->curState, UpdateCtrlState::CC_ForceUpgrade);
  EXPECT_EQ(screen->Body().text, club::SystemLanguage::GetTextByUpdateCode(-22525).value());
  EXPECT_FALSE(screen->CancelButton().Shown());
  screen->OnOkClick();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/{0}"});
  // Ticks on after the click: OK opens the page but must not let the update continue.
  Frames(5);
  EXPECT_EQ(Ends(), 0);
}

TEST_F(UpdateConTest, ListedAppWithoutForceRunsOnAndTakesEveryPackageStep) {
  auto* screen = MakeScreen();
  Installed();
  ServerList(10140005);
  ServerList(10140010, R"({"FileList":[{"DataPath":"a.bundle","CRC":2,"Size":1}]})");
  // The steps chain from Pack to 10140005 to 10140010, and the second is found only because the
  // hook raised the version after the first. The slash at the end of the address checks that it is
  // accepted with or without one.
  replies = {Good(ControlXml(contentUrl + "/", 10140010, {{Pack, 10140005}, {10140005, 10140010}}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  UpdateCon* controller = Start();
  Frames(10);
  EXPECT_FALSE(screen->MsgBox().Shown());
  EXPECT_EQ(packages, 2);
  EXPECT_EQ(Announced(), 2);
  EXPECT_EQ(ServiceManager::LocalResVersion(), 10140010);
  ASSERT_TRUE(controller->mServerDataListInfo);
  // CRC 2 occurs only in the list of the last step; the installed list has 1 and the list for
  // 10140005 is empty.
  EXPECT_EQ(controller->mServerDataListInfo->FindFile("a.bundle")->CRC, 2u);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(UpdateConTest, StepGuardEndsWithNoPackage) {
  Installed();
  // A step from the local version to itself, and one downwards: neither advances.
  for (int target : {Pack, Pack - 1}) {
    reports.clear();
    next = 0;
    ServiceManager::ResetForTests();
    engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, Pack);
    // The control names a newer version, so an update is due, yet its only step leads to Pack or
    // below. Taking it would never reach 10140005, so the road must end before announcing or
    // fetching anything.
    replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, target}}))};
    ServiceManager::GetInstance()->FirstLoadServerAddr();
    UpdateCon* controller = Start();
    Frames(5);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(Announced(), 0);
    EXPECT_EQ(packages, 0);
    controller->DestroySelf();
    Frames(1);
  }
  // The console keeps its lines across the loop, so both cases together give 2.
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "UpdateResEnd False -22512"), 2u);
}

TEST_F(UpdateConTest, PackageRoadThatDoesNotRaiseTheVersionEnds) {
  Installed();
  ServerList(10140005);
  // Reports success but leaves the local version at Pack, so the same step matches again. The road
  // must end after one package instead of repeating it.
  ZipUpdater::Outcome = [this](ZipUpdater& updater) {
    ++packages;
    updater.Report(true, 0);
  };
  replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, 10140005}}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Start();
  Frames(10);
  EXPECT_EQ(packages, 1);
  EXPECT_EQ(Ends(), 1);
}

TEST_F(UpdateConTest, FailuresEndWithTheSameCodeAndLogTheRealOne) {
  Installed();
  ServerList(10140005);
  // The listener still gets the common end code, checked in Ends; -22505 shows up only in the log,
  // and the version stays at Pack.
  ZipUpdater::Outcome = [](ZipUpdater& updater) { updater.Report(false, -22505); };
  replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, 10140005}}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Start();
  Frames(10);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "ZipUpdateResEnd False -22505"), 1u);
  EXPECT_EQ(ServiceManager::LocalResVersion(), Pack);
}

TEST_F(UpdateConTest, ServerListFailures) {
  // One list is JSON cut off after its opening bracket, the other a bundle without the FileList
  // asset. They log different lines but both end with -22508 before a package is taken.
  struct Case {
    std::string listText;
    bool withAsset;
    std::string logged;
  } cases[] = {
      {R"({"FileList":[)", true, "mServerDataListInfo ===== null"},
      {R"({"FileList":[]})", false, "LoadFileListFromServer config == null UpdateFailed"},
  };
  Installed();
  for (const Case& c : cases) {
    reports.clear();
    next = 0;
    ServiceManager::ResetForTests();
    ServerList(10140005, c.listText, c.withAsset);
    replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, 10140005}}))};
    ServiceManager::GetInstance()->FirstLoadServerAddr();
    UpdateCon* controller = Start();
    Frames(5);
    EXPECT_EQ(Ends(), 1) << c.logged;
    EXPECT_TRUE(console.Contains(c.logged));
    EXPECT_EQ(packages, 0);
    controller->DestroySelf();
    Frames(1);
  }
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "UpdateResEnd False -22508"), 2u);
}

// The road's own failures end on the screen with the failure's text, never the completion line, and
// leave one notice line on the console. (The list that is no bundle at all, -22509, ends the same
// way; the web request already refuses such data, so no case here reaches it.)
TEST_F(UpdateConTest, RoadFailuresEndOnTheirOwnTextWithOneNotice) {
  struct Case {
    int code;
    // Runs after the resets in the loop, because it fills `replies` and, for the bad list, writes
    // the server folder.
    std::function<void()> offer;
  };
  const Case cases[] = {
      {UpdateCodes::BadFileList,
       [this] {
         ServerList(10140005, R"({"FileList":[]})", false);
         replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, 10140005}}))};
       }},
      {UpdateCodes::NoPackage, [this] { replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, Pack}}))}; }},
  };
  Installed();
  const std::string completed = "Resource update completed.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    reports.clear();
    next = 0;
    ServiceManager::ResetForTests();
    engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, Pack);
    auto* screen = MakeScreen();
    c.offer();
    // Earlier cases leave their notices on the console, so only the difference to this count
    // belongs to the current case.
    const std::size_t notices = console.CountContaining(FailureNotice::Prefix);
    ServiceManager::GetInstance()->FirstLoadServerAddr();
    UpdateCon* controller = Start();
    Frames(5);
    ASSERT_EQ(Ends(), 1);
    EXPECT_EQ(console.CountContaining(engine::LogType::Error, "UpdateResEnd False " + std::to_string(c.code)), 1u);
    const std::string shown = screen->LogText().text;
    EXPECT_NE(shown.find(std::string(club::SystemLanguage::GetTextByUpdateCode(c.code).value())), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find(completed), std::string::npos) << shown;
    EXPECT_EQ(console.CountContaining(FailureNotice::Prefix) - notices, 1u);
    controller->DestroySelf();
    engine::DestroyImmediate(screen->GetGameObject());
    Frames(1);
  }
}

// The success form of the end shows the completion line, logs without an error and leaves no notice.
TEST_F(UpdateConTest, ASuccessfulResourceUpdateEndShowsTheCompletionLine) {
  auto* screen = MakeScreen();
  const std::size_t notices = console.CountContaining(FailureNotice::Prefix);
  UpdateCon* controller = UpdateCon::Instance();
  // Adds the listener by hand instead of calling Start, as the end is called directly and no
  // update should run.
  controller->AddUpdateCtrlListener([this](UpdateCtrlState state, int code, const UpdateArgs& info) {
    reports.push_back({state, code, info.size()});
  });
  controller->UpdateResEnd(true, 0);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(screen->curState, UpdateCtrlState::CC_UpdateEnd);
  EXPECT_NE(screen->LogText().text.find("Resource update completed."), std::string::npos)
      << screen->LogText().text;
  EXPECT_EQ(screen->LogText().text.find("Error"), std::string::npos) << screen->LogText().text;
  EXPECT_TRUE(console.Contains("UpdateResEnd True 0"));
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "UpdateResEnd"), 0u);
  EXPECT_EQ(console.CountContaining(FailureNotice::Prefix), notices);
  controller->DestroySelf();
  engine::DestroyImmediate(screen->GetGameObject());
  Frames(1);
}

TEST_F(UpdateConTest, UnreachableServerListAsksToFetchAgain) {
  auto* screen = MakeScreen();
  Installed();
  // The offered step has no server list on disk yet, so fetching it fails.
  replies = {Good(ControlXml(contentUrl, 10140005, {{Pack, 10140005}}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Start();
  Frames(5);
  EXPECT_EQ(screen->curState, UpdateCtrlState::CC_NotNetwork);
  EXPECT_EQ(screen->Title().text, "Error");
  EXPECT_EQ(screen->Body().text, club::SystemLanguage::GetTextByUpdateCode(-22512).value());
  EXPECT_EQ(screen->SingleLabel().text, "OK");
  // Changes only the wording of the box and its button. The later fetch succeeds with the network
  // still reported as unreachable, so a click must try again regardless of this setting.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  screen->OnOkClick();  // fetch again: still missing, and now no network at all
  Frames(5);
  EXPECT_EQ(screen->Body().text, club::SystemLanguage::GetTextByUpdateCode(-22530).value());
  EXPECT_EQ(screen->SingleLabel().text, club::SystemLanguage::GetTextByMessageCode(10013).value());
  ServerList(10140005);
  screen->OnOkClick();
  Frames(5);
  EXPECT_EQ(packages, 1);
  EXPECT_EQ(Announced(), 1);  // the retry does not announce again
  EXPECT_EQ(Ends(), 1);
}

TEST_F(UpdateConTest, PresenceCheckWaitsForLateFilesThenGivesUp) {
  Installed();
  // The file is still named in the installed list, so the check has something to wait for.
  std::filesystem::remove(BundleDir() + "a.bundle");
  replies = {Good(ControlXml(contentUrl, Pack, {}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  UpdateCon* controller = Start();
  Frames(20);
  EXPECT_EQ(Ends(), 0);  // still looking
  WriteFile(BundleDir() + "a.bundle", "x");
  Frames(2);
  EXPECT_EQ(Ends(), 1);
  EXPECT_TRUE(controller->mCheckAllResResult);
  controller->DestroySelf();
  Frames(1);

  std::filesystem::remove(BundleDir() + "a.bundle");
  reports.clear();
  next = 0;
  ServiceManager::ResetForTests();
  replies = {Good(ControlXml(contentUrl, Pack, {}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  controller = Start();
  // The wait must outlast 49 frames and be over by frame 52, which pins the limit to about five
  // simulated seconds.
  Frames(49);
  EXPECT_EQ(Ends(), 0);
  Frames(3);
  EXPECT_FALSE(controller->mCheckAllResResult);
  EXPECT_EQ(Ends(), 1);  // UpdateRes found no package
}

TEST_F(UpdateConTest, WithoutAScreenTheRoadStillRunsAndLateRepliesAfterDestroyAreDropped) {
  Installed();
  // Start runs with no control loaded, so the controller is destroyed while it is still waiting.
  // The reply that follows must not reach its listener, but it does serve the fresh controller
  // started afterwards.
  UpdateCon* controller = Start();  // before the first reply
  controller->DestroySelf();
  Frames(1);
  replies = {Good(ControlXml(contentUrl, Pack, {}))};
  ServiceManager::GetInstance()->FirstLoadServerAddr();
  Frames(3);
  EXPECT_EQ(Ends(), 0);
  UpdateCon* fresh = Start();
  EXPECT_NE(fresh, nullptr);
  Frames(3);
  EXPECT_EQ(Ends(), 1);
}

}  // namespace
}  // namespace club::test
