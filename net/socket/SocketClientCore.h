#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/thread/WorkerThread.h"
#include "platform/bridge/Callback.h"
#include "net/socket/BitMemStream.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/SocketBase.h"
#include "net/socket/WakeSignal.h"

namespace Tessor::Engine::QVNetwork {

// What every socket client shares with the worker of its connection: the socket lock, the receive
// and send queues with their packet pools, the connection generation, the traffic counters and the
// frame assembler. The worker holds a reference of its own, so a worker that outlives its client
// (in the reaper) never reaches freed memory.
class SocketClientCore {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using PacketPtr = std::unique_ptr<club::BitMemStream>;
  // The builder of local notice bodies. A delegate type that scripts can read and pass on, but not
  // make from a Lua function (the workers call it).
  struct MessageToBytes : bridge::Callback<Bytes(std::int32_t id)> {
    using Callback::Callback;
  };

  // A process-wide builder of local notice bodies (id in, envelope bytes out). Read by the
  // workers, so it is locked. It holds the delegate object itself: copies read back compare equal.
  class MessageToBytesHook {
   public:
    void Set(MessageToBytes function);
    MessageToBytes Get() const;
    explicit operator bool() const { return static_cast<bool>(Get()); }

   private:
    mutable std::mutex mutex_;
    MessageToBytes function_;
  };

  // Where a client's notices come from: its builder hook, and the line written when none is set.
  struct NoticeSource {
    const MessageToBytesHook* hook = nullptr;
    void (*reportMissing)(std::int32_t id) = nullptr;
  };

  // Pools of that many packets, filled by OpenPools; a sent packet goes back to its pool only while
  // the pool holds at most sendPoolKeep packets.
  SocketClientCore(int receivePoolSize, int sendPoolSize, NoticeSource notices,
                   std::size_t sendPoolKeep = std::numeric_limits<std::size_t>::max());

  // The pools' packets hold most of a client's memory (about 2.2 MiB), so a client has them only
  // while a connection needs them. OpenPools fills both pools to their sizes; ClosePools frees
  // every free packet, and while the pools are closed a packet given back is freed and one taken
  // from an empty pool is made without the empty-pool warning. Any thread.
  void OpenPools();
  void ClosePools();
  bool PoolsOpen() const;
  // The bytes the pools' and the queues' packets and the assembler's buffer hold.
  std::size_t HeldBytes() const;

  // Serialises the transport's set-up, IsConnected and the stop.
  std::mutex socketMutex;

  mutable std::mutex recvMutex;
  std::deque<PacketPtr> recvQueue;
  // recvQueue's length, written under recvMutex: the main thread's drain looks here first and
  // takes the lock only when something waits, so a fast frame loop does not contend with the worker.
  std::atomic<std::size_t> recvQueued{0};
  // The free receive packets have a lock of their own, so taking one does not wait for the drain.
  mutable std::mutex recvPoolMutex;
  std::vector<PacketPtr> recvPool;

  mutable std::mutex sendMutex;
  std::deque<PacketPtr> sendQueue;
  // sendQueue's length, written under sendMutex: the worker looks here before taking the lock.
  std::atomic<std::size_t> sendQueued{0};
  // Raised when a frame is queued while the worker waits idle.
  club::WakeSignal sendWake;
  std::atomic<bool> workerIdle{false};
  mutable std::mutex sendPoolMutex;
  std::vector<PacketPtr> sendPool;

  std::atomic<std::int32_t> generation{0};
  std::atomic<bool> isDestroy{false};
  std::atomic<int> pollSeconds{0};
  std::atomic<int> biRecv{0};
  std::atomic<int> biSend{0};
  std::atomic<int> totalRecv{0};
  std::atomic<int> totalSend{0};

  // Used by the one running worker only (a new one starts after the old one has ended).
  club::FrameAssembler assembler;
  std::atomic<std::size_t> recvBufferLength{club::FrameAssembler::InitialBufferSize};

