/*
 * Runs the main-thread side of a game connection, with one worker thread at a time doing the
 * socket work. Both sides meet in shared_, which holds the packet queues and pools, the counters
 * and the receive assembler. An outgoing packet is taken from a pool, filled by the caller and
 * queued by SendPacket; incoming packets and local notices wait in shared_ until ProcessReceived
 * hands them to HandlePacket. ConnectServer has to end the old worker before it touches the
 * assembler, opens the pools and starts the next one. FinishWorker cleans up after a worker that
 * has ended, DestroyThread after the whole client.
 */
#include "net/socket/GameSocketClient.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "core/log/LogHook.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetDebugLog.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketConnectionWorker.h"

namespace Tessor::Engine::QVNetwork {

using club::BitMemStream;
using club::FrameAssembler;
using club::HostResolver;
using club::LogHook;
using club::NetDebugLog;
using club::NetMsgID;
using club::SelectMode;
using club::SocketBase;

// Each client hands its shared state the address of this hook, not a copy of it.
GameSocketClient::MessageToBytesHook GameSocketClient::funcMessageToBytes;

namespace {

void ReportMissingBuilder(std::int32_t id) {
  LogHook::Warning("SocketClient.funcMessageToBytes not implement:" + std::to_string(id));
}

}  // namespace

// The game client's worker: its diagnostic lines go through the debug log, bodies are deciphered
// while the packet cipher is on, and readability is the socket's own poll.
constexpr SocketWorkerStyle kGameWorkerStyle{
    .log = &NetDebugLog::Log,
    .exception = &NetDebugLog::Exception,
    .warning = &NetDebugLog::Warning,
    .error = &NetDebugLog::Warning,
    .loopError = &LogHook::Error,
    .prefix = "GameSOcketClient:",
    .socketErrorLine = "This Socket has an error.",
    .closeLabel = "GameSOcketClient:Close ",
    .tickTransport = false,
    .decipher = true,
    .warnEmptyReceive = false,
};

// The shared state is held by shared_ptr because the worker gets a reference of its own: a worker
// handed off in DestroyThread may outlive the client and still use it.
GameSocketClient::GameSocketClient(std::optional<std::int32_t> connectedMsgId,
                                   std::shared_ptr<club::SocketBase> transport)
    : NetConnectedMsgID(connectedMsgId),
      shared_(std::make_shared<Shared>(ReceivePoolSize, SendPoolSize,
                                       Shared::NoticeSource{&funcMessageToBytes, &ReportMissingBuilder})),
      transport_(std::move(transport)),
      resolver_(&HostResolver::Resolve) {}

// By now a derived class's part is gone; DestroyThread calls no virtual method, so it can run
// here.
GameSocketClient::~GameSocketClient() {
  DestroyThread();
}

void GameSocketClient::HandlePacket(club::BitMemStream&) {}

void GameSocketClient::DisconnectServer() {
  DisconnectServer(DefaultDisconnectTimeoutMs);
}

// Without a worker this does nothing. When the wait runs out, or timeoutMs is 0 and the worker
// still runs, worker_ stays set, so that a later disconnect or connect can finish the job.
void GameSocketClient::DisconnectServer(int timeoutMs) {
  if (!worker_) return;
  worker_->RequestStop(*shared_);
  // Waited for without any lock: the worker may need the socket lock to see its stop.
  bool finished = worker_->Finished();
  if (!finished && timeoutMs > 0) {
    finished = worker_->WaitFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) LogHook::Warning("Cannot exit working thread,abort it");
  }
  if (finished) FinishWorker();
}

// Called only once the worker is known to have ended. It is joined before the counters are reset,
// so it can no longer add to them.
void GameSocketClient::FinishWorker() {
  if (!worker_) return;
  worker_->Finish("GameSOcketClient:Close ");
  worker_.reset();
  shared_->ResetCounters();
  shared_->ClosePools();
}

