// The frame path of one message without sockets or threads: envelope, packet, length prefix, then
// reassembly from the wire bytes, packet content, envelope parse and the payload handed on in the
// payload form, against a plain memcpy of the same frame bytes. Compare time per frame of each pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/CryptoUtil.h"
#include "net/socket/BitMemStream.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/SocketMessages.pb.h"

namespace {

using club::BitMemStream;
using club::FrameAssembler;
using Bytes = std::vector<std::uint8_t>;

// Socket reads deliver at most this much at a time (the receive buffer size of the transport).
constexpr std::size_t ReadSize = 65536;

Bytes Payload(std::size_t size) {
  Bytes payload(size);
  for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return payload;
}

// Send side: what the network manager and the worker do for one message. Returns the frame size.
std::size_t EncodeFrame(BitMemStream& packet, std::int32_t id, const Bytes& payload) {
  packet.Reset();
  const Bytes body = club::CryptoUtil::EncryptPacket(club::NetEnvelope::Encode(id, payload));
  packet.WriteBytes(body);
  packet.WriteLengthHeader();
  return static_cast<std::size_t>(packet.ContentLength()) + FrameAssembler::HeaderSize;
}

// Receive side: reassembly, packet content, envelope, payload form; returns the payload size seen.
std::size_t DecodeFrame(FrameAssembler& assembler, BitMemStream& received, const std::uint8_t* wire,
                        std::size_t size) {
  std::size_t at = 0;
  std::size_t seen = 0;
  while (at < size) {
    auto pending = assembler.Pending();
    const std::size_t n = std::min({pending.size(), ReadSize, size - at});
    std::memcpy(pending.data(), wire + at, n);
    at += n;
    if (assembler.Advance(static_cast<int>(n)) != FrameAssembler::Step::BodyComplete) continue;
    received.Reset();
    received.SetContent(assembler.Buffer(), 0, assembler.BodyLength());
    const Bytes content = received.GetContent();
    club::RawPacket envelope;
    envelope.ParseFromArray(content.data(), static_cast<int>(content.size()));
    const std::string& raw = envelope.rawany().raw();
    received.Reset();
    received.SetPBContent({reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()},
                          static_cast<int>(raw.size()));
    seen = received.GetPBBytes()->size();
  }
  return seen;
}

void EncodeFrameDecode(benchmark::State& state) {
  club::CryptoUtil::Enabled = false;
  const Bytes payload = Payload(static_cast<std::size_t>(state.range(0)));
  BitMemStream packet(false);
  BitMemStream received(true);
  FrameAssembler assembler;
  std::size_t frame = 0;
  for (auto _ : state) {
    frame = EncodeFrame(packet, 10486300, payload);
    benchmark::DoNotOptimize(DecodeFrame(assembler, received, packet.GetBuffer().data(), frame));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame));
  state.counters["frame_bytes"] = static_cast<double>(frame);
}

// The same frame bytes, copied once.
void MemcpyFrame(benchmark::State& state) {
  const Bytes payload = Payload(static_cast<std::size_t>(state.range(0)));
  BitMemStream packet(false);
  const std::size_t frame = EncodeFrame(packet, 10486300, payload);
  const Bytes source(packet.GetBuffer().begin(),
                     packet.GetBuffer().begin() + static_cast<std::ptrdiff_t>(frame));
  Bytes target(frame);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), frame);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame));
  state.counters["frame_bytes"] = static_cast<double>(frame);
}

BENCHMARK(EncodeFrameDecode)->Arg(64)->Arg(1024)->Arg(16384)->Arg(65536)->Arg(131072)->Arg(262144);
BENCHMARK(MemcpyFrame)->Arg(64)->Arg(1024)->Arg(16384)->Arg(65536)->Arg(131072)->Arg(262144);

}  // namespace
