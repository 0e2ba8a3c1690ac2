#include "net/socket/SocketConnectionWorker.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/CryptoUtil.h"
#include "core/FailureNotice.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketError.h"

namespace Tessor::Engine::QVNetwork {

using club::FrameAssembler;
using club::HostResolver;
using club::NetMsgID;
using club::SelectMode;

SocketConnectionWorker::SocketConnectionWorker(const SocketWorkerStyle& style, std::shared_ptr<SocketClientCore> core,
                                               std::shared_ptr<club::SocketBase> transport,
                                               HostResolver::Function resolver, std::string host, int port,
                                               std::int32_t start, std::optional<std::int32_t> connectedId,
                                               std::stop_token stop)
    : style_(style),
      s_(std::move(core)),
      transport_(std::move(transport)),
      resolver_(std::move(resolver)),
      host_(std::move(host)),
      port_(port),
      start_(start),
      connectedId_(connectedId),
      stop_(std::move(stop)),
      pollWait_(s_->pollSeconds.load()) {}

std::unique_ptr<SocketWorker> SocketConnectionWorker::Start(const SocketWorkerStyle& style, std::string threadName,
                                                           std::shared_ptr<SocketClientCore> core,
                                                           std::shared_ptr<club::SocketBase> transport,
                                                           HostResolver::Function resolver, std::string host,
                                                           int port, std::optional<std::int32_t> connectedId) {
  const std::lock_guard lock(core->socketMutex);
  const std::int32_t start = core->NextGeneration();
  return std::make_unique<SocketWorker>(
      transport, std::move(threadName),
      [&style, core, transport, resolver = std::move(resolver), host = std::move(host), port, start,
       connectedId](std::stop_token stop) {
        SocketConnectionWorker(style, core, transport, resolver, host, port, start, connectedId, std::move(stop))
            .Run();
      });
}

void SocketConnectionWorker::Run() {
  bool connected = false;
  try {
    if (!Connect()) return;
    connected = true;
    Serve();
  } catch (const std::exception& error) {
    // Whatever escaped the steps' own handling still ends the connection with its notice.
    if (Current()) LoopError(std::string("Socket Error ") + error.what());
    if (connected) {
      StopWithNotice(error.what());
    } else {
      FailConnect(error.what());
    }
  }
}

void SocketConnectionWorker::LoopError(std::string_view text) const {
  style_.loopError(std::string(style_.prefix) + std::string(text));
}

// Not stopped on purpose: same generation, no stop request, client not destroyed.
bool SocketConnectionWorker::Current() const {
  return !stop_.stop_requested() && s_->generation.load() == start_ && !s_->isDestroy.load();
}

void SocketConnectionWorker::Post(std::int32_t id) {
  if (Current()) s_->PostLocal(id, [this] { return Current(); });
}

void SocketConnectionWorker::CloseTransport() {
  try {
    transport_->Close();
  } catch (const std::exception& error) {
    style_.exception(std::string(style_.closeLabel) + error.what());
  }
}

// What the client's ResetData does for the connection's own state: the frame being sent goes back
// to its pool, the assembler waits for a header, the counters restart.
void SocketConnectionWorker::ResetData() {
  sending_ = false;
  s_->ReturnSend(std::move(packet_));
  s_->assembler.Reset();
  s_->ResetCounters();
}

void SocketConnectionWorker::StopQuietly() {
  CloseTransport();
  ResetData();
}

std::string SocketConnectionWorker::Where() const { return host_ + ":" + std::to_string(port_); }

void SocketConnectionWorker::TellConnectFailure(std::string_view reason) const {
  if (Current()) club::FailureNotice::Report("the game server " + Where() + " cannot be reached", reason);
}

void SocketConnectionWorker::StopWithNotice(std::string_view reason) {
  if (Current()) club::FailureNotice::Report("the connection to the game server " + Where() + " is lost", reason);
  CloseTransport();
  Post(NetMsgID::MSG_NetDisconnected_Notice);
  ResetData();
}

void SocketConnectionWorker::FailConnect(std::string_view reason) {
  TellConnectFailure(reason);
  CloseTransport();
  ResetData();
  Post(NetMsgID::MSG_NetConnectFail_Notice);
}

bool SocketConnectionWorker::Connect() {
  const HostResolver::Outcome resolved =
      HostResolver::ResolveWithin(resolver_, host_, std::chrono::milliseconds(ResolveTimeoutMs), stop_);
  if (!Current()) return false;
  switch (resolved.status) {
    case HostResolver::Status::Stopped:
      return false;
    case HostResolver::Status::TimedOut:
      style_.log("GetHostAddressesAsync fail -> timeOut");
      TellConnectFailure("the name lookup timed out");
      // A caller waiting for the connection must hear of this too.
      Post(NetMsgID::MSG_NetConnectFail_Notice);
      return false;
    case HostResolver::Status::Failed:
      style_.log("Socket connect server fail DnsAndSocket ->" + resolved.error);
      TellConnectFailure("the name lookup failed: " + resolved.error);
      Post(NetMsgID::MSG_NetConnectFail_Notice);
      return false;
    case HostResolver::Status::Done:
      break;
  }
  if (resolved.addresses.empty()) {
    style_.log("Socket connect server fail -> 0");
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
      style_.log("Socket connect server fail RecreateSocket");
      TellConnectFailure("no socket could be made");
      Post(NetMsgID::MSG_NetConnectFail_Notice);
      return false;
    }
  }
  try {
    if (port_ < 0 || port_ > 65535) throw std::out_of_range("port " + std::to_string(port_) + " out of range");
    club::IPEndPoint endPoint(address, port_);
    club::SocketConnectArgs args(endPoint);
    if (!transport_->ConnectAsync(args)) {
      style_.error("ConnectAsync false:" + endPoint.ToString());
      FailConnect("the connect call was refused");
      return false;
    }
    const bool completed = args.WaitCompleted(std::chrono::milliseconds(ConnectTimeoutMs), stop_);
    if (!Current()) {
      StopQuietly();
      return false;
    }
    if (!completed) {
      style_.error("ConnectAsync timeOut:" + endPoint.ToString());
      FailConnect("no answer within " + std::to_string(ConnectTimeoutMs) + " ms");
      return false;
    }
    if (args.Error() != club::SocketError::Success) {
      style_.log("Socket connect server fail -> " + std::string(club::SocketErrorName(args.Error())));
      style_.error("Address: " + address.ToString() + ", IPv4-Address:" + address.MapToIPv4().ToString() +
                   ", Port: " + std::to_string(port_));
      style_.error("SocketError ThreadId this: " + std::to_string(start_) +
                   ",  cur: " + std::to_string(s_->generation.load()));
      FailConnect(club::SocketErrorName(args.Error()));
      return false;
    }
  } catch (const std::exception& error) {
    if (!Current()) {
      StopQuietly();
      return false;
    }
    style_.log(std::string("Socket connect server fail ConnectAsync ->") + error.what());
    FailConnect(error.what());
    return false;
  }
  if (connectedId_) {
    Post(*connectedId_);
  } else {
    style_.error("NetConnectedMsgID not has value");
  }
  return true;
}

