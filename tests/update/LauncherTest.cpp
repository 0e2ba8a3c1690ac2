// The launcher and the first scene over a deterministic player: what the start prepares, the view
// placement, the hider, the second start, the pause handler and the launcher stage at the end state.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/loaders/ResourcePaths.h"
#include "config/LanguageManager.h"
#include "startup/AppFacade.h"
#include "startup/FirstScene.h"
#include "startup/Launcher.h"
#include "startup/LauncherGame.h"
#include "net/socket/GameSocketClient.h"
#include "net/socket/NetManager.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketMessages.pb.h"
#include "platform/engine/Application.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "services/OrvaneAppLinkObject.h"
#include "tests/update/UpdateFixture.h"
#include "update/StagedInstall.h"
#include "update/UpdateCon.h"
#include "update/ZipUpdater.h"

namespace club::test {
namespace {

using TessorEngine::ClientEvents::ClientEventManager;

// The path is relative to root, with child names joined by slashes. Gives null when no such child
// exists; the tests use the result directly, so the path has to match the view's layout.
engine::UI::Text* TextAt(engine::GameObject* root, std::string_view path) {
  engine::Transform* found = root->GetTransform()->Find(path);
  return found != nullptr ? found->GetGameObject()->GetComponent<engine::UI::Text>() : nullptr;
}

// The first scene as club-client loads it, with the service configuration never answered.
class LauncherTest : public UpdateFixture {
 protected:
  // Launcher, AppFacade and the message hook keep their state in statics that outlive a test.
  // Without the resets the launcher would count as started already, and the hook could be one that
  // an earlier test's start had set.
  LauncherTest() {
    Launcher::ResetForTests();
    AppFacade::ResetForTests();
    OrvaneAppLinkObject::ResetForTests();
    Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(nullptr);
  }
  // Runs before the destructor of UpdateFixture, so the base is still whole while the statics are
  // cleared.
  ~LauncherTest() override {
    Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(nullptr);
    Launcher::ResetForTests();
    AppFacade::ResetForTests();
  }
  // The base is set up first, then the scene is loaded and given three frames to start. A failed
  // ASSERT here keeps the test body from running, so the tests may use launcher without a check of
  // their own.
  void SetUp() override {
    UpdateFixture::SetUp();
    ASSERT_TRUE(FirstScene::Load());
    player.Tick(3);
    launcherObject = engine::GameObject::Find("Launcher");
    ASSERT_NE(launcherObject, nullptr);
    launcher = launcherObject->GetComponent<Launcher>();
    ASSERT_NE(launcher, nullptr);
  }
  // Looked up by name on each call and not kept, so it gives null once the view is destroyed.
  engine::GameObject* View() const { return engine::GameObject::Find("UpdateView"); }
  static int Listeners(int id) { return ClientEventManager::Instance()->ListenerCount(id); }

  engine::GameObject* launcherObject = nullptr;
  Launcher* launcher = nullptr;
};

TEST_F(LauncherTest, TheStartPreparesTheProcessPlacesTheViewAndStartsTheUpdate) {
  EXPECT_TRUE(Launcher::Started());
  // The deep-link receiver came with the first scene and is kept across scene changes.
  ASSERT_NE(OrvaneAppLinkObject::Instance(), nullptr);
  // Being in this scene is what keeps the object alive when another scene is loaded.
  EXPECT_EQ(OrvaneAppLinkObject::Instance()->GetGameObject()->GetScene(),
            engine::SceneManager::Current()->GetDontDestroyOnLoadScene());
  EXPECT_EQ(ResourcesSetting::Platform(), engine::RuntimePlatform::Android);
  EXPECT_TRUE(engine::Application::GetRunInBackground());
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::Screen::kNeverSleep);
  ASSERT_FALSE(posted.empty()) << "the server-address request went out";
  EXPECT_EQ(posted.front().body["key"], ServiceManager::ServiceKey);
  EXPECT_EQ(Listeners(Launcher::HideUpdateViewEvent), 1);
  EXPECT_EQ(Listeners(Launcher::IgnoredEvent), 1);