// True does not mean connected: it means that a worker was started or a failure notice was queued.
// The result of the connect reaches HandlePacket as a local notice.
bool GameSocketClient::ConnectServer(const std::string& host, int port) {
  if (shared_->isDestroy.load()) {
    LogHook::Warning("GameSOcketClient:ConnectServer after DestroyThread");
    return false;
  }
  if (recordConnectedAddress) recordConnectedAddress(host);
  host_ = host;
  port_ = port;
  shared_->ReturnQueuedPackets();
  DisconnectServer();
  // A worker still held here either runs on after the wait, which refuses the connect, or ended
  // just after the wait gave up, and then the missed clean-up is done now.
  if (worker_) {
    if (!worker_->Finished()) {
      LogHook::Error("GameSOcketClient:WorkingThread abort failed.");
      return false;
    }
    FinishWorker();
  }
  // Whatever the old worker queued before it ended belongs to the old connection.
  shared_->ReturnQueuedPackets();
  // No worker runs now: what scripts wrote for the next connection is taken here.
  if (recvBufferWritten_) {
    // A written null arrives as an empty vector, which is too short for the 4-byte header, so
    // AdoptBuffer puts a fresh buffer in its place. The published length is therefore read back
    // from the assembler, not taken from what was written.
    shared_->assembler.AdoptBuffer(recvBufferWrite_ ? std::move(*recvBufferWrite_) : Bytes());
    shared_->recvBufferLength = shared_->assembler.BufferSize();
    recvBufferWritten_ = false;
    recvBufferWrite_.reset();
  }
  sendBufferWrite_.reset();
  if (!transport_) {
    // A client made without a transport fails its connect the way an unreachable server does.
    LogHook::Error("GameSOcketClient:ConnectServer without a transport");
    PostLocalMessage(NetMsgID::MSG_NetConnectFail_Notice);
    return true;
  }
  shared_->OpenPools();
  worker_ = SocketConnectionWorker::Start(kGameWorkerStyle, "GameSocketClient " + host, shared_, transport_,
                                          resolver_, host, port, NetConnectedMsgID);
  return true;
}

// The lock covers the transport's state, which the worker changes while it connects and closes.
bool GameSocketClient::IsConnected() {
  const std::lock_guard lock(shared_->socketMutex);
  return transport_ && transport_->IsConnected();
}

bool GameSocketClient::isAlive() const {
  return WorkerRunning();
}

void GameSocketClient::ResetData() {
  shared_->ResetCounters();
}

// The flag goes up first, so ConnectServer refuses from here on. A second call, such as the
// destructor's after an explicit one, finds neither worker nor transport and has nothing left to
// stop or close.
void GameSocketClient::DestroyThread() {
  shared_->isDestroy = true;
  if (worker_) {
    worker_->RequestStop(*shared_);
    if (!worker_->WaitFinished(std::chrono::milliseconds(DefaultDisconnectTimeoutMs))) {
      LogHook::Warning("Cannot exit working thread,abort it");
      // Still running: the reaper keeps the thread, the thread keeps what it uses, and it closes
      // its own socket as it ends.
      worker_->HandOff();
      worker_.reset();
      // FinishWorker would join a thread that is still running, so only the pools are closed here.
      shared_->ClosePools();
    } else {
      FinishWorker();
    }
  } else if (transport_) {
    // The destructor comes this way too, and an exception leaving it would end the process, so a
    // failed close is only logged.
    try {
      transport_->Close();
    } catch (const std::exception& error) {
      NetDebugLog::Exception(std::string("GameSOcketClient:Close ") + error.what());
    }
  }
  transport_.reset();
}

int GameSocketClient::GetTotalRecvLength() const {
  return shared_->totalRecv.load();
}
int GameSocketClient::GetTotalSendLength() const {
  return shared_->totalSend.load();
}
int GameSocketClient::BiRecvBuffer() const {
  return shared_->biRecv.load();
}
int GameSocketClient::BiSendBuffer() const {
  return shared_->biSend.load();
}
void GameSocketClient::SetBiRecvBuffer(int value) {
  shared_->biRecv = value;
}
void GameSocketClient::SetBiSendBuffer(int value) {
  shared_->biSend = value;
}

GameSocketClient::PacketPtr GameSocketClient::GetSendPacket() {
  return shared_->TakeSendPacket();
}

GameSocketClient::PacketPtr GameSocketClient::GetSendPacketUncleared() {
  return shared_->TakeSendPacketUncleared();
}

void GameSocketClient::ReturnSendPacket(PacketPtr packet) {
  shared_->ReturnSend(std::move(packet));
}

