#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "net/socket/SocketBase.h"
#include "platform/kcp/Kcp.h"

namespace club {

// The same byte frames as SocketTCP, carried as KCP messages over a UDP socket. The client's
// worker drives the KCP block: Tick feeds it one waiting datagram per pass and advances its clock,
// SocketSend queues one message, SocketReceive takes whole messages and serves a message that does
// not fit the caller's range over the following calls.
//
// The KCP block's user pointer is this transport; KcpCallBack writes the block's datagrams to the
// UDP socket. Close releases the block before the socket, so no callback runs after Close.
class SocketKCP final : public SocketBase {
 public:
  // The staging buffer for messages taken from KCP, and the largest message taken.
  static constexpr int TempBytesLength = 32768;
  // SocketReceive's bound on turns (messages or their parts) in one call, so that a stream of tiny
  // messages cannot hold the worker.
  static constexpr int ReceiveTurns = 1025;

  SocketKCP();
  SocketKCP(const SocketKCP&) = delete;
  SocketKCP& operator=(const SocketKCP&) = delete;
  ~SocketKCP() override;

  // A new UDP socket (IPv4 whatever the family) and a KCP block with a fresh conversation id.
  bool RecreateSocket(int addressFamily) override;
  bool IsConnected() override;
  void Close() override;
  // Queues the range as one message, handed to KCP in place: size, or -1 when KCP refused it.
  // The flags are not used.
  int SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int flags) override;
  // Bytes of whole messages delivered into the range, 0 when none (or when the next message is
  // longer than TempBytesLength). The flags are not used.
  int SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int flags) override;
  bool Poll(int microSeconds, SelectMode mode) override;
  // A message (or the rest of one) can be received now.
  bool SocketPollRead() override;
  bool ConnectAsync(SocketConnectArgs& args) override;
  // Updates the block when its check time has come, then feeds it one waiting datagram.
  void Tick(std::int64_t milliseconds) override;
  void Shutdown() override;

  // The process-wide output function installed into every block.
  static int KcpCallBack(const char* buffer, int length, ikcpcb* kcp, void* user);

  // For diagnostics and tests: the descriptor (-1 without a socket), the conversation id of the
  // current block (of the last one after Close), and the message staging buffer.
  int NativeHandle() const { return fd_.load(); }
  std::uint32_t ConversationId() const { return conversation_; }
  const std::vector<std::uint8_t>& TempBytes() const { return m_TempBytes; }
  // Tests: a lower bound on turns (KCP's receive window keeps fewer than ReceiveTurns messages
  // waiting at once).
  void SetReceiveTurnsForTests(int turns) { receiveTurns_ = turns; }

 private:
  std::uint32_t NextConversationId();
  // A received datagram that is refused: the first of each second is logged, the rest counted and
  // the count logged once the second is over (a flood must not flood the log).
  void RefuseDatagram(std::uint32_t now, const std::string& what);
  void LogRefusalCount(std::uint32_t now);

  std::mutex mutex_;
  std::atomic<int> fd_{-1};
  // A receive failed on the socket (such as the peer's port refusing datagrams).
  std::atomic<bool> socketError_{false};
  ikcpcb* m_Kcp = nullptr;
  std::mt19937 random_;
  std::uint32_t conversation_ = 0;
  std::vector<std::uint8_t> m_TempBytes;
  // Of the message in m_TempBytes: bytes already served and its whole size.
  int servedBytes_ = 0;
  int messageBytes_ = 0;
  int receiveTurns_ = ReceiveTurns;
  // Datagrams are received apart from m_TempBytes, so that a message still being served is never
  // overwritten.
  std::vector<std::uint8_t> datagram_;
  // The second of refusals being counted (since the first logged one), and how many more came.
  std::optional<std::uint32_t> refusalSecond_;
  int refusalsCounted_ = 0;
};

}  // namespace club
