/*
 * Holds what the client and its worker thread share: packet pools, the send and receive queues,
 * counters and the connection generation. Packets are owned by unique_ptr and circulate: taken
 * from a pool, filled, queued, consumed and given back. Each pool and each queue has its own
 * mutex, and atomic copies of the queue lengths let a reader skip the lock when there is nothing
 * to take. A stop raises the generation, and the stillCurrent conditions passed in by callers
 * decide whether a packet may still be queued. SocketWorker pairs the thread with its transport
 * and carries out the stop.
 */
#include "net/socket/SocketClientCore.h"

#include <climits>
#include <exception>
#include <numeric>
#include <utility>

#include "core/log/LogHook.h"
#include "net/socket/NetDebugLog.h"

namespace Tessor::Engine::QVNetwork {

using club::BitMemStream;
using club::LogHook;

void SocketClientCore::MessageToBytesHook::Set(MessageToBytes function) {
  const std::lock_guard lock(mutex_);
  function_ = std::move(function);
}

// Returns a copy, so the caller runs the builder without holding the hook's lock.
SocketClientCore::MessageToBytes SocketClientCore::MessageToBytesHook::Get() const {
  const std::lock_guard lock(mutex_);
  return function_;
}

SocketClientCore::SocketClientCore(int receivePoolSize, int sendPoolSize, NoticeSource notices,
                                   std::size_t sendPoolKeep)
    : notices_(notices),
      sendPoolKeep_(sendPoolKeep),
      receivePoolSize_(receivePoolSize),
      sendPoolSize_(sendPoolSize) {}

// Fills each pool only up to its configured size, so a second call adds just what is missing, and
// a call after ClosePools fills them again.
void SocketClientCore::OpenPools() {
  {
    const std::lock_guard lock(recvPoolMutex);
    recvPool.reserve(static_cast<std::size_t>(receivePoolSize_));
    while (recvPool.size() < static_cast<std::size_t>(receivePoolSize_)) {
      recvPool.push_back(std::make_unique<BitMemStream>(true));
    }
  }
  {
    const std::lock_guard lock(sendPoolMutex);
    sendPool.reserve(static_cast<std::size_t>(sendPoolSize_));
    while (sendPool.size() < static_cast<std::size_t>(sendPoolSize_)) {
      sendPool.push_back(std::make_unique<BitMemStream>(false));
    }
  }
  poolsOpen_ = true;
}

void SocketClientCore::ClosePools() {
  // Cleared first, so that packets given back from now on are freed and do not refill the pools.
  poolsOpen_ = false;
  std::vector<PacketPtr> freed;
  {
    const std::lock_guard lock(recvPoolMutex);
    // Swapped out under the lock and destroyed after it, so other threads do not wait while the
    // packets are freed.
    freed.swap(recvPool);
  }
  freed.clear();
  // Drops the old storage too, since the swap below would otherwise hand it to sendPool. The send
  // packets are freed when freed itself is destroyed, which happens after the later-declared lock
  // is released.
  freed.shrink_to_fit();
  const std::lock_guard lock(sendPoolMutex);
  freed.swap(sendPool);
}

bool SocketClientCore::PoolsOpen() const {
  return poolsOpen_.load();
}

// The locks are taken one after another, not together, so the sum is no exact snapshot: a packet
// that moves between a pool and a queue meanwhile may be counted twice or not at all.
std::size_t SocketClientCore::HeldBytes() const {
  const auto sum = [](std::size_t total, const PacketPtr& packet) {
    return total + (packet ? sizeof(BitMemStream) + packet->BufferCapacity() : 0);
  };
  std::size_t total = 0;
  {
    const std::lock_guard lock(recvPoolMutex);
    total = std::accumulate(recvPool.begin(), recvPool.end(), total, sum);
  }
  {
    const std::lock_guard lock(sendPoolMutex);
    total = std::accumulate(sendPool.begin(), sendPool.end(), total, sum);
  }
  {
    const std::lock_guard lock(recvMutex);
    total = std::accumulate(recvQueue.begin(), recvQueue.end(), total, sum);
  }
  {
    const std::lock_guard lock(sendMutex);
    total = std::accumulate(sendQueue.begin(), sendQueue.end(), total, sum);
  }
  return total + recvBufferLength.load();
}

std::int32_t SocketClientCore::NextGeneration() {
  std::int32_t current = generation.load();
  std::int32_t next = 0;
  do {
    // Wraps from INT32_MAX to 1, which avoids signed overflow and skips 0. When another thread
    // changes the value first, the exchange reloads current and the step is computed again.
    next = current == INT32_MAX ? 1 : current + 1;
  } while (!generation.compare_exchange_weak(current, next));
  return next;
}

void SocketClientCore::ResetCounters() {
  biRecv = 0;
  biSend = 0;
  totalRecv = 0;
  totalSend = 0;
}

namespace {

// Takes the most recently returned packet, or makes a new one outside the lock. A pooled packet
// still has its earlier state, so each caller must set the mode and clear or rewind it. The
// warning is given only for open pools, because closed ones are expected to be empty.
SocketClientCore::PacketPtr TakeFromPool(std::mutex& mutex, std::vector<SocketClientCore::PacketPtr>& pool,
                                         bool reading, bool open) {
  SocketClientCore::PacketPtr packet;
  {
    const std::lock_guard lock(mutex);
    if (!pool.empty()) {
      packet = std::move(pool.back());
      pool.pop_back();
    }
  }
  if (!packet) {
    if (open) LogHook::Warning(reading ? "m_TmpRecvQueue is empty!" : "m_TmpSendQueue is empty!");
    packet = std::make_unique<BitMemStream>(reading);
  }
  return packet;
}

}  // namespace

SocketClientCore::PacketPtr SocketClientCore::TakeRecvPacket() {
  PacketPtr packet = TakeFromPool(recvPoolMutex, recvPool, true, poolsOpen_.load());
  packet->Reset();
  if (!packet->IsReading()) packet->SwitchMode();
  return packet;
}

SocketClientCore::PacketPtr SocketClientCore::TakeRecvPacketWith(std::span<const std::uint8_t> content) {
  PacketPtr packet = TakeFromPool(recvPoolMutex, recvPool, true, poolsOpen_.load());
  packet->Rewind();
  if (!packet->IsReading()) packet->SwitchMode();
  packet->SetContent(content, 0, static_cast<int>(content.size()));
  return packet;
}

SocketClientCore::PacketPtr SocketClientCore::TakeRecvPacketFrom(club::FrameAssembler& assembler,
                                                                  std::span<const std::uint8_t> body) {
  PacketPtr packet = TakeFromPool(recvPoolMutex, recvPool, true, poolsOpen_.load());
  if (!packet->IsReading()) packet->SwitchMode();
  // If the assembler trades buffers, the body is already in the packet and only its length must be
  // set. Otherwise the content is set from body.
  if (assembler.TradeBodyBuffer(packet->BufferToReplace())) {
    packet->SetLength(static_cast<int>(body.size()));
  } else {
    packet->SetContent(body, 0, static_cast<int>(body.size()));
  }
  packet->Rewind();
  return packet;
}

SocketClientCore::PacketPtr SocketClientCore::TakeSendPacket() {
  PacketPtr packet = TakeFromPool(sendPoolMutex, sendPool, false, poolsOpen_.load());
  if (packet->IsReading()) packet->SwitchMode();
  packet->Reset();
  return packet;
}

SocketClientCore::PacketPtr SocketClientCore::TakeSendPacketUncleared() {
  PacketPtr packet = TakeFromPool(sendPoolMutex, sendPool, false, poolsOpen_.load());
  if (packet->IsReading()) packet->SwitchMode();
  packet->Rewind();
  return packet;
}

// A packet given back while the pools are closed is freed (outside the lock, by the caller's
// unique_ptr going out of scope).
void SocketClientCore::ReturnRecv(PacketPtr packet) {
  if (!packet || !poolsOpen_.load()) return;
  const std::lock_guard lock(recvPoolMutex);
  recvPool.push_back(std::move(packet));
}

void SocketClientCore::ReturnSend(PacketPtr packet) {
  if (!packet || !poolsOpen_.load()) return;
  const std::lock_guard lock(sendPoolMutex);
  // The size is tested before the push: with a limit of 80, a pool of 80 still takes one and ends
  // at 81. A surplus packet is freed with the parameter, after the lock is released.
  if (sendPool.size() <= sendPoolKeep_) sendPool.push_back(std::move(packet));
}

// Takes the lock once for the whole batch. Packets that do not fit stay in the vector and are
// freed by the clear, outside the lock; the emptied vector can be used again.
void SocketClientCore::ReturnSend(std::vector<PacketPtr>& batch) {
  if (poolsOpen_.load()) {
    const std::lock_guard lock(sendPoolMutex);
    for (auto& packet : batch) {
      if (packet && sendPool.size() <= sendPoolKeep_) sendPool.push_back(std::move(packet));
    }
  }
  batch.clear();
}

void SocketClientCore::QueueSend(PacketPtr packet) {
  {
    const std::lock_guard lock(sendMutex);
    sendQueue.push_back(std::move(packet));
    // Must be stored before workerIdle is read below. IdleWait works the other way round, setting
    // workerIdle and then reading this count, so at least one side sees the other and a frame is
    // not left waiting unnoticed.
    sendQueued.store(sendQueue.size());
  }
  // One raise per idle pause: the first frame wakes the worker, which then takes them all.
  if (workerIdle.exchange(false)) sendWake.Raise();
}

void SocketClientCore::QueueReceived(PacketPtr packet, const std::function<bool()>& stillCurrent) {
  {
    const std::lock_guard lock(recvMutex);
    // Asked under recvMutex, so the check and the push are one step for ReturnQueuedPackets: once
    // the condition is false and the queue has been emptied, no late packet can follow. The
    // condition must not take recvMutex itself.
    if (stillCurrent()) {
      recvQueue.push_back(std::move(packet));
      recvQueued.store(recvQueue.size(), std::memory_order_release);
      return;
    }
  }
  ReturnRecv(std::move(packet));
}

void SocketClientCore::QueueReceived(std::vector<PacketPtr>& batch, const std::function<bool()>& stillCurrent) {
  if (batch.empty()) return;
  bool queued = false;
  {
    const std::lock_guard lock(recvMutex);
    // One check covers the whole batch: either all its packets are queued, in order, or all go
    // back to the pool.
    if (stillCurrent()) {
      for (auto& packet : batch) recvQueue.push_back(std::move(packet));
      recvQueued.store(recvQueue.size(), std::memory_order_release);
      queued = true;
    }
  }
  if (!queued) {
    for (auto& packet : batch) ReturnRecv(std::move(packet));
  }
  batch.clear();
}

void SocketClientCore::PostLocal(std::int32_t id, const std::function<bool()>& stillCurrent) {
  const MessageToBytes toBytes = notices_.hook ? notices_.hook->Get() : MessageToBytes();
  if (!toBytes) {
    if (notices_.reportMissing) notices_.reportMissing(id);
    return;
  }
  // The builder runs with none of the core's locks held. An empty body still queues a packet.
  const Bytes body = toBytes(id);
  PacketPtr packet = TakeRecvPacketWith(body);
  QueueReceived(std::move(packet), stillCurrent);
}

// Both halves lock the queue before its pool; code that needs both locks must keep that order to
// avoid a deadlock. With closed pools the packets are freed by the clear.
void SocketClientCore::ReturnQueuedPackets() {
  const bool keep = poolsOpen_.load();
  {
    const std::lock_guard lock(recvMutex);
    const std::lock_guard poolLock(recvPoolMutex);
    if (keep) {
      for (auto& packet : recvQueue) recvPool.push_back(std::move(packet));
    }
    recvQueue.clear();
    recvQueued.store(0, std::memory_order_release);
  }
  const std::lock_guard lock(sendMutex);
  const std::lock_guard poolLock(sendPoolMutex);
  if (keep) {
    for (auto& packet : sendQueue) sendPool.push_back(std::move(packet));
  }
  sendQueue.clear();
  sendQueued.store(0);
}

// Packets that a handler queues while it runs are handled in the same call, since the loop ends
// only on an empty queue. An exception from the handler ends the drain, after the guard has
// returned the packet.
int SocketClientCore::Drain(const std::function<void(BitMemStream&)>& handle) {
  int count = 0;
  while (true) {
    // Spares the lock when nothing is queued.
    if (recvQueued.load(std::memory_order_acquire) == 0) break;
    PacketPtr packet;
    {
      const std::lock_guard lock(recvMutex);
      // The count was read without the lock, so the queue may have been emptied since, for example
      // by ReturnQueuedPackets.
      if (recvQueue.empty()) break;
      packet = std::move(recvQueue.front());
      recvQueue.pop_front();
      recvQueued.store(recvQueue.size(), std::memory_order_release);
    }
    // Back to the pool however the handler ends.
    struct ReturnToPool {
      SocketClientCore& core;
      PacketPtr& packet;
      ~ReturnToPool() { core.ReturnRecv(std::move(packet)); }
    } guard{*this, packet};
    // Called without any lock, so the handler may send, post notices or reconnect.
    handle(*packet);
    ++count;
  }
  return count;
}

std::size_t SocketClientCore::ReceivePoolCount() const {
  const std::lock_guard lock(recvPoolMutex);
  return recvPool.size();
}

std::size_t SocketClientCore::SendPoolCount() const {
  const std::lock_guard lock(sendPoolMutex);
  return sendPool.size();
}

// Pauses the worker until data can be read, a frame is queued, the connection is outdated or the
// slices run out. Clearing the wake in each slice keeps a raise left from an earlier pause from
// ending this one at once.
void SocketClientCore::IdleWait(club::SocketBase& transport, int sliceCount,
                                const std::function<bool()>& stillCurrent) {
  struct Awake {
    std::atomic<bool>& idle;
    // Runs on every way out, so senders do not raise the wake while the worker is busy.
    ~Awake() { idle.store(false); }
  } awake{workerIdle};
  for (int slice = 0; slice < sliceCount; ++slice) {
    if (!stillCurrent() || isDestroy.load()) return;
    // Announced idle before looking at the queue: a frame queued after the look raises the wake.
    sendWake.Clear();
    workerIdle.store(true);
    if (sendQueued.load() > 0) return;
    // A slice is 1000 microseconds, so a sliceCount of 5 pauses for about 5 ms at most and a stop
    // is noticed between slices. A transport that does not watch the descriptor notices a new
    // frame at the next slice.
    if (transport.WaitReadable(1000, sendWake.Fd())) return;
  }
}

SocketWorker::SocketWorker(std::shared_ptr<club::SocketBase> transport, std::string name,
                           club::WorkerThread::Body body)
    : transport_(std::move(transport)), thread_(std::move(name), std::move(body)) {}

// Holds the socket lock throughout, so the worker cannot recreate its socket between the new
// generation and the shutdown. The generation and the stop request come first: a worker woken by
// the shutdown must already find itself stopped.
void SocketWorker::RequestStop(SocketClientCore& core) {
  const std::lock_guard lock(core.socketMutex);
  core.NextGeneration();
  thread_.RequestStop();
  // Wakes a worker blocked in a connect or poll; the worker itself closes the descriptor.
  if (transport_) transport_->Shutdown();
}

void SocketWorker::Finish(const std::string& closeLabel) {
  thread_.Release();
  if (!transport_) return;
  // Close may throw after it has closed the socket. The error is only logged, so that the caller
  // can go on to drop the worker.
  try {
    transport_->Close();
  } catch (const std::exception& error) {
    club::NetDebugLog::Exception(closeLabel + error.what());
  }
}

}  // namespace Tessor::Engine::QVNetwork
