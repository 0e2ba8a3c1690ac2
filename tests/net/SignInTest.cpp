// The sign-in road against the devserver: the account SDK's guest sign-in, the connection and the
// login data handed to the scripts, the reconnect task, the return to the login screen, and the
// scripts' view of the sign-in manager and the network manager with its general script services.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <sstream>
#include <stdexcept>

#include "config/GameConfigManager.h"
#include "config/records/RecordCodec.h"
#include "config/records/Records.pb.h"
#include "startup/AppFacade.h"
#include "core/scene/CameraAdjust.h"
#include "startup/GameManager.h"
#include "startup/SceneLoadManager.h"
#include "core/app/DeviceNetInfo.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/app/ManagerWrapper.h"
#include "bindings/framework/Util.h"
#include "bindings/net/NetManagertoLua.h"
#include "net/socket/NetMsgID.h"
#include "panels/LuaBehaviour.h"
#include "platform/bridge/Conformance.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AppleIdSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "services/account/CustomSDK_Utils.h"
#include "services/FirebaseManager.h"
#include "services/account/CustomSDK_facebook.h"
#include "services/TdManager.h"
#include "services/bi/BIBase.h"
#include "services/bi/BIHelper.h"
#include "script/LuaManager.h"
#include "services/account/CustomSDK.h"
#include "services/account/AppleSignInManager.h"
#include "services/account/CustomSDK_Passport.h"
#include "services/account/YQHttpResult.h"
#include "update/ServiceManager.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/startup/LuaMainFixture.h"
#include "tests/net/NetManagerFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackPort.h"

namespace club::test {
namespace {

// The tail and the whole value are repeated as literals elsewhere: the console check looks for
// "key ****0042" and one Lua chunk compares with "guest-device-0042". A new value here has to be
// carried over to both.
constexpr const char* kDeviceId = "guest-device-0042";
// The id the devserver answers with the login response.
constexpr std::int32_t kLoginRequest = 10486017;

// The scripts' side of the sign-in: every host call is noted in order.
constexpr const char* kMain = R"(
calls = {}
function note(x) calls[#calls + 1] = x end
function Joined() local s = table.concat(calls, " ") calls = {} return s end
function ShowPanel(name) note("ShowPanel:" .. name) end
function ClosePanel(name) note("ClosePanel:" .. name) end
p_TipsCtrl = { MsgText = function(text) note("Tip:" .. text) end }
AccountManager = { AccountDeleteNotice = function(text) note("Delete:" .. text) end }
login = nil
PlayerDataManager = { OnLoginRequest = function(...)
  login = { ... }
  note("OnLoginRequest")
end }
function LoginField(i) return tostring(login[i]) end
function LoginArrived() local arrived = tostring(login ~= nil) return arrived end
function onSignIn(ok) note("signin:" .. tostring(ok)) end
function Main() end
)";

// Drives one real NetManager and one NetManagertoLua component against a devserver on the
// loopback. Two clocks matter: game time moves by player.Tick alone, while the socket worker and
// the server need real time, so tests wait with Settle for network state and with Run when frames
// must pass as well.
class SignInTest : public LuaMainFixture<NetManagerFixture> {
 protected:
  // The static SDK state is reset before the scripts and the manager exist, so nothing from an
  // earlier test leaks in. The network manager has to be in NetOverride before the component is
  // added, and the final Calls() throws away whatever the start-up noted.
  void SetUp() override {
    engine::LaunchSettings::SetSettings({{"DeviceId", kDeviceId}});
    sdk::SocialSdk::Reset();
    sdk::AppleIdSdk::Reset();
    CustomSDK_facebook::ResetForTests();
    AppleSignInManager::ResetForTests();
    StartMainScript(kMain, "Joined");
    // A fatal failure inside StartMainScript returns from that helper alone, so it has to be asked
    // for here before the rest builds on a Lua state that may not be there.
    if (HasFatalFailure()) return;
    logs = std::make_unique<LogCapture>();
    net = std::make_unique<NetManager>();
    // NetOverride is a plain pointer to an object this fixture owns. TearDown clears it before net
    // is reset, so it never points at a destroyed manager.
    NetManagertoLua::NetOverride = net.get();
    // The analytics manager's own start-up calls are not the sign-in's.
    TdManager::Instance();
    // The first-run test expects exactly five analytics calls. Without this clear, those made
    // while TdManager was created would be counted as well.
    sdk::AnalyticsSdk::Clear();
    AppFacade::Instance().AddManagerSync<NetManagertoLua>("NetManagertoLua", std::make_shared<SyncManagerWrapper>());
    // The facade hands back a base pointer. The cast gives null for a missing component or one of
    // another type, and the assertion below then stops the set-up.
    signIn = dynamic_cast<NetManagertoLua*>(AppFacade::Instance().FindManagerComponent("NetManagertoLua"));
    ASSERT_NE(signIn, nullptr);
    // The manager's two panel hooks: the first lists the open panels, the second is told which to
    // destroy. Both capture this, so TearDown has to replace them before the fixture is gone.
    NetManagertoLua::Panels = {[this] { return activePanels; },
                               [this](const std::string& name) { destroyed.push_back(name); }};
    Calls();
  }
  // The order matters: the connection is closed and the hooks that capture this are dropped first,
  // then the facade goes while the network manager still exists, then the override pointer is
  // cleared, and only after that is the network manager itself destroyed.
  void TearDown() override {
    net->DisconnectServer();
    NetManagertoLua::Panels = {};
    AppFacade::ResetForTests();
    player.Tick(1, 0.0);
    NetManagertoLua::NetOverride = nullptr;
    CustomSDK_Passport::ResetForTests();
    net.reset();
    logs.reset();
    CoreFixture::TearDown();
  }

  // Looks up a global Lua function by name, in the form the manager takes as a callback. The tests
  // pass "onSignIn", which notes "signin:true" or "signin:false".
  static bridge::FunctionHolder Function(const std::string& name) {
    return AppFacade::Instance().LuaManager()->GetFunction(name);
  }
  // Reading is draining: Joined returns the notes since the last call, separated by spaces, and
  // empties the list. A bare Calls() therefore discards what came before, and an expected string
  // covers just the steps since the previous read.
  static std::string Calls() { return Lua()->CallGlobal<std::string>("Joined"); }
  // The index counts from 1 as in Lua, and the value has gone through tostring, so a boolean
  // arrives as "true" or "false" and a missing one as "nil".
  static std::string LoginField(int i) { return Lua()->CallGlobal<std::string>("LoginField", i); }

  // Frames of the given length while the network manager drains, until pred holds.
  bool Run(const std::function<bool()>& pred, double dt = 0.05, int frames = 200) {
    // With the defaults this is up to 200 frames of 0.05 s, so 10 s of game time in at least 1 s
    // of real time. The predicate is asked before each frame, so a condition that already holds
    // costs no frame.
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      player.Tick(1, dt);
      net->UpdateNetwork(static_cast<float>(dt));
      // Ticks move the game clock alone. The worker thread and the server process need real time
      // to make progress between two frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop asks before a frame, so the effect of the last frame is seen only by this extra
    // check.
    return pred();
  }

  // Signs in as a guest against the server and sends the scripts' login message.
  void SignInOnline(DevServer& server) {
    // The port has to be set first, because a guest sign-in goes straight on to connecting. The
    // helper returns void since the ASSERT macros need that.
    AppConfig::SocketPort = server.SocketPort();
    signIn->SDKLoginGuest(Function("onSignIn"));
    ASSERT_TRUE(Settle([&] { return net->IsConnected(); }));
    signIn->SendFromLua(kLoginRequest, Bytes{'h', 'i'});
    ASSERT_TRUE(Settle([&] { return net->IsLoggedIn(); }));
    // The server's answer logs in the network manager. This call is the scripts' part: it takes
    // the sign-in manager off the login screen and puts the reconnect count back to zero.
    signIn->OnLoginSucceed();
    // Past the 200 ms connect rule for the reconnects to come.
    player.Tick(1, 0.3);
    Calls();
  }

