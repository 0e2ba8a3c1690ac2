#pragma once

// The call and advert managers over their SDK stand-ins, with the app's real Lua manager started
// on a small Main.lua that defines the table screen's controllers and records what they receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/AppFacade.h"
#include "platform/java/AndroidPermissions.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/CallSdk.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/TdManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/startup/LuaMainFixture.h"

namespace club::test {

constexpr const char* kCallMain = R"(
calls = {}
function note(x) calls[#calls + 1] = x end
function Calls() local s = table.concat(calls, " ") calls = {} return s end
p_PokerDeskCtrl = {
  ShowVideo = function(uid) note("show:" .. uid) end,
  hideVideo = function(uid) note("hide:" .. uid) end,
  AgoraUserJoin = function(uid) note("join:" .. uid) end,
  AgoraUserLeave = function(uid) note("leave:" .. uid) end,
  OnUserMutedAudio = function(uid, muted) note("audio:" .. uid .. ":" .. tostring(muted)) end,
  OnUserEnableVideoHandler = function(uid, off) note("video:" .. uid .. ":" .. tostring(off)) end,
}
AgoraVideoManager = { OnJoinChannelSuccess = function(...) note("joined:" .. select("#", ...)) end }
function Main() end
)";

class CallAdvertFixture : public LuaMainFixture<CoreFixture> {
 public:
  // The table rows of the tests drive the fixture from outside.
  using CoreFixture::console;
  using CoreFixture::player;

 protected:
  void SetUp() override {
    ResetServices();
    CoreFixture::SetUp();
    StartMainScript(kCallMain, "Calls");
    if (HasFatalFailure()) return;
    console.Clear();
  }
  void TearDown() override {
    AgoraManager::ReleaseExisting();
    AdManager::ReleaseExisting();
    CoreFixture::TearDown();
    AppFacade::ResetForTests();
    ResetServices();
  }
  static void ResetServices() {
    AgoraManager::ResetForTests();
    AdManager::ResetForTests();
    TdManager::ResetForTests();
    sdk::CallSdk::Reset();
    sdk::AdsSdk::Reset();
    sdk::AttributionSdk::Reset();
    sdk::AnalyticsSdk::Clear();
    java::AndroidPermissions::Reset();
  }


 public:
  // What the Lua controllers received since the last read, space-separated.
  static std::string LuaCalls() { return Lua()->CallGlobal<std::string>("Calls"); }

  void Frames(int count) { player.Tick(count, 0.02); }
  // The call SDK's calls since the last read.
  static std::vector<std::string> SdkCalls() {
    std::vector<std::string> calls = sdk::CallSdk::Calls();
    sdk::CallSdk::ClearCalls();
    return calls;
  }
};

}  // namespace club::test