// Takes the packet over in every case; null is ignored. The size is checked before the connection,
// so a refused packet is logged but posts no notice. Bodies of 1 and 16777216 bytes pass, 0 and
// 16777217 do not.
void GameSocketClient::SendPacket(PacketPtr packet) {
  if (!packet) return;
  const int length = packet->ContentLength();
  if (!FrameAssembler::IsValidBodyLength(length)) {
    LogHook::Error("GameSOcketClient:SendPacket refused a frame body of " + std::to_string(length) +
                   " bytes (1.." + std::to_string(FrameAssembler::MaxBodyLength) + ")");
    shared_->ReturnSend(std::move(packet));
    return;
  }
  if (isAlive()) {
    shared_->QueueSend(std::move(packet));
    return;
  }
  shared_->ReturnSend(std::move(packet));
  PostLocalMessage(NetMsgID::MSG_NetConnectFail_Notice);
}

int GameSocketClient::ProcessReceived() {
  const int handled = shared_->Drain([this](BitMemStream& packet) { HandlePacket(packet); });
  // A connection that ended by itself gives its buffers back once its last packets are handled.
  if (worker_ && worker_->Finished() && shared_->PoolsOpen()) shared_->ClosePools();
  return handled;
}

std::size_t GameSocketClient::HeldBytes() const {
  // Capacity is counted instead of size, because it is what the vectors really occupy.
  std::size_t bytes = shared_->HeldBytes();
  if (recvBufferWrite_) bytes += recvBufferWrite_->capacity();
  if (sendBufferWrite_) bytes += sendBufferWrite_->capacity();
  return bytes;
}

void GameSocketClient::PostLocalMessage(std::int32_t id) {
  shared_->PostLocal(id, [] { return true; });
}

std::shared_ptr<club::SocketBase> GameSocketClient::m_SocketBase() const {
  return transport_;
}

void GameSocketClient::SetSocketBase(std::shared_ptr<club::SocketBase> transport) {
  transport_ = std::move(transport);
}

bool GameSocketClient::isDestroy() const {
  return shared_->isDestroy.load();
}
// The flag is set before the stop, so no new connect can slip in after it. A worker that has
// already ended is cleaned up at once; one still running stays in worker_ for a later call to
// finish.
void GameSocketClient::SetDestroy(bool value) {
  shared_->isDestroy = value;
  if (value && worker_) DisconnectServer(0);
}

std::optional<GameSocketClient::Bytes> GameSocketClient::m_RecvBuffer() const {
  if (recvBufferWritten_) return recvBufferWrite_;
  // The assembler has no lock, so its bytes are copied only when no worker can be writing them.
  // While one runs, just the published length is read: 10240 gives 10240 zero bytes.
  if (!WorkerRunning()) return shared_->assembler.Buffer();
  return Bytes(shared_->recvBufferLength.load());
}

// The separate flag tells a written null from no write at all: after a null, m_RecvBuffer returns
// null until the next connection takes it.
void GameSocketClient::SetRecvBuffer(std::optional<Bytes> buffer) {
  recvBufferWritten_ = true;
  recvBufferWrite_ = std::move(buffer);
}

std::optional<GameSocketClient::Bytes> GameSocketClient::m_SendBuffer() const {
  return sendBufferWrite_;
}

void GameSocketClient::SetSendBuffer(std::optional<Bytes> buffer) {
  sendBufferWrite_ = std::move(buffer);
}

int GameSocketClient::pollSeconds() const {
  return shared_->pollSeconds.load();
}
// The value is in microseconds: 1000 waits one millisecond.
void GameSocketClient::SetPollSeconds(int microSeconds) {
  shared_->pollSeconds = microSeconds;
}

// An empty function brings the system look-up back, so resolver_ always holds something that can
// be called.
void GameSocketClient::SetResolver(club::HostResolver::Function resolver) {
  resolver_ = resolver ? std::move(resolver) : club::HostResolver::Function(&HostResolver::Resolve);
}

std::size_t GameSocketClient::ReceiveBufferLength() const {
  return shared_->recvBufferLength.load();
}

std::size_t GameSocketClient::ReceivePoolCount() const {
  return shared_->ReceivePoolCount();
}

std::size_t GameSocketClient::SendPoolCount() const {
  return shared_->SendPoolCount();
}

}  // namespace Tessor::Engine::QVNetwork
