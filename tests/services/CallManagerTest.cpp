// The call manager over the call SDK stand-in: call sequences with the SDK calls and the Lua calls
// they make, the client events that show and hide videos, and the uids the scripts cannot take.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/ClientEventManager.h"
#include "tests/services/CallAdvertFixture.h"

namespace club::test {
namespace {

using sdk::CallSdk;
using Calls = std::vector<std::string>;
using Hub = TessorEngine::ClientEvents::ClientEventManager;
using Handler = CallSdk::EventHandler;
using Connection = CallSdk::Connection;

Calls Concat(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Calls kRole = {"SetClientRole(1)", "EnableAudio()", "EnableVideo()"};

Calls JoinCalls(const std::string& channel, std::uint32_t uid, bool token = true) {
  return Concat({kRole,
                 {"SetParameters(\"che.audio.keep.audiosession\": true)",
                  "JoinChannel(" + std::string(token ? "****" : "") + ", " + channel + ", , " + std::to_string(uid) +
                      ")"}});
}

const Calls kInit = {"CreateEngine()",
                     "Initialize(****, 1, 0, 4294967295)",
                     "InitEventHandler(handler)",
                     "SetVideoEncoderConfiguration(320x240, 24, 200)",
                     "SetChannelProfile(0)",
                     "SetClientRole(1)",
                     "EnableAudio()",
                     "EnableVideo()",
                     "SetAudioProfile(0)",
                     "SetAudioScenario(3)"};

const std::uint32_t kBigUid = 3000000000u;

class CallManagerTest : public CallAdvertFixture {
 public:
  AgoraManager& Manager() { return *AgoraManager::Instance(); }
};

// One sequence: the steps (after InitAgora unless `fresh`), the SDK calls and Lua calls they make,
// and what holds afterwards.
struct CallSequence {
  std::string name;
  bool fresh = false;
  std::function<void(CallManagerTest&, AgoraManager&)> steps;
  Calls sdkCalls;
  std::string luaCalls;
  std::function<void(CallManagerTest&, AgoraManager&)> check = [](CallManagerTest&, AgoraManager&) {};
};

void PrintTo(const CallSequence& sequence, std::ostream* out) { *out << sequence.name; }

class CallSequenceTest : public CallManagerTest, public ::testing::WithParamInterface<CallSequence> {};

TEST_P(CallSequenceTest, MakesItsSdkAndLuaCalls) {
  const CallSequence& sequence = GetParam();
  AgoraManager& manager = Manager();
  if (!sequence.fresh) manager.InitAgora();
  SdkCalls();
  console.Clear();
  sequence.steps(*this, manager);
  EXPECT_EQ(SdkCalls(), sequence.sdkCalls);
  EXPECT_EQ(LuaCalls(), sequence.luaCalls);
  sequence.check(*this, manager);
  // Nothing the handlers did ever reached the SDK's dispatch.
  EXPECT_EQ(CallSdk::EscapedFailures(), 0);
}


const CallSequence kSequences[] = {
    {"InitAgoraTwiceConfiguresOnce", true,
     [](CallManagerTest&, AgoraManager& m) {
       m.InitAgora();
       m.InitAgora();
     },
     kInit, "",
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_EQ(m.GetPermissionList(), (Calls{"android.permission.RECORD_AUDIO", "android.permission.CAMERA"}));
       EXPECT_EQ(Hub::Instance()->ListenerCount(AgoraManager::ShowVideoEvent), 1);
       EXPECT_EQ(Hub::Instance()->ListenerCount(AgoraManager::HideVideoEvent), 1);
       EXPECT_EQ(CallSdk::EnginesCreated(), 1);
       EXPECT_EQ(CallSdk::LastEngine()->GetContext().appId, AppConfig::CallAppId);
     }},
    {"JoinWhileJoiningOrJoinedSendsNoSecondJoin", false,
     [](CallManagerTest& t, AgoraManager& m) {
       m.Join("A", 5, "t");
       m.Join("A", 6, "t");
       t.Frames(1);
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joined);
       m.Join("C", 7, "t");
     },
     Concat({JoinCalls("A", 5), kRole, kRole}), "joined:0",
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joined);
       EXPECT_EQ(m.GetChannelName(), "C");
       EXPECT_EQ(m.GetUid(), 7);
       EXPECT_TRUE(m.InRoom);
     }},
    {"LeaveThenJoinBeforeTheLeaveNoticeJoinsTheNewChannel", false,
     [](CallManagerTest& t, AgoraManager& m) {
       m.Join("A", 5, "t");
       t.Frames(1);
       m.Leave();
       EXPECT_FALSE(m.InRoom);
       m.Join("B", 7, "k");
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Leaving);
       t.Frames(2);
     },
     Concat({JoinCalls("A", 5), {"LeaveChannel()"}, kRole, JoinCalls("B", 7)}), "joined:0 joined:0",
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joined);
       EXPECT_EQ(m.GetChannelName(), "B");
       EXPECT_EQ(CallSdk::VideoSurfaceChannelId(), "B");
       EXPECT_TRUE(m.InRoom);
     }},
    {"LeaveInIdleForgetsTheChannelAndSendsNothing", false,
     [](CallManagerTest& t, AgoraManager& m) {
       m.Join("A", 5, "t");
       m.OnError(3, "lost");
       t.SdkCalls();
       m.Leave();
     },
     {}, "",
     [](CallManagerTest& t, AgoraManager& m) {
       EXPECT_EQ(m.GetChannelName(), "");
       EXPECT_EQ(m.GetUid(), 0);
       t.Frames(2);
       EXPECT_EQ(t.SdkCalls(), Calls{}) << "the leave notice of the error joins nothing";
     }},
    {"AnErrorLeavesAndTheLeaveNoticeJoinsTheSameChannelAgain", false,
     [](CallManagerTest& t, AgoraManager& m) {
       m.Join("A", 5, "t");
       t.Frames(1);
       CallSdk::Raise([](Handler& h, const Connection&) { h.OnError(17, "kicked"); });
       t.Frames(1);
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Idle);
       t.Frames(2);
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joined);
       CallSdk::Raise([](Handler& h, const Connection&) { h.OnError(17, "kicked"); });
       t.Frames(3);
     },
     Concat({JoinCalls("A", 5), {"LeaveChannel()"}, JoinCalls("A", 5)}), "joined:0 joined:0",
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_EQ(m.GetLastErrorCode(), 17);
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Idle);
       EXPECT_EQ(m.GetChannelName(), "A");
       EXPECT_EQ(m.GetUid(), 5);
       EXPECT_TRUE(m.InRoom);
     }},
    {"OnlyStoppedAndDecodingRemoteVideoReachTheScripts", false,
     [](CallManagerTest& t, AgoraManager&) {
       for (std::int32_t state = 0; state <= 4; ++state) {
         CallSdk::Raise([state](Handler& h, const Connection& c) {
           h.OnRemoteVideoStateChanged(c, 9, static_cast<CallSdk::RemoteVideoState>(state),
                                       CallSdk::RemoteVideoStateReason::Internal, 0);
         });
       }
       t.Frames(1);
     },
     {}, "video:9:true video:9:false"},
    {"MuteRemoteVideoStreamMutesTheLocalVideo", false,
     [](CallManagerTest&, AgoraManager& m) {
       CallSdk::SetResult("MuteLocalVideoStream", -3);
       EXPECT_EQ(m.MuteRemoteVideoStream(5, true), -3);
       EXPECT_EQ(m.MuteRemoteAudioStream(5, false), 0);
       EXPECT_EQ(m.MuteLocalAudioStream(5, true), 0);
       EXPECT_TRUE(m.SwitchToAudience(2));
       CallSdk::SetResult("SetClientRole", -1);
       EXPECT_FALSE(m.SwitchToAudience(1));
     },
     {"MuteLocalVideoStream(true)", "MuteRemoteAudioStream(5, false)", "MuteLocalAudioStream(true)",
      "SetClientRole(2)", "SetClientRole(1)"},
     ""},
    {"HasPermissionsFollowsTheListAndTheGrants", true,
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_TRUE(m.HasPermissions()) << "nothing is listed before InitAgora";
       m.InitAgora();
       EXPECT_FALSE(m.HasPermissions());
       java::AndroidPermissions::Grant(java::AndroidPermissions::Microphone);
       EXPECT_FALSE(m.HasPermissions());
       java::AndroidPermissions::Grant(java::AndroidPermissions::Camera);
       EXPECT_TRUE(m.HasPermissions());
     },
     kInit, ""},
    {"AMissingLuaFunctionIsSkippedSilently", false,
     [](CallManagerTest& t, AgoraManager& m) {
       t.Run("p_PokerDeskCtrl.AgoraUserJoin = nil AgoraVideoManager = nil");
       CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserJoined(c, 4, 0); });
       CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserOffline(c, 4, CallSdk::UserOfflineReason::Quit); });
       m.Join("A", 5, "t");
       t.Frames(1);
     },
     JoinCalls("A", 5), "leave:4",
     [](CallManagerTest& t, AgoraManager& m) {
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joined);
       EXPECT_EQ(t.console.Count(), 0u);
     }},
    {"UidsAboveTheSignedRangeAreLoggedByTheHandlersAndTheBoundary", false,
     [](CallManagerTest& t, AgoraManager& m) {
       CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserJoined(c, kBigUid, 0); });
       CallSdk::Raise([](Handler& h, const Connection& c) {
         h.OnUserOffline(c, kBigUid, CallSdk::UserOfflineReason::Dropped);
       });
       CallSdk::Raise([](Handler& h, const Connection& c) {
         h.OnRemoteVideoStateChanged(c, kBigUid, CallSdk::RemoteVideoState::Stopped,
                                     CallSdk::RemoteVideoStateReason::Internal, 0);
       });
       CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserMuteAudio(c, kBigUid, true); });
       CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserJoined(c, 2147483647u, 0); });
       t.Frames(1);
       // Called directly, the unguarded members raise.
       EXPECT_THROW(m.OnUserMutedAudio(kBigUid, true), std::overflow_error);
       EXPECT_THROW(m.OnUserMuteVideoHandler(kBigUid, true), std::overflow_error);
     },
     {}, "join:2147483647",
     [](CallManagerTest& t, AgoraManager&) {
       for (const char* prefix : {"OnUserJoined:", "OnUserOffline:", "OnRemoteVideoStateChangedHandler:",
                                  "OnUserMutedAudio:"}) {
         const std::string line = prefix + std::to_string(kBigUid);
         EXPECT_EQ(t.console.CountContaining(engine::LogType::Log, line), 1u) << line;
       }
       EXPECT_EQ(t.console.CountContaining("Value was either too large"), 0u) << "the lines carry no failure text";
     }},
    {"ANegativeUidChangesNothingAndTheManagerStaysJoinable", false,
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_THROW(m.Join("A", -1, "t"), std::overflow_error);
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Idle);
       EXPECT_EQ(m.GetChannelName(), "");
       EXPECT_FALSE(m.InRoom);
       m.Join("A", 5, "t");
     },
     JoinCalls("A", 5), "",
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joining);
       EXPECT_TRUE(m.InRoom);
     }},
    {"ARefusedJoinIsLoggedAndLeavesTheManagerIdleAndJoinable", false,
     [](CallManagerTest& t, AgoraManager& m) {
       CallSdk::SetResult("JoinChannel", -2);
       m.Join("A", 5, "t");
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Idle);
       EXPECT_FALSE(m.InRoom);
       EXPECT_FALSE(AgoraManager::IsInCallRoom());
       EXPECT_EQ(t.console.CountContaining(engine::LogType::Error, "-2"), 1u);
       CallSdk::SetResult("JoinChannel", 0);
       m.Join("A", 5, "t");
       t.Frames(1);
     },
     Concat({JoinCalls("A", 5), JoinCalls("A", 5)}), "joined:0",
     [](CallManagerTest&, AgoraManager& m) {
       EXPECT_EQ(m.GetJoinState(), AgoraManager::Joined);
       EXPECT_TRUE(m.InRoom);
     }},
    {"TheReleaseLeavesUninstallsAndDisposes", false,
     [](CallManagerTest& t, AgoraManager& m) {
       m.Join("A", 5, "t");
       t.Frames(1);
       m.ReleaseSingle();
       CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserJoined(c, 4, 0); });
       Hub::Instance()->PushImmediateEvent(AgoraManager::ShowVideoEvent, std::vector<std::any>{std::any(4.0)});
       t.Frames(2);
     },
     Concat({JoinCalls("A", 5), {"LeaveChannel()", "InitEventHandler(null)", "Dispose(false)"}}), "joined:0",
     [](CallManagerTest&, AgoraManager&) {
       EXPECT_TRUE(CallSdk::LastEngine() == nullptr || CallSdk::LastEngine()->IsDisposed());
       EXPECT_EQ(Hub::Instance()->ListenerCount(AgoraManager::ShowVideoEvent), 0);
       EXPECT_FALSE(AgoraManager::IsInCallRoom());
     }},
    {"InRoomOnlyWhileInACall", false,
     [](CallManagerTest& t, AgoraManager& m) {
       EXPECT_FALSE(AgoraManager::IsInCallRoom());
       m.Join("A", 5);
       EXPECT_TRUE(AgoraManager::IsInCallRoom());
       t.Frames(1);
       m.Leave();
       EXPECT_FALSE(AgoraManager::IsInCallRoom());
       t.Frames(1);
     },
     Concat({JoinCalls("A", 5, false), {"LeaveChannel()"}}), "joined:0",
     [](CallManagerTest&, AgoraManager& m) { EXPECT_EQ(m.GetJoinState(), AgoraManager::Idle); }},
};