  // Writes the content byte for byte into the test's data directory. The stream is a temporary
  // that closes at the end of its statement, so the file is complete before the path is returned,
  // for example to a server's command line.
  std::string WriteFile(const std::string& name, const std::string& content) {
    const std::filesystem::path path = std::filesystem::path(dataDir.Path()) / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Not owned: the component belongs to its game object, and the pointer comes from the facade in
  // SetUp.
  NetManagertoLua* signIn = nullptr;
  // What the first panel hook answers. A test fills it before the step that asks for the open
  // panels.
  std::vector<std::string> activePanels;
  // Names given to the second panel hook, in the order of the calls.
  std::vector<std::string> destroyed;
};

// Covers the whole road once. The guest answer comes inside the SDKLoginGuest call, so the
// scripts' notes, the ten login values, the analytics calls and the stored keys can be checked at
// once. The connection is made on a worker and has to be waited for.
TEST_F(SignInTest, FirstRunWaitsForTheGuestButtonThenSignsInAndHandsOverTheLoginData) {
  DevServer server;
  BIBase::SetConnectedAddress("");
  AppConfig::SocketPort = server.SocketPort();

  // No earlier sign-in: the SDK is not asked.
  signIn->SDKLoginAuto(Function("onSignIn"));
  // With nothing stored the automatic sign-in just closes the wait panel. The missing "login---->"
  // line shows that the SDK was never reached.
  EXPECT_EQ(Calls(), "ClosePanel:p_waitPanel");
  EXPECT_FALSE(console.Contains("login---->"));

  signIn->SDKLoginGuest(Function("onSignIn"));
  EXPECT_EQ(Calls(), "ShowPanel:p_waitPanel OnLoginRequest");
  EXPECT_TRUE(console.Contains("login---->Guest"));
  // The pointer is asserted before the lines that follow go through it to the user.
  ASSERT_NE(signIn->yqPassportResult, nullptr);
  ASSERT_TRUE(signIn->yqPassportResult && signIn->yqPassportResult->User);
  EXPECT_EQ(signIn->yqPassportResult->User->KelmId, kDeviceId);
  EXPECT_EQ(signIn->deviceId, kDeviceId);
  EXPECT_FALSE(signIn->LoggedOut());

  // The ten values, in order.
  EXPECT_EQ(LoginField(1), "false");
  // The device's offset from UTC in hours, compared as text because every login field is read
  // through tostring.
  EXPECT_EQ(LoginField(2), std::to_string(TimeUtil::UtcOffsetHours()));
  EXPECT_EQ(LoginField(3), std::to_string(ServiceManager::LocalResVersion()));
  // The login type as the scripts get it. 1 stands for the guest here; the Facebook and Apple
  // tests expect 10 and 16 in the same place.
  EXPECT_EQ(LoginField(4), "1");
  EXPECT_EQ(LoginField(5), kDeviceId);
  // Both blanks belong to the value. The version is cut out of the system description between
  // "Android OS" and the slash without trimming, so "Android OS 11 / ..." gives " 11 ".
  EXPECT_EQ(LoginField(6), " 11 ");
  EXPECT_EQ(LoginField(7), "English");
  EXPECT_EQ(LoginField(8), engine::Application::GetRegionName());
  EXPECT_EQ(LoginField(9), DeviceNetInfo::Instance().GetIPv4Address().value_or(""));
  // For a guest the key in field 5 and the device id in field 10 are the same text. A Facebook or
  // Apple sign-in puts its own key in field 5.
  EXPECT_EQ(LoginField(10), kDeviceId);

  // The key is logged by its tail only.
  EXPECT_TRUE(console.Contains("PBLoginRequest : type 1    key ****0042"));
  // The whole id must not appear in any captured line, not just in the login line checked above.
  EXPECT_FALSE(console.Contains(kDeviceId));

  // Five user properties, in order.
  const auto calls = sdk::AnalyticsSdk::Calls();
  // A fatal check, because the loop and the lines after it index up to calls[4].
  ASSERT_EQ(calls.size(), 5u);
  const std::vector<std::pair<sdk::AnalyticsSdk::CallKind, std::string>> expected = {
      {sdk::AnalyticsSdk::CallKind::UserSetOnce, "device_id"}, {sdk::AnalyticsSdk::CallKind::UserSetOnce, "region"},
      {sdk::AnalyticsSdk::CallKind::UserSetOnce, "country"},   {sdk::AnalyticsSdk::CallKind::UserSet, "app_version"},
      {sdk::AnalyticsSdk::CallKind::UserSet, "system"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].kind, expected[i].first) << i;
    // The first key of each call's properties is enough to tell which user property was sent. The
    // values of the first and the last are checked separately below.
    EXPECT_EQ(calls[i].properties.begin().key(), expected[i].second) << i;
  }
  EXPECT_EQ(calls[0].properties.at("device_id"), kDeviceId);
  EXPECT_EQ(calls[4].properties.at("system"), "android");

  // These three keys steer the next run: a sign-in has happened, its type was 1, and the next
  // guest sign-in needs no reset.
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("login_first_new"), "false");
  EXPECT_EQ(LocalDatabaseManager::GetIntDatabase("login_lastplatform_new"), 1);
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("login_guest_need_reset"), "false");

  // The connection is real: the scripts' login message is answered and the manager logs in.
  ASSERT_TRUE(Settle([&] { return net->IsConnected(); }));
  EXPECT_EQ(BIBase::ConnectedAddress(), AppConfig::SocketHost) << "the BI context keeps the server's address";
  // The two payload bytes "hi" are "aGk=" in base64, the form in which the server reports what it
  // received.
  signIn->SendFromLua(kLoginRequest, Bytes{'h', 'i'});
  ASSERT_TRUE(Settle([&] { return net->IsLoggedIn(); }));
  EXPECT_EQ(server.Command({{"cmd", "wait_message"}, {"id", kLoginRequest}})["message"]["raw_b64"],
            "aGk=");
  signIn->OnLoginSucceed();
  EXPECT_FALSE(signIn->AtLoginScreen());
}

// The automatic sign-in goes by two stored keys: the first says that an earlier run signed in, the
// second which type to repeat.
TEST_F(SignInTest, LaterRunTakesTheStoredLoginType) {
  DevServer server;
  AppConfig::SocketPort = server.SocketPort();
  // Without this mark the automatic sign-in would stop at closing the wait panel, as the first-run
  // test shows.
  LocalDatabaseManager::SetStringDatabase("login_first_new", "false");

  // A stored type the SDK does not sign in with here: only the log line.
  LocalDatabaseManager::SetIntDatabase("login_lastplatform_new", 0);
  signIn->SDKLoginAuto(Function("onSignIn"));
  EXPECT_TRUE(console.Contains("login---->Auto"));
  EXPECT_EQ(Calls(), "");

  LocalDatabaseManager::SetIntDatabase("login_lastplatform_new", 1);
  signIn->SDKLoginAuto(Function("onSignIn"));
  EXPECT_TRUE(console.Contains("login---->Guest"));
  // Unlike the guest button, the automatic road shows no wait panel, so the login request is the
  // single note.
  EXPECT_EQ(Calls(), "OnLoginRequest");
  EXPECT_TRUE(Settle([&] { return net->IsConnected(); }));
}

// Connects within 200 ms of the engine's wall clock after an accepted one do nothing but clear
// the logged-out flag.
TEST_F(SignInTest, ConnectsCloserThan200MsAreIgnored) {
  DevServer server;
  AppConfig::SocketPort = server.SocketPort();
  signIn->DoConnectServer(false);
  EXPECT_EQ(Calls(), "OnLoginRequest");
  // The time of the accepted connect. The 200 ms are measured from here, which the next two steps
  // tell apart from a window that restarts with each try.
  const std::int64_t first = signIn->LastConnectTime();
  // Sets the logged-out flag on purpose, so that the one effect of an ignored connect, clearing
  // it, can be seen.
  signIn->LuaLogout();
  ASSERT_TRUE(signIn->LoggedOut());
  Calls();

  // 100 ms after the accepted connect: too early, so no login request is noted and the stored time
  // stays as it was.
  player.Tick(1, 0.1);
  signIn->DoConnectServer(false);
  EXPECT_FALSE(signIn->LoggedOut());
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(signIn->LastConnectTime(), first);

  // 100 + 150 = 250 ms after the first connect, so this one is accepted. Had the ignored try moved
  // the stored time, only 150 ms would have passed and it would be ignored too.
  player.Tick(1, 0.15);
  signIn->DoConnectServer(false);
  EXPECT_EQ(Calls(), "OnLoginRequest");
  EXPECT_GE(signIn->LastConnectTime() - first, 200);
}

// The same event has different results by state: before any connect it just closes the wait panel,
// at the login screen the scripts show a tip, and in neither case does a reconnect task start.
TEST_F(SignInTest, LostConnectionOnlyClosesTheWaitPanelBeforeAnyConnectAndTipsAtTheLoginScreen) {
  ClientEventManager::GetInstance()->PushImmediateEvent(NetManagertoLua::EventConnectLost, std::nullopt);
  EXPECT_EQ(Calls(), "ClosePanel:p_waitPanel");
  EXPECT_FALSE(signIn->Reconnecting());

  // A test sign-in stands at the login screen; its connect fails.
  AppConfig::SocketPort = test_support::FreeLoopbackPort();
  signIn->TestLogin(nullptr);
  ASSERT_TRUE(signIn->AtLoginScreen());
  // Each look drains the notes, so earlier ones are lost, which is fine here: the tip is a single
  // note and cannot be split between two looks.
  ASSERT_TRUE(Run([&] { return Calls().find("Tip:Connect failed!") != std::string::npos; }));
  EXPECT_FALSE(signIn->Reconnecting());
}

// Follows one loss from start to end: the attempt at once, a second loss ignored while the task
// runs, the task ending once the connection is up, and the count cleared by the accepted login.
TEST_F(SignInTest, LostConnectionWhileOnlineReconnectsAndKeepsTheCount) {
  DevServer server;
  SignInOnline(server);
  std::vector<std::string> trace;
  ListenTo({NetManagertoLua::EventSDKLoginResult}, trace);

  server.Command({{"cmd", "cut"}, {"how", "close"}});
  // Either sign will do, since the count tells of the attempt even if the task has already ended
  // when the predicate looks.
  ASSERT_TRUE(Run([&] { return signIn->Reconnecting() || signIn->ReconnectCount() > 0; }));
  // The first attempt is at once, as a reconnect.
  EXPECT_EQ(Calls(), "signin:false OnLoginRequest ClosePanel:p_waitPanel ShowPanel:p_WeekNetworkPanel");
  // The first login value tells the scripts that this request belongs to a reconnect. It is
  // "false" on a first connect.
  EXPECT_EQ(LoginField(1), "true");
  EXPECT_EQ(signIn->ReconnectCount(), 1);
  EXPECT_EQ(EventCount(trace, NetManagertoLua::EventSDKLoginResult), 1);

  // While the task runs, another loss changes nothing.
  ClientEventManager::GetInstance()->PushImmediateEvent(NetManagertoLua::EventConnectLost, std::nullopt);
  EXPECT_EQ(Calls(), "");

  // Connected again: the next step (2 s of game time later) ends the task and keeps the count.
  ASSERT_TRUE(Settle([&] { return net->IsConnected(); }));
  // Ten frames of 0.5 s are 5 s of game time, enough for the 2 s wait after the first attempt to
  // run out and for the task to see the connection.
  ASSERT_TRUE(Run([&] { return !signIn->Reconnecting(); }, 0.5, 10));
  // Ending the task does not clear the count. That waits for OnLoginSucceed, as a connection alone
  // does not yet mean an accepted login.
  EXPECT_EQ(signIn->ReconnectCount(), 1);
  signIn->OnLoginSucceed();
  EXPECT_EQ(signIn->ReconnectCount(), 0);
}

