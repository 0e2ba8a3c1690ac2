#include "net/socket/GameSocketClient.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "core/CryptoUtil.h"
#include "core/FailureNotice.h"
#include "core/LogHook.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetDebugLog.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketError.h"

namespace Tessor::Engine::QVNetwork {

using club::BitMemStream;
using club::FrameAssembler;
using club::HostResolver;
using club::LogHook;
using club::NetDebugLog;
using club::NetMsgID;
using club::SelectMode;
using club::SocketBase;

GameSocketClient::MessageToBytesHook GameSocketClient::funcMessageToBytes;

void GameSocketClient::MessageToBytesHook::Set(MessageToBytes function) {
  const std::lock_guard lock(mutex_);
  function_ = std::move(function);
}

GameSocketClient::MessageToBytes GameSocketClient::MessageToBytesHook::Get() const {
  const std::lock_guard lock(mutex_);
  return function_;
}

// Everything the worker touches. It holds a reference of its own, so a worker that outlives its
// client (in the reaper) never reaches freed memory.
struct GameSocketClient::Shared {
  // Serialises the transport's set-up, IsConnected and the stop.
  std::mutex socketMutex;

  mutable std::mutex recvMutex;
  std::deque<PacketPtr> recvQueue;
  // recvQueue's length, written under recvMutex: the main thread's drain looks here first and
  // takes the lock only when something waits, so a fast frame loop does not contend with the worker.
  std::atomic<std::size_t> recvQueued{0};
  std::vector<PacketPtr> recvPool;

  mutable std::mutex sendMutex;
  std::deque<PacketPtr> sendQueue;
  std::vector<PacketPtr> sendPool;

  std::atomic<std::int32_t> generation{0};
  std::atomic<bool> isDestroy{false};
  std::atomic<int> pollSeconds{0};
  std::atomic<int> biRecv{0};
  std::atomic<int> biSend{0};
  std::atomic<int> totalRecv{0};
  std::atomic<int> totalSend{0};

  // Used by the one running worker only (a new one starts after the old one has ended).
  FrameAssembler assembler;
  std::atomic<std::size_t> recvBufferLength{FrameAssembler::InitialBufferSize};

  std::int32_t NextGeneration() {
    std::int32_t current = generation.load();
    std::int32_t next = 0;
    do {
      next = current == INT32_MAX ? 1 : current + 1;
    } while (!generation.compare_exchange_weak(current, next));
    return next;
  }

  void ResetCounters() {
    biRecv = 0;
    biSend = 0;
    totalRecv = 0;
    totalSend = 0;
  }

  PacketPtr TakeRecvPacket() {
    PacketPtr packet;
    {
      const std::lock_guard lock(recvMutex);
      if (!recvPool.empty()) {
        packet = std::move(recvPool.back());
        recvPool.pop_back();
      }
    }
    if (!packet) {
      LogHook::Warning("m_TmpRecvQueue is empty!");
      packet = std::make_unique<BitMemStream>(true);
    }
    packet->Reset();
    if (!packet->IsReading()) packet->SwitchMode();
    return packet;
  }

  void ReturnRecv(PacketPtr packet) {
    if (!packet) return;
    const std::lock_guard lock(recvMutex);
    recvPool.push_back(std::move(packet));
  }

  void ReturnSend(PacketPtr packet) {
    if (!packet) return;
    const std::lock_guard lock(sendMutex);
    sendPool.push_back(std::move(packet));
  }

  // Queues a received packet; with a filter, only while it still says yes (checked under the lock).
  template <typename StillCurrent>
  void QueueReceived(PacketPtr packet, StillCurrent stillCurrent) {
    {
      const std::lock_guard lock(recvMutex);
      if (stillCurrent()) {
        recvQueue.push_back(std::move(packet));
        recvQueued.store(recvQueue.size(), std::memory_order_release);
        return;
      }
    }
    ReturnRecv(std::move(packet));
  }