  // The envelope builder: a RawPacket whose rawAny carries only the id.
  auto build = Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Get();
  // The constructor emptied this hook, so a builder found here was set by this start.
  ASSERT_TRUE(build);
  const std::vector<std::uint8_t> body = build(1001);
  RawPacket packet;
  ASSERT_TRUE(packet.ParseFromArray(body.data(), static_cast<int>(body.size())));
  // The id travels as decimal text: 1001 becomes "1001".
  EXPECT_EQ(packet.rawany().uri(), "1001");
  EXPECT_FALSE(packet.rawany().has_raw());
  EXPECT_TRUE(packet.rawany().passthrough().empty());
  EXPECT_EQ(body, Launcher::BuildEmptyEnvelope(1001));

  // The view sits under "Canvas0", stretched over it, and the dispatcher drives it.
  engine::GameObject* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(launcher->mUpdateObj.Get(), view);
  ASSERT_NE(view->GetTransform()->GetParent(), nullptr);
  EXPECT_EQ(view->GetTransform()->GetParent()->GetGameObject()->GetName(), "Canvas0");
  auto* rect = dynamic_cast<engine::RectTransform*>(view->GetTransform());
  ASSERT_NE(rect, nullptr);
  // Both offsets at zero mean no margin to the anchors, so the view has no border inside its
  // parent.
  EXPECT_EQ(rect->GetOffsetMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->GetOffsetMax(), engine::Vector2(0, 0));
  ASSERT_TRUE(UpdateUIControl::HasView());
  EXPECT_EQ(UpdateUIControl::Instance()->mUpdateView.Get(), view->GetComponent<OrvaneLanguchGameHotUpdate>());
  EXPECT_TRUE(console.Contains("[update] ")) << "the first log line reaches the console";
}

TEST_F(LauncherTest, TheViewShowsItsTextsProgressAndBoxInTheToolkitsWidgets) {
  engine::GameObject* view = View();
  ASSERT_NE(view, nullptr);
  auto* screen = view->GetComponent<OrvaneLanguchGameHotUpdate>();
  ASSERT_NE(screen, nullptr);
  screen->ShowLog("first line");
  EXPECT_NE(TextAt(view, "mask/ShowText")->GetText().find("first line\r\n"), std::string::npos);

  // The state is set before the progress arrives, as the caption belongs to the download step.
  // "1:4" is read as 1 of 4, which gives 25.00% in the text and 0.25 as the fill of the bar.
  screen->curState = UpdateCtrlState::CC_DownloadFile;
  screen->DownLoadProcess2("1:4");
  EXPECT_EQ(TextAt(view, "Slider/Text")->GetText(), screen->ProgressCaption().text);
  EXPECT_NE(screen->ProgressCaption().text.find("25.00%"), std::string::npos);
  auto* fill = view->GetTransform()->Find("Slider/Image")->GetGameObject()->GetComponent<engine::UI::Image>();
  EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.25f);
  EXPECT_TRUE(view->GetTransform()->Find("Slider")->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(console.Contains("25.00%"));

  // Each box button's click runs the box's action through the toolkit's button.
  struct Case {
    const char* button;
    bool single;
    int okRuns, cancelRuns;
  };
  // The first two cases press one button each of the box with two, so a mix-up of the actions
  // would show in the counts. The third uses the box with a single button, which has no cancel
  // action.
  for (const Case& c : {Case{"MsgBox/OK", false, 1, 0}, Case{"MsgBox/Cancel", false, 0, 1},
                        Case{"MsgBox/SingleOK", true, 1, 0}}) {
    SCOPED_TRACE(c.button);
    // The actions hold references to these two counters, so the box must not outlive this pass of
    // the loop; the last check of the pass makes sure that the press has closed it.
    int ok = 0, cancel = 0;
    if (c.single) {
      screen->ShowMsgBoxSingle(MsgBoxKind::E_Error, -22515, [&ok] { ++ok; }, UpdateTextCodes::Reconnect);
      EXPECT_FALSE(TextAt(view, "MsgBox/SingleOK/Text")->GetText().empty());
    } else {
      screen->ShowMsgBox(MsgBoxKind::E_Notice, -22512, [&ok] { ++ok; }, [&cancel] { ++cancel; });
    }
    EXPECT_FALSE(TextAt(view, "MsgBox/bottom/infor")->GetText().empty());
    EXPECT_FALSE(TextAt(view, "MsgBox/Title/Text")->GetText().empty());
    EXPECT_TRUE(screen->MsgBox().Shown());
    view->GetTransform()->Find(c.button)->GetGameObject()->GetComponent<engine::UI::Button>()->Press();
    EXPECT_EQ(ok, c.okRuns);
    EXPECT_EQ(cancel, c.cancelRuns);
    EXPECT_FALSE(screen->MsgBox().Shown());
  }
}

TEST_F(LauncherTest, ASecondLauncherOnlySetsThePlatform) {
  const std::size_t requests = posted.size();
  // A value other than the one the launcher sets, so that Android found below is the second
  // launcher's doing and not a leftover from the first.
  ResourcesSetting::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  engine::GameObject* second = engine::GameObject::Create("Launcher 2");
  second->AddComponent<Launcher>();
  player.Tick(2);
  EXPECT_EQ(ResourcesSetting::Platform(), engine::RuntimePlatform::Android);
  // Still 1: a second registration would make each event run its handler twice.
  EXPECT_EQ(Listeners(Launcher::HideUpdateViewEvent), 1);
  EXPECT_EQ(Listeners(Launcher::IgnoredEvent), 1);
  EXPECT_EQ(posted.size(), requests + 1) << "only the creation's server-address request";
  // Destroying the second one leaves the first one's listeners.
  engine::Destroy(second);
  // Destroy takes effect in the course of a frame, so a tick is needed before the listeners are
  // counted.
  player.Tick(1);
  EXPECT_EQ(Listeners(Launcher::HideUpdateViewEvent), 1);
  // The listeners belong to the first launcher and go with it; one left behind would be called for
  // a destroyed object.
  engine::Destroy(launcherObject);
  player.Tick(1);
  EXPECT_EQ(Listeners(Launcher::HideUpdateViewEvent), 0);
  EXPECT_EQ(Listeners(Launcher::IgnoredEvent), 0);
}

TEST_F(LauncherTest, HideEventsDestroyTheViewOnceAfterHalfASecond) {
  auto* events = ClientEventManager::Instance();
  events->PushImmediateEvent(Launcher::HideUpdateViewEvent, std::nullopt);
  // Ten frames of 0.02 s are 0.2 s, so the second event comes while the first one's delay is still
  // running.
  player.Tick(10, 0.02f);
  events->PushImmediateEvent(Launcher::HideUpdateViewEvent, std::nullopt);
  player.Tick(10, 0.02f);
  ASSERT_NE(View(), nullptr) << "still there 0.4 s after the first event";
  // Now 0.56 s after the first event and 0.36 s after the second. The view being gone shows that
  // the second event did not start the delay again.
  player.Tick(8, 0.02f);
  EXPECT_EQ(View(), nullptr);
  EXPECT_FALSE(launcher->mUpdateObj);
  EXPECT_FALSE(UpdateUIControl::HasView());
  // Reaches 0.96 s, past the 0.7 s at which the second event's delay runs out.
  player.Tick(20, 0.02f);  // the second hider finds nothing
  events->PushImmediateEvent(Launcher::HideUpdateViewEvent, std::nullopt);  // and a later event does nothing
  player.Tick(40, 0.02f);
  EXPECT_FALSE(console.Contains("Exception"));
}

TEST_F(LauncherTest, PauseAndResumeBothClearTheUnansweredRequests) {
  auto* net = QVNetwork::NetManager::GetInstance();
  // Pausing comes first, so that the second pass is a real change from paused to running.
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused);
    net->SendBuffer(NetMsgID::FirstReplyRequest, {});
    // The count must be above 0 first, or finding 0 after the change would prove nothing.
    ASSERT_GT(net->UnRspMsgCount(), 0u);
    player.SetPaused(paused);
    EXPECT_EQ(net->UnRspMsgCount(), 0u);
  }
}