// Attempts at once, then after 2, 4, 8 and 8 s of game time, while no connection succeeds.
TEST_F(SignInTest, ReconnectAttemptsBackOffOnTheGameClock) {
  DevServer server;
  SignInOnline(server);
  // Changed after the sign-in and before the cut: the live connection came from the real port,
  // while every reconnect now goes to one where nobody listens.
  AppConfig::SocketPort = test_support::FreeLoopbackPort();
  server.Command({{"cmd", "cut"}, {"how", "close"}});
  ASSERT_TRUE(Run([&] { return signIn->ReconnectCount() == 1; }));

  std::vector<double> attemptTimes;
  double now = 0.0;
  // The immediate attempt has already been counted, so the loop records the later ones, starting
  // with the count's step to 2.
  int seen = 1;
  // The last attempt expected is at 22 s and the one after it would come 8 s later, at 30 s.
  // Stopping at 23 s leaves room for one late frame without reaching that next attempt.
  while (now < 23.0) {
    // Let each failed attempt's worker end before the next step looks at it.
    ASSERT_TRUE(Settle([&] { return !net->isAlive(); }));
    player.Tick(1, 0.5);
    now += 0.5;
    net->UpdateNetwork(0.5f);
    // An attempt shows as a change of the count, and its time is the game time of the frame that
    // made it.
    if (signIn->ReconnectCount() != seen) {
      seen = signIn->ReconnectCount();
      attemptTimes.push_back(now);
    }
  }
  // Each wait ends on the first frame at or past its time.
  const std::vector<double> expected = {2.0, 6.0, 14.0, 22.0};
  // The waits add up from the first attempt: 2, 2 + 4 = 6, 6 + 8 = 14 and 14 + 8 = 22. The fourth
  // wait is again 8 s, so the doubling stops there.
  ASSERT_EQ(attemptTimes.size(), expected.size());
  // A wait can end up to one frame of 0.5 s late. The extra 0.01 leaves room for rounding.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(attemptTimes[i], expected[i], 0.51) << i;
  EXPECT_TRUE(signIn->Reconnecting());
  // An explicit disconnect ends the running task as well and clears its count, so no further
  // attempt follows.
  signIn->DisconnectServer();
  EXPECT_FALSE(signIn->Reconnecting());
  EXPECT_EQ(signIn->ReconnectCount(), 0);
}

// A kick-out is not a lost connection: it leads to the login screen with the logged-out flag set,
// and the loss event that follows the closing must not start a reconnect.
TEST_F(SignInTest, KickOutReturnsToTheLoginScreen) {
  DevServer server;
  SignInOnline(server);
  // Six open panels, of which just two may be destroyed. The tips, the rolling screen, the mask
  // and the top info panel have to survive the return to the login screen.
  activePanels = {"p_mainPanel", "p_TipsPanel", "p_rollingscreenPanel", "p_shopPanel", "p_maskPanel",
                  "p_TopInfoPanel"};
  std::vector<std::string> trace;
  ListenTo({NetManagertoLua::EventReturnedToLogin}, trace);

  server.Command({{"cmd", "kickout"}});
  ASSERT_TRUE(Run([&] { return signIn->AtLoginScreen(); }));
  EXPECT_TRUE(signIn->LoggedOut());
  EXPECT_FALSE(signIn->Reconnecting());
  EXPECT_EQ(EventCount(trace, NetManagertoLua::EventReturnedToLogin), 1);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"p_mainPanel", "p_shopPanel"}));
  // Kept in a variable because Calls() empties the list, and two searches are made in the same
  // text.
  const std::string calls = Calls();
  EXPECT_NE(calls.find("ClosePanel:p_waitPanel"), std::string::npos);
  EXPECT_NE(calls.find("ShowPanel:p_loginPanel"), std::string::npos);
  ASSERT_TRUE(Settle([&] { return !net->isAlive(); }));

  // The connection that the kick-out closed does not start a reconnect.
  ClientEventManager::GetInstance()->PushImmediateEvent(NetManagertoLua::EventConnectLost, std::nullopt);
  EXPECT_FALSE(signIn->Reconnecting());
}

// The passport's answers, one case per row: what the scripts see and what is stored.
TEST_F(SignInTest, PassportResults) {
  // No server is needed. The row that goes on to connect is checked by its login request, which is
  // noted before the outcome of the connection is known.
  AppConfig::SocketPort = test_support::FreeLoopbackPort();
  struct Row {
    const char* name;
    PassportAction action;
    int code;
    std::optional<std::string> message;
    bool bindPanel;
    std::string calls;
    std::string guestReset;
  };
  // In the rows, "calls" is all the scripts see and "guestReset" the stored key afterwards, empty
  // when nothing was stored. A successful bind connects and stores "true". Codes 20018 and 990001
  // leave the callback alone; the other failures answer it with false. NeedBindPanel holds for one
  // failure: the first failed bind shows the link panel, the second does not.
  const std::vector<Row> rows = {
      {"bind success", PassportAction::Bind, 0, std::nullopt, false, "OnLoginRequest", "true"},
      {"offline user", PassportAction::Login, 20000, "x", false, "Tip:[Demo] offlineUser:  signin:false", ""},
      {"sign in again", PassportAction::Login, 20018, "x", false, "ShowPanel:p_waitPanel", ""},
      {"account deleted", PassportAction::Login, 990001, "gone", false, "Delete:gone", ""},
      {"failed", PassportAction::Login, 51005, "no", false, "Tip:no signin:false", ""},
      {"failed bind", PassportAction::Bind, 7, std::nullopt, true, "signin:false ShowPanel:P_FBLinkPanel", ""},
      {"failed bind again", PassportAction::Bind, 7, std::nullopt, false, "signin:false", ""},
  };
  // With the Apple component released the sign-in keeps the callback and no result comes.
  AppleSignInManager::ReleaseExisting();
  // Passes the callback in without any result arriving. The one callback serves all rows below,
  // several of which expect "signin:false" from it.
  signIn->SDKLoginApple(Function("onSignIn"));
  AppleSignInManager::ResetForTests();
  Calls();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts without the key, so an empty text afterwards proves that the row stored
    // nothing rather than that an older value was left.
    LocalDatabaseManager::DeleteKey("login_guest_need_reset");
    if (row.bindPanel) signIn->NeedBindPanel();
    auto result = std::make_shared<YQPassportResult>(row.code, row.message);
    signIn->OnSDKLoginFinished(row.action, result);
    EXPECT_EQ(Calls(), row.calls);
    EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("login_guest_need_reset"), row.guestReset);
    // Puts the manager back between rows, and the 0.3 s that follow get past the 200 ms connect
    // rule, so no row is ignored because of the one before.
    signIn->LuaLogout();
    player.Tick(1, 0.3);
    Calls();
  }

  // After a bind the next guest sign-in asks for a reset, which answers as a guest sign-in, and
  // consumes it.
  LocalDatabaseManager::SetStringDatabase("login_guest_need_reset", "true");
  // A null callback is accepted: the notes show the wait panel and the login request but no
  // "signin:" entry.
  signIn->SDKLoginGuest(nullptr);
  EXPECT_EQ(Calls(), "ShowPanel:p_waitPanel OnLoginRequest");
  ASSERT_TRUE(signIn->yqPassportResult && signIn->yqPassportResult->User);
  EXPECT_EQ(signIn->yqPassportResult->User->KelmId, kDeviceId);
  // Used up by this sign-in, so the next guest sign-in is an ordinary one.
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("login_guest_need_reset"), "false");
}

// Three outcomes: exactly two parts with a whole number as port change both settings, text that
// does not split in two is ignored without an error, and a bad port throws. In the last two cases
// host and port both stay as they were.
TEST_F(SignInTest, SetServerAddrIpParsesThePortBeforeChangingAnything) {
  struct Row {
    std::string text;
    bool throws;
    std::string host;
    int port;
  };
  using namespace std::string_literals;
  // Blanks around the port are accepted, so ": 9002 " gives 9002, but one inside it is not.
  // 99999999999 has digits only and is refused because it does not fit the port's integer. The row
  // with the zero byte needs the s suffix, since a plain literal would end at that byte and lose
  // the port.
  const std::vector<Row> rows = {
      {"10.0.0.2:9001", false, "10.0.0.2", 9001},
      {"10.0.0.3: 9002 ", false, "10.0.0.3", 9002},
      {"a:b:c", false, "127.0.0.1", 8101},
      {"hostonly", false, "127.0.0.1", 8101},
      {"10.0.0.2:port", true, "127.0.0.1", 8101},
      {"10.0.0.2:", true, "127.0.0.1", 8101},
      {"10.0.0.2:+", true, "127.0.0.1", 8101},
      {"10.0.0.2:90 01", true, "127.0.0.1", 8101},
      {"10.0.0.2:99999999999", true, "127.0.0.1", 8101},
      // Every look-up would cut the host at the zero byte.
      {"10.0.0.2\0evil:9001"s, true, "127.0.0.1", 8101},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    AppConfig::SocketHost = "127.0.0.1";
    AppConfig::SocketPort = 8101;
    if (row.throws) {
      EXPECT_THROW(signIn->SetServerAddrIp(row.text), std::invalid_argument);
    } else {
      signIn->SetServerAddrIp(row.text);
    }
    EXPECT_EQ(AppConfig::SocketHost, row.host);
    EXPECT_EQ(AppConfig::SocketPort, row.port);
  }
}

// The id has to be random, yet must not draw from the engine's generator, whose sequence other
// code depends on after seeding.
TEST_F(SignInTest, TestLoginKeepsItsKelmIdAndLeavesTheEngineGeneratorAlone) {
  AppConfig::SocketPort = test_support::FreeLoopbackPort();
  engine::Random::InitState(42);
  // The first value after seed 42. The generator is then seeded again, so the same value after
  // TestLogin proves that nothing was drawn in between.
  const float expected = engine::Random::Value();
  engine::Random::InitState(42);
  signIn->TestLogin(nullptr);
  EXPECT_EQ(engine::Random::Value(), expected);
  ASSERT_TRUE(signIn->GetUID().has_value());
  const std::string id = *signIn->GetUID();
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("LAST_LOGIN_KELMID"), id);
  EXPECT_GE(std::stoll(id), 0);
  // The upper bound is the largest 32-bit signed integer minus one, so the range is 0 up to but
  // without 2147483647.
  EXPECT_LE(std::stoll(id), 2147483646);
  // Forgets the id in memory alone. The second login has to find it again under LAST_LOGIN_KELMID,
  // and the 0.3 s in between get it past the connect rule.
  signIn->Kelmid.reset();
  player.Tick(1, 0.3);
  signIn->TestLogin(nullptr);
  EXPECT_EQ(signIn->GetUID(), id);
}

