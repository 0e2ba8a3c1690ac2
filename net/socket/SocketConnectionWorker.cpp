#include "net/socket/SocketConnectionWorker.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/crypto/CryptoUtil.h"
#include "core/log/FailureNotice.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketError.h"
#include "platform/engine/Utf8.h"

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

// What the client's ResetData does for the connection's own state: the frames taken for sending go
// back to their pool, the assembler waits for a header, the counters restart.
void SocketConnectionWorker::ResetData() {
  for (auto& packet : outgoing_) s_->ReturnSend(std::move(packet));
  outgoing_.clear();
  offset_ = 0;
  s_->assembler.Reset();
  s_->ResetCounters();
}

void SocketConnectionWorker::StopQuietly() {
  CloseTransport();
  ResetData();
}

// A script picks the host: a long one is echoed by its start, here and in the reasons that repeat it.
std::string SocketConnectionWorker::Where() const {
  return engine::Excerpt(host_) + ":" + std::to_string(port_);
}

void SocketConnectionWorker::TellConnectFailure(std::string_view reason) const {
  if (Current()) {
    club::FailureNotice::Report("the game server " + Where() + " cannot be reached", engine::Excerpt(reason));
  }
}

void SocketConnectionWorker::StopWithNotice(std::string_view reason) {
  if (Current()) {
    club::FailureNotice::Report("the connection to the game server " + Where() + " is lost",
                                engine::Excerpt(reason));
  }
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
  // Since when the passes could neither read nor write while a frame waits (none: they could).
  std::optional<std::chrono::steady_clock::time_point> stalledSince;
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
      club::SocketReadiness ready;
      if (style_.tickTransport) {
        // A ticked transport answers for itself; write room and errors are asked after the read.
        ready.readable = transport_->SocketPollRead();
      } else if (stalledSince && std::chrono::steady_clock::now() - *stalledSince > StalledSpin) {
        // A frame has waited for room a while with nothing to read: wait for either instead of
        // asking again at once, which would keep a core busy for as long as the peer takes no
        // bytes (a stop wakes this wait, as it does the idle one).
        ready = transport_->PollReadiness(std::max(wait, RoomWaitMicroSeconds), true);
        if (!Current()) {
          StopQuietly();
          return;
        }
      } else {
        // One wait for everything; write room only while a frame waits.
        ready = transport_->PollReadiness(wait, SendWaiting());
      }
      readable = ready.readable;
      if (readable || ready.writable || !SendWaiting()) {
        stalledSince.reset();
      } else if (!stalledSince) {
        stalledSince = std::chrono::steady_clock::now();
      }
      if (readable && !ReceiveStep()) {
        StopWithNotice(endReason_);
        return;
      }
      if (style_.tickTransport) ready.writable = !outgoing_.empty() && transport_->Poll(0, SelectMode::SelectWrite);
      if (!SendStep(ready.writable)) {
        StopWithNotice(endReason_);
        return;
      }
      if (style_.tickTransport) ready.error = transport_->Poll(wait, SelectMode::SelectError);
      if (ready.error) {
        if (Current()) LoopError(style_.socketErrorLine);
        StopWithNotice("the socket reports an error");
        return;
      }
    } catch (const std::exception& error) {
      if (Current()) LoopError(std::string("Socket Error ") + error.what());
      StopWithNotice(error.what());
      return;
    }
    if (!readable && outgoing_.empty() && !IdleWait()) {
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

bool SocketConnectionWorker::SendWaiting() {
  return !outgoing_.empty() || s_->sendQueued.load() > 0;
}

// One read of whatever is available, as much as the buffer has room for (short of a large frame's
// end): every frame it completes is cut and queued, in their order, under one lock (frames that
// stream in back to back cost one call for many).
bool SocketConnectionWorker::ReceiveStep() {
  FrameAssembler& assembler = s_->assembler;
  int n = 0;
  try {
    // A large frame under way is read up to its end and the next length prefix only: bytes after
    // it would have to be moved to the front of the buffer once it is cut.
    const int frameRest = assembler.FrameReadSize();
    const int size = frameRest >= LargeFrameReadBytes ? frameRest : static_cast<int>(assembler.Space().size());
    n = transport_->SocketReceive(assembler.Buffer(), assembler.Filled(), size, 0);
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
  assembler.Fill(n);
  // The frames of one read are queued together once cut; a broken length prefix or body throws
  // and ends the connection with its notice, after the frames before it.
  struct QueueOnExit {
    SocketConnectionWorker& worker;
    ~QueueOnExit() { worker.s_->QueueReceived(worker.received_, [this] { return worker.Current(); }); }
  } queue{*this};
  while (const auto body = assembler.NextBody()) {
    s_->recvBufferLength = assembler.BufferSize();
    received_.push_back(TakeBody(*body));
  }
  s_->recvBufferLength = assembler.BufferSize();
  return true;
}

SocketClientCore::PacketPtr SocketConnectionWorker::TakeBody(std::span<const std::uint8_t> body) {
  SocketClientCore::PacketPtr packet;
  if (style_.decipher && club::CryptoUtil::Enabled.load()) {
    const auto plain = club::CryptoUtil::DecryptRange(body, static_cast<int>(body.size()));
    if (!plain) {
      throw club::CryptoError("packet body of " + std::to_string(body.size()) + " bytes could not be deciphered");
    }
    packet = s_->TakeRecvPacketWith(*plain);
  } else {
    packet = s_->TakeRecvPacketFrom(s_->assembler, body);
  }
  return packet;
}

bool SocketConnectionWorker::SendStep(bool writable) {
  if (s_->sendQueued.load() > 0) {
    const std::lock_guard lock(s_->sendMutex);
    while (!s_->sendQueue.empty()) {
      outgoing_.push_back(std::move(s_->sendQueue.front()));
      s_->sendQueue.pop_front();
      outgoing_.back()->WriteLengthHeader();
    }
    s_->sendQueued.store(0);
  }
  if (!writable || outgoing_.empty()) return true;
  pieces_.clear();
  for (const auto& packet : outgoing_) {
    const auto length = static_cast<std::size_t>(packet->ContentLength() + FrameAssembler::HeaderSize);
    const std::size_t skip = pieces_.empty() ? static_cast<std::size_t>(offset_) : 0;
    pieces_.emplace_back(packet->GetBuffer().data() + skip, length - skip);
  }
  int n = 0;
  try {
    n = transport_->SocketSendGather(pieces_);
  } catch (const club::SocketException& error) {
    style_.exception(std::string("SendDataException Error ") + error.what());
    endReason_ = std::string("send failed: ") + error.what();
    return club::IsTransientSocketError(error.ErrorCode());
  }
  if (n == 0) return true;
  if (n < 0) {
    style_.warning("send ERROR sendLength = ");
    endReason_ = "nothing could be sent";
    return false;
  }
  s_->biSend += n;
  s_->totalSend += n + CallOverheadBytes;
  // Sent frames back to their pool; the rest waits, the first one perhaps in part.
  std::size_t left = static_cast<std::size_t>(n);
  for (std::size_t piece = 0; left > 0 && piece < pieces_.size(); ++piece) {
    if (left < pieces_[piece].size()) {
      offset_ += static_cast<int>(left);
      break;
    }
    left -= pieces_[piece].size();
    offset_ = 0;
    sent_.push_back(std::move(outgoing_.front()));
    outgoing_.pop_front();
  }
  s_->ReturnSend(sent_);
  return true;
}

}  // namespace Tessor::Engine::QVNetwork