  // generation + 1, with 1 after the largest value.
  std::int32_t NextGeneration();
  void ResetCounters();

  // A free read-mode packet, emptied (a new one, with a warning, when the pool is empty).
  PacketPtr TakeRecvPacket();
  // A free write-mode packet, emptied (a new one, with a warning, when the pool is empty).
  PacketPtr TakeSendPacket();
  // The worker's take: a free read-mode packet holding these content bytes. Unlike TakeRecvPacket
  // it does not clear the rest of the buffer first (no read reaches past the content).
  PacketPtr TakeRecvPacketWith(std::span<const std::uint8_t> content);
  // The same for the body the assembler has just cut (NextBody): where it can, the packet's buffer
  // is traded for the assembler's, which already holds the body at the packet's content offset,
  // instead of copying the body.
  PacketPtr TakeRecvPacketFrom(club::FrameAssembler& assembler, std::span<const std::uint8_t> body);
  // As TakeSendPacket, without clearing the buffer: for a caller that writes the whole content at
  // once with StartContent.
  PacketPtr TakeSendPacketUncleared();
  void ReturnRecv(PacketPtr packet);
  void ReturnSend(PacketPtr packet);
  // Every packet of the batch back to its pool under one lock (the batch ends empty).
  void ReturnSend(std::vector<PacketPtr>& batch);

  // Queues a packet for the worker to send, waking it when it waits idle.
  void QueueSend(PacketPtr packet);
  // Queues a received packet while stillCurrent() says yes (asked under the lock); otherwise the
  // packet goes back to its pool.
  void QueueReceived(PacketPtr packet, const std::function<bool()>& stillCurrent);
  // The same for packets taken together, in their order, under one lock (the batch ends empty).
  void QueueReceived(std::vector<PacketPtr>& batch, const std::function<bool()>& stillCurrent);
  // Queues a local notice for the id, built by the client's hook.
  void PostLocal(std::int32_t id, const std::function<bool()>& stillCurrent);
  // Every queued packet back into its pool.
  void ReturnQueuedPackets();
  // Hands every queued packet to handle, oldest first, and returns each to its pool however the
  // handler ends (a throwing handler ends the drain). Returns how many were handled.
  int Drain(const std::function<void(club::BitMemStream&)>& handle);

  std::size_t ReceivePoolCount() const;
  std::size_t SendPoolCount() const;

  // The worker's idle pause of up to sliceCount milliseconds, cut short by incoming data and by a
  // frame queued for sending (at once where the transport watches the wake signal, else within a
  // millisecond) or by a stop (within a millisecond), so that a reply is not held back by a whole
  // pause. Transport failures go to the caller.
  void IdleWait(club::SocketBase& transport, int sliceCount, const std::function<bool()>& stillCurrent);

 private:
  NoticeSource notices_;
  std::size_t sendPoolKeep_;
  int receivePoolSize_;
  int sendPoolSize_;
  std::atomic<bool> poolsOpen_{false};
};

// The thread of one connection and the transport it serves. Stopping is cooperative: the owner
// raises the generation and requests the stop under the socket lock, shuts the socket down to wake
// blocked calls, then waits without any lock; only the worker closes its own descriptor.
class SocketWorker {
 public:
  SocketWorker(std::shared_ptr<club::SocketBase> transport, std::string name, club::WorkerThread::Body body);

  // Raises the generation, requests the stop and wakes the worker (takes the socket lock).
  void RequestStop(SocketClientCore& core);
  bool Finished() const { return thread_.Finished(); }
  bool WaitFinished(std::chrono::milliseconds timeout) const { return thread_.WaitFinished(timeout); }
  // Joins the ended thread and closes the transport (a failed close is logged under closeLabel).
  void Finish(const std::string& closeLabel);
  // A thread still running goes to the reaper; it closes its own socket as it ends.
  void HandOff() { thread_.Release(); }

 private:
  std::shared_ptr<club::SocketBase> transport_;
  club::WorkerThread thread_;
};

}  // namespace Tessor::Engine::QVNetwork
