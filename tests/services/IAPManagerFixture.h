#pragma once

// The purchase manager with the app's real Lua manager (file mode, a small Main.lua), the
// sign-in manager registered for the account id, a network manager of the test's own and the
// store, attribution and analytics stand-ins started afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "startup/AppFacade.h"
#include "core/app/LocalDatabaseManager.h"
#include "core/app/ManagerWrapper.h"
#include "bindings/framework/Util.h"
#include "bindings/net/NetManagertoLua.h"
#include "platform/bridge/Call.h"
#include "platform/engine/Application.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/StoreSdk.h"
#include "script/LuaManager.h"
#include "startup/ScriptHostStartUp.h"
#include "services/IAPManager.h"
#include "services/TdManager.h"
#include "tests/net/NetLuaFixture.h"

namespace club::test {

// The scripts' side: what the purchase manager hands back is noted in order.
constexpr const char* kStoreMain = R"(
calls = {}
function note(x) calls[#calls + 1] = x end
function Joined() local s = table.concat(calls, " ") calls = {} return s end
function onReady(list)
  local parts = {}
  for i = 0, list.Count - 1 do
    local p = list[i]
    parts[#parts + 1] = p.ProductId .. "/" .. p.Currency .. "/" .. p.Price
  end
  note("ready:" .. table.concat(parts, ","))
end
function onResult(product)
  bought = product
  note(product == nil and "result:none" or "result:product")
end
function Ids(...)
  local list = System.Collections.Generic.List_string.New()
  for _, id in ipairs({...}) do list:Add(id) end
  return list
end
function Main() end
)";

constexpr const char* kKelmId = "kelm-4242";
// Picks the purchase reports out of everything the server lists, and names them in the server's
// "on" and "off" commands when a test wants them dropped.
constexpr int kReportId = 20007001;

class IAPManagerFixture : public NetLuaFixture {
 protected:
  const char* MainScript() const override { return kStoreMain; }

  void SetUp() override {
    sdk::StoreSdk::Reset();
    sdk::AttributionSdk::Reset();
    IAPManager::ResetForTests();
    NetLuaFixture::SetUp();
    ASSERT_NE(Lua(), nullptr);
    // The override is a raw pointer to this fixture's network manager, so TearDown clears it
    // before the base class tears down.
    NetManagertoLua::NetOverride = net.get();
    TdManager::ResetForTests();
    TdManager::Instance();
    sdk::AnalyticsSdk::Clear();
    AppFacade::Instance().AddManagerSync<NetManagertoLua>("NetManagertoLua", std::make_shared<SyncManagerWrapper>());
    signIn = dynamic_cast<NetManagertoLua*>(AppFacade::Instance().FindManagerComponent("NetManagertoLua"));
    ASSERT_NE(signIn, nullptr);
    signIn->Kelmid = kKelmId;
    // Drops whatever was noted during set-up, so the first Calls() of a test shows its own
    // callbacks.
    Calls();
  }
  void TearDown() override {
    net->DisconnectServer();
    NetManagertoLua::NetOverride = nullptr;
    sdk::StoreSdk::Reset();
    sdk::AttributionSdk::Reset();
    // A test may have switched to iOS for the restore path; the next one has to find Android
    // again.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    NetLuaFixture::TearDown();
  }

  // Each frame also sleeps 2 ms of real time, because the server answers over a socket: Frames(30)
  // gives it at least 60 ms.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      player.Tick(1, 0.02);
      net->UpdateNetwork(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void Connect(DevServer& server) {
    ASSERT_TRUE(net->ConnectServer("127.0.0.1", server.SocketPort()));
    ASSERT_TRUE(Until([&] { return net->IsConnected(); }));
  }

  // The purchase reports the devserver has received, in order.
  static std::vector<PBPurchaseReportRequest> Received(DevServer& server) {
    // The server's list is cumulative, so a test that wants its own reports notes the size
    // beforehand and looks past it.
    std::vector<PBPurchaseReportRequest> reports;
    const nlohmann::json answer = server.Command({{"cmd", "received"}});
    for (const auto& message : answer["messages"]) {
      if (message["id"] != kReportId) continue;
      const Bytes raw = FromBase64(message["raw_b64"].get<std::string>());
      PBPurchaseReportRequest report;
      EXPECT_TRUE(report.ParseFromArray(raw.data(), static_cast<int>(raw.size())));
      reports.push_back(report);
    }
    return reports;
  }
  // Frames until the devserver holds `count` reports.
  std::vector<PBPurchaseReportRequest> ReceivedAtLeast(DevServer& server, std::size_t count) {
    std::vector<PBPurchaseReportRequest> reports;
    // The result of Until is ignored: after a timeout the short list is returned and the caller's
    // size check fails.
    Until([&] {
      reports = Received(server);
      return reports.size() >= count;
    });
    return reports;
  }

  static std::string Stored() { return LocalDatabaseManager::GetStringDatabase(IAPManager::ReceiptKey); }
  static nlohmann::json StoredList() {
    const std::string text = Stored();
    return text.empty() ? nlohmann::json::array() : nlohmann::json::parse(text);
  }

  // AddProduct from Lua and frames until the store is ready.
  void ReadyFromLua(const std::string& ids) {
    // The ids are pasted into the script as Lua text, so they need their own quotes, as in
    // "'coins_100', 'off'". The manager stays in the global iap for later scripts.
    Run("iap = Lua2CsBridge.GetIapManger() iap:AddProduct(Ids(" + ids + "), onReady)");
    ASSERT_TRUE(Until([] { return IAPManager::Instance()->IsInitialized(); }));
    Calls();
  }

  // The analytics events of that name, in order.
  static std::vector<sdk::AnalyticsSdk::Properties> Tracked(const std::string& name) {
    std::vector<sdk::AnalyticsSdk::Properties> found;
    for (const auto& call : sdk::AnalyticsSdk::Calls()) {
      if (call.kind == sdk::AnalyticsSdk::CallKind::Track && call.eventName == name) found.push_back(call.properties);
    }
    return found;
  }

  NetManagertoLua* signIn = nullptr;
};

}  // namespace club::test