// The scripts' tables: the sign-in manager through the bridge object, the network manager by class.
TEST_F(SignInTest, ScriptsDriveTheManagersThroughTheirBindings) {
  std::vector<std::string> trace;
  ListenTo({NetManagertoLua::EventHideUpdateUI}, trace);
  // The error cases run in pcall, so each message can be compared without ending the chunk.
  // SendFromLua is refused both with too few and with too many arguments, and the port error
  // thrown in C++ has to arrive as an ordinary script error.
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    assert(m:GetUID() == nil)
    m.Kelmid = "777"
    assert(m:GetUID() == "777" and m.Kelmid == "777")
    assert(m.groupId == "")
    assert(m:GetSDKLoginStatus() == false)
    m:HideUpdataUI()
    local ok, err = pcall(function() m:SendFromLua(5) end)
    assert(not ok and tostring(err):find("invalid arguments to method: NetManagertoLua.SendFromLua", 1, true), err)
    ok, err = pcall(function() m:SendFromLua(5, "x", true, 1) end)
    assert(not ok and tostring(err):find("invalid arguments to method: NetManagertoLua.SendFromLua", 1, true), err)
    ok, err = pcall(function() m:SetServerAddrIp("h:nope") end)
    assert(not ok, "a bad port is a script error")
    m:SetTimeDiff(1700000000000, 0)
    assert(m:GetServerZone() == 8)
    assert(type(m:GetCurServerTime()) == "userdata")

    local N = QVNetwork.NetManager
    assert(N.GetInstance() == N.GetInstance())
    assert(type(N.MsgLuaCallbackDelegate) == "function")
    local net = N.GetInstance()
    assert(type(net:GetCurServerTime()) == "userdata")
    assert(type(net:GetRealTimeFromServerTime(1000)) == "number")
    assert(net.isAlive == false)
    ok, err = pcall(function() net:SendBuffer(5) end)
    assert(not ok and tostring(err):find("invalid arguments to method: QVNetwork.NetManager.SendBuffer", 1, true), err)
    ok, err = pcall(function() N.Register(nil, 5, nil) end)
    assert(not ok, "a nil manager is refused")
  )",
                  "=bindings");
  EXPECT_EQ(EventCount(trace, NetManagertoLua::EventHideUpdateUI), 1);
  EXPECT_EQ(signIn->Kelmid, "777");
  // The refused "h:nope" above must not have changed the host.
  EXPECT_EQ(AppConfig::SocketHost, "127.0.0.1");
}

// Once the manager is destroyed its fields are gone for scripts too, as its other members are.
TEST_F(SignInTest, FieldsOfADestroyedManagerRaise) {
  Lua()->DoString("m = Lua2CsBridge.GetNetManager() m.Kelmid = 'before'", "=keep");
  // The script's global m still holds its wrapper, but the engine object behind it is now
  // destroyed, which is the state the rows below index.
  engine::DestroyImmediate(signIn);
  // Every field is tried both for reading and for writing, and both must raise the same text, as
  // if m itself were nil.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"return m.Kelmid", "attempt to index Kelmid on a nil value"},
      {"m.Kelmid = 'x'", "attempt to index Kelmid on a nil value"},
      {"return m.groupId", "attempt to index groupId on a nil value"},
      {"m.groupId = 'g'", "attempt to index groupId on a nil value"},
      {"return m.yqPassportResult", "attempt to index yqPassportResult on a nil value"},
      {"m.yqPassportResult = nil", "attempt to index yqPassportResult on a nil value"},
  };
  for (const auto& [code, error] : refused) EXPECT_EQ(ErrorOf(code), error) << code;
  EXPECT_EQ(signIn->Kelmid, "before");
}

// The road as the scripts walk it: the login message is sent from inside OnLoginRequest, before the
// connection is up, and the login response's handler reports the accepted login.
TEST_F(SignInTest, ScriptsSignInAsAGuestAndAreLoggedIn) {
  // The file's content is what the server sends as the login response, so "welcome" has to come
  // out at the scripts' handler.
  DevServer server({"--login-response", WriteFile("login.bin", "welcome")});
  AppConfig::SocketPort = server.SocketPort();
  // The chunk spells out both message ids: 10486017 is kLoginRequest and has to change with it,
  // 10486018 is the response. It replaces the noting OnLoginRequest with one that sends at once,
  // while the connection is still being made.
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    m:Register(10486018, function(id, code, bytes)
      note("response:" .. bytes)
      Lua2CsBridge.GetNetManager():OnLoginSucceed()
    end)
    PlayerDataManager.OnLoginRequest = function(isReconnect, utc, res, loginType, key)
      note("request:" .. tostring(isReconnect) .. ":" .. loginType .. ":" .. key)
      Lua2CsBridge.GetNetManager():SendFromLua(10486017, "login:" .. key)
    end
    m:HideUpdataUI()
    m:SDKLoginAuto(onSignIn)
    m:SDKLoginGuest(onSignIn)
  )",
                  "=road");
  // The request note is already there when the chunk returns, so the message was handed over
  // before any connection could be waited for. It must be kept and go out later.
  EXPECT_EQ(Calls(), std::string("ClosePanel:p_waitPanel ShowPanel:p_waitPanel request:false:1:") + kDeviceId);
  // Two separate conditions: the network manager has seen the login answered, and the scripts'
  // handler has run and called OnLoginSucceed.
  ASSERT_TRUE(Run([&] { return net->IsLoggedIn() && !signIn->AtLoginScreen(); }));
  EXPECT_EQ(Calls(), "ClosePanel:p_WeekNetworkPanel response:welcome");
  Lua()->DoString(R"(
    local result = Lua2CsBridge.GetNetManager().yqPassportResult
    assert(result.Code == 0 and result.Message == nil)
    assert(result.User.KelmId == "guest-device-0042" and result.User.Facebook == nil)
    assert(result:ToJSON():find('"kelmId":"guest-device-0042"', 1, true), result:ToJSON())
    local replaced = YQPassportResult.New()
    replaced.Code = 5
    Lua2CsBridge.GetNetManager().yqPassportResult = replaced
  )",
                  "=result");
  // The object made in Lua is the one the manager now holds, so a change made by a script before
  // or after the assignment shows on the C++ side.
  EXPECT_EQ(signIn->yqPassportResult->Code, 5);
  // The server's copy proves that the message sent before the connection was up arrived whole,
  // with the key in it.
  const nlohmann::json seen = server.Command({{"cmd", "wait_message"}, {"id", kLoginRequest}});
  const std::string expected = std::string("login:") + kDeviceId;
  EXPECT_EQ(FromBase64(seen["message"]["raw_b64"]), Bytes(expected.begin(), expected.end()));
}

// A signed-in user's session key and tokens travel through the handler, the connection and the
// login request without reaching the console.
TEST_F(SignInTest, SessionKeyAndTokensAreNeverLogged) {
  DevServer server;
  AppConfig::SocketPort = server.SocketPort();
  // Code 0 without a message is a success. The values to be kept out of the logs all contain the
  // word SECRET, so a single search finds any of them.
  auto result = std::make_shared<YQPassportResult>(0, std::nullopt);
  result->User = std::make_shared<YQUser>();
  result->User->KelmId = "kelm-77";
  result->User->SessionKey = "session-SECRET-1";
  result->User->Facebook = std::make_shared<YQSocialUser>();
  result->User->Facebook->OpenId = "fb-open-77";
  result->User->Facebook->Token = "token-SECRET-2";
  result->User->Facebook->Type = SocialType::FB;
  result->User->Siwa = std::make_shared<YQSocialUser>();
  result->User->Siwa->Token = "token-SECRET-3";
  CustomSDK_Passport::AddPassportHandler(CustomSDK::Instance(),
                                         [this](PassportAction action, const std::shared_ptr<YQPassportResult>& r) {
                                           signIn->OnSDKLoginFinished(action, r);
                                         });
  // Gives the manager its callback and marks this as a Facebook sign-in. The result is then handed
  // in directly, in place of the SDK's answer.
  signIn->SDKLoginFacebook(Function("onSignIn"));
  sdk::SocialSdk::Reset();  // the SDK's own answer never comes: this test's result stands
  signIn->OnSDKLoginFinished(PassportAction::Login, result);
  ASSERT_TRUE(Settle([&] { return net->IsConnected(); }));
  signIn->SendFromLua(kLoginRequest, Bytes{'h', 'i'});
  ASSERT_TRUE(Settle([&] { return net->IsLoggedIn(); }));
  signIn->OnLoginSucceed();
  // The key is hidden from the logs only. Scripts still read it unchanged from the result.
  Lua()->DoString("local r = Lua2CsBridge.GetNetManager().yqPassportResult assert(r.User.SessionKey == 'session-SECRET-1')");
  EXPECT_EQ(LocalDatabaseManager::GetIntDatabase("login_lastplatform_new"), 10);
  // Guards the two checks that follow: they would also pass if nothing had been logged at all.
  EXPECT_GT(console.Count(), 0u);
  EXPECT_EQ(console.CountContaining("SECRET"), 0u);
  EXPECT_FALSE(logs->AnyContains("SECRET"));
}