  template <typename StillCurrent>
  void PostLocal(std::int32_t id, StillCurrent stillCurrent) {
    const MessageToBytes toBytes = funcMessageToBytes.Get();
    if (!toBytes) {
      LogHook::Warning("SocketClient.funcMessageToBytes not implement:" + std::to_string(id));
      return;
    }
    const Bytes body = toBytes(id);
    PacketPtr packet = TakeRecvPacket();
    packet->SetContent(body, 0, static_cast<int>(body.size()));
    QueueReceived(std::move(packet), stillCurrent);
  }

  void ReturnQueuedPackets() {
    {
      const std::lock_guard lock(recvMutex);
      for (auto& packet : recvQueue) recvPool.push_back(std::move(packet));
      recvQueue.clear();
      recvQueued.store(0, std::memory_order_release);
    }
    const std::lock_guard lock(sendMutex);
    for (auto& packet : sendQueue) sendPool.push_back(std::move(packet));
    sendQueue.clear();
  }
};

struct GameSocketClient::Worker {
  std::shared_ptr<SocketBase> transport;
  club::WorkerThread thread;
};

// The worker of one connection: resolve, connect, serve, end.
class GameSocketClient::ConnectionWorker {
 public:
  ConnectionWorker(std::shared_ptr<GameSocketClient::Shared> shared, std::shared_ptr<SocketBase> transport,
                   HostResolver::Function resolver, std::string host, int port, std::int32_t start,
                   std::optional<std::int32_t> connectedId, std::stop_token stop)
      : s_(std::move(shared)),
        transport_(std::move(transport)),
        resolver_(std::move(resolver)),
        host_(std::move(host)),
        port_(port),
        start_(start),
        connectedId_(connectedId),
        stop_(std::move(stop)) {}

  void Run() {
    bool connected = false;
    try {
      if (!Connect()) return;
      connected = true;
      Serve();
    } catch (const std::exception& error) {
      // Whatever escaped the steps' own handling still ends the connection with its notice.
      if (Current()) LogHook::Error(std::string("GameSOcketClient:Socket Error ") + error.what());
      if (connected) {
        StopWithNotice(error.what());
      } else {
        FailConnect(error.what());
      }
    }
  }

 private:
  // Not stopped on purpose: same generation, no stop request, client not destroyed.
  bool Current() const {
    return !stop_.stop_requested() && s_->generation.load() == start_ && !s_->isDestroy.load();
  }

  void Post(std::int32_t id) {
    if (Current()) s_->PostLocal(id, [this] { return Current(); });
  }

  void CloseTransport() {
    try {
      transport_->Close();
    } catch (const std::exception& error) {
      NetDebugLog::Exception(std::string("GameSOcketClient:Close ") + error.what());
    }
  }

  // What the client's ResetData does for the connection's own state: the frame being sent goes
  // back to its pool, the assembler waits for a header, the counters restart.
  void ResetData() {
    sending_ = false;
    s_->ReturnSend(std::move(packet_));
    s_->assembler.Reset();
    s_->ResetCounters();
  }

  void StopQuietly() {
    CloseTransport();
    ResetData();
  }

  // The connection to the game server ended without being asked to; the reason is told once.
  void StopWithNotice(std::string_view reason) {
    if (Current()) club::FailureNotice::Report("the connection to the game server " + Where() + " is lost", reason);
    CloseTransport();
    Post(NetMsgID::MSG_NetDisconnected_Notice);
    ResetData();
  }

  void FailConnect(std::string_view reason) {
    TellConnectFailure(reason);
    CloseTransport();
    ResetData();
    Post(NetMsgID::MSG_NetConnectFail_Notice);
  }

  std::string Where() const { return host_ + ":" + std::to_string(port_); }

  void TellConnectFailure(std::string_view reason) {
    if (Current()) club::FailureNotice::Report("the game server " + Where() + " cannot be reached", reason);
  }

