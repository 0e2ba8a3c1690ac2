// The call SDK's own tables in module agora_gaming_rtc, over the SDK's stand-in, through real Lua
// chunks: the engine's preview and mute calls, the surface's channel id, the size callback.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bindings/services/ServiceWraps.h"
#include "platform/bridge/Conformance.h"
#include "platform/bridge/Texts.h"
#include "platform/sdk/CallSdk.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {
namespace {

using sdk::CallSdk;

class CallSdkBindingsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    CallSdk::Reset();
    ScriptFixture::SetUp();
    Start();
  }
  void TearDown() override {
    ScriptFixture::TearDown();
    CallSdk::Reset();
  }
};

// What each table holds, with the surface's channel id read-only.
TEST_F(CallSdkBindingsTest, TheTablesHoldTheStandInsMembers) {
  bridge::LuaState& state = *lua->GetState();
  EXPECT_EQ(bridge::conformance::Names(state, "agora_gaming_rtc.IRtcEngine"),
            (std::vector<std::string>{"__gc", "QueryEngine", "StartPreview", "StopPreview", "MuteLocalAudioStream",
                                      "MuteLocalVideoStream", "MuteRemoteAudioStream", "__tostring"}));
  std::vector<std::string> surface;
  for (const bridge::MemberRecord& member : bridge::conformance::Members(state, "agora_gaming_rtc.VideoSurface")) {
    surface.push_back(member.name + ":" + bridge::conformance::Access(member));
  }
  EXPECT_EQ(surface, (std::vector<std::string>{"ChannelId:r"}));
}

// The engine a script queries is the SDK's last one while it lives: each call reaches it in order
// with its arguments and gives back the SDK's answer.
TEST_F(CallSdkBindingsTest, TheEngineCallsReachTheSdksLastEngine) {
  EXPECT_EQ(Result("agora_gaming_rtc.IRtcEngine.QueryEngine()"), "nil");
  std::shared_ptr<CallSdk::Engine> engine = CallSdk::CreateEngine();
  CallSdk::ClearCalls();
  CallSdk::SetResult("StopPreview", -7);
  Run("e = agora_gaming_rtc.IRtcEngine.QueryEngine()\n"
      "answers = table.concat({e:StartPreview(), e:MuteLocalAudioStream(true), e:MuteLocalVideoStream(false),\n"
      "                        e:MuteRemoteAudioStream(42, true), e:StopPreview()}, ' ')");
  EXPECT_EQ(Result("answers"), "0 0 0 0 -7");
  EXPECT_EQ(CallSdk::Calls(), (std::vector<std::string>{"StartPreview()", "MuteLocalAudioStream(true)",
                                                        "MuteLocalVideoStream(false)",
                                                        "MuteRemoteAudioStream(42, true)", "StopPreview()"}));
  EXPECT_EQ(Result("e == agora_gaming_rtc.IRtcEngine.QueryEngine()"), "true");

  std::shared_ptr<CallSdk::Engine> next = CallSdk::CreateEngine();
  EXPECT_EQ(Result("e ~= agora_gaming_rtc.IRtcEngine.QueryEngine()"), "true");
  next->Dispose(true);
  EXPECT_EQ(Result("agora_gaming_rtc.IRtcEngine.QueryEngine()"), "nil");
}

TEST_F(CallSdkBindingsTest, TheEngineRefusesWrongArguments) {
  std::shared_ptr<CallSdk::Engine> engine = CallSdk::CreateEngine();
  Run("e = agora_gaming_rtc.IRtcEngine.QueryEngine()");
  CallSdk::ClearCalls();
  const std::pair<const char*, std::string> refusals[] = {
      {"e:MuteLocalAudioStream('yes')", "bad argument #2 to 'MuteLocalAudioStream' (boolean expected, got string)"},
      {"e:MuteLocalVideoStream()", "no overload for method takes '1' arguments"},
      {"e:MuteRemoteAudioStream(true, 42)", "bad argument #2 to 'MuteRemoteAudioStream' (number expected, got boolean)"},
      {"e:StartPreview(1)", "no overload for method takes '2' arguments"},
      {"agora_gaming_rtc.IRtcEngine.StopPreview(nil)", std::string(bridge::texts::kNullReference)},
      {"agora_gaming_rtc.IRtcEngine.StopPreview(Vector3.New(1, 2, 3))",
       "bad argument #1 to 'StopPreview' (agora_gaming_rtc.IRtcEngine expected, got table)"},
      {"agora_gaming_rtc.IRtcEngine.QueryEngine(e)", "no overload for method takes '1' arguments"},
  };
  for (const auto& [code, text] : refusals) EXPECT_EQ(ErrorOf(code), text) << code;
  EXPECT_TRUE(CallSdk::Calls().empty());
}

// Every video surface reads the SDK's one channel id, which the host sets; scripts only read it.
TEST_F(CallSdkBindingsTest, TheSurfaceReadsTheSdksChannelId) {
  EXPECT_EQ(Result("agora_gaming_rtc.VideoSurface.ChannelId"), "");
  CallSdk::SetVideoSurfaceChannelId("table-7");
  EXPECT_EQ(Result("agora_gaming_rtc.VideoSurface.ChannelId"), "table-7");
  EXPECT_EQ(ErrorOf("agora_gaming_rtc.VideoSurface.ChannelId = 'mine'"),
            "property agora_gaming_rtc.VideoSurface.ChannelId is read-only");
  EXPECT_EQ(CallSdk::VideoSurfaceChannelId(), "table-7");
}

// The size callback calls the script's function with the user id, width and height as numbers,
// after the self table when one was given; a misfit argument is refused.
TEST_F(CallSdkBindingsTest, TheSizeCallbackGivesUserWidthAndHeight) {
  Run("seen = {}\n"
      "plain = agora_gaming_rtc.OnTextureSizeModifyHandler(function(...) seen[#seen + 1] = table.concat({...}, ',') end)\n"
      "owner = {name = 'seat'}\n"
      "bound = agora_gaming_rtc.OnTextureSizeModifyHandler(\n"
      "    function(self, uid, w, h) seen[#seen + 1] = self.name .. ':' .. type(uid) .. uid .. 'x' .. w .. 'x' .. h end,\n"
      "    owner)");
  using agora_gaming_rtc::OnTextureSizeModifyHandler;
  GlobalAs<OnTextureSizeModifyHandler>("plain")(4000000000u, 640, 360);
  GlobalAs<OnTextureSizeModifyHandler>("bound")(7, 320, -1);
  EXPECT_EQ(Result("table.concat(seen, ' ')"), "4000000000,640,360 seat:number7x320x-1");

  const std::pair<const char*, std::string> refusals[] = {
      {"agora_gaming_rtc.OnTextureSizeModifyHandler(5)",
       "bad argument #1 to 'OnTextureSizeModifyHandler' (function expected, got number)"},
      {"agora_gaming_rtc.OnTextureSizeModifyHandler(print, 'seat')",
       "bad argument #2 to 'OnTextureSizeModifyHandler' (table expected, got string)"},
  };
  for (const auto& [code, text] : refusals) EXPECT_EQ(ErrorOf(code), text) << code;
}

}  // namespace
}  // namespace club::test
