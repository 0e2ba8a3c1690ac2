#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace club::test {

// A loopback TCP peer driven step by step from the test thread: it listens on 127.0.0.1 (port 0),
// takes one connection at a time, writes bytes in pieces of any size and reads frames back. Every
// wait is bounded.
class TcpTestPeer {
 public:
  using Bytes = std::vector<std::uint8_t>;

  TcpTestPeer();
  TcpTestPeer(const TcpTestPeer&) = delete;
  TcpTestPeer& operator=(const TcpTestPeer&) = delete;
  ~TcpTestPeer();

  int Port() const { return port_; }
  // Takes the next connection; false when none came in time.
  bool Accept(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Writes the bytes in pieces of `chunk` bytes with a pause between them.
  void Write(const Bytes& bytes, std::size_t chunk = 1 << 20,
             std::chrono::milliseconds pause = std::chrono::milliseconds(0));
  // Reads one whole frame's body; nothing when the time is up or the stream ended first.
  std::optional<Bytes> ReadFrame(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Ends the connection: an orderly close, or a reset.
  void Close(bool reset = false);
  // A 4-byte little-endian length followed by the body.
  static Bytes Frame(const Bytes& body);
  static Bytes Prefix(std::int32_t length);

 private:
  bool ReadExactly(std::uint8_t* out, std::size_t size, std::chrono::steady_clock::time_point deadline);

  int listen_ = -1;
  int connection_ = -1;
  int port_ = 0;
};

}  // namespace club::test
