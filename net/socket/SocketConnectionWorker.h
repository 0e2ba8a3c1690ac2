#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <deque>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "net/socket/HostResolver.h"
#include "net/socket/SocketBase.h"
#include "net/socket/SocketClientCore.h"

namespace Tessor::Engine::QVNetwork {

// How one kind of socket client runs its worker: where each kind of line goes and with which
// texts, and the few steps that differ between the clients.
struct SocketWorkerStyle {
  using Line = void (*)(std::string_view text);
  // The connect phase's failures (resolve, socket, connect error).
  Line log;
  // Caught socket failures of the steps and of the close.
  Line exception;
  // Failed sends and receives.
  Line warning;
  // Connects that did not start or finish, and their details.
  Line error;
  // Whatever ends the serving loop: "<prefix>Socket Error " and the socket error line.
  Line loopError;
  std::string_view prefix;
  std::string_view socketErrorLine;
  std::string_view closeLabel;
  // Tick the transport's clock and ask it whether data can be read (else poll it for reading).
  bool tickTransport = false;
  // Decipher received bodies while the packet cipher is on.
  bool decipher = false;
  // Write a warning when a receive gives no bytes.
  bool warnEmptyReceive = false;
};

// The worker of one connection: resolve (at most 1000 ms), connect (at most 3000 ms), then serve
// until the stream breaks or the worker is stopped. It re-checks the generation after every wait,
// closes its own socket and resets its own state as it ends, and posts nothing once stopped.
class SocketConnectionWorker {
 public:
  static constexpr int ResolveTimeoutMs = 1000;
  static constexpr int ConnectTimeoutMs = 3000;
  static constexpr int IdleSleepMs = 10;
  // Traffic counters add this much per successful send or receive call.
  static constexpr int CallOverheadBytes = 40;
  // While a frame waits and the socket takes nothing, the worker asks again at once for this long
  // (room comes back within microseconds while the peer reads), then waits for room or data at
  // most RoomWaitMicroSeconds at a time.
  static constexpr std::chrono::microseconds StalledSpin{200};
  static constexpr int RoomWaitMicroSeconds = 1000;
  // A frame with at least this many bytes still to come is read up to its end, not beyond.
  static constexpr int LargeFrameReadBytes = 8192;

  SocketConnectionWorker(const SocketWorkerStyle& style, std::shared_ptr<SocketClientCore> core,
                         std::shared_ptr<club::SocketBase> transport, club::HostResolver::Function resolver,
                         std::string host, int port, std::int32_t start, std::optional<std::int32_t> connectedId,
                         std::stop_token stop);

  void Run();

  // Starts the worker of a new connection on a thread of its own, under the core's socket lock
  // and with a fresh generation. The thread keeps the core and the transport alive.
  static std::unique_ptr<SocketWorker> Start(const SocketWorkerStyle& style, std::string threadName,
                                             std::shared_ptr<SocketClientCore> core,
                                             std::shared_ptr<club::SocketBase> transport,
                                             club::HostResolver::Function resolver, std::string host, int port,
                                             std::optional<std::int32_t> connectedId);

 private:
  bool Current() const;
  void Post(std::int32_t id);
  void CloseTransport();
  void ResetData();
  void StopQuietly();
  // The connection ended or could not be made; the reason goes into one failure line.
  void StopWithNotice(std::string_view reason);
  void FailConnect(std::string_view reason);
  void TellConnectFailure(std::string_view reason) const;
  std::string Where() const;
  bool Connect();
  void Serve();
  bool IdleWait();
  // Whether a frame waits to be written (in flight or queued).
  bool SendWaiting();
  bool ReceiveStep();
  // Takes the queued frames; writes what it can of them when writable.
  bool SendStep(bool writable);
  // A receive packet holding the body (deciphered when the style asks for it).
  SocketClientCore::PacketPtr TakeBody(std::span<const std::uint8_t> body);
  void LoopError(std::string_view text) const;

  const SocketWorkerStyle& style_;
  std::shared_ptr<SocketClientCore> s_;
  std::shared_ptr<club::SocketBase> transport_;
  club::HostResolver::Function resolver_;
  std::string host_;
  int port_;
  std::int32_t start_;
  std::optional<std::int32_t> connectedId_;
  std::stop_token stop_;
  // The poll wait of this connection (a later change serves the next one).
  const int pollWait_;

  // The frames taken for sending, oldest first (each packet's buffer holds its frame), and how much
  // of the first has been sent.
  std::deque<SocketClientCore::PacketPtr> outgoing_;
  int offset_ = 0;
  // The frames cut from one read, queued together (reused).
  std::vector<SocketClientCore::PacketPtr> received_;
  // The frames one write finished, back to their pool together (reused).
  std::vector<SocketClientCore::PacketPtr> sent_;
  // The pieces of one gathered write (reused).
  std::vector<std::span<const std::uint8_t>> pieces_;
  std::string endReason_ = "the connection ended";  // why the last step ended the connection
};

}  // namespace Tessor::Engine::QVNetwork