// The Facebook and Apple sign-ins driven from the scripts, over the SDK stand-ins, to a
// logged-in connection; the next run's automatic sign-in takes the stored type.
TEST_F(SignInTest, FacebookAndAppleSignInsFromTheScripts) {
  DevServer server;
  AppConfig::SocketPort = server.SocketPort();
  // One complete round: sign in through the given script call, check type and key, log in, check
  // the stored type, log out. It ends with the worker stopped and 0.3 s gone, so the next round is
  // neither mixed up with this connection nor ignored by the 200 ms rule.
  const auto signInFromLua = [&](const std::string& call, const std::string& type, const std::string& key) {
    SCOPED_TRACE(call);
    // Clears the values of the round before. LoginArrived would otherwise be true at once and the
    // checks would read old fields.
    Lua()->DoString("login = nil");
    Lua()->DoString("Lua2CsBridge.GetNetManager():" + call, "=signin");
    ASSERT_TRUE(Run([&] { return net->IsConnected() && Lua()->CallGlobal<std::string>("LoginArrived") == "true"; }));
    EXPECT_EQ(LoginField(4), type);
    EXPECT_EQ(LoginField(5), key);
    signIn->SendFromLua(kLoginRequest, Bytes{'h', 'i'});
    ASSERT_TRUE(Settle([&] { return net->IsLoggedIn(); }));
    signIn->OnLoginSucceed();
    // The type the scripts were given is also the one stored, which is what the automatic sign-in
    // of the following round relies on.
    EXPECT_EQ(LocalDatabaseManager::GetIntDatabase("login_lastplatform_new"), std::stoi(type));
    signIn->LuaLogout();
    ASSERT_TRUE(Settle([&] { return !net->isAlive(); }));
    player.Tick(1, 0.3);
  };
  // The rounds build on each other: each automatic one repeats the type stored by the round just
  // before it, so their order cannot be changed freely.
  signInFromLua("SDKLoginFacebook(onSignIn)", "10", "1000000001");
  EXPECT_TRUE(console.Contains("PBLoginRequest : type 10"));
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("facebook_openid"), "1000000001");
  // The next run: the stored type, and the stored profile of a signed-in user at once.
  signInFromLua("SDKLoginAuto(onSignIn)", "10", "1000000001");
  EXPECT_TRUE(console.Contains("login---->FB"));
  signInFromLua("SDKLoginApple(onSignIn)", "16", "001234.standin.0001");
  EXPECT_EQ(LocalDatabaseManager::GetStringDatabase("AppleUserId"), "001234.standin.0001");
  // Same call as two rounds earlier with another result, because the Apple round has replaced the
  // stored type 10 with 16.
  signInFromLua("SDKLoginAuto(onSignIn)", "16", "001234.standin.0001");
  // Linking Facebook reconnects as the Facebook user.
  signInFromLua("BindAccount()", "10", "1000000001");
  // A stored need-reset signs the guest in.
  LocalDatabaseManager::SetStringDatabase("login_guest_need_reset", "true");
  // The type changes back from 10 to 1 and the key to the device id, so the linked Facebook user
  // does not stay in use.
  signInFromLua("SDKLoginGuest(onSignIn)", "1", kDeviceId);
  Calls();

  // A cancelled Facebook login reaches the scripts' callback with false.
  sdk::SocialSdk::SetLoggedIn(false);
  sdk::SocialSdk::QueueLoginAnswer(
      std::make_shared<sdk::SocialSdk::Result>(sdk::SocialSdk::Result{"", true, R"({"access_token":"t-SECRET"})"}));
  // The queued answer is marked as cancelled and carries a token in its text. The cancellation is
  // logged, and the token must not be part of that line.
  Lua()->DoString("Lua2CsBridge.GetNetManager():SDKLoginFacebook(onSignIn)", "=cancel");
  ASSERT_TRUE(Run([&] { return console.Contains("facebook login Cancelled:"); }));
  player.Tick(2, 0.0);
  EXPECT_NE(Calls().find("signin:false"), std::string::npos);
  EXPECT_EQ(console.CountContaining("t-SECRET"), 0u);
}

// The manager's general script services: the object registry, formats, debug and log settings.
TEST_F(SignInTest, ScriptServices) {
  // The registry counts from 0, answers -1 for what it cannot add and nil for an unknown index.
  // Without values a format text comes back untouched, braces included. With them, N2 turns 1234.5
  // into "1,234.50", a width of 4 pads "ab" on the left, D3 writes 7 as "007", and nil in a width
  // of -3 becomes three blanks.
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    local a = engine.GameObject.New("a")
    local b = engine.GameObject.New("b")
    assert(m:AddGameObject(nil) == -1)
    assert(m:AddGameObject(a) == 0)
    assert(m:AddGameObject(b) == 1)
    assert(m:AddGameObject(a) == 0, "a registered object keeps its first index")
    assert(m:GetGameObjectById(1) == b)
    assert(m:GetGameObjectById(2) == nil and m:GetGameObjectById(-1) == nil)
    assert(m:AddGameObjectByName("no/such/child") == -1)
    m:ClearAllGameObject()
    assert(m:GetGameObjectById(0) == nil)

    assert(m:GetStringFormat("{0} of {1}") == "{0} of {1}")
    assert(m:GetStringFormat("{0} of {1}", 3, "five") == "3 of five")
    assert(m:GetStringFormat("{0}:{1}", 0.5, true) == "0.5:True")
    local text = m:GetStringFormat("{0:N2}|{1,4}|{2:D3}|{3,-3}|", 1234.5, "ab", 7, nil)
    assert(text == "1,234.50|  ab|007|   |", text)
    local ok, err = pcall(function() return m:GetStringFormat("{0:N2", 1) end)
    assert(not ok and tostring(err):find("unclosed '{'", 1, true), err)
    ok, err = pcall(function() return m:GetStringFormat("{1}", 1) end)
    assert(not ok and tostring(err):find("NetManagertoLua.GetStringFormat: Input string was not in a correct format.", 1, true), err)

    local log, warning, error, exception = m:GetLogSetting(nil, nil, nil, nil)
    assert(type(log) == "boolean" and type(exception) == "boolean")
    ok = pcall(function() m:GetLogSetting() end)
    assert(not ok, "the placeholders are counted")
    local d1, d2, d3 = m:GetDebugConfig(nil, nil, nil)
    assert(d1 == true and d2 == false and d3 == false)
    assert(m:SetLoginProcessBI("login_start") == true)
    assert(m:SetLoginProcessBI("login_start", "detail") == true)
    assert(m:SetCurrentLanguage("Klingon") == true, "an unknown language changes nothing and still answers true")
    assert(m:RegisterWidgetActiveNotice(-1, "Btn") == false, "no panel manager yet")
    m:UnregisterImageGrayNotice("Btn")
  )",
                  "=services");
}

// The table as scripts know it: its members in registration order, the defaults of the short forms
// reaching the manager, and the counts it refuses.
TEST_F(SignInTest, TheScriptTableInItsOrderWithItsDefaultsAndCounts) {
  // The comparison covers the order as well as the names, so a member added to the binding has to
  // be entered here at the same place.
  const std::vector<std::string> expected = {
      "__gc", "SetUserName", "SetKelmidLogin", "KelmidLogin", "TestLogin", "ConnectInternetTestServer",
      "OnLoginSucceed", "LuaLogout", "GetUID", "GetSDKLoginStatus", "SDKLoginAuto", "SDKLoginGuest",
      "SDKLoginFacebook", "SDKLoginApple", "BindAccount", "NeedBindPanel", "SDKLogout", "SDKSwitchAccount", "SDKPay",
      "FirebaseToken", "SetLoginProcessBI", "SetServerAddrIp", "DoConnectServer", "DisconnectServer", "SendEmty",
      "SendFromLua", "Register", "RegisterCsToLua", "HttpSend", "RegisteHttp", "AddWaitResponseFunc",
      "DoWaitResponseFuncs", "GetLastSelectIpPort", "UpdateDefultTimeout", "SetTimeDiff", "GetServerZone", "TimeSync",
      "GetRealTimeFromServerTime", "GetRealtimeSinceStartup", "GetCurServerTime", "LoadLevel", "LauncherGameScene",
      "MatchReset", "GetCurrenScene", "AddGameObject", "AddGameObjectByName", "GetGameObjectById",
      "ClearAllGameObject", "SetPortrait", "GetPortrait", "Modify_Face", "ShowWebView", "SetTimeScale",
      "ChangeTimeScale", "ChangeTargetFrameRate", "SendEventByLua", "CallBackAddStepSelect", "ShowMatch3Camera",
      "ResetTypewriter", "HideUpdataUI", "SkipTurnTest", "SetCurrentLanguage", "ChangeSFXVolume", "GetMusicVolume",
      "GetSFXVolume", "ToggleLog", "GetLogSetting", "GetDebugConfig", "CheatDragonMin", "RegisterWidgetActiveNotice",
      "UnregisterWidgetActiveNotice", "RegisterImageGrayNotice", "UnregisterImageGrayNotice", "GetStringFormat",
      "ParseUrlScheme", "RestartApp", "BILogGuid", "BILogPlot", "BILogMapTaskClick", "BILogNaming", "BIPushMessage",
      "__eq", "__tostring", "Kelmid", "groupId", "yqPassportResult"};
  EXPECT_EQ(bridge::conformance::Names(*Lua(), "NetManagertoLua"), expected);
  EXPECT_EQ(bridge::conformance::BaseName(*Lua(), "NetManagertoLua"), "engine.MonoBehaviour");

  // Misuse, one row per case: the chunk and the start of its error.
  const std::string sendFromLua = "invalid arguments to method: NetManagertoLua.SendFromLua";
  // Two kinds of message: methods with several forms answer "invalid arguments", those with one
  // fixed form name the count. That count includes the object itself, so m:GetLogSetting() is said
  // to take '1' and m:GetDebugConfig(nil) '2'.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"m:SendFromLua(1)", sendFromLua},
      {"m:SendFromLua(1, 'x', true, 0)", sendFromLua},
      {"m:GetLogSetting()", "no overload for method takes '1' arguments"},
      {"m:GetDebugConfig(nil)", "no overload for method takes '2' arguments"},
      {"m:KelmidLogin(nil, nil)", "invalid arguments to method: NetManagertoLua.KelmidLogin"},
      {"m:SetLoginProcessBI()", "invalid arguments to method: NetManagertoLua.SetLoginProcessBI"},
      {"m.GetUID(nil)", "object reference not set to an instance of an object"},
      {"return NetManagertoLua.Kelmid", "attempt to index Kelmid on a nil value"},
      {"NetManagertoLua.groupId = 'g'", "attempt to index groupId on a nil value"},
      {"m.yqPassportResult = m", "bad argument #2 to 'yqPassportResult'"},
  };
  // The global m is used by the rows and by the later chunks. UID lets C++ read the id through the
  // binding instead of the field.
  Lua()->DoString("m = Lua2CsBridge.GetNetManager() function UID() return m:GetUID() end");
  for (const auto& [code, error] : refused) {
    // Stays empty if the chunk raises nothing, and the search below then fails, so a misuse that
    // is accepted is reported too.
    std::string text;
    try {
      Lua()->DoString(code, "=refused");
    } catch (const std::exception& failure) {
      text = failure.what();
    }
    EXPECT_NE(text.find(error), std::string::npos) << code << ": " << text;
  }

  // KelmidLogin() and SDKLoginGuest() without a callback still sign in and connect.
  DevServer server;
  AppConfig::SocketPort = server.SocketPort();
  Lua()->DoString("m:SetKelmidLogin('kelm-5') m:KelmidLogin()", "=kelmid");
  EXPECT_EQ(Calls(), "OnLoginRequest");
  EXPECT_EQ(Lua()->CallGlobal<std::string>("UID"), "kelm-5");
  Lua()->DoString("m.Kelmid = 'written'");
  EXPECT_EQ(Lua()->CallGlobal<std::string>("UID"), "written");
  ASSERT_TRUE(Settle([&] { return net->IsConnected(); }));
  // Three and four arguments both send; the payload is the string's bytes.
  Lua()->DoString("m:SendFromLua(" + std::to_string(kLoginRequest) + ", 'three') m:SendFromLua(" +
                      std::to_string(kLoginRequest) + ", 'four', false)",
                  "=send");
  // Answers with the first message of this id. Its sequence number goes into the next command as
  // "since", which makes the server look past it to the second one.
  nlohmann::json seen = server.Command({{"cmd", "wait_message"}, {"id", kLoginRequest}, {"timeout_ms", 5000}});
  EXPECT_EQ(FromBase64(seen["message"]["raw_b64"]), (Bytes{'t', 'h', 'r', 'e', 'e'}));
  seen = server.Command(
      {{"cmd", "wait_message"}, {"id", kLoginRequest}, {"since", seen["message"]["seq"]}, {"timeout_ms", 5000}});
  EXPECT_EQ(FromBase64(seen["message"]["raw_b64"]), (Bytes{'f', 'o', 'u', 'r'}));
  // Logging out, waiting for the worker and letting 0.3 s pass come before the next sign-in, which
  // would otherwise meet the old connection or the 200 ms rule.
  Lua()->DoString("m:LuaLogout()");
  ASSERT_TRUE(Settle([&] { return !net->isAlive(); }));
  player.Tick(1, 0.3);
  Calls();
  Lua()->DoString("m:SDKLoginGuest()", "=guest");
  ASSERT_TRUE(Run([&] { return net->IsConnected(); }));
  EXPECT_EQ(LoginField(5), kDeviceId);
}