  bool Connect() {
    const HostResolver::Outcome resolved = HostResolver::ResolveWithin(
        resolver_, host_, std::chrono::milliseconds(GameSocketClient::ResolveTimeoutMs), stop_);
    if (!Current()) return false;
    switch (resolved.status) {
      case HostResolver::Status::Stopped:
        return false;
      case HostResolver::Status::TimedOut:
        NetDebugLog::Log("GetHostAddressesAsync fail -> timeOut");
        TellConnectFailure("the name lookup timed out");
        // A caller waiting for its first sign-in must hear of this too.
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      case HostResolver::Status::Failed:
        NetDebugLog::Log("Socket connect server fail DnsAndSocket ->" + resolved.error);
        TellConnectFailure("the name lookup failed: " + resolved.error);
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      case HostResolver::Status::Done:
        break;
    }
    if (resolved.addresses.empty()) {
      NetDebugLog::Log("Socket connect server fail -> 0");
      TellConnectFailure("the name has no address");
      Post(NetMsgID::MSG_NetConnectFail_Notice);
      return false;
    }
    const club::IPAddress address = resolved.addresses.front();
    {
      const std::lock_guard lock(s_->socketMutex);
      // A stop that came while resolving must not leave a new socket behind.
      if (!Current()) return false;
      if (!transport_->RecreateSocket(address.AddressFamily())) {
        NetDebugLog::Log("Socket connect server fail RecreateSocket");
        TellConnectFailure("no socket could be made");
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      }
    }
    try {
      if (port_ < 0 || port_ > 65535)
        throw std::out_of_range("port " + std::to_string(port_) + " out of range");
      club::IPEndPoint endPoint(address, port_);
      club::SocketConnectArgs args(endPoint);
      if (!transport_->ConnectAsync(args)) {
        NetDebugLog::Warning("ConnectAsync false:" + endPoint.ToString());
        FailConnect("the connect call was refused");
        return false;
      }
      const bool completed =
          args.WaitCompleted(std::chrono::milliseconds(GameSocketClient::ConnectTimeoutMs), stop_);
      if (!Current()) {
        StopQuietly();
        return false;
      }
      if (!completed) {
        NetDebugLog::Warning("ConnectAsync timeOut:" + endPoint.ToString());
        FailConnect("no answer within " + std::to_string(GameSocketClient::ConnectTimeoutMs) + " ms");
        return false;
      }
      if (args.Error() != club::SocketError::Success) {
        NetDebugLog::Log("Socket connect server fail -> " + std::string(club::SocketErrorName(args.Error())));
        NetDebugLog::Warning("Address: " + address.ToString() + ", IPv4-Address:" +
                             address.MapToIPv4().ToString() + ", Port: " + std::to_string(port_));
        NetDebugLog::Warning("SocketError ThreadId this: " + std::to_string(start_) +
                             ",  cur: " + std::to_string(s_->generation.load()));
        FailConnect(club::SocketErrorName(args.Error()));
        return false;
      }
    } catch (const std::exception& error) {
      if (!Current()) {
        StopQuietly();
        return false;
      }
      NetDebugLog::Log(std::string("Socket connect server fail ConnectAsync ->") + error.what());
      FailConnect(error.what());
      return false;
    }
    if (connectedId_) {
      Post(*connectedId_);
    } else {
      NetDebugLog::Warning("NetConnectedMsgID not has value");
    }
    return true;
  }

  void Serve() {
    while (true) {
      if (s_->isDestroy.load()) {
        // Nobody else may close this worker's socket while it runs.
        StopQuietly();
        return;
      }
      if (!Current()) {
        StopQuietly();
        return;
      }
      bool readable = false;
      try {
        const int wait = s_->pollSeconds.load();
        readable = transport_->Poll(wait, SelectMode::SelectRead);
        if (readable && !ReceiveStep()) {
          StopWithNotice(endReason_);
          return;
        }
        if (!SendStep()) {
          StopWithNotice(endReason_);
          return;
        }
        if (transport_->Poll(wait, SelectMode::SelectError)) {
          if (Current()) LogHook::Error("GameSOcketClient:This Socket has an error.");
          StopWithNotice("the socket reports an error");
          return;
        }
      } catch (const std::exception& error) {
        if (Current()) LogHook::Error(std::string("GameSOcketClient:Socket Error ") + error.what());
        StopWithNotice(error.what());
        return;
      }
      if (!readable && !sending_ && !IdleWait()) {
        StopQuietly();
        return;
      }
    }
  }

