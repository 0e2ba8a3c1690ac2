// Messages (64 B, 1 KiB, 64 KiB) per second from NetManager's send to a C++ handler, through a byte
// echo on loopback (the socket worker writes, reads and queues; the main thread sends and drains as
// fast as it can), against two plain sockets that write and read back the same framed bytes to the
// same echo with the same number of messages in flight: one that batches (every queued frame in one
// sendmsg, all that is available read and cut into frames: the physical limit) and a blocking one
// that writes and reads one frame at a time. The NetManager rows carry `rate_vs_batching` and
// `rate_vs_plain`: their message rate as a share of each plain socket's of the same size, measured
// earlier in this run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/net/BatchingEchoClient.h"
#include "bench/net/LoopbackEcho.h"
#include "bench/support/Baseline.h"
#include "core/crypto/CryptoUtil.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetManager.h"
#include "net/socket/NetMsgID.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using QVNetwork::NetManager;

constexpr std::int32_t kRequest = 10486272;
// Below the send pool's 20 packets, so the pool never runs dry.
constexpr int kInFlight = 16;

Bytes Payload(std::size_t size) {
  Bytes payload(size);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return payload;
}

void NetManagerSendToHandler(benchmark::State& state) {
  Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(&club::NetEnvelope::LocalNotice);
  bench_net::TcpEchoServer echo;
  NetManager net;
  bool connected = false;
  std::int64_t received = 0;
  net.Register(
      club::NetMsgID::MSG_SocketConnect,
      NetManager::MsgStreamCallbackDelegate([&](int, int, club::BitMemStream*) { connected = true; }));
  net.Register(kRequest, NetManager::MsgStreamCallbackDelegate([&](int, int, club::BitMemStream* stream) {
                 benchmark::DoNotOptimize(stream->GetBuffer().data());
                 ++received;
               }));
  if (!net.ConnectServer("127.0.0.1", echo.Port())) {
    state.SkipWithError("connect refused");
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!connected && std::chrono::steady_clock::now() < deadline) net.UpdateNetwork(0.0f);
  if (!connected) {
    state.SkipWithError("no connection");
    return;
  }

  const Bytes payload = Payload(static_cast<std::size_t>(state.range(0)));
  std::int64_t sent = 0;
  // One message per iteration, as the baseline counts: a drain that handles several pays for the
  // iterations after it.
  std::int64_t counted = 0;
  const double perMessage = club::bench::TimedLoop(state, [&] {
    while (sent - received < kInFlight) {
      net.SendBuffer(kRequest, payload);
      ++sent;
    }
    ++counted;
    while (received < counted) net.UpdateNetwork(0.0f);
  });
  club::bench::ReportRateRatio(state, "batching/" + std::to_string(state.range(0)), perMessage, "rate_vs_batching");
  club::bench::ReportRateRatio(state, "plain/" + std::to_string(state.range(0)), perMessage, "rate_vs_plain");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0));
  net.DisconnectServer();
}

// The frame the client puts on the wire for a message of this size.
Bytes WireFrame(std::size_t size) {
  return bench_net::Frame(club::CryptoUtil::EncryptPacket(club::NetEnvelope::Encode(kRequest, Payload(size))));
}

// The same frames, written and read back by one plain blocking socket a frame at a time.
void PlainSocketEcho(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  club::bench::RecordBaseline("plain/" + std::to_string(size),
                              bench_net::RunPlainEcho(state, WireFrame(size), kInFlight,
                                                      static_cast<std::int64_t>(size)));
}

// The same frames through one plain socket that batches its writes and reads; one message per
// iteration, counted as the client's are.
void BatchingSocketEcho(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  bench_net::TcpEchoServer echo;
  bench_net::BatchingEchoClient client(echo.Port(), WireFrame(size), kInFlight);
  if (!client.Connected()) {
    state.SkipWithError("connect failed");
    return;
  }
  std::int64_t counted = 0;
  bool failed = false;
  const double perMessage = club::bench::TimedLoop(state, [&] {
    ++counted;
    while (!failed && client.Received() < counted) failed = !client.Pass();
  });
  if (failed) {
    state.SkipWithError("echo failed");
    return;
  }
  club::bench::RecordBaseline("batching/" + std::to_string(size), perMessage);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The baselines first: the ratios need their times.
BENCHMARK(BatchingSocketEcho)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime()->MinTime(2.0);
BENCHMARK(PlainSocketEcho)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime()->MinTime(2.0);
BENCHMARK(NetManagerSendToHandler)->Arg(64)->Arg(1024)->Arg(65536)->UseRealTime()->MinTime(2.0);