TEST_F(LauncherTest, TheEndStateRunsTheLauncherStageOnce) {
  UpdateCon* controller = UpdateCon::Instance();
  // A state before the end, reported through the same call as the end state below, so the
  // difference in outcome comes from the state alone.
  controller->ReportUpdateCtrl(UpdateCtrlState::CC_CheckRes, 0, {});
  player.Tick(2);
  EXPECT_EQ(engine::GameObject::Find(LauncherGame::ObjectName), nullptr) << "other states are ignored";
  // The facade's start-up reads the packed tables of the downloaded content.
  const std::filesystem::path conf = std::filesystem::path(ResourcePaths::PersistentBundleDir()) / "conf";
  std::filesystem::create_directories(conf);
  for (const char* name : {"xml_group.dat", "xmlsheet_group.dat"}) {
    std::filesystem::copy_file(std::filesystem::path(CLUB_SAMPLE_TABLES) / name, conf / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  controller->ReportUpdateCtrl(UpdateCtrlState::CC_UpdateEnd, UpdateCodes::UpdateEnd, {});
  player.Tick(3);
  engine::GameObject* stage = engine::GameObject::Find(LauncherGame::ObjectName);
  ASSERT_NE(stage, nullptr);
  EXPECT_NE(stage->GetComponent<LauncherGame>(), nullptr);
  EXPECT_EQ(LanguageManager::LanguageChangedEvent(), Launcher::LanguageChangedEvent);
  EXPECT_FALSE(console.Contains("AutoLogin is null")) << "the facade's start-up takes several frames";
  // Start-up is spread over frames, so it is driven until it reports itself started, with 60
  // frames as the limit. The ASSERT after the loop tells a late start from one that never comes.
  for (int frame = 0; frame < 60 && !AppFacade::Instance().IsStarted(); ++frame) player.Tick();
  ASSERT_TRUE(AppFacade::Instance().IsStarted());
  // The auto-login follows the start-up, so it gets one more frame before the console is read.
  player.Tick();
  EXPECT_TRUE(console.Contains("AutoLogin is null")) << "the auto-login ran after the facade's start-up";
  player.Tick(2);
  EXPECT_EQ(engine::GameObject::Find(UpdateCon::ObjectName), nullptr) << "the controller is gone";
}

// --no-update: the launcher asks for nothing and goes to the game stage with the installed content,
// but first settles what an earlier run left: an unpack cut short and the downloaded packages of the
// versions now installed go; a package of a later version stays.
class LauncherWithoutUpdateTest : public UpdateFixture {
 protected:
  // The flag has to be set before the scene is loaded, as the launcher acts on it when it starts.
  // Unlike LauncherTest, this fixture leaves loading to the test, which first has to lay out the
  // files of the earlier run.
  LauncherWithoutUpdateTest() {
    Launcher::ResetForTests();
    AppFacade::ResetForTests();
    OrvaneAppLinkObject::ResetForTests();
    Launcher::SkipContentUpdate = true;
  }
  ~LauncherWithoutUpdateTest() override {
    // The flag is a static: left on, it would make the launchers of later tests in the same
    // process skip their update as well.
    Launcher::SkipContentUpdate = false;
    Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(nullptr);
    Launcher::ResetForTests();
    AppFacade::ResetForTests();
  }
};

TEST_F(LauncherWithoutUpdateTest, TheStartSettlesWhatAnEarlierRunLeft) {
  constexpr int Installed = 10140003;
  // Written before the scene is loaded, since the start compares the packages with this version.
  engine::PlayerPrefs::SetInt(ServiceManager::ResVersionKey, Installed);
  const std::filesystem::path temp = ZipUpdater::PackageFolder();
  // The bool says whether the package must be gone after the start. With 10140003 installed,
  // 10140003 and 10140002 are used up, while 10140004 is still to be installed and must stay.
  const std::pair<std::string, bool> packages[] = {
      {"androidBundle_" + std::to_string(Installed) + ".7z", true},
      {"androidBundle_" + std::to_string(Installed - 1) + ".7z", true},
      {"androidBundle_" + std::to_string(Installed + 1) + ".7z", false},
  };
  for (const auto& [name, removed] : packages) WriteFile(temp / name, "package");
  const std::filesystem::path staging = std::filesystem::path(ResourcePaths::PersistentRoot()) / StagedInstall::FolderName;
  // A file inside the staging folder stands for an unpack that was cut short; the whole folder has
  // to go, not just this file.
  WriteFile(staging / "new" / "AssetBundle" / "half.bundle", "half");

  ASSERT_TRUE(FirstScene::Load());
  player.Tick(3);
  EXPECT_TRUE(Launcher::Started());
  EXPECT_TRUE(console.Contains("Launcher: the content update is skipped"));
  EXPECT_TRUE(posted.empty()) << "no service configuration is asked for";
  for (const auto& [name, removed] : packages) EXPECT_EQ(std::filesystem::exists(temp / name), !removed) << name;
  EXPECT_FALSE(std::filesystem::exists(staging));
  EXPECT_TRUE(console.Contains("content install: removed the staging folder of an unfinished unpack"));
  // The clean-up must not touch the recorded version: nothing was installed in this run.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(ServiceManager::ResVersionKey, 0), Installed);
}

}  // namespace
}  // namespace club::test