  // The idle pause of up to IdleSleepMs, cut short by incoming data (at once) or by a frame queued
  // for sending (within a millisecond), so that a reply is not held back by a whole pause. False
  // after a failure, which ends the worker quietly.
  bool IdleWait() {
    try {
      for (int slice = 0; slice < GameSocketClient::IdleSleepMs; ++slice) {
        if (!Current() || s_->isDestroy.load()) return true;
        {
          const std::lock_guard lock(s_->sendMutex);
          if (!s_->sendQueue.empty()) return true;
        }
        if (transport_->Poll(1000, SelectMode::SelectRead)) return true;
      }
      return true;
    } catch (const std::exception& error) {
      if (Current()) LogHook::Error(std::string("GameSOcketClient:Socket Error ") + error.what());
      return false;
    }
  }

  bool ReceiveStep() {
    FrameAssembler& assembler = s_->assembler;
    int n = 0;
    try {
      n = transport_->SocketReceive(assembler.Buffer(), assembler.Offset(), assembler.Remaining(), 0);
    } catch (const club::SocketException& error) {
      NetDebugLog::Exception(std::string("RecvDataException Error ") + error.what());
      endReason_ = std::string("receive failed: ") + error.what();
      return club::IsTransientSocketError(error.ErrorCode());
    }
    if (n <= 0) {
      endReason_ = "the server closed the connection";
      return false;
    }
    s_->biRecv += n;
    s_->totalRecv += n + GameSocketClient::CallOverheadBytes;
    // A broken length prefix throws and ends the connection with its notice.
    const FrameAssembler::Step step = assembler.Advance(n);
    if (step == FrameAssembler::Step::HeaderComplete) {
      s_->recvBufferLength = assembler.BufferSize();
    } else if (step == FrameAssembler::Step::BodyComplete) {
      PacketPtr packet = s_->TakeRecvPacket();
      if (club::CryptoUtil::Enabled.load()) {
        auto plain = club::CryptoUtil::DecryptRange(assembler.Buffer(), assembler.BodyLength());
        if (!plain) {
          s_->ReturnRecv(std::move(packet));
          throw club::CryptoError("packet body of " + std::to_string(assembler.BodyLength()) +
                                  " bytes could not be deciphered");
        }
        packet->SetContent(*plain, 0, static_cast<int>(plain->size()));
      } else {
        packet->SetContent(assembler.Buffer(), 0, assembler.BodyLength());
      }
      s_->QueueReceived(std::move(packet), [this] { return Current(); });
    }
    return true;
  }

  bool SendStep() {
    if (sending_) {
      if (!transport_->Poll(0, SelectMode::SelectWrite)) return true;
      int n = 0;
      try {
        n = transport_->SocketSend(packet_->GetBuffer(), offset_, remaining_, 0);
      } catch (const club::SocketException& error) {
        NetDebugLog::Exception(std::string("SendDataException Error ") + error.what());
        endReason_ = std::string("send failed: ") + error.what();
        return club::IsTransientSocketError(error.ErrorCode());
      }
      if (n <= 0) {
        NetDebugLog::Warning("send ERROR sendLength = ");
        endReason_ = "nothing could be sent";
        return false;
      }
      s_->biSend += n;
      s_->totalSend += n + GameSocketClient::CallOverheadBytes;
      offset_ += n;
      remaining_ -= n;
      if (remaining_ > 0) return true;
      sending_ = false;
      s_->ReturnSend(std::move(packet_));
    }
    {
      const std::lock_guard lock(s_->sendMutex);
      if (s_->sendQueue.empty()) return true;
      packet_ = std::move(s_->sendQueue.front());
      s_->sendQueue.pop_front();
    }
    packet_->WriteLengthHeader();
    offset_ = 0;
    remaining_ = packet_->ContentLength() + FrameAssembler::HeaderSize;
    sending_ = true;
    return true;
  }

