#pragma once

#include <climits>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <google/protobuf/message_lite.h>

#include "net/socket/BitMemStream.h"
#include "net/socket/GameSocketClient.h"
#include "net/socket/NetPendingRequests.h"
#include "platform/bridge/Callback.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/engine/Console.h"

namespace club {
class RawPacket;
}

namespace QVNetwork {

// The message layer of the game-server connection: the one object through which host code and
// the scripts talk to the game server. On the way out it wraps a payload in the envelope, enciphers
// it, records it for the unanswered-request watch and queues it; once per frame UpdateNetwork runs
// the timed duties (liveness, watch, heartbeat, time sync) and drains the receive queue, handling
// the networking layer's own ids and handing every other message to the one handler registered
// for its id (the host's first, else the scripts'). Main thread only, except the pending list.
//
// A packet that cannot be handled (a body that is no envelope, a payload that does not parse, a
// handler that throws) is logged and given back to its pool; the drain goes on with the next one.
class NetManager : public Tessor::Engine::QVNetwork::GameSocketClient {
 public:
  // Payload bytes as scripts see them (a Lua string of that length).
  using Bytes = std::vector<std::uint8_t>;

  struct MsgStreamCallbackDelegate
      : bridge::Callback<void(int msgId, int retcode, club::BitMemStream* stream)> {
    using Callback::Callback;
  };
  struct MsgCallbackDelegate : bridge::Callback<void(std::string msgId, club::BitMemStream* stream)> {
    using Callback::Callback;
  };
  struct MsgLuaCallbackDelegate : bridge::Callback<void(std::string msgId, Bytes payload)> {
    using Callback::Callback;
  };

  // Heartbeat period, in uptime seconds.
  static constexpr float HeartbeatSeconds = 5.0f;
  static constexpr int DefaultWatchTimeoutSeconds = 10;
  static constexpr std::int64_t DefaultSyncIntervalSeconds = 300;
  static constexpr std::int64_t DefaultMinSyncGapSeconds = 1;
  // Without a reply, the next time sync follows this much later.
  static constexpr std::int64_t SyncRetrySeconds = 10;

  static constexpr int EventConnectionLost = 100010;
  static constexpr int EventServerError = 100011;
  static constexpr int EventPurchaseReport = 100022;
  static constexpr int KickedOutCode = -10009;

  NetManager();
  ~NetManager() override;

  // The process-wide instance, made on the first call.
  static NetManager* GetInstance();

  // Clears the logged-in flag and connects to AppConfig's socket host and port.
  bool ConnectGameServerGateway();
  // Forgets the unanswered requests, then stops the connection as the base does.
  void DisconnectServer() override;
  using GameSocketClient::DisconnectServer;
  // The client's memory and the envelope scratch, which grows to the largest body read.
  std::size_t HeldBytes() const override;

  // The per-frame driver; deltaTime is not used. False when the logged-in connection's worker was
  // found dead (client event 100010 raised, nothing drained).
  bool UpdateNetwork(float deltaTime);

  // ---- sending ----
  void SendBuffer(int id, std::span<const std::uint8_t> payload, bool isWait = true);
  void SendProto(int id, const google::protobuf::MessageLite& message);
  // An empty payload.
  void Send(int id);
  void SendLocalMsgCode(int code);
  // Handles the message as if it had arrived; nothing is sent.
  void DispatchLocal(int id, const google::protobuf::MessageLite& message);

  // ---- receiving ----
  void DisposeMessage(int id, int retcode, club::BitMemStream* stream);
  // One handler per id; registering again replaces it; an empty handler changes nothing.
  void Register(int id, const MsgStreamCallbackDelegate& handler);
  void LuaRegister(int id, const MsgStreamCallbackDelegate& handler);
  // The function gets (id, retcode, payload bytes); nil or a released function changes nothing.
  void Register(int id, const bridge::FunctionHolder& function);
  // A host handler that gets the payload parsed as Message.
  template <typename Message>
  void Register(int id, std::function<void(int msgId, int retcode, const Message& data)> callback);

  // ---- text-keyed channels ----
  void CsToLuaRegister(const std::string& key, const MsgCallbackDelegate& handler);
  // The function gets (key, payload bytes).
  void RegisterCsToLua(const std::string& key, const bridge::FunctionHolder& function);
  void CsToLuaDisposeMessage(const std::string& key, club::BitMemStream* stream);
  void LuaToCsRegister(const std::string& key, const MsgLuaCallbackDelegate& handler);
  template <typename Message>
  void LuaToCsRegister(const std::string& key,
                       std::function<void(const std::string& msgId, const Message& data)> callback);
  void LuaToCsDisposeMessage(const std::string& key, const Bytes& payload);

  // ---- wait-response functions ----
  void AddWaitResponseFunc(const bridge::FunctionHolder& function, int id);
  // Calls every kept function without arguments; the lists stay. A Lua error ends the walk and
  // reaches the caller.
  void DoWaitResponseFuncs();
  void ClearWaitResponseFuncs();

