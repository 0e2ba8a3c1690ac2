/*
 * Runs the owner's side of one connection: it starts and stops the worker and passes packets
 * between the caller and the shared core. ConnectServer stops the old worker and empties the
 * queues, then starts a new worker on the same core and transport. SendPacket feeds the send
 * queue, and ProcessReceived drains the receive queue through HandlePacket, so local notices reach
 * the handler the same way as received packets. The core is held by shared_ptr because a worker
 * that misses its stop deadline goes on using it after the client is gone.
 */
#include "net/socket/SocketClient.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/log/LogHelper.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketConnectionWorker.h"
#include "platform/engine/Console.h"

namespace Tessor::Engine::QVNetwork {

using club::BitMemStream;
using club::FrameAssembler;
using club::HostResolver;
using club::LogHelper;
using club::NetMsgID;
using club::SelectMode;
using club::SocketBase;

SocketClientCore::MessageToBytesHook SocketClient::funcMessageToBytes;

namespace {

// Called by the core's PostLocal in place of posting a notice, when no builder has been set.
void ReportMissingBuilder(std::int32_t id) {
  engine::Console::LogError(LogHelper::Format("SocketClient.funcMessageToBytes not implement : {0}", id));
}

}  // namespace

// This client's worker: its lines go through the log facade, it ticks the transport and asks it
// for readability, and hands bodies on as they came.
constexpr SocketWorkerStyle kWorkerStyle{
    .log = [](std::string_view text) { LogHelper::Exception(text); },
    .exception = [](std::string_view text) { LogHelper::Exception(text); },
    .warning = [](std::string_view text) { LogHelper::Warning(text); },
    .error = [](std::string_view text) { LogHelper::Error(text); },
    .loopError = [](std::string_view text) { LogHelper::Exception(text); },
    .prefix = "",
    .socketErrorLine = "This Socket has an error.  ",
    .closeLabel = "Socket Error ",
    .tickTransport = true,
    .decipher = false,
    .warnEmptyReceive = true,
};

// Both pool sizes are 0, so nothing is allocated up front. The pools are still opened, because
// packets given back to closed pools would be freed and not reused.
SocketClient::SocketClient()
    : core_(std::make_shared<SocketClientCore>(
          0, 0, SocketClientCore::NoticeSource{&funcMessageToBytes, &ReportMissingBuilder}, SendPoolKeep)),
      resolver_(&HostResolver::Resolve) {
  // This client keeps its pools for its whole life.
  core_->OpenPools();
}

SocketClient::SocketClient(std::optional<std::int32_t> connectedId,
                           std::shared_ptr<club::SocketBase> transport)
    : NetConnectedMsgID(connectedId),
      core_(std::make_shared<SocketClientCore>(
          ReceivePoolSize, SendPoolSize,
          SocketClientCore::NoticeSource{&funcMessageToBytes, &ReportMissingBuilder}, SendPoolKeep)),
      transport_(std::move(transport)),
      resolver_(&HostResolver::Resolve) {
  core_->OpenPools();
}

SocketClient::~SocketClient() {
  // Set before the stop, so that a worker pausing in IdleWait leaves at its next slice.
  core_->isDestroy = true;
  if (!worker_) return;
  worker_->RequestStop(*core_);
  if (worker_->WaitFinished(std::chrono::milliseconds(DefaultDisconnectTimeoutMs))) {
    FinishWorker();
  } else {
    // Still running: the reaper keeps the thread, the thread keeps the core and the transport,
    // and it closes its own socket as it ends.
    worker_->HandOff();
    // FinishWorker is not used here: it would close the transport under a thread that still uses
    // it.
    worker_.reset();
  }
}

bool SocketClient::HandlePacket(club::BitMemStream&) {
  return false;
}

void SocketClient::DisconnectServer() {
  DisconnectServer(DefaultDisconnectTimeoutMs);
}

// A worker that outlasts the timeout stays in worker_, so isAlive still reports it and
// ConnectServer can refuse to start a second one. With a timeout of 0 the stop is only requested,
// and the worker is cleaned up here only if it has already ended.
void SocketClient::DisconnectServer(int timeoutMs) {
  if (!worker_) return;
  worker_->RequestStop(*core_);
  // Waited for without any lock: the worker may need the socket lock to see its stop.
  bool finished = worker_->Finished();
  if (!finished && timeoutMs > 0) {
    finished = worker_->WaitFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) engine::Console::LogWarning("Cannot exit working thread,abort it");
  }
  if (finished) FinishWorker();
}

// Call it only once the worker has finished, since it closes the transport and zeroes the
// counters. A second call finds no worker and does nothing.
void SocketClient::FinishWorker() {
  if (!worker_) return;
  worker_->Finish("Socket Error ");
  worker_.reset();
  core_->ResetCounters();
}