  std::shared_ptr<GameSocketClient::Shared> s_;
  std::shared_ptr<SocketBase> transport_;
  std::string endReason_ = "the connection ended";  // why the last step ended the connection
  HostResolver::Function resolver_;
  std::string host_;
  int port_;
  std::int32_t start_;
  std::optional<std::int32_t> connectedId_;
  std::stop_token stop_;

  // The frame being sent: its packet (whose buffer is the send buffer), offset and bytes left.
  bool sending_ = false;
  PacketPtr packet_;
  int offset_ = 0;
  int remaining_ = 0;
};

GameSocketClient::GameSocketClient(std::optional<std::int32_t> connectedMsgId,
                                   std::shared_ptr<club::SocketBase> transport)
    : NetConnectedMsgID(connectedMsgId),
      shared_(std::make_shared<Shared>()),
      transport_(std::move(transport)),
      resolver_(&HostResolver::Resolve) {
  {
    const std::lock_guard lock(shared_->recvMutex);
    shared_->recvPool.reserve(ReceivePoolSize);
    for (int i = 0; i < ReceivePoolSize; ++i)
      shared_->recvPool.push_back(std::make_unique<BitMemStream>(true));
  }
  const std::lock_guard lock(shared_->sendMutex);
  shared_->sendPool.reserve(SendPoolSize);
  for (int i = 0; i < SendPoolSize; ++i) shared_->sendPool.push_back(std::make_unique<BitMemStream>(false));
}

GameSocketClient::~GameSocketClient() {
  DestroyThread();
}

void GameSocketClient::HandlePacket(club::BitMemStream&) {}

void GameSocketClient::DisconnectServer() {
  DisconnectServer(DefaultDisconnectTimeoutMs);
}

void GameSocketClient::DisconnectServer(int timeoutMs) {
  {
    const std::lock_guard lock(shared_->socketMutex);
    if (!worker_) return;
    shared_->NextGeneration();
    worker_->thread.RequestStop();
    // Wakes a worker blocked in a connect or poll; the worker itself closes the descriptor.
    if (worker_->transport) worker_->transport->Shutdown();
  }
  // Waited for without any lock: the worker may need the socket lock to see its stop.
  bool finished = worker_->thread.Finished();
  if (!finished && timeoutMs > 0) {
    finished = worker_->thread.WaitFinished(std::chrono::milliseconds(timeoutMs));
    if (!finished) LogHook::Warning("Cannot exit working thread,abort it");
  }
  if (finished) FinishWorker();
}

void GameSocketClient::FinishWorker() {
  if (!worker_) return;
  worker_->thread.Release();
  if (worker_->transport) {
    try {
      worker_->transport->Close();
    } catch (const std::exception& error) {
      NetDebugLog::Exception(std::string("GameSOcketClient:Close ") + error.what());
    }
  }
  worker_.reset();
  shared_->ResetCounters();
}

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
  if (worker_) {
    if (!worker_->thread.Finished()) {
      LogHook::Error("GameSOcketClient:WorkingThread abort failed.");
      return false;
    }
    FinishWorker();
  }
  // Whatever the old worker queued before it ended belongs to the old connection.
  shared_->ReturnQueuedPackets();
  if (!transport_) {
    LogHook::Error("GameSOcketClient:ConnectServer without a transport");
    return false;
  }
  const std::lock_guard lock(shared_->socketMutex);
  const std::int32_t start = shared_->NextGeneration();
  auto worker = std::make_unique<Worker>();
  worker->transport = transport_;
  worker->thread = club::WorkerThread(
      "GameSocketClient " + host, [shared = shared_, transport = transport_, resolver = resolver_, host, port,
                                   start, connectedId = NetConnectedMsgID](std::stop_token stop) {
        ConnectionWorker(shared, transport, resolver, host, port, start, connectedId, std::move(stop)).Run();
      });
  worker_ = std::move(worker);
  return true;
}