// The default of the short form shows in the first login value: "false" means a first connect, not
// a reconnect.
TEST_F(SignInTest, ScriptsDoConnectServerDefaultsToAFirstConnect) {
  DevServer server;
  AppConfig::SocketPort = server.SocketPort();
  Lua()->DoString("Lua2CsBridge.GetNetManager():DoConnectServer()", "=connect");
  EXPECT_EQ(Calls(), "OnLoginRequest");
  EXPECT_EQ(LoginField(1), "false");
}

// ---- the scripts' scene, face, questionnaire, settings and BI services ----

// A sender of BI events that keeps "kind payload" per event, the payload record in text form.
std::vector<std::string>* StartRecordingBI() {
  // Static, because the sender installed below outlives this function and writes into the list.
  // Every call returns the same list, emptied first.
  static std::vector<std::string> events;
  events.clear();
  BIBase::ResetForTests();
  BIHelper::ResetForTests();
  // Init comes after both resets, so the sender is installed on a clean pipeline and the role data
  // of an earlier test is gone.
  BIBase::Init(
      "1.0", "unused",
      [](std::int32_t, const std::string&, const BIBase::Dictionary& event) {
        std::string line;
        // The order of the keys does not matter: the type is put in front and the payload
        // appended. A plot event becomes, for example, plot plot_id: "12" action: "Skip".
        for (const auto& [key, value] : event) {
          if (key == "msg_type") line = std::any_cast<std::string>(value) + line;
          if (key != "payload") continue;
          // The pointer form of any_cast gives null for a payload of another type instead of
          // throwing, and such an event keeps its kind alone.
          if (const auto* record = std::any_cast<std::shared_ptr<const google::protobuf::Message>>(&value)) {
            line += " " + (*record)->ShortDebugString();
          }
        }
        events.push_back(line);
      },
      std::nullopt);
  return &events;
}

// LoadLevel hands every progress event of the switch to the latest function, once, as a share of
// 1: the listener is added once however often LoadLevel is called.
TEST_F(SignInTest, LoadLevelPassesEachProgressStepToTheLatestFunction) {
  // A small resource root of the test's own, holding one scene file, so the switch really loads
  // something.
  const std::filesystem::path root = dataDir.Path() / "res";
  std::filesystem::create_directories(root / "Scenes");
  std::ofstream(root / "Scenes" / "Arena.scene") << R"({"kind": "scene", "roots": [{"name": "Ground"}]})";
  engine::Resources::SetRoot(root);
  SceneLoadManager::ResetForTests();
  SceneLoadManager::ReleaseSingle();
  SceneLoadManager::MonoBehaviourSingle::ResetForTests();
  std::vector<int> raised;
  // Sees the raw percentages beside the manager's listener. What the Lua function got is then
  // compared with what was raised, so the test does not fix the steps themselves.
  ClientEventManager::EventDelegate counter([&raised](ClientEvent& event) {
    raised.push_back(event.GetArg<std::int32_t>(0));
  });
  ClientEventManager::GetInstance()->AddListener(SceneLoadManager::ProgressEvent, counter);
  // Expected divides by 100 inside Lua, so both sides are turned into text by the same number
  // formatting. A step of 50 is 0.5 in both lists.
  Lua()->DoString(R"(
    first, latest = {}, {}
    function Shares(list) return table.concat(list, " ") end
    function Expected(...)
      local shares = {}
      for i, step in ipairs({...}) do shares[i] = step / 100 end
      return table.concat(shares, " ")
    end
  )",
                  "=helpers");
  // Runs one switch and returns the raised steps as a list such as "10, 100", ready to be pasted
  // into a Lua call as arguments.
  const auto switchTo = [&](const char* chunk) {
    raised.clear();
    Lua()->DoString(chunk, "=load");
    // Stops at step 100, or after 600 frames, which are 10 s of game time, so a switch that hangs
    // fails the test instead of blocking it.
    for (int i = 0; i < 600 && (raised.empty() || raised.back() != 100); ++i) player.Tick(1, 1.0 / 60);
    // Two more frames, so that a step delivered late or twice would still be caught by the
    // comparison.
    player.Tick(2, 1.0 / 60);
    std::string steps;
    for (const int step : raised) steps += (steps.empty() ? "" : ", ") + std::to_string(step);
    return steps;
  };
  const std::string firstSteps =
      switchTo(R"(Lua2CsBridge.GetNetManager():LoadLevel("Arena", function(p) first[#first + 1] = p end))");
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back(), 100);
  Lua()->DoString("assert(Shares(first) == Expected(" + firstSteps + "), Shares(first))", "=first");
  const std::string latestSteps =
      switchTo(R"(Lua2CsBridge.GetNetManager():LoadLevel("Arena", function(p) latest[#latest + 1] = p end))");
  ASSERT_FALSE(raised.empty());
  // Checks both lists: the new function got each step once, and the first one is unchanged since
  // its own switch.
  Lua()->DoString("assert(Shares(latest) == Expected(" + latestSteps + "), Shares(latest))\n"
                  "assert(Shares(first) == Expected(" + firstSteps + "), 'the first function gets no more')",
                  "=latest");
  // 3015 is raised without an argument, which the function gets as 0. Passing nil then removes the
  // function, so the same event no longer adds to the list. A left-out function is not the same as
  // nil: the arguments are counted and the call is refused.
  Lua()->DoString(R"(
    latest = {}
    local m = Lua2CsBridge.GetNetManager()
    m:SendEventByLua(3015)
    assert(#latest == 1 and latest[1] == 0, "a step without a percentage counts as 0: " .. Shares(latest))
    m:LoadLevel("", nil)
    m:SendEventByLua(3015)
    assert(#latest == 1, "no function, no call")
    local ok, err = pcall(function() m:LoadLevel("Arena") end)
    assert(not ok and tostring(err):find("no overload for method takes '2' arguments", 1, true), err)
    ok, err = pcall(function() m:LoadLevel({}, nil) end)
    assert(not ok and tostring(err):find("bad argument #2 to 'LoadLevel'", 1, true), err)
    ok, err = pcall(function() m:LoadLevel("Arena", 5) end)
    assert(not ok and tostring(err):find("bad argument #3 to 'LoadLevel'", 1, true), err)
    ok, err = pcall(function() m.LoadLevel(nil, "Arena", nil) end)
    assert(not ok, "a nil manager is refused")
  )",
                  "=again");
  for (int i = 0; i < 200; ++i) player.Tick(1, 1.0 / 60);
  // The listener writes to a local vector by reference, so it has to be taken off before this test
  // returns.
  ClientEventManager::GetInstance()->RemoveListener(SceneLoadManager::ProgressEvent, counter);
  engine::Resources::SetRoot({});
  SceneLoadManager::ResetForTests();
}

// The game scene follows the screen's orientation flag, which the scripts read and write.
TEST_F(SignInTest, LauncherGameSceneLoadsTheSceneOfTheOrientation) {
  CameraAdjust::ResetForTests();
  // Both scenes are registered as empty builders. The test needs only their names to tell which
  // one was loaded.
  for (const char* name : {"Portrait_Game", "Landscape_Game"}) {
    engine::SceneManager::Current()->RegisterSceneBuilder(name, [](engine::Scene&) {});
  }
  // False leads to Landscape_Game and true to Portrait_Game. The flag is set both ways, so a scene
  // that ignored it would fail one of the two.
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    m:SetPortrait(false)
    assert(m:GetPortrait() == false)
    m:LauncherGameScene()
    assert(m:GetCurrenScene() == "Landscape_Game", m:GetCurrenScene())
    m:SetPortrait(true)
    assert(m:GetPortrait() == true)
    m:LauncherGameScene()
    assert(m:GetCurrenScene() == "Portrait_Game", m:GetCurrenScene())
    local ok, err = pcall(function() m:SetPortrait() end)
    assert(not ok and tostring(err):find("no overload for method takes '1' arguments", 1, true), err)
    ok, err = pcall(function() m:SetPortrait("yes") end)
    assert(not ok and tostring(err):find("bad argument #2 to 'SetPortrait'", 1, true), err)
    ok, err = pcall(function() m:LauncherGameScene(1) end)
    assert(not ok, "LauncherGameScene takes no argument")
  )",
                  "=orientation");
  EXPECT_TRUE(CameraAdjust::IsPortrait());
  // The flag is static and would otherwise carry over to later tests.
  CameraAdjust::ResetForTests();
}