INSTANTIATE_TEST_SUITE_P(Calls, CallSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return info.param.name; });

// What the show and hide events hand the scripts: the first argument of any number kind when it
// is a whole number in range (scripts push doubles), else uid 0.
TEST_F(CallManagerTest, ShowAndHideEventsReadTheUidOfAnyNumberKind) {
  Manager().InitAgora();
  struct Row {
    std::any argument;
    std::string expected;
  };
  const Row rows[] = {{std::any(5.0), "5"},          {std::any(std::int32_t{7}), "7"},
                      {std::any(std::uint32_t{8}), "8"}, {std::any(std::int64_t{9}), "9"},
                      {std::any(2.5), "0"},          {std::any(-1.0), "0"},
                      {std::any(std::string("12")), "0"}, {std::any(true), "0"},
                      {std::any(std::numeric_limits<double>::quiet_NaN()), "0"}};
  for (const Row& row : rows) {
    Hub::Instance()->PushImmediateEvent(AgoraManager::ShowVideoEvent, std::vector<std::any>{row.argument});
    Hub::Instance()->PushImmediateEvent(AgoraManager::HideVideoEvent, std::vector<std::any>{row.argument});
    EXPECT_EQ(LuaCalls(), "show:" + row.expected + " hide:" + row.expected) << row.expected;
  }
  Hub::Instance()->PushImmediateEvent(AgoraManager::ShowVideoEvent, std::nullopt);
  EXPECT_EQ(LuaCalls(), "show:0");
  // Out of the scripts' range: the hub's guard logs the overflow, the scripts get nothing.
  console.Clear();
  Hub::Instance()->PushImmediateEvent(AgoraManager::ShowVideoEvent, std::vector<std::any>{std::any(3000000000.0)});
  EXPECT_EQ(LuaCalls(), "");
  EXPECT_EQ(console.CountContaining("Value was either too large or too small for an Int32."), 1u);
}

