// The network manager's script side: Lua handlers by id, wait-response functions, text-keyed
// channels and the scripts' functions that the special ids call, with the app's real Lua manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "startup/AppFacade.h"
#include "bindings/framework/Util.h"
#include "net/socket/NetMsgID.h"
#include "platform/bridge/Call.h"
#include "script/LuaManager.h"
#include "startup/ScriptHostStartUp.h"
#include "tests/net/NetLuaFixture.h"

namespace club::test {
namespace {

using Handler = NetManager::MsgStreamCallbackDelegate;

constexpr std::int32_t kRequest = 10486272;
constexpr std::int32_t kReply = 10486273;

TEST_F(NetManagerLuaTest, SpecialIdsCallTheScriptsPanelAndErrorFunctions) {
  Inject(NetMsgID::SC_MSG_Login_Response, Bytes{});
  ErrorResponse kicked;
  kicked.set_code(-10009);
  Inject(NetMsgID::MSG_Error, kicked);
  ErrorResponse plain;
  plain.set_code(7);
  Inject(NetMsgID::MSG_Error, plain);
  net->ProcessReceived();
  EXPECT_EQ(Calls(),
            "ClosePanel:p_WeekNetworkPanel ErrorHandle:-10009 ClosePanel:p_waitPanel ErrorHandle:7 "
            "ClosePanel:p_waitPanel");

  // A script failure there costs only that call: the login still reaches its handler.
  Lua()->DoString("function ClosePanel(name) error('no panels yet') end");
  bool handled = false;
  net->Register(NetMsgID::SC_MSG_Login_Response, Handler([&](int, int, BitMemStream*) { handled = true; }));
  Inject(NetMsgID::SC_MSG_Login_Response, Bytes{});
  net->ProcessReceived();
  EXPECT_TRUE(handled);
  EXPECT_TRUE(net->IsLoggedIn());
  EXPECT_TRUE(Logged("msgId = ClosePanel, callback error = "));
}

// Lua functions get (id, retcode, payload bytes); the host handler wins; nil changes nothing; a
// Lua error is logged and the drain goes on.
TEST_F(NetManagerLuaTest, LuaHandlersByMessageId) {
  net->Register(kReply, Function("onMessage"));
  net->Register(kReply, bridge::FunctionHolder());
  net->Register(kRequest, Function("onOther"));
  net->Register(kRequest,
                Handler([this](int, int, BitMemStream*) { Lua()->CallGlobal<void>("note", "host"); }));
  net->Register(kReply + 1, Function("broken"));
  Inject(kReply, Bytes{'a', 0, 'b'});
  Inject(kRequest, Bytes{});
  Inject(kReply + 1, Bytes{});
  ErrorResponse failed;
  failed.set_code(5);
  failed.set_data(std::to_string(kReply));
  Inject(NetMsgID::MSG_Error, failed);
  net->ProcessReceived();
  EXPECT_EQ(Calls(), "10486273:0:3:a0b host 10486273:5:0:");
  EXPECT_TRUE(Logged("msgId = 10486274, callback error = "));
  EXPECT_TRUE(Logged("script broke"));
}

TEST_F(NetManagerLuaTest, WaitResponseFunctionsAreDroppedWhenTheReplyArrives) {
  net->AddWaitResponseFunc(Function("waiting"), kReply);
  net->AddWaitResponseFunc(Function("waiting"), kReply);
  net->AddWaitResponseFunc(bridge::FunctionHolder(), kReply);
  EXPECT_EQ(net->WaitResponseCount(kReply), 1u);
  net->DoWaitResponseFuncs();
  net->DoWaitResponseFuncs();
  EXPECT_EQ(Calls(), "waiting waiting");
  Inject(kReply, Bytes{});  // no handler: dropped after its wait list is emptied
  net->ProcessReceived();
  net->DoWaitResponseFuncs();
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(net->WaitResponseCount(kReply), 0u);
  net->AddWaitResponseFunc(Function("waiting"), kRequest);
  net->ClearWaitResponseFuncs();
  net->DoWaitResponseFuncs();
  EXPECT_EQ(Calls(), "");
}

TEST_F(NetManagerLuaTest, TextKeyedChannelsBothWays) {
  net->RegisterCsToLua("PlayerInfo", Function("onKey"));
  PBPurchaseReportResponse message;
  message.set_receipt("abc");
  BitMemStream stream(false);
  ASSERT_TRUE(stream.WirtePB(message));
  stream.SwitchMode();
  net->CsToLuaDisposeMessage("PlayerInfo", &stream);
  net->CsToLuaDisposeMessage("Nobody", &stream);
  EXPECT_EQ(Calls(), "PlayerInfo:" + std::to_string(message.ByteSizeLong()));

  std::string seen;
  net->LuaToCsRegister<PBPurchaseReportResponse>(
      "Report", [&](const std::string& key, const PBPurchaseReportResponse& data) {
        seen = key + ":" + data.receipt();
      });
  net->LuaToCsDisposeMessage("Report", Serialized(message));
  EXPECT_EQ(seen, "Report:abc");
  net->LuaToCsDisposeMessage("Report", Bytes(6, 0xFF));
  EXPECT_TRUE(Logged("msgId = Report, Deserialize error = "));
}

// A whole round trip: the request leaves through the manager, the devserver answers, the Lua
// function gets the reply's bytes.
TEST_F(NetManagerLuaTest, RoundTripToALuaHandler) {
  DevServer server;
  const Bytes answer = {'o', 'k', 0, 1};
  server.Command({{"cmd", "on"},
                  {"id", kRequest},
                  {"action", "reply"},
                  {"reply_id", kReply},
                  {"payload_b64", Base64(answer)}});
  ASSERT_TRUE(ConnectTo(server));
  net->Register(kReply, Function("onMessage"));
  net->SendBuffer(kRequest, Bytes{'q'});
  std::string calls;
  ASSERT_TRUE(Settle([&] {
    calls += Calls();
    return !calls.empty();
  }));
  EXPECT_EQ(calls, "10486273:0:4:ok0\x01");
}

}  // namespace
}  // namespace club::test