// The face picture comes over HTTP into the image widget of a panel, as a sprite of the whole
// texture pivoted at its centre; failures leave the image as it was.
TEST_F(SignInTest, ModifyFaceShowsTheDownloadedPicture) {
  const std::filesystem::path site = dataDir.Path() / "site";
  std::filesystem::create_directories(site);
  // Writes a real PNG of the given size. The two pictures differ in size, 6 by 4 and 3 by 5, which
  // is how the checks tell them apart.
  const auto writePng = [&](const char* name, int width, int height) {
    const std::vector<std::uint8_t> png = engine::Texture2D::New(width, height)->EncodeToPNG();
    std::ofstream(site / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                       static_cast<std::streamsize>(png.size()));
  };
  writePng("face.png", 6, 4);
  writePng("other.png", 3, 5);
  std::ofstream(site / "page.html") << "<html></html>";
  test_support::LoopbackHttpServer server(site);

  engine::GameObject* panelObject = engine::GameObject::Create("p_headPanel");
  auto* panel = panelObject->AddComponent<ClubFramework::LuaBehaviour>();
  engine::GameObject* faceObject = engine::GameObject::Create("face", panelObject);
  faceObject->AddComponent<engine::RectTransform>();
  auto* image = faceObject->AddComponent<engine::UI::Image>();
  // The number under which the panel knows the widget. Scripts pass it together with the panel's
  // id instead of the object.
  const std::int32_t imageId = panel->AddObj(image);
  // The game object itself is registered too, as a valid id that does not lead to an image.
  const std::int32_t objectId = panel->AddObj(faceObject);
  engine::GameObject* otherObject = engine::GameObject::Create("other", panelObject);
  otherObject->AddComponent<engine::RectTransform>();
  auto* other = otherObject->AddComponent<engine::UI::Image>();
  const std::int32_t otherId = panel->AddObj(other);
  // The ids are made into Lua globals, so the calls below can name them as text.
  Lua()->DoString("panelId, imageId, objectId, otherId = " + std::to_string(panel->PanelId) + ", " +
                      std::to_string(imageId) + ", " + std::to_string(objectId) + ", " + std::to_string(otherId),
                  "=ids");
  // The address is a piece of Lua source, not a plain string: it is either already quoted or the
  // word nil. Widget and panel are names of the globals above or a literal number.
  const auto face = [&](const std::string& url, const char* widget = "imageId", const char* panelIdName = "panelId") {
    Lua()->DoString(std::string("Lua2CsBridge.GetNetManager():Modify_Face(") + url + ", " + panelIdName + ", " + widget + ")",
                    "=face");
    // The request is in flight from the call on; the task ends in the frame after it is done.
    for (int i = 0; i < 500 && engine::WebRequest::GetActiveCount() > 0; ++i) {
      player.Tick(1, 1.0 / 60);
      // The download runs in real time, so each frame leaves it a little. 500 rounds bound the
      // wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    player.Tick(2, 1.0 / 60);
  };
  const auto quoted = [&](const std::string& path) { return "\"" + server.Url(path) + "\""; };

  // Failures first: the image keeps showing nothing.
  struct Failure {
    std::string url;
    const char* widget;
    const char* panel;
  };
  // Each row breaks one thing: the answer, the content, the address, the kind of widget or the
  // panel. All must leave the image without a sprite.
  const std::vector<Failure> failures = {
      {quoted("/missing.png"), "imageId", "panelId"},  // 404
      {quoted("/page.html"), "imageId", "panelId"},    // not a picture
      {"\"\"", "imageId", "panelId"},                  // empty: no request
      {"\"file://" + (site / "face.png").string() + "\"", "imageId", "panelId"},  // no local files
      {"nil", "imageId", "panelId"},                   // missing: no request
      {quoted("/face.png"), "objectId", "panelId"},    // the widget is no image
      {quoted("/face.png"), "imageId", "9999"},        // no such panel
  };
  for (const Failure& failure : failures) {
    const int before = server.TotalRequests();
    face(failure.url, failure.widget, failure.panel);
    EXPECT_EQ(image->GetSprite(), nullptr) << failure.url << " " << failure.widget;
    // For these two rows the missing sprite is not enough. The unchanged request count shows that
    // nothing was even asked for.
    if (failure.url == "\"\"" || failure.url == "nil") {
      EXPECT_EQ(server.TotalRequests(), before) << failure.url;
    }
  }
  EXPECT_TRUE(console.Contains("NetManagertoLua.GetHttpFace")) << "a failed download is logged";
  EXPECT_TRUE(console.Contains("only http and https addresses are fetched")) << "a local file is refused";

  face(quoted("/face.png"));
  engine::Sprite* sprite = image->GetSprite();
  ASSERT_NE(sprite, nullptr);
  // The sprite covers the whole 6 by 4 texture from its origin, with the pivot at 0.5 in both
  // directions.
  EXPECT_EQ(sprite->GetRect().x, 0);
  EXPECT_EQ(sprite->GetRect().y, 0);
  EXPECT_EQ(sprite->GetRect().width, 6);
  EXPECT_EQ(sprite->GetRect().height, 4);
  EXPECT_EQ(sprite->GetNormalizedPivot().x, 0.5f);
  EXPECT_EQ(sprite->GetNormalizedPivot().y, 0.5f);

  // A later failure keeps the face shown.
  face(quoted("/missing.png"));
  // The same pointer, so the sprite was neither removed nor replaced by the failed download.
  EXPECT_EQ(image->GetSprite(), sprite);

  // Two faces asked for at once: each picture goes to the image of its own call.
  Lua()->DoString("Lua2CsBridge.GetNetManager():Modify_Face(" + quoted("/other.png") + ", panelId, otherId)", "=other");
  // Started while the first download may still be running. Both end in this wait, because it lasts
  // until no request is active.
  face(quoted("/face.png"));
  ASSERT_NE(other->GetSprite(), nullptr);
  EXPECT_EQ(other->GetSprite()->GetRect().width, 3);
  EXPECT_EQ(other->GetSprite()->GetRect().height, 5);
  ASSERT_NE(image->GetSprite(), nullptr);
  EXPECT_EQ(image->GetSprite()->GetRect().width, 6);
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    local ok, err = pcall(function() m:Modify_Face("u", 1) end)
    assert(not ok and tostring(err):find("no overload for method takes '3' arguments", 1, true), err)
    ok, err = pcall(function() m:Modify_Face("u", "one", 2) end)
    assert(not ok and tostring(err):find("bad argument #3 to 'Modify_Face'", 1, true), err)
  )",
                  "=wrong");
}

// The questionnaire pages: every record up to the progress id is marked in the local store under
// the BI context's key, and only the records of exactly that id are opened, with the key in the
// address.
TEST_F(SignInTest, ShowWebViewMarksTheReachedQuestionnairesAndOpensTheOneOfTheId) {
  std::vector<CustomSDK_Utils::WebViewRequest> shown;
  // The hook writes to a local list by reference, so it is set back to null at the end of the
  // test.
  CustomSDK_Utils::WebViewShown = [&shown](const CustomSDK_Utils::WebViewRequest& request) {
    shown.push_back(request);
  };
  BIHelper::ResetForTests();
  // The first value, "key-7", is the one that returns in the stored keys and in the opened
  // addresses.
  BIHelper::InitRoleInfo("key-7", "role-9", "Ann", 3, 12);
  // Keys have the form "key-7:3", one per record. An entry that does not exist reads as 0.
  const auto stored = [](int id) { return LocalDatabaseManager::GetIntDatabase("key-7:" + std::to_string(id)); };

  // No table: nothing happens.
  Lua()->DoString("Lua2CsBridge.GetNetManager():ShowWebView(5)", "=none");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(stored(1), 0);

  PBQuestionnaire table;
  const auto add = [&table](int id, const std::string& url) {
    PBQuestionnaireDetail* record = table.add_infos();
    record->set_id(id);
    record->set_url(url);
  };
  // The ids are out of order and 3 occurs twice, so marking has to go by the id and not by the
  // position, and both records of an id have to be opened.
  add(1, "https://q.example/one?who={0}");
  add(3, "https://q.example/three/{0}/{0}");
  add(2, "https://q.example/two");
  add(3, "https://q.example/three-again");
  add(5, "https://q.example/five");
  // The table is packed into a group file in memory and loaded through the configuration manager,
  // so ShowWebView reads it as it would a shipped one.
  const std::string group =
      WriteXmlGroup({"xml_group.dat", {{0, "questionnaire", 0, false}}, {"PBQuestionnaire"}, {{0, RecordCodec::Encode(table)}}})
          .bytes;
  GameConfigManager::Instance()->ReloadFromStreams({{"xml_group.dat", std::make_shared<std::istringstream>(group)}}, {});

  // 0 lies below every id, so nothing is marked and nothing is opened.
  Lua()->DoString("Lua2CsBridge.GetNetManager():ShowWebView(0)", "=below");
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(stored(1), 0);

  // Marks 1, 2 and 3, the last by two records, and leaves 5 alone. Every {0} in an address is
  // replaced, so the second one in the same link becomes the key too, while an address without one
  // stays as it is.
  Lua()->DoString("Lua2CsBridge.GetNetManager():ShowWebView(3)", "=three");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].link, "https://q.example/three/key-7/key-7");
  EXPECT_EQ(shown[1].link, "https://q.example/three-again");
  for (const auto& request : shown) {
    EXPECT_FALSE(request.flag);
    EXPECT_EQ(request.colour, "#FFFFFF");
    EXPECT_FALSE(request.hasCallback);
  }
  EXPECT_EQ(stored(1), 1);
  EXPECT_EQ(stored(2), 1);
  EXPECT_EQ(stored(3), 1);
  EXPECT_EQ(stored(5), 0);

  shown.clear();
  // The id is 4: records 1 to 3 lie below it and are marked already, 5 lies above, and no record
  // equals it, so no page opens.
  Lua()->DoString("Lua2CsBridge.GetNetManager():ShowWebView(-1 + 5)", "=between");
  EXPECT_TRUE(shown.empty()) << "no record has the id 4";
  EXPECT_EQ(stored(5), 0);
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    local ok, err = pcall(function() m:ShowWebView() end)
    assert(not ok and tostring(err):find("no overload for method takes '1' arguments", 1, true), err)
    ok, err = pcall(function() m:ShowWebView("one") end)
    assert(not ok and tostring(err):find("bad argument #2 to 'ShowWebView'", 1, true), err)
  )",
                  "=wrong");
  CustomSDK_Utils::WebViewShown = nullptr;
  BIHelper::ResetForTests();
}

