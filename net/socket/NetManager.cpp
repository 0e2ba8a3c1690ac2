/*
 * Wraps outgoing game messages in envelopes and routes incoming ones by id to built-in steps,
 * native handlers or script functions. SendBuffer is the way out for the protobuf senders and
 * notes requests that expect a reply in pending_; the receiving side removes entries as replies
 * arrive, and the watch raises a lost connection when the oldest waits too long. UpdateNetwork
 * must be called regularly, because it drives the watch, heartbeat, clock sync and received
 * packets. The first three run only while loggedIn_ is set, from the login response until the
 * connection is lost or a new connect begins.
 */
#include "net/socket/NetManager.h"

#include <any>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "config/records/Records.pb.h"
#include "net/NodeChangeHook.h"
#include "core/log/FailureNotice.h"
#include "core/app/AppConfig.h"
#include "core/events/ClientEventManager.h"
#include "core/crypto/CryptoUtil.h"
#include "core/log/LogHelper.h"
#include "core/log/LogHook.h"
#include "core/time/TimeSource.h"
#include "core/time/TimeUtil.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetDebugLog.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketMessages.pb.h"
#include "net/socket/SocketTCP.h"
#include "platform/bridge/Call.h"
#include "script/CsToLuaCaller.h"

namespace QVNetwork {

using club::BitMemStream;
using club::ErrorResponse;
using club::NetDebugLog;
using club::NetMsgID;
using club::PBPing;
using club::PBPurchaseReportResponse;
using club::PBTimeSyncRequest;
using club::PBTimeSyncResponse;
using club::RawAny;
using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

namespace {

constexpr std::string_view kDeserializeError = "msgId = {0}, Deserialize error = {1}";
constexpr std::string_view kCallbackError = "msgId = {0}, callback error = {1}";

// A failure that used to escape the frame's tick: always logged, at the exception level.
void LogContained(std::string_view format, std::string_view id, std::string_view what) {
  engine::Console::Write(engine::LogType::Exception, club::LogHelper::Format(format, id, what));
}

// The payload form at the stream's cursor, seen in place: the Lua call copies it into its byte
// string, so no copy of our own is made.
std::string_view ReadPayload(BitMemStream* stream) {
  // A null stream or one in write mode counts as an empty payload, so the script function is still
  // called, with an empty string.
  if (stream == nullptr || !stream->IsReading()) return {};
  const std::span<const std::uint8_t> run = *stream->ReadPBView();
  if (run.empty()) return {};
  return {reinterpret_cast<const char*>(run.data()), run.size()};
}

// Tested at registration and again before a wait-response call, because a function can die in
// between.
bool Usable(const bridge::FunctionHolder& function) {
  return function != nullptr && function->IsAlive();
}

// A double from the peer or a script as int64, or nothing when it has no such value.
std::optional<std::int64_t> TruncateToInt64(double value) {
  // Both bounds are exact doubles: 2^63 is excluded because int64 ends one below it, while -2^63
  // itself fits. The test must precede the cast, which is undefined for a value out of range.
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

}  // namespace

// incoming_ is allocated once and reused by every full parse in HandlePacket, which is why
// HeldBytes counts the space it keeps.
NetManager::NetManager()
    : GameSocketClient(NetMsgID::MSG_SocketConnect, std::make_shared<club::SocketTCP>()),
      incoming_(std::make_unique<club::RawPacket>()) {}

NetManager::~NetManager() = default;

NetManager* NetManager::GetInstance() {
  // Built on the first call and destroyed at program exit; callers get a pointer they do not own.
  static const std::unique_ptr<NetManager> instance = std::make_unique<NetManager>();
  return instance.get();
}

bool NetManager::ConnectGameServerGateway() {
  // Cleared before connecting, so the watch, heartbeat and clock sync stay off on the new
  // connection until its login response arrives.
  loggedIn_ = false;
  return ConnectServer(club::AppConfig::SocketHost, club::AppConfig::SocketPort);
}

void NetManager::DisconnectServer() {
  // Requests of the closed connection are reported and dropped, so they cannot time out against
  // the next one.
  ClearUnRspMsgList();
  GameSocketClient::DisconnectServer();
  // Swapping with an empty vector releases the capacity, which clear() would keep and HeldBytes
  // would go on counting.
  std::vector<std::uint8_t>().swap(scratch_);
}

std::size_t NetManager::HeldBytes() const {
  return GameSocketClient::HeldBytes() + scratch_.capacity() + incoming_->SpaceUsedLong();
}

bool NetManager::UpdateNetwork(float /*deltaTime*/) {
  if (loggedIn_) {
    // This manager's own worker: a second manager must not judge by the instance's connection.
    if (!isAlive()) {
      // Cleared together with raising the event, so the next tick takes the logged-out branch and
      // the same loss is not raised again. This tick returns false and leaves received packets
      // unprocessed.
      loggedIn_ = false;
      PushImmediate(EventConnectionLost);
      return false;
    }
    WatchStep();
    HeartbeatStep();
    SyncStep();
  } else {
    NoticeUnansweredLogin();
  }
  // Needed while logged out too, since loggedIn_ is set only when the login response is handled.
  ProcessReceived();
  return true;
}

// ---- sending ----

void NetManager::SendBuffer(int id, std::span<const std::uint8_t> payload, bool isWait) {
  // Works out the id's text and all sizes before any packet is taken. For id 1001 and 3 payload
  // bytes, rawAny's fields take 2 * (2 + 4) + 1 + 1 + 3 = 17 bytes and the envelope 2 + 1 + 17 =
  // 20.
  const club::NetEnvelope::Layout envelope(id, payload.size());
  const std::size_t size = envelope.Size();
  // Compared as size_t, so the narrowing casts to int further down cannot change the value.
  if (size > static_cast<std::size_t>(club::FrameAssembler::MaxBodyLength)) {
    club::LogHook::Error("NetManager.SendBuffer: message " + std::to_string(id) + " of " +
                         std::to_string(size) + " bytes is too long for a frame");
    return;
  }
  PacketPtr packet;
  if (!club::CryptoUtil::Enabled.load()) {
    // The envelope goes straight into the packet.
    packet = GetSendPacketUncleared();
    // WriteTo fills every byte of its room, which is why an uncleared packet will do. It throws
    // unless the room is exactly size bytes.
    envelope.WriteTo(packet->StartContent(static_cast<int>(size)), payload);
  } else {
    // The previous call may have moved the buffer away, so its size is set anew each time and
    // nothing is assumed about its old content.
    scratch_.resize(size);
    envelope.WriteTo(scratch_, payload);
    packet = GetSendPacket();
    try {
      club::CryptoUtil::Bytes body = club::CryptoUtil::EncryptPacket(std::move(scratch_));
      packet->SerialBytes(body, 0, static_cast<int>(body.size()));
    } catch (...) {
      // The packet is handed back before the exception goes on to the caller, so a failed
      // encryption does not lose it.
      ReturnSendPacket(std::move(packet));
      throw;
    }
  }
  // The length is tested again because encryption may have changed it. A body that cannot be
  // framed is not noted as waiting, or the watch would later report a request that never went out.
  // This has to come before SendPacket, which takes the packet away.
  if (club::FrameAssembler::IsValidBodyLength(packet->ContentLength()) && NetMsgID::ExpectsReply(id)) {
    pending_.Add(id, Uptime(), isWait);
  }
  SendPacket(std::move(packet));
}

void NetManager::SendProto(int id, const google::protobuf::MessageLite& message) {
  const std::size_t size = message.ByteSizeLong();
  // SerializeToArray takes its size as an int, so a larger message is refused here instead of
  // being narrowed.
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    club::LogHook::Error("NetManager.SendProto: message " + std::to_string(id) + " too long");
    return;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!message.SerializeToArray(bytes.data(), static_cast<int>(size))) {
    club::LogHook::Error("NetManager.SendProto: cannot serialize a " + message.GetTypeName());
    return;
  }
  SendBuffer(id, bytes, true);
}

void NetManager::Send(int id) {
  static const club::NetEmptyRecord empty;
  // The envelope still carries a raw field, even for a record that serializes to no bytes.
  SendProto(id, empty);
}

void NetManager::SendLocalMsgCode(int /*code*/) {}

void NetManager::DispatchLocal(int id, const google::protobuf::MessageLite& message) {
  BitMemStream stream(false);
  // WirtePB has logged why; a half-written stream is not dispatched.
  if (!stream.WirtePB(message)) return;
  // Handlers read the payload. In write mode ReadPayload would give the script functions an empty
  // string.
  stream.SwitchMode();
  // Runs the handler before returning, with the same bookkeeping as a message from the server; the
  // stream lives only for this call.
  DisposeMessage(id, 0, &stream);
}

// ---- receiving ----

void NetManager::HandlePacket(BitMemStream& packet) {
  const int length = packet.ContentLength();
  const auto& buffer = packet.GetBuffer();
  // The negative test comes first, as the cast would turn -1 into a huge size. The sum is made in
  // size_t, so a large length cannot overflow an int.
  if (length < 0 || static_cast<std::size_t>(length) + BitMemStream::HeaderSize > buffer.size()) {
    ReportBrokenEnvelope(length);
    return;
  }
  const std::span<const std::uint8_t> body{buffer.data() + BitMemStream::HeaderSize,
                                           static_cast<std::size_t>(length)};
  // A plain envelope is read in place and its payload moved to the front of the packet; anything
  // else goes through the full parse.
  std::optional<club::NetEnvelope::View> view = club::NetEnvelope::ReadPlain(body);
  const bool inPlace = view.has_value();
  if (!inPlace) {
    if (!incoming_->ParseFromArray(body.data(), length)) {
      ReportBrokenEnvelope(length);
      return;
    }
    const RawAny& any = incoming_->rawany();
    // This view borrows from incoming_, so that message must stay unchanged until the payload has
    // been copied into the packet.
    view = club::NetEnvelope::View{any.uri(), std::nullopt};
    // A raw field that is present but empty still sets view->raw; only an absent one takes the
    // branch without a payload.
    if (any.has_raw()) view->raw = std::span(reinterpret_cast<const std::uint8_t*>(any.raw().data()), any.raw().size());
  }
  // The id is read before the payload moves: in place, the uri view points into the same buffer
  // that MovePBContent is about to change.
  const std::optional<std::int32_t> parsed = club::NetEnvelope::ParseId(view->uri);
  if (!parsed) {
    const std::string uri(view->uri);
    NetDebugLog::Exception(club::LogHelper::Format(kDeserializeError, uri, "not a decimal message id"));
    club::FailureNotice::Report("a frame from the game server is dropped",
                                "its message id \"" + uri + "\" is not a decimal number");
    return;
  }
  const int id = *parsed;
  if (!view->raw) {
    // No payload: an empty packet, as a cleared one reads.
    packet.Reset();
  } else {
    const std::span<const std::uint8_t> raw = *view->raw;
    const int count = static_cast<int>(std::min<std::size_t>(raw.size(), INT32_MAX));
    // In place, the raw bytes lie in this packet's own buffer, so they are moved by their offset
    // and the packet is not reset first. After a full parse they lie in incoming_, so the packet
    // is cleared and then filled.
    const bool stored =
        inPlace ? packet.MovePBContent(static_cast<int>(raw.data() - buffer.data()), count)
                : (packet.Reset(), packet.SetPBContent(raw, count));
    if (!stored) {
      NetDebugLog::Exception(club::LogHelper::Format(kDeserializeError, id, "payload too long for a packet"));
      return;
    }
  }

  try {
    switch (id) {
      case NetMsgID::SC_MSG_Login_Response:
        // Set before the login handler runs, so a TimeSync called from that handler is not
        // refused.
        loggedIn_ = true;
        club::TimeUtil::SyncRealtime = Uptime();
        // ClosePanel catches script exceptions itself, so a failing panel does not keep the login
        // response from its handler.
        ClosePanel("p_WeekNetworkPanel");
        DisposeMessage(id, 0, &packet);
        break;
      case NetMsgID::SC_MSG_KickoutPlayerPush:
        PushImmediate(EventServerError);
        DisposeMessage(id, 0, &packet);
        break;
      case NetMsgID::SC_MSG_Purchase_Report_Response:
        OnPurchaseReport(packet);
        break;
      // The connect-failed and disconnected notices end in LostConnection and do not reach
      // registered handlers.
      case NetMsgID::MSG_NetConnectFail_Notice:
        LostConnection("Connect Fail!");
        break;
      case NetMsgID::MSG_NetDisconnected_Notice:
        LostConnection("Disconnected!");
        break;
      case NetMsgID::MSG_TimeSync_Response:
        OnTimeSyncResponse(packet);
        break;
      case NetMsgID::SC_MSG_ChangeServerNode_Notify:
        OnChangeServerNode();
        break;
      case NetMsgID::MSG_Ping:
        OnPing(packet);
        break;
      case NetMsgID::MSG_Error:
        HandleError(packet);
        break;
      default:
        DisposeMessage(id, 0, &packet);
        break;
    }
  } catch (const std::exception& error) {
    // A host handler (or a hook) that throws costs its own message only.
    LogContained(kCallbackError, std::to_string(id), error.what());
  }
}

// The question mark fills the id's place in the log line, because no id could be read from the
// body.
void NetManager::ReportBrokenEnvelope(int length) {
  LogContained(kDeserializeError, "?", "a frame body of " + std::to_string(length) + " bytes is not a message envelope");
  club::FailureNotice::Report("a frame from the game server is dropped",
                              "its " + std::to_string(length) + " bytes are not a message envelope");
}

void NetManager::ClosePanel(const std::string& panelName) {
  try {
    club::CsToLuaCaller::GetInstance()->ClosePanel(panelName);
  } catch (const std::exception& error) {
    LogContained(kCallbackError, "ClosePanel", error.what());
  }
}

void NetManager::ErrorHandle(int code) {
  try {
    club::CsToLuaCaller::GetInstance()->ErrorHandle(code);
  } catch (const std::exception& error) {
    LogContained(kCallbackError, "ErrorCodeHandle.ErrorHandle", error.what());
  }
}

void NetManager::LostConnection(std::string_view why) {
  // Cleared before the event goes out, so listeners find the manager logged out and the next
  // UpdateNetwork does not raise the loss a second time.
  loggedIn_ = false;
  NetDebugLog::Exception(why);
  PushImmediate(EventConnectionLost);
}

void NetManager::OnPurchaseReport(BitMemStream& packet) {
  engine::Console::LogWarning("SC_MSG_Purchase_Report_Response");
  PBPurchaseReportResponse response;
  try {
    packet.ReadPB(response);
  } catch (const std::exception& error) {
    LogContained(kDeserializeError, std::to_string(NetMsgID::SC_MSG_Purchase_Report_Response), error.what());
    return;
  }
  if (ClientEventManager* hub = ClientEventManager::GetInstance()) {
    // The response is moved into the event's arguments, so the event does not depend on the
    // packet. Handlers registered for this id are not called.
    hub->PushEvent(EventPurchaseReport, true, 0.0f, ClientEvent::Args{std::any(std::move(response))});
  }
}

void NetManager::OnTimeSyncResponse(BitMemStream& packet) {
  PBTimeSyncResponse response;
  std::optional<std::int64_t> serverTime;
  try {
    packet.ReadPB(response);
    // The fraction is dropped: 1700000000123.9 becomes 1700000000123.
    serverTime = TruncateToInt64(response.servertime());
    // Thrown into the catch below, so an unusable time is logged like a parse failure and the
    // server clock keeps its old setting.
    if (!serverTime) throw std::invalid_argument("servertime is not a millisecond count");
    SetTimeDiff(*serverTime, response.time_zone());
  } catch (const std::exception& error) {
    LogDeserializeError(std::to_string(NetMsgID::MSG_TimeSync_Response), error);
  }
}

void NetManager::OnChangeServerNode() {
  engine::Console::LogWarning("SC_MSG_ChangeServerNode_Notify");
  // The service manager reloads the server address (club::NodeChangeHook), then we reconnect.
  if (!club::NodeChangeHook::Request([] { PushImmediate(EventConnectionLost); })) {
    // Nobody can reload the address: reconnecting to the one we have is all that is left.
    club::LogHook::Warning("NetManager: no server-address loader installed");
    PushImmediate(EventConnectionLost);
  }
}

void NetManager::OnPing(BitMemStream& packet) {
  PBPing ping;
  int delay = 0;
  try {
    packet.ReadPB(ping);
    const float nowMs = Uptime() * 1000.0f;
    // Undoes the split made by HeartbeatStep: 12 s and 500000000 ns give 12500 ms. With the uptime
    // now at 12580 ms, the round trip is 80 ms and the delay 40.
    const double sentMs = static_cast<double>(ping.timestamp().nanos()) / 1e6 +
                          static_cast<double>(ping.timestamp().seconds()) * 1000.0;
    const double half = (static_cast<double>(nowMs) - sentMs) * 0.5;
    // The echo carries our own uptime back; anything else is not a delay.
    if (!std::isfinite(half) || half >= 2147483648.0 || half <= -2147483649.0) {
      throw std::out_of_range("the echoed timestamp is not this client's");
    }
    delay = static_cast<int>(half);
  } catch (const std::exception& error) {
    LogDeserializeError(std::to_string(NetMsgID::MSG_Ping), error);
    return;
  }
  PingValue = delay;
  // Pings do not pass through DisposeMessage, so the waiting entry is removed here.
  pending_.RemoveOldest();
}

// Takes one of three ways: a kick-out raises the server-error event, an error with data goes to
// the failed request's handler, and any other goes to the script error handler.
void NetManager::HandleError(BitMemStream& packet) {
  ErrorResponse error;
  int failedId = 0;
  try {
    packet.ReadPB(error);
    // For a kick-out the data is not read as an id, so unexpected text there cannot stop the
    // kick-out from being handled.
    if (error.code() != KickedOutCode && error.has_data()) {
      const auto id = club::NetEnvelope::ParseId(error.data());
      if (!id) throw std::invalid_argument("data is not a request id");
      failedId = *id;
    }
  } catch (const std::exception& failure) {
    LogDeserializeError(std::to_string(NetMsgID::MSG_Error), failure);
    return;
  }
  club::FailureNotice::Report(
      "the game server answered with an error",
      "code " + std::to_string(error.code()) + ": \"" + error.message() + "\"" +
          (failedId != 0 ? " (to the request " + std::to_string(failedId) + ")" : std::string()));
  if (error.code() == KickedOutCode) {
    ErrorHandle(KickedOutCode);
    PushImmediate(EventServerError);
    ClosePanel("p_waitPanel");
    return;
  }
  if (error.has_data()) {
    // The handler registered for the failed request gets the code as its retcode: data "1203" with
    // code 7 calls the handler of 1203 with 7. Ordinary messages arrive with 0.
    DisposeMessage(failedId, error.code(), &packet);
  } else {
    ErrorHandle(error.code());
    ClosePanel("p_waitPanel");
  }
  NetDebugLog::Log(
      club::LogHelper::Format("MSG_Error - Code {0} : {1} {2}", error.code(), error.message(), failedId));
}

void NetManager::DisposeMessage(int id, int retcode, BitMemStream* stream) {
  // Cleared before the handler runs, so functions that the handler adds for this id are kept.
  if (auto waiting = waitResponse_.find(id); waiting != waitResponse_.end()) waiting->second.clear();
  // The id only decides whether an entry is removed; the one removed is the oldest.
  if (NetMsgID::ExpectsReply(id)) pending_.RemoveOldest();
  // A native handler takes precedence and the script one is then skipped. A message with neither
  // is dropped silently.
  if (auto host = handlers_.find(id); host != handlers_.end()) {
    host->second(id, retcode, stream);
  } else if (auto lua = luaHandlers_.find(id); lua != luaHandlers_.end()) {
    lua->second(id, retcode, stream);
  }
}

void NetManager::Register(int id, const MsgStreamCallbackDelegate& handler) {
  // A second registration replaces the first. An empty handler is ignored, so passing one does not
  // unregister the id.
  if (handler) handlers_[id] = handler;
}

void NetManager::LuaRegister(int id, const MsgStreamCallbackDelegate& handler) {
  if (handler) luaHandlers_[id] = handler;
}

void NetManager::Register(int id, const bridge::FunctionHolder& function) {
  if (!Usable(function)) return;
  // The closure keeps its own copy of the holder. Reading and calling have separate try blocks, so
  // the log tells a bad payload from a failing script, and neither exception reaches the
  // dispatcher.
  LuaRegister(id, MsgStreamCallbackDelegate([function](int msgId, int retcode, BitMemStream* stream) {
                std::string_view bytes;
                try {
                  bytes = ReadPayload(stream);
                } catch (const std::exception& error) {
                  LogDeserializeError(std::to_string(msgId), error);
                  return;
                }
                try {
                  function->Call(msgId, retcode, bytes);
                } catch (const std::exception& error) {
                  LogCallbackError(std::to_string(msgId), error);
                }
              }));
}

// ---- text-keyed channels ----

void NetManager::CsToLuaRegister(const std::string& key, const MsgCallbackDelegate& handler) {
  if (handler) csToLua_[key] = handler;
}

void NetManager::RegisterCsToLua(const std::string& key, const bridge::FunctionHolder& function) {
  if (!Usable(function)) return;
  // Works as the id-keyed form does, but the function gets the text key and the payload without a
  // retcode.
  CsToLuaRegister(key, MsgCallbackDelegate([function](std::string msgId, BitMemStream* stream) {
                    std::string_view bytes;
                    try {
                      bytes = ReadPayload(stream);
                    } catch (const std::exception& error) {
                      LogDeserializeError(msgId, error);
                      return;
                    }
                    try {
                      function->Call(msgId, bytes);
                    } catch (const std::exception& error) {
                      LogCallbackError(msgId, error);
                    }
                  }));
}

void NetManager::CsToLuaDisposeMessage(const std::string& key, BitMemStream* stream) {
  // A key without a handler is ignored.
  if (auto found = csToLua_.find(key); found != csToLua_.end()) found->second(key, stream);
}

void NetManager::LuaToCsRegister(const std::string& key, const MsgLuaCallbackDelegate& handler) {
  if (handler) luaToCs_[key] = handler;
}

void NetManager::LuaToCsDisposeMessage(const std::string& key, const Bytes& payload) {
  if (auto found = luaToCs_.find(key); found != luaToCs_.end()) found->second(key, payload);
}

// ---- wait-response functions ----

void NetManager::AddWaitResponseFunc(const bridge::FunctionHolder& function, int id) {
  std::vector<bridge::FunctionHolder>& list = waitResponse_[id];
  if (!Usable(function)) return;
  for (const auto& kept : list) {
    // Holders of the same underlying function count once for an id. Under two ids the function is
    // kept twice, and DoWaitResponseFuncs calls it twice.
    if (kept->GetPointer() == function->GetPointer()) return;
  }
  list.push_back(function);
}

void NetManager::DoWaitResponseFuncs() {
  // A snapshot: a called function may add or clear registrations.
  std::vector<bridge::FunctionHolder> functions;
  for (const auto& [id, list] : waitResponse_) functions.insert(functions.end(), list.begin(), list.end());
  for (const auto& function : functions) {
    // Tested again for each call, because an earlier function in the snapshot may have released a
    // later one.
    if (Usable(function)) function->Call();
  }
}

void NetManager::ClearWaitResponseFuncs() {
  waitResponse_.clear();
}

std::size_t NetManager::WaitResponseCount(int id) const {
  const auto found = waitResponse_.find(id);
  return found == waitResponse_.end() ? 0 : found->second.size();
}

// ---- heartbeat, server clock, unanswered-request watch ----

void NetManager::UpdateDefultTimeout(int seconds) {
  // Read at each check, so a new limit also applies to requests already waiting.
  watchTimeout_ = seconds;
}

void NetManager::ClearUnRspMsgList() {
  if (auto report = pending_.TakeReport()) NetDebugLog::Warning(*report);
}

void NetManager::WatchStep() {
  const std::optional<float> oldest = pending_.OldestTime();
  // Only the oldest request is examined, as the others have waited no longer. With a limit of 10
  // s, a request from 100 s is still fine at 110 s and overdue just after.
  if (!oldest || Uptime() - *oldest <= static_cast<float>(watchTimeout_)) return;
  // The text is built from pending_, so this has to come before the list is emptied.
  club::FailureNotice::Report("the game server never answered", UnansweredText());
  // Emptied here, so the loss is raised once and not again every frame.
  ClearUnRspMsgList();
  PushImmediate(EventConnectionLost);
}

std::string NetManager::UnansweredText() const {
  std::string names;
  for (const std::string& name : pending_.Names()) names += (names.empty() ? "" : ", ") + name;
  return "no reply within " + std::to_string(watchTimeout_) + " s to " + names;
}

void NetManager::NoticeUnansweredLogin() {
  // Before the login the watch raises no loss (the scripts decide what a silent server means),
  // but the console says once what the player waits for.
  const std::optional<float> oldest = pending_.OldestTime();
  if (!oldest) {
    // With nothing waiting the note is armed again, so a later silent login is reported too.
    loginSilenceNoted_ = false;
    return;
  }
  if (loginSilenceNoted_ || Uptime() - *oldest <= static_cast<float>(watchTimeout_)) return;
  loginSilenceNoted_ = true;
  club::FailureNotice::Report("the game server never answered the login", UnansweredText());
}

void NetManager::HeartbeatStep() {
  const float t = Uptime();
  if (t - lastHeartbeat_ < HeartbeatSeconds) return;
  PBPing ping;
  // Splits the uptime for the timestamp: 12.5 s gives 12 seconds and 500000000 nanoseconds. The
  // server's echo of these values is what OnPing measures against.
  const double seconds = std::trunc(static_cast<double>(t));
  ping.mutable_timestamp()->set_seconds(static_cast<std::int64_t>(seconds));
  ping.mutable_timestamp()->set_nanos(static_cast<std::int32_t>(1e9 * (static_cast<double>(t) - seconds)));
  SendProto(NetMsgID::MSG_Ping, ping);
  // Recorded after the send, so if sending throws, the heartbeat is still due on the next tick.
  lastHeartbeat_ = t;
}

void NetManager::SyncStep() {
  if (WallClockSeconds() - static_cast<double>(lastSync_) > static_cast<double>(syncInterval_)) TimeSync();
}

void NetManager::TimeSync() {
  if (!loggedIn_) return;
  const double now = WallClockSeconds();
  // Holds back direct calls that follow a sync too closely; SyncStep's own interval test does not
  // cover those.
  if (now - static_cast<double>(lastSync_) <= static_cast<double>(minSyncGap_)) return;
  SendProto(NetMsgID::MSG_TimeSync_Request, PBTimeSyncRequest());
  // Back-dated so that an unanswered request is repeated after SyncRetrySeconds and not after a
  // full interval. With an interval of 300 and a retry of 10, a request at 1000 stores 710, and
  // SyncStep fires again once the clock passes 1010. An answer overwrites this in SetTimeDiff.
  lastSync_ = static_cast<std::int64_t>(now) - syncInterval_ + SyncRetrySeconds;
}

void NetManager::SetTimeDiff(std::int64_t serverTimeMs, int zone) {
  // The offset is server time minus uptime: 1700000005000 ms at an uptime of 5000 ms stores
  // 1700000000000. The range check throws before any field is assigned, so a refused time leaves
  // clock and zone as they were.
  const auto uptimeMs = static_cast<std::int64_t>(Uptime() * 1000.0f);
  std::int64_t offset = 0;
  // An offset beyond MaxServerTimeOffsetMs would make a later reading (offset plus uptime) wrap.
  if (__builtin_sub_overflow(serverTimeMs, uptimeMs, &offset) || offset > MaxServerTimeOffsetMs ||
      offset < -MaxServerTimeOffsetMs) {
    throw std::out_of_range("NetManager.SetTimeDiff: the server time " + std::to_string(serverTimeMs) +
                            " ms minus the uptime " + std::to_string(uptimeMs) +
                            " ms does not fit the server clock (at most 2^62 ms either way)");
  }
  // A zone of 0 is stored as 8; any other value, negative ones included, is kept as given.
  serverZone_ = zone == 0 ? 8 : zone;
  serverOffsetMs_ = offset;
  // A full sync interval starts from the answer, replacing the back-dated time that TimeSync
  // stored.
  lastSync_ = static_cast<std::int64_t>(WallClockSeconds());
}

std::int64_t NetManager::GetCurServerTime() const {
  // The server clock advances in whole seconds of uptime: with an offset of 1700000000000, an
  // uptime of 7.9 s reads 1700000007000.
  const auto wholeSeconds = static_cast<std::int64_t>(Uptime());
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(serverOffsetMs_) +
                                   static_cast<std::uint64_t>(wholeSeconds * 1000));
}

