#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/events/ClientEventManager.h"
#include "core/time/TimeUtil.h"
#include "net/NodeChangeHook.h"
#include "net/socket/NetDebugLog.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetManager.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketMessages.pb.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/LogCapture.h"
#include "tests/net/DevServer.h"
#include "tests/net/NetTestSupport.h"

namespace club::test {

using QVNetwork::NetManager;
using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

inline Bytes Serialized(const google::protobuf::MessageLite& message) {
  const std::string wire = message.SerializeAsString();
  return Bytes(wire.begin(), wire.end());
}

inline std::string Base64(const Bytes& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
    text += table[(chunk >> 18) & 63];
    text += table[(chunk >> 12) & 63];
    text += i + 1 < bytes.size() ? table[(chunk >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? table[chunk & 63] : '=';
  }
  return text;
}

inline Bytes FromBase64(const std::string& text) {
  Bytes bytes;
  std::uint32_t chunk = 0;
  int bits = 0;
  for (char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (v < 0) continue;
    chunk = (chunk << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(chunk >> bits));
    }
  }
  return bytes;
}

// A deterministic player with the core started, a network manager of the test's own, the local
// notice builder installed and the debug lines of the networking layer switched on.
class NetManagerFixture : public CoreFixture {
 protected:
  NetManagerFixture() {
    NetDebugLog::Enabled = true;
    club::NodeChangeHook::Install(nullptr);
  }
  ~NetManagerFixture() override {
    NetDebugLog::Enabled = false;
    club::NodeChangeHook::Install(nullptr);
  }
  void SetUp() override {
    CoreFixture::SetUp();
    logs = std::make_unique<LogCapture>();
    net = std::make_unique<NetManager>();
  }
  void TearDown() override {
    net.reset();
    logs.reset();
    CoreFixture::TearDown();
  }

  // Puts a frame body into the receive queue, as the worker would after reading it.
  void Inject(const Bytes& body) {
    GameSocketClient::funcMessageToBytes.Set([body](std::int32_t) { return body; });
    net->PostLocalMessage(0);
    GameSocketClient::funcMessageToBytes.Set(&NetEnvelope::LocalNotice);
  }
  void Inject(std::int32_t id, const Bytes& payload) { Inject(NetEnvelope::Encode(id, payload)); }
  void Inject(std::int32_t id, const google::protobuf::MessageLite& message) {
    Inject(id, Serialized(message));
  }
  void InjectNotice(std::int32_t id) { Inject(NetEnvelope::LocalNotice(id)); }

  // Records "event:<id>" for each client event of these ids.
  void ListenTo(std::vector<int> ids, std::vector<std::string>& trace) {
    for (int id : ids) {
      listeners.emplace_back(ClientEventManager::EventDelegate(
          [&trace](ClientEvent& event) { trace.push_back("event:" + std::to_string(event.eventId())); }));
      ClientEventManager::GetInstance()->AddListener(id, listeners.back());
    }
  }

  int EventCount(const std::vector<std::string>& trace, int id) const {
    int n = 0;
    for (const auto& line : trace) n += line == "event:" + std::to_string(id) ? 1 : 0;
    return n;
  }

  // Anything written through the log hook (debug lines) or the console.
  bool Logged(const std::string& part) const { return logs->AnyContains(part) || console.Contains(part); }

  // One frame of the given length, then the manager's per-frame step.
  bool Frame(double dt) {
    player.Tick(1, dt);
    return net->UpdateNetwork(static_cast<float>(dt));
  }

  // Runs the manager's per-frame step (the clocks stand still) until pred holds or the time is up.
  bool Settle(const std::function<bool()>& pred,
              std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      net->UpdateNetwork(0.0f);
      if (pred()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Connects to the devserver and waits for the connected notice.
  bool ConnectTo(DevServer& server) {
    AppConfig::SocketHost = "127.0.0.1";
    AppConfig::SocketPort = server.SocketPort();
    const int before = connects;
    net->Register(NetMsgID::MSG_SocketConnect,
                  NetManager::MsgStreamCallbackDelegate([this](int, int, BitMemStream*) { ++connects; }));
    if (!net->ConnectGameServerGateway()) return false;
    if (!Settle([&] { return connects > before; })) return false;
    // The client can see its connect before the server has noted the connection.
    server.Command({{"cmd", "wait_connection"}, {"count", connects}, {"timeout_ms", 5000}});
    return true;
  }

  bool LogIn(DevServer& server) {
    server.Command({{"cmd", "login"}});
    return Settle([&] { return net->IsLoggedIn(); });
  }

  // How many messages of the id the devserver has received so far: a marker message is sent
  // after everything before it and waited for, so all of those have arrived.
  int ServerCount(DevServer& server, std::int32_t id) {
    const std::int32_t marker = nextMarker++;
    net->Send(marker);
    server.Command({{"cmd", "wait_message"}, {"id", marker}, {"timeout_ms", 5000}});
    int n = 0;
    const nlohmann::json received = server.Command({{"cmd", "received"}});
    for (const auto& message : received["messages"]) {
      n += message["id"] == id ? 1 : 0;
    }
    return n;
  }

  NetEnvironment environment;
  std::unique_ptr<LogCapture> logs;
  std::unique_ptr<NetManager> net;
  std::vector<ClientEventManager::EventDelegate> listeners;
  int connects = 0;
  std::int32_t nextMarker = 7000;
};

}  // namespace club::test
