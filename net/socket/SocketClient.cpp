#include "net/socket/SocketClient.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/LogHelper.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketError.h"
#include "platform/engine/Console.h"
#include "services/bi/BIBase.h"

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

void ReportMissingBuilder(std::int32_t id) {
  engine::Console::LogError(LogHelper::Format("SocketClient.funcMessageToBytes not implement : {0}", id));
}

}  // namespace

// The worker of one connection: resolve, connect, serve, end.
class SocketClient::ConnectionWorker {
 public:
  ConnectionWorker(std::shared_ptr<SocketClientCore> core, std::shared_ptr<SocketBase> transport,
                   HostResolver::Function resolver, std::string host, int port, std::int32_t start,
                   std::optional<std::int32_t> connectedId, std::stop_token stop)
      : c_(std::move(core)),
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
      if (Current()) LogHelper::Exception(std::string("Socket Error ") + error.what());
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
    return !stop_.stop_requested() && c_->generation.load() == start_ && !c_->isDestroy.load();
  }

  void Post(std::int32_t id) {
    if (Current()) c_->PostLocal(id, [this] { return Current(); });
  }

  void CloseTransport() {
    try {
      transport_->Close();
    } catch (const std::exception& error) {
      LogHelper::Exception(std::string("Socket Error ") + error.what());
    }
  }

  // The connection's own part of ResetData: the frame being sent goes back to its pool, the
  // assembler waits for a header, the counters restart.
  void ResetData() {
    sending_ = false;
    c_->ReturnSend(std::move(packet_));
    c_->assembler.Reset();
    c_->ResetCounters();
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
        resolver_, host_, std::chrono::milliseconds(SocketClient::ResolveTimeoutMs), stop_);
    if (!Current()) return false;
    switch (resolved.status) {
      case HostResolver::Status::Stopped:
        return false;
      case HostResolver::Status::TimedOut:
        LogHelper::Exception("GetHostAddressesAsync fail -> timeOut");
        // Without a notice a caller waiting for the connection would wait for ever.
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      case HostResolver::Status::Failed:
        LogHelper::Exception("Socket connect server fail DnsAndSocket ->" + resolved.error);
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      case HostResolver::Status::Done:
        break;
    }
    if (resolved.addresses.empty()) {
      LogHelper::Exception("Socket connect server fail -> 0");
      Post(NetMsgID::MSG_NetConnectFail_Notice);
      return false;
    }
    const club::IPAddress address = resolved.addresses.front();
    {
      const std::lock_guard lock(c_->socketMutex);
      // A stop that came while resolving must not leave a new socket behind.
      if (!Current()) return false;
      if (!transport_->RecreateSocket(address.AddressFamily())) {
        LogHelper::Exception("Socket connect server fail RecreateSocket");
        Post(NetMsgID::MSG_NetConnectFail_Notice);
        return false;
      }
    }
    try {
      if (port_ < 0 || port_ > 65535) throw std::out_of_range("port " + std::to_string(port_) + " out of range");
      club::IPEndPoint endPoint(address, port_);
      club::SocketConnectArgs args(endPoint);
      if (!transport_->ConnectAsync(args)) {
        LogHelper::Error("ConnectAsync false:" + endPoint.ToString());
        FailConnect();
        return false;
      }
      const bool completed = args.WaitCompleted(std::chrono::milliseconds(SocketClient::ConnectTimeoutMs), stop_);
      if (!Current()) {
        StopQuietly();
        return false;
      }
      if (!completed) {
        LogHelper::Error("ConnectAsync timeOut:" + endPoint.ToString());
        FailConnect();
        return false;
      }
      if (args.Error() != club::SocketError::Success) {
        LogHelper::Exception("Socket connect server fail -> " + std::string(club::SocketErrorName(args.Error())));
        LogHelper::ErrorFormat("Address: {0}, IPv4-Address:{1}, Port: {2}", address.ToString(),
                               address.MapToIPv4().ToString(), port_);
        LogHelper::ErrorFormat("SocketError ThreadId this: {0},  cur: {1}", start_, c_->generation.load());
        FailConnect();
        return false;
      }
    } catch (const std::exception& error) {
      if (!Current()) {
        StopQuietly();
        return false;
      }
      LogHelper::Exception(std::string("Socket connect server fail ConnectAsync ->") + error.what());
      FailConnect();
      return false;
    }
    if (connectedId_) {
      Post(*connectedId_);
    } else {
      LogHelper::Error("NetConnectedMsgID not has value");
    }
    return true;
  }

  void Serve() {
    const auto loopStart = std::chrono::steady_clock::now();
    while (true) {
      if (!Current()) {
        // Nobody else may close this worker's socket while it runs.
        StopQuietly();
        return;
      }
      const auto elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loopStart);
      transport_->Tick(elapsed.count());
      bool readable = false;
      try {
        readable = transport_->SocketPollRead();
        if (readable && !ReceiveStep()) {
          StopWithNotice();
          return;
        }
        if (!SendStep()) {
          StopWithNotice();
          return;
        }
        if (transport_->Poll(0, SelectMode::SelectError)) {
          if (Current()) LogHelper::Exception("This Socket has an error.  ");
          StopWithNotice();
          return;
        }
      } catch (const std::exception& error) {
        if (Current()) LogHelper::Exception(std::string("Socket Error ") + error.what());
        StopWithNotice();
        return;
      }
      if (!readable && !sending_) {
        try {
          c_->IdleWait(*transport_, SocketClient::IdleSleepMs, [this] { return Current(); });
        } catch (const std::exception& error) {
          if (Current()) LogHelper::Exception(error.what());
          StopQuietly();
          return;
        }
      }
    }
  }

  bool ReceiveStep() {
    FrameAssembler& assembler = c_->assembler;
    int n = 0;
    try {
      n = transport_->SocketReceive(assembler.Buffer(), assembler.Offset(), assembler.Remaining(), 0);
    } catch (const club::SocketException& error) {
      LogHelper::Exception(std::string("RecvDataException Error ") + error.what());
      return club::IsTransientSocketError(error.ErrorCode());
    }
    if (n < 1) {
      LogHelper::Warning("disconnect recv len <= 0");
      return false;
    }
    c_->biRecv += n;
    c_->totalRecv += n + SocketClient::CallOverheadBytes;
    // A length prefix outside 1 to 16 MiB throws and ends the connection with its notice.
    const FrameAssembler::Step step = assembler.Advance(n);
    if (step == FrameAssembler::Step::HeaderComplete) {
      c_->recvBufferLength = assembler.BufferSize();
    } else if (step == FrameAssembler::Step::BodyComplete) {
      PacketPtr packet = c_->TakeRecvPacket();
      packet->SetContent(assembler.Buffer(), 0, assembler.BodyLength());
      c_->QueueReceived(std::move(packet), [this] { return Current(); });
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
        LogHelper::Exception(std::string("SendDataException Error ") + error.what());
        return club::IsTransientSocketError(error.ErrorCode());
      }
      if (n < 1) {
        LogHelper::Warning("send ERROR sendLength = ");
        return false;
      }
      c_->biSend += n;
      c_->totalSend += n + SocketClient::CallOverheadBytes;
      offset_ += n;
      remaining_ -= n;
      if (remaining_ > 0) return true;
      sending_ = false;
      c_->ReturnSend(std::move(packet_));
    }
    {
      const std::lock_guard lock(c_->sendMutex);
      if (c_->sendQueue.empty()) return true;
      packet_ = std::move(c_->sendQueue.front());
      c_->sendQueue.pop_front();
    }
    packet_->WriteLengthHeader();
    offset_ = 0;
    remaining_ = packet_->ContentLength() + FrameAssembler::HeaderSize;
    sending_ = true;
    return true;
  }

  std::shared_ptr<SocketClientCore> c_;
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