// The BI calls reach the event pipeline with their arguments; uints wrap as the frame reads them.
TEST_F(SignInTest, BICallsReachTheEventPipeline) {
  std::vector<std::string>* events = StartRecordingBI();
  // Each call is made once with values that can be told apart in the events. The refused calls at
  // the end must add no event, which the comparison of the whole list proves.
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    m:BILogGuid(-1, 7)
    m:BILogPlot(12, true)
    m:BILogMapTaskClick(3, "t-4", 2, "gold")
    m:BILogNaming("Ann", 1, "ok")
    m:BIPushMessage("daily", "Title", "Sub", "Body")
    local ok, err = pcall(function() m:BILogGuid(1) end)
    assert(not ok and tostring(err):find("no overload for method takes '2' arguments", 1, true), err)
    ok, err = pcall(function() m:BILogPlot(1, "yes") end)
    assert(not ok and tostring(err):find("bad argument #3 to 'BILogPlot'", 1, true), err)
    ok, err = pcall(function() m:BIPushMessage("a", "b", "c") end)
    assert(not ok, "four texts")
  )",
                  "=bi");
  // -1 read as an unsigned 32-bit number is 4294967295. The event's text must show the same value.
  EXPECT_EQ(BIHelper::GetGuideGroupId(), 4294967295u);
  EXPECT_EQ(BIHelper::GetGuideId(), 7u);
  EXPECT_EQ(*events, (std::vector<std::string>{
                         R"(guid guid_id: "7" group_id: "4294967295")",
                         R"(plot plot_id: "12" action: "Skip")",
                         R"(map_task map_id: 3 task_id: "t-4" action: 2 reward: "gold")",
                         R"(naming name: "Ann" gender: 1 result: "ok")",
                         R"(loading message_type: "daily" title: "Title" sub_title: "Sub" content: "Body")",
                     }));
  BIBase::ResetForTests();
  BIHelper::ResetForTests();
}

// Volumes, the logger switch, the debug button and the push token.
TEST_F(SignInTest, SettingsLogSwitchDebugButtonAndToken) {
  // The game manager has to be registered with the facade, because the debug button acts on its
  // isDebug flag.
  auto* game = engine::GameObject::Create("GameManager")->AddComponent<ClubFramework::GameManager>();
  AppFacade::Instance().AddManagerSync<ClubFramework::GameManager>("GameManager", std::make_shared<SyncManagerWrapper>(),
                                                                   game);
  FirebaseManager::ResetForTests();
  FirebaseManager::MsgToken = "push-token-WXYZ";
  // 0.8 is compared with a tolerance because it has no exact binary form. 0.25 has one and can be
  // compared directly. Changing the effects volume must leave the music volume as it was.
  Lua()->DoString(R"(
    local m = Lua2CsBridge.GetNetManager()
    assert(math.abs(m:GetSFXVolume() - 0.8) < 1e-6 and math.abs(m:GetMusicVolume() - 0.8) < 1e-6)
    m:ChangeSFXVolume(0.25)
    assert(m:GetSFXVolume() == 0.25 and math.abs(m:GetMusicVolume() - 0.8) < 1e-6)
    assert(m:FirebaseToken() == "push-token-WXYZ")
    m:CheatDragonMin()
    local ok, err = pcall(function() m:ChangeSFXVolume("loud") end)
    assert(not ok and tostring(err):find("bad argument #2 to 'ChangeSFXVolume'", 1, true), err)
    ok, err = pcall(function() m:ToggleLog(true) end)
    assert(not ok and tostring(err):find("no overload for method takes '2' arguments", 1, true), err)
    ok, err = pcall(function() m.FirebaseToken() end)
    assert(not ok, "no manager")
  )",
                  "=settings");
  EXPECT_EQ(Util::SFXVolume(), 0.25f);
  EXPECT_TRUE(game->isDebug);
  // The token is logged by its last four characters, as the sign-in key is.
  EXPECT_TRUE(console.Contains("FirebaseManager.MsgToken ****WXYZ"));
  EXPECT_FALSE(console.Contains("push-token")) << "the token's head stays out of the log";

  Lua()->DoString("Lua2CsBridge.GetNetManager():ToggleLog()", "=off");
  EXPECT_FALSE(engine::Console::GetLogEnabled());
  // Emptied while logging is off, so the checks below see just the messages from here on.
  console.Clear();
  engine::Console::LogError("while off");
  // An exception gets through even with the logger off, unlike the error one line above.
  engine::Console::LogException(std::runtime_error("failed while off"));
  // The second call of each switch turns it back: logging is on again and isDebug false.
  Lua()->DoString("Lua2CsBridge.GetNetManager():ToggleLog() Lua2CsBridge.GetNetManager():CheatDragonMin()", "=on");
  EXPECT_TRUE(engine::Console::GetLogEnabled());
  engine::Console::LogError("while on");
  EXPECT_EQ(console.Texts(engine::LogType::Error), std::vector<std::string>{"while on"});
  EXPECT_EQ(console.Texts(engine::LogType::Exception), std::vector<std::string>{"failed while off"})
      << "a failure is never dropped";
  EXPECT_FALSE(game->isDebug);
  // The switch is global to the process, so it is set on again whatever the steps above left
  // behind.
  engine::Console::SetLogEnabled(true);
  FirebaseManager::ResetForTests();
}

// The account SDK's guest road without the sign-in manager.
TEST(CustomSDKPassportTest, GuestSignInAnswersAtOnceWithTheDeviceId) {
  engine::Player player;
  engine::LaunchSettings::SetSettings({{"DeviceId", kDeviceId}});
  test_support::ConsoleCapture console{false};
  CustomSDK& sdk = CustomSDK::Instance();
  std::vector<std::string> seen;
  // This handler must never run: the second one replaces it, so "first" is missing from the
  // expected list.
  CustomSDK_Passport::AddPassportHandler(sdk, [&](PassportAction, const std::shared_ptr<YQPassportResult>&) {
    seen.push_back("first");
  });
  CustomSDK_Passport::AddPassportHandler(sdk, [&](PassportAction action, const std::shared_ptr<YQPassportResult>& r) {
    seen.push_back(PassportActionName(action) + ":" + std::to_string(r->Code) + ":" + r->User->KelmId.value_or("-") +
                   ":" + (r->Message ? "message" : "null") + ":" + (r->User->Facebook ? "fb" : "nofb"));
  });
  CustomSDK_Passport::Login(sdk, LoginType::Guest);
  CustomSDK_Passport::Login(sdk, LoginType::Auto);
  // 3 has no sign-in behind it: it is logged as a number and no answer comes. Auto on a fresh SDK
  // likewise gives just its log line.
  CustomSDK_Passport::Login(sdk, static_cast<LoginType>(3));
  CustomSDK_Passport::ResetAccount(sdk);
  // Four calls, two answers: the guest login and the reset, both with code 0, the device id, no
  // message and no Facebook user.
  EXPECT_EQ(seen, (std::vector<std::string>{std::string("Login:0:") + kDeviceId + ":null:nofb",
                                            std::string("Reset:0:") + kDeviceId + ":null:nofb"}));
  EXPECT_TRUE(console.Contains("login---->Guest"));
  EXPECT_TRUE(console.Contains("login---->Auto"));
  EXPECT_TRUE(console.Contains("login---->3"));
  EXPECT_EQ(CustomSDK_Passport::OfflineUser(sdk), nullptr);
  CustomSDK_Passport::ResetForTests();
  CustomSDK_Passport::Login(sdk, LoginType::Guest);  // no handler: dropped
  // Still the two answers from before: once the handler is gone, a sign-in ends quietly.
  EXPECT_EQ(seen.size(), 2u);
}

TEST(DeviceNetInfoTest, AndroidVersionFromTheSystemDescription) {
  // The version starts at the 11th character, after the length of "Android OS", and ends before
  // the slash. "Mine/Android OS 12" shows that the start is counted and not searched for: its 11th
  // character begins "id OS 12", and the slash before that point does not cut it. A text without
  // "android" in any case gives no value, one that ends right after it an empty one.
  const std::vector<std::pair<std::string, std::optional<std::string>>> rows = {
      {"Android OS 11 / API-30 (RP1A)", " 11 "},
      {"Android OS 9", " 9"},
      {"android os 14 / API-34", " 14 "},
      {"Windows 10  (10.0.19045) 64bit", std::nullopt},
      {"Android OS", ""},
      {"Mine/Android OS 12", "id OS 12"},
  };
  for (const auto& [text, version] : rows) EXPECT_EQ(DeviceNetInfo::AndroidVersionOf(text), version) << text;
  const std::optional<std::string> ip = DeviceNetInfo::Instance().GetIPv4Address();
  // Asserted because the address is dereferenced next. inet_pton then returns 1 only for a valid
  // dotted IPv4 address.
  ASSERT_TRUE(ip.has_value());
  in_addr parsed{};
  EXPECT_EQ(::inet_pton(AF_INET, ip->c_str(), &parsed), 1) << *ip;
}

}  // namespace
}  // namespace club::test
