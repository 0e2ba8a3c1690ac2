// The advert and call managers' script tables, used from Lua as a script author would: counts,
// the values before InitAgora, the SDK values a script can only replay, InRoom, and the base tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bindings/framework/MonoBehaviourSingleWrap.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "tests/services/CallAdvertFixture.h"

namespace club::test {
namespace {

namespace texts = bridge::texts;
using Rows = std::vector<std::pair<std::string, std::string>>;
using sdk::CallSdk;

class CallAdvertTablesLuaTest : public CallAdvertFixture {
 protected:
  void SetUp() override {
    CallAdvertFixture::SetUp();
    Run("ad = AdManager.GetInstance() call = AgoraManager.GetInstance()");
  }
  void ExpectRows(const Rows& rows) {
    for (const auto& [expression, expected] : rows) EXPECT_EQ(Eval(expression), expected) << expression;
  }
  void ExpectErrors(const Rows& rows) {
    for (const auto& [code, expected] : rows) EXPECT_EQ(ErrorOf(code), expected) << code;
  }
};

TEST_F(CallAdvertTablesLuaTest, TheManagersComeFromTheirBaseTables) {
  ExpectRows({{"ad == TessorEngine.Utility.MonoBehaviourSingle_AdManager.GetInstance()", "true"},
              {"call == TessorEngine.Utility.MonoBehaviourSingle_AgoraManager.GetInstance()", "true"},
              {"AdManager.Instance == ad", "true"},
              {"AgoraManager.HasInstance", "true"},
              {"tostring(call) == tostring(AgoraManager.Instance)", "true"}});
  EXPECT_EQ(ErrorOf("AdManager.IsRewardedVideoReady(nil)"), texts::kNullReference);
  // An advert manager is no call manager.
  EXPECT_NE(ErrorOf("call.InitAgora(ad)").find("AgoraManager"), std::string::npos) << ErrorOf("call.InitAgora(ad)");
  EXPECT_EQ(CallSdk::EnginesCreated(), 0);
}

TEST_F(CallAdvertTablesLuaTest, ShowRewardBasedVideoTakesOneOrTwoArguments) {
  // No advert is loaded yet: a given callback hears false before the call returns.
  Run("answers = {} ad:ShowRewardBasedVideo(function(ok) answers[#answers + 1] = tostring(ok) end) "
      "first = table.concat(answers, ',')");
  ExpectRows({{"first", "false"}, {"ad:IsRewardedVideoReady()", "false"}});
  EXPECT_EQ(ErrorOf("ad:ShowRewardBasedVideo()"), "");
  EXPECT_EQ(ErrorOf("ad:ShowRewardBasedVideo(nil)"), "");
  ExpectErrors({{"ad:ShowRewardBasedVideo(nil, nil)", texts::InvalidArguments("AdManager", "ShowRewardBasedVideo")},
                {"ad:IsRewardedVideoReady(1)", texts::NoOverload(2)}});
  // Loaded: the showing reports later, once.
  Frames(2);
  Run("ad:ShowRewardBasedVideo(function(ok) answers[#answers + 1] = tostring(ok) end)");
  Frames(6);
  ExpectRows({{"table.concat(answers, ',')", "false,true"}});
  EXPECT_EQ(console.CountContaining("ShowRewardBasedVideo"), 4u);
}

TEST_F(CallAdvertTablesLuaTest, BeforeInitAgoraTheCallMembersAnswerZerosAndFalse) {
  ExpectRows({{"call:HasPermissions()", "true"},
              {"call:SwitchToAudience(1)", "false"},
              {"call:MuteLocalAudioStream(1, true)", "0"},
              {"call:MuteRemoteAudioStream(1, true)", "0"},
              {"call:MuteRemoteVideoStream(1, true)", "0"},
              {"call.InRoom", "false"}});
  Run("call:Join('A', 5, 't') call:StartPreview() call:StopPreview() call:Leave() call:OnApplicationPause(true)");
  EXPECT_EQ(CallSdk::Calls(), std::vector<std::string>{});
  ExpectRows({{"call.InRoom", "false"}});
}

TEST_F(CallAdvertTablesLuaTest, JoinTakesThreeOrFourArgumentsAndInRoomFollows) {
  Run("call:InitAgora()");
  SdkCalls();
  Run("call:Join('A', 5)");
  const std::vector<std::string> calls = SdkCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "JoinChannel(, A, , 5)") << "three arguments join with an empty token";
  ExpectRows({{"call.InRoom", "true"}});
  Run("call:Leave()");
  ExpectRows({{"call.InRoom", "false"}});
  ExpectErrors({{"call:Join('A', 5, 't', 1)", texts::InvalidArguments("AgoraManager", "Join")},
                {"call:Join('A')", texts::InvalidArguments("AgoraManager", "Join")}});
  // Writing the field changes nothing but the field.
  Run("call.InRoom = true");
  ExpectRows({{"call.InRoom", "true"}});
  EXPECT_EQ(SdkCalls(), std::vector<std::string>{"LeaveChannel()"});
  ExpectErrors({{"local x = AgoraManager.InRoom", texts::AttemptToIndex("InRoom")},
                {"AgoraManager.InRoom = true", texts::AttemptToIndex("InRoom")}});
  // A negative uid is the script's error, and the manager joins afterwards.
  EXPECT_EQ(ErrorOf("call:Join('B', -1, 't')"),
            "AgoraManager.Join: the uid -1 does not fit (Value was either too large or too small for a UInt32.)");
  Frames(2);
  SdkCalls();
  Run("call:Join('B', 6, 't')");
  EXPECT_EQ(SdkCalls().back(), "JoinChannel(****, B, , 6)");
}

TEST_F(CallAdvertTablesLuaTest, TheReplayedNoticesTakeTheSdkValuesTheScriptWasHanded) {
  // Without an engine the event is never read; with one, nil is no event.
  ExpectErrors({{"call:ShowVideo(nil)", ""}, {"call:HideVideo(nil)", ""}});
  Run("call:InitAgora()");
  ExpectErrors({{"call:ShowVideo(nil)", std::string(texts::kNullReference)},
                {"call:HideVideo(nil)", std::string(texts::kNullReference)},
                {"call:ShowVideo()", texts::NoOverload(1)}});
  SetGlobal("quit", CallSdk::UserOfflineReason::Quit);
  SetGlobal("stopped", CallSdk::RemoteVideoState::Stopped);
  SetGlobal("internal", CallSdk::RemoteVideoStateReason::Internal);
  Run("call:OnUserOffline(4, quit) call:OnUserJoined(5, 0) call:OnUserMuteVideoHandler(6, true) "
      "call:OnUserMutedAudio(7, false) call:OnRemoteVideoStateChangedHandler(8, stopped, internal, 0) "
      "call:OnJoinChannelSuccess('A', 1, 0)");
  EXPECT_EQ(LuaCalls(), "leave:4 join:5 video:6:true audio:7:false video:8:true joined:0");
  EXPECT_EQ(ErrorOf("call:OnLeaveChannel(nil)"), "");
  EXPECT_EQ(ErrorOf("call:OnError(3, 'x')"), "");
  // A nil enumeration is a null reference.
  ExpectErrors({{"call:OnUserOffline(4, nil)", std::string(texts::kNullReference)},
                {"call:OnRemoteVideoStateChangedHandler(8, nil, internal, 0)", std::string(texts::kNullReference)},
                {"call:OnRemoteVideoStateChangedHandler(8, stopped, nil, 0)", std::string(texts::kNullReference)},
                {"call:OnUserJoined(5)", texts::NoOverload(2)},
                {"call:OnApplicationPause()", texts::NoOverload(1)},
                {"call:OnLeaveChannel()", texts::NoOverload(1)}});
  EXPECT_EQ(LuaCalls(), "");
  // A script that replays a notice with a uid the scripts cannot take: logged by the guarded
  // three, raised by the others.
  EXPECT_EQ(ErrorOf("call:OnUserJoined(3000000000, 0)"), "");
  EXPECT_EQ(console.CountContaining("OnUserJoined:3000000000"), 1u);
  EXPECT_EQ(ErrorOf("call:OnUserMutedAudio(3000000000, true)"), "Value was either too large or too small for an Int32.");
}

// A script's pushed number arrives as a double: the video events still carry its uid.
TEST_F(CallAdvertTablesLuaTest, VideoEventsPushedByAScriptCarryTheUid) {
  Run("helper = TessorEngine.ClientEvents.ClientEventHelper");
  Run("helper.PushEvent(10001, 42)");
  EXPECT_EQ(LuaCalls(), "") << "no engine yet";
  Run("call:InitAgora()");
  const Rows rows = {{"helper.PushEvent(10001, 42)", "show:42"},
                     {"helper.PushEvent(10002, 7)", "hide:7"},
                     {"helper.PushEvent(10001, 2147483647)", "show:2147483647"},
                     {"helper.PushEvent(10001, 2.5)", "show:0"},
                     {"helper.PushEvent(10001, '42')", "show:0"},
                     {"helper.PushEvent(10002)", "hide:0"}};
  for (const auto& [code, expected] : rows) {
    Run(code);
    EXPECT_EQ(LuaCalls(), expected) << code;
  }
}

TEST_F(CallAdvertTablesLuaTest, MembersInRegistrationOrderOnTheirFamilyBases) {
  bridge::LuaState& lua = *Lua();
  EXPECT_EQ(bridge::conformance::Names(lua, "AdManager"),
            (std::vector<std::string>{"__gc", "IsRewardedVideoReady", "ShowRewardBasedVideo", "__eq", "__tostring"}));
  EXPECT_EQ(bridge::conformance::Names(lua, "AgoraManager"),
            (std::vector<std::string>{"__gc",
                                      "InitAgora",
                                      "StartPreview",
                                      "StopPreview",
                                      "HasPermissions",
                                      "Join",
                                      "SwitchToAudience",
                                      "OnError",
                                      "OnUserOffline",
                                      "OnUserJoined",
                                      "OnRemoteVideoStateChangedHandler",
                                      "OnUserMuteVideoHandler",
                                      "MuteRemoteVideoStream",
                                      "HideVideo",
                                      "MuteLocalAudioStream",
                                      "MuteRemoteAudioStream",
                                      "OnUserMutedAudio",
                                      "ShowVideo",
                                      "OnJoinChannelSuccess",
                                      "OnLeaveChannel",
                                      "Leave",
                                      "OnApplicationPause",
                                      "__eq",
                                      "__tostring",
                                      "InRoom"}));
  EXPECT_EQ(bridge::conformance::BaseName(lua, "AdManager"), bindings::SingleFamily<AdManager>::FullName());
  EXPECT_EQ(bridge::conformance::BaseName(lua, "AgoraManager"), bindings::SingleFamily<AgoraManager>::FullName());
}

}  // namespace
}  // namespace club::test