void SocketConnectionWorker::Serve() {
  const auto loopStart = std::chrono::steady_clock::now();
  while (true) {
    if (!Current()) {
      // Nobody else may close this worker's socket while it runs.
      StopQuietly();
      return;
    }
    if (style_.tickTransport) {
      // The transports catch their own failures here.
      transport_->Tick(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loopStart).count());
    }
    bool readable = false;
    try {
      const int wait = pollWait_;
      readable = style_.tickTransport ? transport_->SocketPollRead() : transport_->Poll(wait, SelectMode::SelectRead);
      if (readable && !ReceiveStep()) {
        StopWithNotice(endReason_);
        return;
      }
      if (!SendStep()) {
        StopWithNotice(endReason_);
        return;
      }
      if (transport_->Poll(wait, SelectMode::SelectError)) {
        if (Current()) LoopError(style_.socketErrorLine);
        StopWithNotice("the socket reports an error");
        return;
      }
    } catch (const std::exception& error) {
      if (Current()) LoopError(std::string("Socket Error ") + error.what());
      StopWithNotice(error.what());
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
bool SocketConnectionWorker::IdleWait() {
  try {
    s_->IdleWait(*transport_, IdleSleepMs, [this] { return Current(); });
    return true;
  } catch (const std::exception& error) {
    if (Current()) LoopError(std::string("Socket Error ") + error.what());
    return false;
  }
}

bool SocketConnectionWorker::ReceiveStep() {
  FrameAssembler& assembler = s_->assembler;
  int n = 0;
  try {
    n = transport_->SocketReceive(assembler.Buffer(), assembler.Offset(), assembler.Remaining(), 0);
  } catch (const club::SocketException& error) {
    style_.exception(std::string("RecvDataException Error ") + error.what());
    endReason_ = std::string("receive failed: ") + error.what();
    return club::IsTransientSocketError(error.ErrorCode());
  }
  if (n <= 0) {
    if (style_.warnEmptyReceive) style_.warning("disconnect recv len <= 0");
    endReason_ = "the server closed the connection";
    return false;
  }
  s_->biRecv += n;
  s_->totalRecv += n + CallOverheadBytes;
  // A broken length prefix throws and ends the connection with its notice.
  const FrameAssembler::Step step = assembler.Advance(n);
  if (step == FrameAssembler::Step::HeaderComplete) {
    s_->recvBufferLength = assembler.BufferSize();
  } else if (step == FrameAssembler::Step::BodyComplete) {
    SocketClientCore::PacketPtr packet = s_->TakeRecvPacket();
    if (style_.decipher && club::CryptoUtil::Enabled.load()) {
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

bool SocketConnectionWorker::SendStep() {
  if (sending_) {
    if (!transport_->Poll(0, SelectMode::SelectWrite)) return true;
    int n = 0;
    try {
      n = transport_->SocketSend(packet_->GetBuffer(), offset_, remaining_, 0);
    } catch (const club::SocketException& error) {
      style_.exception(std::string("SendDataException Error ") + error.what());
      endReason_ = std::string("send failed: ") + error.what();
      return club::IsTransientSocketError(error.ErrorCode());
    }
    if (n <= 0) {
      style_.warning("send ERROR sendLength = ");
      endReason_ = "nothing could be sent";
      return false;
    }
    s_->biSend += n;
    s_->totalSend += n + CallOverheadBytes;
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

}  // namespace Tessor::Engine::QVNetwork