bool GameSocketClient::IsConnected() {
  const std::lock_guard lock(shared_->socketMutex);
  return transport_ && transport_->IsConnected();
}

bool GameSocketClient::isAlive() const {
  return worker_ && !worker_->thread.Finished();
}

void GameSocketClient::ResetData() {
  shared_->ResetCounters();
}

void GameSocketClient::DestroyThread() {
  shared_->isDestroy = true;
  if (worker_) {
    {
      const std::lock_guard lock(shared_->socketMutex);
      shared_->NextGeneration();
      worker_->thread.RequestStop();
      if (worker_->transport) worker_->transport->Shutdown();
    }
    if (!worker_->thread.WaitFinished(std::chrono::milliseconds(DefaultDisconnectTimeoutMs))) {
      LogHook::Warning("Cannot exit working thread,abort it");
      // Still running: the reaper keeps the thread, the thread keeps what it uses, and it closes
      // its own socket as it ends.
      worker_->thread.Release();
      worker_.reset();
    } else {
      FinishWorker();
    }
  } else if (transport_) {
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

GameSocketClient::PacketPtr GameSocketClient::GetSendPacket() {
  PacketPtr packet;
  {
    const std::lock_guard lock(shared_->sendMutex);
    if (!shared_->sendPool.empty()) {
      packet = std::move(shared_->sendPool.back());
      shared_->sendPool.pop_back();
    }
  }
  if (!packet) {
    LogHook::Warning("m_TmpSendQueue is empty!");
    packet = std::make_unique<BitMemStream>(false);
  }
  if (packet->IsReading()) packet->SwitchMode();
  packet->Reset();
  return packet;
}

void GameSocketClient::ReturnSendPacket(PacketPtr packet) {
  shared_->ReturnSend(std::move(packet));
}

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
    const std::lock_guard lock(shared_->sendMutex);
    shared_->sendQueue.push_back(std::move(packet));
    return;
  }
  shared_->ReturnSend(std::move(packet));
  PostLocalMessage(NetMsgID::MSG_NetConnectFail_Notice);
}

int GameSocketClient::ProcessReceived() {
  int count = 0;
  while (true) {
    if (shared_->recvQueued.load(std::memory_order_acquire) == 0) break;
    PacketPtr packet;
    {
      const std::lock_guard lock(shared_->recvMutex);
      if (shared_->recvQueue.empty()) break;
      packet = std::move(shared_->recvQueue.front());
      shared_->recvQueue.pop_front();
      shared_->recvQueued.store(shared_->recvQueue.size(), std::memory_order_release);
    }
    // Back to the pool however the handler ends.
    struct ReturnToPool {
      Shared& shared;
      PacketPtr& packet;
      ~ReturnToPool() { shared.ReturnRecv(std::move(packet)); }
    } guard{*shared_, packet};
    HandlePacket(*packet);
    ++count;
  }
  return count;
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
int GameSocketClient::pollSeconds() const {
  return shared_->pollSeconds.load();
}
void GameSocketClient::SetPollSeconds(int microSeconds) {
  shared_->pollSeconds = microSeconds;
}

void GameSocketClient::SetResolver(club::HostResolver::Function resolver) {
  resolver_ = resolver ? std::move(resolver) : club::HostResolver::Function(&HostResolver::Resolve);
}

std::size_t GameSocketClient::ReceiveBufferLength() const {
  return shared_->recvBufferLength.load();
}

std::size_t GameSocketClient::ReceivePoolCount() const {
  const std::lock_guard lock(shared_->recvMutex);
  return shared_->recvPool.size();
}

std::size_t GameSocketClient::SendPoolCount() const {
  const std::lock_guard lock(shared_->sendMutex);
  return shared_->sendPool.size();
}

}  // namespace Tessor::Engine::QVNetwork
