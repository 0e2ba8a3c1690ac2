#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/crypto/CryptoUtil.h"
#include "net/socket/GameSocketClient.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/SocketMessages.pb.h"
#include "net/socket/SocketTCP.h"

namespace club::test {

using Tessor::Engine::QVNetwork::GameSocketClient;
using Bytes = std::vector<std::uint8_t>;

inline Bytes Filled(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// What a handler saw of one packet: the envelope's id and payload, or the raw content when it is
// not an envelope.
struct Received {
  std::optional<std::int32_t> id;
  bool hasRaw = false;
  std::string raw;
  Bytes content;
};

class RecordingClient : public GameSocketClient {
 public:
  explicit RecordingClient(std::shared_ptr<SocketBase> transport = std::make_shared<SocketTCP>())
      : GameSocketClient(-3, std::move(transport)) {}

  void HandlePacket(BitMemStream& packet) override {
    Received entry;
    entry.content = packet.GetContent();
    RawPacket envelope;
    if (envelope.ParseFromArray(entry.content.data(), static_cast<int>(entry.content.size())) &&
        envelope.has_rawany()) {
      entry.id = NetEnvelope::ParseId(envelope.rawany().uri());
      entry.hasRaw = envelope.rawany().has_raw();
      entry.raw = envelope.rawany().raw();
    }
    received.push_back(std::move(entry));
  }

  int Count(std::int32_t id) const {
    int n = 0;
    for (const auto& entry : received) n += entry.id == id ? 1 : 0;
    return n;
  }

  const Received* First(std::int32_t id) const {
    for (const auto& entry : received) {
      if (entry.id == id) return &entry;
    }
    return nullptr;
  }

  // Drains until pred holds or the time is up; true when it held.
  template <typename Pred>
  bool DrainUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      ProcessReceived();
      if (pred()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  bool WaitFor(std::int32_t id, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    return DrainUntil([&] { return Count(id) > 0; }, timeout);
  }

  // Waits for the worker to end, draining meanwhile.
  bool WaitEnded(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    return DrainUntil([&] { return !isAlive(); }, timeout);
  }

  // What the network manager does for one message: envelope, cipher, packet, queue.
  void Send(std::int32_t id, std::span<const std::uint8_t> payload) {
    PacketPtr packet = GetSendPacket();
    const Bytes body = CryptoUtil::EncryptPacket(NetEnvelope::Encode(id, payload));
    packet->WriteBytes(body);
    SendPacket(std::move(packet));
  }

  std::vector<Received> received;
};

// A real TCP transport that moves at most `chunk` bytes per send or receive call, so that every
// frame goes out and comes in as many partial writes and reads; it can also refuse connects.
class ChunkedTransport : public SocketBase {
 public:
  explicit ChunkedTransport(int chunk) : chunk_(chunk) {}

  std::atomic<bool> refuseConnect{false};
  std::atomic<int> sendCalls{0};
  std::atomic<int> receiveCalls{0};
  // The next poll blocks this long, deaf to shutdowns and stop requests (like a hung system call).
  std::atomic<int> stallMs{0};
  std::atomic<bool> stalled{false};

  bool RecreateSocket(int family) override { return inner_.RecreateSocket(family); }
  bool IsConnected() override { return inner_.IsConnected(); }
  void Close() override { inner_.Close(); }
  int SocketSend(std::span<const std::uint8_t> buffer, int offset, int size, int flags) override {
    ++sendCalls;
    return inner_.SocketSend(buffer, offset, std::min(size, chunk_), flags);
  }
  int SocketReceive(std::span<std::uint8_t> buffer, int offset, int size, int flags) override {
    ++receiveCalls;
    return inner_.SocketReceive(buffer, offset, std::min(size, chunk_), flags);
  }
  bool Poll(int microSeconds, SelectMode mode) override {
    if (const int ms = stallMs.exchange(0); ms > 0) {
      stalled = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    return inner_.Poll(microSeconds, mode);
  }
  bool SocketPollRead() override { return inner_.SocketPollRead(); }
  bool ConnectAsync(SocketConnectArgs& args) override {
    if (refuseConnect) return false;
    return inner_.ConnectAsync(args);
  }
  void Tick(std::int64_t ms) override { inner_.Tick(ms); }
  void Shutdown() override { inner_.Shutdown(); }

 private:
  SocketTCP inner_;
  int chunk_;
};

// Installs the local notice builder (as the start-up does) and restores the cipher switch.
class NetEnvironment {
 public:
  NetEnvironment() { GameSocketClient::funcMessageToBytes.Set(&NetEnvelope::LocalNotice); }
  ~NetEnvironment() {
    CryptoUtil::Enabled = false;
    GameSocketClient::funcMessageToBytes.Set(nullptr);
  }
};

}  // namespace club::test
