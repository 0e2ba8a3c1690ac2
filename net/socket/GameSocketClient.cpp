#include "net/socket/GameSocketClient.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "core/CryptoUtil.h"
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

namespace {

void ReportMissingBuilder(std::int32_t id) {
  LogHook::Warning("SocketClient.funcMessageToBytes not implement:" + std::to_string(id));
}

}  // namespace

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
        StopWithNotice();
      } else {
        FailConnect();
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

  void StopWithNotice() {
    CloseTransport();
    Post(NetMsgID::MSG_NetDisconnected_Notice);
    ResetData();
  }

  void FailConnect() {
    CloseTransport();
    ResetData();
    Post(NetMsgID::MSG_NetConnectFail_Notice);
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
        // A caller waiting for its first sign-in must hear of this too.
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      case HostResolver::Status::Failed:
        NetDebugLog::Log("Socket connect server fail DnsAndSocket ->" + resolved.error);
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      case HostResolver::Status::Done:
        break;
    }
    if (resolved.addresses.empty()) {
      NetDebugLog::Log("Socket connect server fail -> 0");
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
        FailConnect();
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
        FailConnect();
        return false;
      }
      if (args.Error() != club::SocketError::Success) {
        NetDebugLog::Log("Socket connect server fail -> " + std::string(club::SocketErrorName(args.Error())));
        NetDebugLog::Warning("Address: " + address.ToString() + ", IPv4-Address:" +
                             address.MapToIPv4().ToString() + ", Port: " + std::to_string(port_));
        NetDebugLog::Warning("SocketError ThreadId this: " + std::to_string(start_) +
                             ",  cur: " + std::to_string(s_->generation.load()));
        FailConnect();
        return false;
      }
    } catch (const std::exception& error) {
      if (!Current()) {
        StopQuietly();
        return false;
      }
      NetDebugLog::Log(std::string("Socket connect server fail ConnectAsync ->") + error.what());
      FailConnect();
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
          StopWithNotice();
          return;
        }
        if (!SendStep()) {
          StopWithNotice();
          return;
        }
        if (transport_->Poll(wait, SelectMode::SelectError)) {
          if (Current()) LogHook::Error("GameSOcketClient:This Socket has an error.");
          StopWithNotice();
          return;
        }
      } catch (const std::exception& error) {
        if (Current()) LogHook::Error(std::string("GameSOcketClient:Socket Error ") + error.what());
        StopWithNotice();
        return;
      }
      if (!readable && !sending_ && !IdleWait()) {
        StopQuietly();
        return;
      }
    }
  }

  // The idle pause (see SocketClientCore::IdleWait). False after a failure, which ends the worker
  // quietly.
  bool IdleWait() {
    try {
      s_->IdleWait(*transport_, GameSocketClient::IdleSleepMs, [this] { return Current(); });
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
      return club::IsTransientSocketError(error.ErrorCode());
    }
    if (n <= 0) return false;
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
        return club::IsTransientSocketError(error.ErrorCode());
      }
      if (n <= 0) {
        NetDebugLog::Warning("send ERROR sendLength = ");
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
      shared_(std::make_shared<Shared>(ReceivePoolSize, SendPoolSize,
                                       Shared::NoticeSource{&funcMessageToBytes, &ReportMissingBuilder})),
      transport_(std::move(transport)),
      resolver_(&HostResolver::Resolve) {}

GameSocketClient::~GameSocketClient() {
  DestroyThread();
}

void GameSocketClient::HandlePacket(club::BitMemStream&) {}

void GameSocketClient::DisconnectServer() {
  DisconnectServer(DefaultDisconnectTimeoutMs);
}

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

void GameSocketClient::FinishWorker() {
  if (!worker_) return;
  worker_->Finish("GameSOcketClient:Close ");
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
    if (!worker_->Finished()) {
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
  worker_ = std::make_unique<Worker>(
      transport_, "GameSocketClient " + host,
      [shared = shared_, transport = transport_, resolver = resolver_, host, port, start,
       connectedId = NetConnectedMsgID](std::stop_token stop) {
        ConnectionWorker(shared, transport, resolver, host, port, start, connectedId, std::move(stop)).Run();
      });
  return true;
}

bool GameSocketClient::IsConnected() {
  const std::lock_guard lock(shared_->socketMutex);
  return transport_ && transport_->IsConnected();
}

bool GameSocketClient::isAlive() const {
  return worker_ && !worker_->Finished();
}

void GameSocketClient::ResetData() {
  shared_->ResetCounters();
}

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
  return shared_->TakeSendPacket();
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
  return shared_->Drain([this](BitMemStream& packet) { HandlePacket(packet); });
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
  return shared_->ReceivePoolCount();
}

std::size_t GameSocketClient::SendPoolCount() const {
  return shared_->SendPoolCount();
}

}  // namespace Tessor::Engine::QVNetwork