TEST_F(CallManagerTest, WithoutAnEngineNothingReachesTheSdkOrTheScripts) {
  AgoraManager& m = Manager();
  m.Join("A", 5, "t");
  m.Leave();
  m.StartPreview();
  m.StopPreview();
  EXPECT_FALSE(m.SwitchToAudience(1));
  EXPECT_EQ(m.MuteLocalAudioStream(1, true), 0);
  EXPECT_EQ(m.MuteRemoteAudioStream(1, true), 0);
  EXPECT_EQ(m.MuteRemoteVideoStream(1, true), 0);
  m.OnJoinChannelSuccess("A", 5, 0);
  m.OnLeaveChannel({});
  m.OnUserMutedAudio(3, true);
  TessorEngine::ClientEvents::ClientEvent event;
  event.Set(AgoraManager::ShowVideoEvent, 0.0f, std::vector<std::any>{std::any(4.0)});
  m.ShowVideo(event);
  EXPECT_EQ(LuaCalls(), "");
  // These two do not need the engine.
  m.OnUserJoined(4, 0);
  m.OnUserMuteVideoHandler(4, true);
  EXPECT_EQ(LuaCalls(), "join:4 video:4:true");
  // The error's leave finds no engine: logged, and the code is still kept.
  m.OnError(3, "no engine");
  EXPECT_EQ(console.CountContaining(engine::LogType::Error, "agora error:"), 1u);
  EXPECT_EQ(m.GetLastErrorCode(), 3);
  EXPECT_EQ(m.GetJoinState(), AgoraManager::Idle);
  EXPECT_EQ(SdkCalls(), Calls{});
}