float NetManager::GetRealTimeFromServerTime(std::int64_t serverTimeMs) const {
  // Callers may pass any int64, so the subtraction is done unsigned, where it wraps; signed
  // overflow would be undefined.
  const auto difference = static_cast<std::int64_t>(static_cast<std::uint64_t>(serverTimeMs) -
                                                    static_cast<std::uint64_t>(serverOffsetMs_));
  // The result is the uptime at which that server time falls: 1700000012500 against an offset of
  // 1700000000000 gives 12.5. It is negative for times before start-up.
  return static_cast<float>(static_cast<double>(difference) / 1000.0);
}

float NetManager::GetRealTimeFromServerTime(double serverTimeMs) const {
  // A value without an int64 form (NaN, infinite, out of range) counts as 0.
  return GetRealTimeFromServerTime(TruncateToInt64(serverTimeMs).value_or(0));
}

float NetManager::GetServerZone() const {
  return static_cast<float>(serverZone_);
}

// ---- helpers ----

float NetManager::Uptime() {
  return static_cast<float>(club::TimeSource::RealtimeSinceStartup());
}

double NetManager::WallClockSeconds() {
  const club::DateTime now = club::TimeSource::UtcNow();
  // A tick is 100 ns, so 25000000 ticks past the Unix epoch give 2.5 seconds.
  return static_cast<double>(now.Ticks() - club::DateTime::UnixEpochTicks) / 1e7;
}

void NetManager::PushImmediate(int eventId) {
  // Asked before GetInstance, so a hub that has already been released is not requested again.
  if (ClientEventManager::IsReleased()) return;
  if (ClientEventManager* hub = ClientEventManager::GetInstance())
    hub->PushImmediateEvent(eventId, std::nullopt);
}

void NetManager::LogDeserializeError(std::string_view id, const std::exception& error) {
  // Goes through NetDebugLog and so appears only while its switch is on, unlike LogContained.
  NetDebugLog::Exception(club::LogHelper::Format(kDeserializeError, id, error.what()));
}

void NetManager::LogCallbackError(std::string_view id, const std::exception& error) {
  NetDebugLog::Exception(club::LogHelper::Format(kCallbackError, id, error.what()));
}

}  // namespace QVNetwork