void SocketClient::SetAddress(const std::string& host, int port) {
  host_ = host;
  port_ = port;
}

bool SocketClient::ConnectServer(const std::string& host, int port) {
  // Told before any check, so the host is recorded even when this call then returns false.
  if (recordConnectedAddress) recordConnectedAddress(host);
  SetAddress(host, port);
  ReturnQueuedPackets();
  DisconnectServer();
  // A worker left here has outlasted the stop's timeout. It is asked once more, as it may have
  // ended since; if not, starting another would put two threads on one transport.
  if (worker_) {
    if (!worker_->Finished()) {
      LogHelper::Error("WorkingThread abort failed.");
      return false;
    }
    FinishWorker();
  }
  // Whatever the old worker queued before it ended belongs to the old connection.
  ReturnQueuedPackets();
  // The case of a client made by the default constructor.
  if (!transport_) {
    LogHelper::Error("SocketClient.ConnectServer without a transport");
    return false;
  }
  worker_ = SocketConnectionWorker::Start(kWorkerStyle, "SocketClient " + host, core_, transport_, resolver_, host,
                                          port, NetConnectedMsgID);
  // True means that the worker was started, not that the connection is up; the worker resolves and
  // connects on its own thread.
  return true;
}

bool SocketClient::IsConnected() {
  const std::lock_guard lock(core_->socketMutex);
  return transport_ && transport_->IsConnected();
}

bool SocketClient::isAlive() const {
  // Also true while the worker is still resolving or connecting, so packets can be queued before
  // the connection is up.
  return worker_ && !worker_->Finished();
}

void SocketClient::ResetData() {
  core_->ResetCounters();
}

void SocketClient::ReturnQueuedPackets() {
  core_->ReturnQueuedPackets();
}

SocketClient::PacketPtr SocketClient::GetRecvPacket() {
  return core_->TakeRecvPacket();
}

SocketClient::PacketPtr SocketClient::GetSendPacket() {
  return core_->TakeSendPacket();
}

void SocketClient::SendPacket(PacketPtr packet) {
  if (!packet) return;
  const int length = packet->ContentLength();
  // Checked before queueing, so an empty or oversized body never reaches the worker.
  if (!FrameAssembler::IsValidBodyLength(length)) {
    LogHelper::Error("SocketClient.SendPacket refused a frame body of " + std::to_string(length) + " bytes (1.." +
                     std::to_string(FrameAssembler::MaxBodyLength) + ")");
    core_->ReturnSend(std::move(packet));
    return;
  }
  // The worker may end between this check and the queueing. ConnectServer clears such leftovers
  // before it starts the next worker.
  if (isAlive()) {
    core_->QueueSend(std::move(packet));
    return;
  }
  LogHelper::Exception("SendSockMsg failed,Socket has not connected yet.");
  core_->ReturnSend(std::move(packet));
  // The failure is not returned to the caller; it arrives as a notice in a later ProcessReceived.
  PostLocalMessage(NetMsgID::MSG_NetConnectFail_Notice);
}

int SocketClient::ProcessReceived() {
  return core_->Drain([this](BitMemStream& packet) {
    // One failing packet must not hold back the rest.
    try {
      HandlePacket(packet);
    } catch (const std::exception& error) {
      LogHelper::Exception(std::string("SocketClient.HandlePacket failed: ") + error.what());
    }
  });
}

void SocketClient::PostLocalMessage(std::int32_t id) {
  // The condition is always true because this notice belongs to no particular connection: it is
  // queued even when no worker runs.
  core_->PostLocal(id, [] { return true; });
}

int SocketClient::GetTotalSendLength() const {
  return core_->totalSend.load();
}
int SocketClient::GetTotalRecvLength() const {
  return core_->totalRecv.load();
}
int SocketClient::BiSendBuffer() const {
  return core_->biSend.load();
}
void SocketClient::SetBiSendBuffer(int value) {
  core_->biSend = value;
}
int SocketClient::BiRecvBuffer() const {
  return core_->biRecv.load();
}
void SocketClient::SetBiRecvBuffer(int value) {
  core_->biRecv = value;
}

void SocketClient::SetResolver(club::HostResolver::Function resolver) {
  // An empty function restores the default, so ConnectServer never hands an empty resolver to a
  // worker.
  resolver_ = resolver ? std::move(resolver) : club::HostResolver::Function(&HostResolver::Resolve);
}

std::size_t SocketClient::ReceiveBufferLength() const {
  return core_->recvBufferLength.load();
}
std::size_t SocketClient::ReceivePoolCount() const {
  return core_->ReceivePoolCount();
}
std::size_t SocketClient::SendPoolCount() const {
  return core_->SendPoolCount();
}

}  // namespace Tessor::Engine::QVNetwork