  // ---- heartbeat, server clock, unanswered-request watch ----
  // Half the time from the latest heartbeat to its echo, in milliseconds.
  int PingValue = 0;
  void UpdateDefultTimeout(int seconds);
  void ClearUnRspMsgList();
  void TimeSync();
  // Refuses (std::out_of_range, nothing changed) a server time whose offset from the uptime lies
  // beyond MaxServerTimeOffsetMs either way.
  static constexpr std::int64_t MaxServerTimeOffsetMs = std::int64_t{1} << 62;
  void SetTimeDiff(std::int64_t serverTimeMs, int zone);
  std::int64_t GetCurServerTime() const;
  float GetRealTimeFromServerTime(std::int64_t serverTimeMs) const;
  float GetRealTimeFromServerTime(double serverTimeMs) const;
  float GetServerZone() const;

  // ---- state, for the sign-in manager and tests ----
  bool IsLoggedIn() const { return loggedIn_; }
  std::size_t UnRspMsgCount() const { return pending_.Count(); }
  std::vector<std::string> UnRspMsgNames() const { return pending_.Names(); }
  std::size_t WaitResponseCount(int id) const;
  std::int64_t ServerTimeOffset() const { return serverOffsetMs_; }

 protected:
  void HandlePacket(club::BitMemStream& packet) override;

 private:
  // A body that is no envelope: logged and reported, the packet dropped.
  static void ReportBrokenEnvelope(int length);
  void HandleError(club::BitMemStream& packet);
  void OnPing(club::BitMemStream& packet);
  void OnTimeSyncResponse(club::BitMemStream& packet);
  void OnPurchaseReport(club::BitMemStream& packet);
  void OnChangeServerNode();
  void LostConnection(std::string_view why);
  // The scripts' "ClosePanel" and error handler; a Lua error there costs only that call.
  static void ClosePanel(const std::string& panelName);
  static void ErrorHandle(int code);

  void WatchStep();
  void NoticeUnansweredLogin();
  // "no reply within N s to <the unanswered requests>".
  std::string UnansweredText() const;
  void HeartbeatStep();
  void SyncStep();

  static float Uptime();
  static double WallClockSeconds();
  static void PushImmediate(int eventId);
  static void LogDeserializeError(std::string_view id, const std::exception& error);
  static void LogCallbackError(std::string_view id, const std::exception& error);

  bool loggedIn_ = false;
  std::unordered_map<int, MsgStreamCallbackDelegate> handlers_;
  std::unordered_map<int, MsgStreamCallbackDelegate> luaHandlers_;
  std::unordered_map<std::string, MsgCallbackDelegate> csToLua_;
  std::unordered_map<std::string, MsgLuaCallbackDelegate> luaToCs_;
  std::unordered_map<int, std::vector<bridge::FunctionHolder>> waitResponse_;

  // Reused for every enciphered envelope, and for every envelope that needs the full parse.
  std::vector<std::uint8_t> scratch_;
  std::unique_ptr<club::RawPacket> incoming_;

  float lastHeartbeat_ = 0.0f;
  std::int64_t serverOffsetMs_ = 0;
  std::int64_t lastSync_ = 0;
  int serverZone_ = 0;
  std::int64_t syncInterval_ = DefaultSyncIntervalSeconds;
  std::int64_t minSyncGap_ = DefaultMinSyncGapSeconds;
  int watchTimeout_ = DefaultWatchTimeoutSeconds;
  // The console has named the requests a server left unanswered before the login.
  bool loginSilenceNoted_ = false;
  NetPendingRequests pending_;
};

template <typename Message>
void NetManager::Register(int id, std::function<void(int, int, const Message&)> callback) {
  if (!callback) return;
  Register(id, MsgStreamCallbackDelegate(
                   [id, callback = std::move(callback)](int msgId, int retcode, club::BitMemStream* stream) {
                     Message data;
                     try {
                       if (stream != nullptr) stream->ReadPB(data);
                     } catch (const std::exception& error) {
                       LogDeserializeError(std::to_string(id), error);
                       return;
                     }
                     try {
                       callback(msgId, retcode, data);
                     } catch (const std::exception& error) {
                       LogCallbackError(std::to_string(id), error);
                     }
                   }));
}

template <typename Message>
void NetManager::LuaToCsRegister(const std::string& key,
                                 std::function<void(const std::string&, const Message&)> callback) {
  if (!callback) return;
  LuaToCsRegister(
      key, MsgLuaCallbackDelegate([callback = std::move(callback)](std::string msgId, Bytes payload) {
        Message data;
        if (payload.size() > static_cast<std::size_t>(INT32_MAX) ||
            !data.ParseFromArray(payload.data(), static_cast<int>(payload.size()))) {
          engine::Console::LogWarning("msgId = " + msgId + ", Deserialize error = cannot parse a " +
                                      data.GetTypeName());
          return;
        }
        try {
          callback(msgId, data);
        } catch (const std::exception& error) {
          engine::Console::LogWarning("msgId = " + msgId + ", callback error = " + error.what());
        }
      }));
}

}  // namespace QVNetwork
