// The frame path of one message without sockets or threads: envelope, packet, length prefix, then
// reassembly from the wire bytes, packet content, envelope read and the payload handed on in the
// payload form and taken by the handler, against a plain memcpy of the same frame bytes, at sizes
// up to the payload cap. The EncodeFrameDecode rows carry `vs_memcpy`: their time over the memcpy
// of the same size, both measured in this run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/socket/BitMemStream.h"
#include "net/socket/FrameAssembler.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/SocketConnectionWorker.h"
#include "bench/support/Baseline.h"

namespace {

using club::BitMemStream;
using club::FrameAssembler;
using Tessor::Engine::QVNetwork::SocketConnectionWorker;
using Bytes = std::vector<std::uint8_t>;

// Socket reads deliver at most this much at a time (the receive buffer size of the transport).
constexpr std::size_t ReadSize = 65536;

Bytes Payload(std::size_t size) {
  Bytes payload(size);
  for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return payload;
}

// Send side: what the network manager and the worker do for one message (cipher off): the
// envelope written straight into the packet, then the length prefix. Returns the frame size.
std::size_t EncodeFrame(BitMemStream& packet, std::int32_t id, const Bytes& payload) {
  packet.Rewind();
  const club::NetEnvelope::Layout envelope(id, payload.size());
  envelope.WriteTo(packet.StartContent(static_cast<int>(envelope.Size())), payload);
  packet.WriteLengthHeader();
  return static_cast<std::size_t>(packet.ContentLength()) + FrameAssembler::HeaderSize;
}

// Receive side, as the worker and the network manager do it: reads sized as the worker sizes
// them (whatever the buffer has room for, a large frame under way only up to its end), each frame
// cut from them, the assembler's buffer traded for the packet's (the body copied where it cannot
// be), the envelope read in place and the payload put at the front in the payload form
// (MovePBContent, which leaves the bytes where they lie for the payload read); then the handler
// takes the payload where it lies (a Lua handler's call copies it into its byte string). Returns
// the payload size seen.
std::size_t DecodeFrame(FrameAssembler& assembler, BitMemStream& received, const std::uint8_t* wire,
                        std::size_t size) {
  std::size_t at = 0;
  std::size_t seen = 0;
  while (at < size) {
    const auto frameRest = static_cast<std::size_t>(assembler.FrameReadSize());
    const std::size_t asked = frameRest >= static_cast<std::size_t>(SocketConnectionWorker::LargeFrameReadBytes)
                                  ? frameRest
                                  : assembler.Space().size();
    const std::size_t n = std::min({asked, ReadSize, size - at});
    std::memcpy(assembler.Space().data(), wire + at, n);
    at += n;
    assembler.Fill(static_cast<int>(n));
    while (const auto body = assembler.NextBody()) {
      if (assembler.TradeBodyBuffer(received.BufferToReplace())) {
        received.SetLength(static_cast<int>(body->size()));
      } else {
        received.SetContent(*body, 0, static_cast<int>(body->size()));
      }
      received.Rewind();
      const auto& buffer = received.GetBuffer();
      const auto view = club::NetEnvelope::ReadPlain(
          {buffer.data() + BitMemStream::HeaderSize, static_cast<std::size_t>(received.ContentLength())});
      if (!view || !view->raw || !club::NetEnvelope::ParseId(view->uri)) return 0;
      received.MovePBContent(static_cast<int>(view->raw->data() - buffer.data()), static_cast<int>(view->raw->size()));
      seen = received.ReadPBView()->size();
    }
  }
  return seen;
}

// The same frame bytes, copied once: the baseline.
void MemcpyFrame(benchmark::State& state) {
  const Bytes payload = Payload(static_cast<std::size_t>(state.range(0)));
  BitMemStream packet(false);
  const std::size_t frame = EncodeFrame(packet, 10486300, payload);
  const Bytes source(packet.GetBuffer().begin(),
                     packet.GetBuffer().begin() + static_cast<std::ptrdiff_t>(frame));
  Bytes target(frame);
  const auto copy = [&] {
    std::memcpy(target.data(), source.data(), frame);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  };
  copy();  // untimed, as the compared benchmark's first frame
  const double perFrame = club::bench::TimedLoop(state, copy);
  club::bench::RecordBaseline("memcpy/" + std::to_string(state.range(0)), perFrame);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame));
  state.counters["frame_bytes"] = static_cast<double>(frame);
}

void EncodeFrameDecode(benchmark::State& state) {
  const Bytes payload = Payload(static_cast<std::size_t>(state.range(0)));
  BitMemStream packet(false);
  BitMemStream received(true);
  FrameAssembler assembler;
  std::size_t frame = 0;
  const auto roundTrip = [&] {
    frame = EncodeFrame(packet, 10486300, payload);
    benchmark::DoNotOptimize(DecodeFrame(assembler, received, packet.GetBuffer().data(), frame));
  };
  // The first frame grows the buffers and pays the first touch of their pages, which a connection
  // pays once: untimed, so that a run of a few iterations (the single run in CI is one at the
  // largest size) reads what long runs read.
  roundTrip();
  const double perFrame = club::bench::TimedLoop(state, roundTrip);
  club::bench::ReportRatio(state, "memcpy/" + std::to_string(state.range(0)), perFrame, "vs_memcpy");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame));
  state.counters["frame_bytes"] = static_cast<double>(frame);
}

// Up to the largest payload a packet can carry.
void Sizes(benchmark::internal::Benchmark* bench) {
  for (const int size : {64, 1024, 16384, 65536, 131072, 262144, 1048576, BitMemStream::MaxPayloadLength}) {
    bench->Arg(size);
  }
}

BENCHMARK(MemcpyFrame)->Apply(Sizes);
BENCHMARK(EncodeFrameDecode)->Apply(Sizes);

}  // namespace