SocketClient::SocketClient()
    : core_(std::make_shared<SocketClientCore>(0, 0, SocketClientCore::NoticeSource{&funcMessageToBytes,
                                                                                    &ReportMissingBuilder},
                                               SendPoolKeep)),
      resolver_(&HostResolver::Resolve) {}

SocketClient::SocketClient(std::optional<std::int32_t> connectedId, std::shared_ptr<club::SocketBase> transport)
    : NetConnectedMsgID(connectedId),
      core_(std::make_shared<SocketClientCore>(
          ReceivePoolSize, SendPoolSize,
          SocketClientCore::NoticeSource{&funcMessageToBytes, &ReportMissingBuilder}, SendPoolKeep)),
      transport_(std::move(transport)),
      resolver_(&HostResolver::Resolve) {}

SocketClient::~SocketClient() {
  core_->isDestroy = true;
  if (!worker_) return;
  worker_->RequestStop(*core_);
  if (worker_->WaitFinished(std::chrono::milliseconds(DefaultDisconnectTimeoutMs))) {
    FinishWorker();
  } else {
    // Still running: the reaper keeps the thread, the thread keeps the core and the transport,
    // and it closes its own socket as it ends.
    worker_->HandOff();
    worker_.reset();
  }
}

bool SocketClient::HandlePacket(club::BitMemStream&) {
  return false;
}

void SocketClient::DisconnectServer() {
  DisconnectServer(DefaultDisconnectTimeoutMs);
}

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
  club::BIBase::SetConnectedAddress(host);
  SetAddress(host, port);
  ReturnQueuedPackets();
  DisconnectServer();
  if (worker_) {
    if (!worker_->Finished()) {
      LogHelper::Error("WorkingThread abort failed.");
      return false;
    }
    FinishWorker();
  }
  // Whatever the old worker queued before it ended belongs to the old connection.
  ReturnQueuedPackets();
  if (!transport_) {
    LogHelper::Error("SocketClient.ConnectServer without a transport");
    return false;
  }
  const std::lock_guard lock(core_->socketMutex);
  const std::int32_t start = core_->NextGeneration();
  worker_ = std::make_unique<SocketWorker>(
      transport_, "SocketClient " + host,
      [core = core_, transport = transport_, resolver = resolver_, host, port, start,
       connectedId = NetConnectedMsgID](std::stop_token stop) {
        ConnectionWorker(core, transport, resolver, host, port, start, connectedId, std::move(stop)).Run();
      });
  return true;
}

bool SocketClient::IsConnected() {
  const std::lock_guard lock(core_->socketMutex);
  return transport_ && transport_->IsConnected();
}

bool SocketClient::isAlive() const {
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
  if (!FrameAssembler::IsValidBodyLength(length)) {
    LogHelper::Error("SocketClient.SendPacket refused a frame body of " + std::to_string(length) + " bytes (1.." +
                     std::to_string(FrameAssembler::MaxBodyLength) + ")");
    core_->ReturnSend(std::move(packet));
    return;
  }
  if (isAlive()) {
    const std::lock_guard lock(core_->sendMutex);
    core_->sendQueue.push_back(std::move(packet));
    return;
  }
  LogHelper::Exception("SendSockMsg failed,Socket has not connected yet.");
  core_->ReturnSend(std::move(packet));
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
