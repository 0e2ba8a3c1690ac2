#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "net/socket/BitMemStream.h"
#include "net/socket/HostResolver.h"
#include "net/socket/SocketBase.h"
#include "net/socket/SocketClientCore.h"
#include "net/socket/SocketConnectionWorker.h"

namespace Tessor::Engine::QVNetwork {

// One TCP connection to the game server and the worker thread that serves it. The worker
// resolves, connects, writes queued frames, reads and deciphers incoming ones and queues them,
// with the local notices (connected, connect failed, disconnected), for the main thread, which
// drains them through HandlePacket once per frame.
//
// Stopping is cooperative: DisconnectServer raises the connection generation, requests the
// worker's stop and shuts the socket down to wake it, then waits for it without holding any lock
// the worker needs. The worker re-checks the generation after every wait and after taking the
// socket lock, closes its own socket and resets its own state as it ends, and posts nothing once it
// has been stopped. A worker that does not end in time is left to end on its own (ConnectServer
// refuses until it has); a client destroyed meanwhile hands it to the ThreadReaper, and the state
// it uses lives as long as it does.
class GameSocketClient {
 public:
  using Bytes = SocketClientCore::Bytes;
  using PacketPtr = SocketClientCore::PacketPtr;
  using MessageToBytes = SocketClientCore::MessageToBytes;
  using MessageToBytesHook = SocketClientCore::MessageToBytesHook;

  // The process-wide builder of local notice bodies (id in, envelope bytes out); the start-up
  // installs NetEnvelope::LocalNotice.
  static MessageToBytesHook funcMessageToBytes;

  // Records the host of every connect for the analytics events' base data; installed at start-up.
  // Main thread only.
  static inline std::function<void(const std::string& host)> recordConnectedAddress;

  static constexpr int ReceivePoolSize = 200;
  static constexpr int SendPoolSize = 20;
  static constexpr int ResolveTimeoutMs = SocketConnectionWorker::ResolveTimeoutMs;
  static constexpr int ConnectTimeoutMs = SocketConnectionWorker::ConnectTimeoutMs;
  static constexpr int IdleSleepMs = SocketConnectionWorker::IdleSleepMs;
  static constexpr int DefaultDisconnectTimeoutMs = 1000;
  // Traffic counters add this much per successful send or receive call.
  static constexpr int CallOverheadBytes = SocketConnectionWorker::CallOverheadBytes;

  // connectedMsgId is posted as a local notice when a connect succeeds.
  GameSocketClient(std::optional<std::int32_t> connectedMsgId, std::shared_ptr<club::SocketBase> transport);
  GameSocketClient(const GameSocketClient&) = delete;
  GameSocketClient& operator=(const GameSocketClient&) = delete;
  // DestroyThread.
  virtual ~GameSocketClient();

  // Stops the worker, waiting at most timeoutMs for it to end (0: not at all).
  virtual void DisconnectServer(int timeoutMs);
  // One received packet, on the main thread. Here it does nothing.
  virtual void HandlePacket(club::BitMemStream& packet);
  // DisconnectServer(1000).
  virtual void DisconnectServer();

  // Starts a new connection; false when the old worker is still running after the stop.
  bool ConnectServer(const std::string& host, int port);
  // What the transport reports, under the socket lock.
  bool IsConnected();
  // A worker exists and is still running.
  bool isAlive() const;
  // Counters to zero. The receive and send state belong to the running worker, which resets them
  // (and returns the packet it was sending to its pool) as it ends.
  void ResetData();
  // Ends the client for good: stops the worker, closes and forgets the transport.
  void DestroyThread();

  int GetTotalRecvLength() const;
  int GetTotalSendLength() const;
  int BiRecvBuffer() const;
  int BiSendBuffer() const;
  void SetBiRecvBuffer(int value);
  void SetBiSendBuffer(int value);

  // A free write-mode packet, emptied (a new one, with a warning, when the pool is empty).
  PacketPtr GetSendPacket();
  // Queues the packet for the worker. Without a running worker it goes back to its pool and
  // MSG_NetConnectFail_Notice is posted. A content outside 1 byte to 16 MiB is refused (logged,
  // back to its pool): no peer would take such a frame.
  void SendPacket(PacketPtr packet);
  // Gives back a packet from GetSendPacket that is not going to be sent.
  void ReturnSendPacket(PacketPtr packet);
  // Main thread: hands every queued packet to HandlePacket, oldest first, and returns each to its
  // pool (also when the handler throws, which ends the drain). Returns how many were handled.
  int ProcessReceived();
  // Puts a local notice for the id into the receive queue.
  void PostLocalMessage(std::int32_t id);

  std::optional<std::int32_t> NetConnectedMsgID;
  bool isApplicationPause = false;

  // The transport; a new one serves from the next connect on.
  std::shared_ptr<club::SocketBase> m_SocketBase() const;
  void SetSocketBase(std::shared_ptr<club::SocketBase> transport);
  bool isDestroy() const;
  // True asks a running worker to stop as a disconnect does (without waiting) and keeps the client
  // from connecting again; false lifts the latter.
  void SetDestroy(bool value);
  // The receive buffer as a copy: the one written last when a write waits for the next connection,
  // else the worker's buffer once no worker runs, else (while one runs and fills it) zeros of its
  // length. A written buffer (null: a fresh one) is taken by the next connection.
  std::optional<Bytes> m_RecvBuffer() const;
  void SetRecvBuffer(std::optional<Bytes> buffer);
  // The send buffer as scripts see it: the copy written last, until the next connection, which
  // starts with no frame in flight; null otherwise (the frame in flight is the worker's own).
  std::optional<Bytes> m_SendBuffer() const;
  void SetSendBuffer(std::optional<Bytes> buffer);
  // The wait of the worker's read and error polls, in microseconds (0 at start); a change serves
  // from the next connection on.
  int pollSeconds() const;
  void SetPollSeconds(int microSeconds);
  // The name resolution in use; the system's by default.
  void SetResolver(club::HostResolver::Function resolver);

  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  // Length of the receive assembly buffer (10240 at first; it grows and never shrinks).
  std::size_t ReceiveBufferLength() const;
  // The memory this client holds for its connection: the packet pools (filled when a connection
  // opens, freed when it closes: DisconnectServer, DestroyThread, or the drain after a connection
  // ended by itself), the packets queued, the assembly buffer and the script-written buffers.
  // Scripts' collector is told of it (see the binding), since it cannot see it.
  virtual std::size_t HeldBytes() const;
  std::size_t ReceivePoolCount() const;
  std::size_t SendPoolCount() const;

 protected:
  // A free write-mode packet whose buffer is not cleared, for content written at once.
  PacketPtr GetSendPacketUncleared();

 private:
  using Shared = SocketClientCore;
  using Worker = SocketWorker;

  // Joins the ended worker, closes the transport and resets the counters.
  void FinishWorker();
  bool WorkerRunning() const { return worker_ && !worker_->Finished(); }

  std::shared_ptr<Shared> shared_;
  std::shared_ptr<club::SocketBase> transport_;
  club::HostResolver::Function resolver_;
  std::unique_ptr<Worker> worker_;
  std::string host_;
  int port_ = 0;
  // Script writes that wait for the next connection (main thread).
  bool recvBufferWritten_ = false;
  std::optional<Bytes> recvBufferWrite_;
  std::optional<Bytes> sendBufferWrite_;
};

}  // namespace Tessor::Engine::QVNetwork