// A script error inside a forwarded call: the three guarded handlers only log it, the others pass
// it on to their caller (the SDK's boundary logs it there).
TEST_F(CallManagerTest, ScriptErrorsAreLoggedOnlyWhereTheHandlersGuard) {
  Manager().InitAgora();
  Run("local boom = function() error('controller broke') end "
      "p_PokerDeskCtrl.AgoraUserJoin = boom p_PokerDeskCtrl.OnUserMutedAudio = boom "
      "p_PokerDeskCtrl.OnUserEnableVideoHandler = boom");
  AgoraManager& m = Manager();
  EXPECT_NO_THROW(m.OnUserJoined(4, 0));
  EXPECT_EQ(console.CountContaining(engine::LogType::Log, "OnUserJoined:4"), 1u);
  EXPECT_NO_THROW(m.OnRemoteVideoStateChangedHandler(4, CallSdk::RemoteVideoState::Decoding,
                                                     CallSdk::RemoteVideoStateReason::Internal, 0));
  for (const auto& call : {std::function<void()>([&m] { m.OnUserMutedAudio(4, true); }),
                           std::function<void()>([&m] { m.OnUserMuteVideoHandler(4, true); })}) {
    std::string error;
    try {
      call();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    EXPECT_NE(error.find(": controller broke"), std::string::npos) << error;
  }
  CallSdk::Raise([](Handler& h, const Connection& c) { h.OnUserMuteAudio(c, 6, true); });
  Frames(1);
  EXPECT_EQ(console.CountContaining(engine::LogType::Log, "OnUserMutedAudio:6"), 1u);
  EXPECT_EQ(CallSdk::EscapedFailures(), 0);
}

}  // namespace
}  // namespace club::test
