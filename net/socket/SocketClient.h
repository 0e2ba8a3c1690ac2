#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/socket/BitMemStream.h"
#include "net/socket/HostResolver.h"
#include "net/socket/SocketBase.h"
#include "net/socket/SocketClientCore.h"

namespace Tessor::Engine::QVNetwork {

// One framed connection over any transport, on a worker thread of its own: it resolves, connects,
// writes queued frames, reads and reassembles incoming ones and queues them, with the local
// notices (connected, connect failed, disconnected), for the main thread, which drains them
// through HandlePacket. Unlike the game client it ticks the transport's clock on every pass, asks
// the transport whether data can be read, and hands frame bytes on as they came. A derived class
// overrides HandlePacket.
//
// Stopping is cooperative, as for the game client: the stop raises the generation, requests the
// worker's stop and shuts the socket down, then waits without a lock; the worker closes its own
// socket and resets its own state as it ends and posts nothing once stopped. A client destroyed
// while its worker still runs hands the worker to the ThreadReaper.
class SocketClient {
 public:
  using Bytes = SocketClientCore::Bytes;
  using PacketPtr = SocketClientCore::PacketPtr;
  using MessageToBytes = SocketClientCore::MessageToBytes;

  // This class's own builder of local notice bodies, separate from the game client's.
  static SocketClientCore::MessageToBytesHook funcMessageToBytes;

  static constexpr int ReceivePoolSize = 200;
  static constexpr int SendPoolSize = 40;
  // A sent packet goes back to its pool only while the pool holds at most this many.
  static constexpr std::size_t SendPoolKeep = 80;
  static constexpr int DefaultDisconnectTimeoutMs = 1000;

  // A client without pools or transport: it cannot connect.
  SocketClient();
  // connectedId is posted as a local notice when a connect succeeds.
  SocketClient(std::optional<std::int32_t> connectedId, std::shared_ptr<club::SocketBase> transport);
  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;
  // Stops the worker and waits up to 1000 ms for it; one still running goes to the ThreadReaper.
  virtual ~SocketClient();

  // DisconnectServer(1000).
  virtual void DisconnectServer();
  // Stops the worker, waiting at most timeoutMs for it to end (0: not at all).
  virtual void DisconnectServer(int timeoutMs);
  // One received packet, on the main thread. Here it does nothing and returns false.
  virtual bool HandlePacket(club::BitMemStream& packet);

  void SetAddress(const std::string& host, int port);
  // Starts a new connection; false when the old worker is still running after the stop.
  bool ConnectServer(const std::string& host, int port);
  // Told the host of every connection ConnectServer starts; the start-up points it at the analytics
  // events' run context (the services sit above the network).
  static inline std::function<void(const std::string& host)> recordConnectedAddress;
  // What the transport reports, under the socket lock.
  bool IsConnected();
  // A worker exists and is still running.
  bool isAlive() const;
  // Counters to zero. The receive and send state belong to the running worker, which resets them
  // (and returns the packet it was sending to its pool) as it ends.
  void ResetData();
  // Every queued packet back into its pool.
  void ReturnQueuedPackets();

  // A free read-mode or write-mode packet, emptied (a new one when the pool is empty).
  PacketPtr GetRecvPacket();
  PacketPtr GetSendPacket();
  // Queues the packet for the worker. Without a running worker it goes back to its pool and
  // MSG_NetConnectFail_Notice is posted. A content outside 1 byte to 16 MiB is refused (logged,
  // back to its pool).
  void SendPacket(PacketPtr packet);
  // Main thread: hands every queued packet to HandlePacket, oldest first. A handler that throws
  // is logged and the drain goes on; every packet returns to its pool. Returns how many.
  int ProcessReceived();
  // Puts a local notice for the id into the receive queue.
  void PostLocalMessage(std::int32_t id);

  std::optional<std::int32_t> NetConnectedMsgID;

  int GetTotalSendLength() const;
  int GetTotalRecvLength() const;
  int BiSendBuffer() const;
  void SetBiSendBuffer(int value);
  int BiRecvBuffer() const;
  void SetBiRecvBuffer(int value);

  // The name resolution in use; the system's by default.
  void SetResolver(club::HostResolver::Function resolver);
  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  // Length of the receive assembly buffer (10240 at first; it grows and never shrinks).
  std::size_t ReceiveBufferLength() const;
  std::size_t ReceivePoolCount() const;
  std::size_t SendPoolCount() const;

 private:
  void FinishWorker();

  std::shared_ptr<SocketClientCore> core_;
  std::shared_ptr<club::SocketBase> transport_;
  club::HostResolver::Function resolver_;
  std::unique_ptr<SocketWorker> worker_;
  std::string host_;
  int port_ = 0;
};

}  // namespace Tessor::Engine::QVNetwork
