/*
 * Carries whole messages reliably and in order over datagrams, one conversation per control block.
 * ikcp_send cuts a message into segments on sndQueue; Flush, driven by ikcp_update, numbers them
 * into sndBuf and packs them with acknowledgements and window messages into datagrams for the
 * output callback. ikcp_input takes confirmed segments out of sndBuf and passes arriving ones
 * through rcvBuf into rcvQueue, where ikcp_recv joins the fragments. Nothing is sent outside
 * ikcp_update, not even an acknowledgement, so it has to be called regularly.
 */
#include "platform/kcp/Kcp.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// 4 bytes conv, 1 cmd, 1 frg, 2 wnd, then 4 each for ts, sn, una and the data length make 24, low
// byte first. Write and ikcp_input must keep to the same layout.
constexpr std::uint32_t kHeaderSize = 24;
constexpr std::uint8_t kCmdPush = 81;
constexpr std::uint8_t kCmdAck = 82;
constexpr std::uint8_t kCmdWindowAsk = 83;
constexpr std::uint8_t kCmdWindowTell = 84;

constexpr std::uint32_t kMtu = 1400;
constexpr std::uint32_t kMss = kMtu - kHeaderSize;
constexpr std::uint32_t kSendWindow = 32;
constexpr std::uint32_t kReceiveWindow = 128;
constexpr std::uint32_t kInitialRto = 200;
constexpr std::uint32_t kMinRto = 100;
constexpr std::uint32_t kMaxRto = 60000;
constexpr std::uint32_t kInterval = 100;
// Window probes while the peer's window is shut: first after 7 s, growing to at most 120 s.
constexpr std::uint32_t kProbeInitial = 7000;
constexpr std::uint32_t kProbeLimit = 120000;
// Acknowledgements waiting for the next flush; beyond this the peer's retransmission covers them.
constexpr std::size_t kMaxPendingAcks = 4 * kReceiveWindow;

// Sequence numbers this far from the receive window are impossible for a live peer.
constexpr std::int32_t kFarSequence = 1 << 28;
constexpr long kMaxDatagram = 65535;

constexpr std::uint32_t kAskSend = 1;
constexpr std::uint32_t kAskTell = 2;

// Sequence numbers and clocks wrap: compare through the signed difference.
std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
  // Across the wrap, later 2 and earlier 0xFFFFFFFE give 4. This holds while the two lie less than
  // 2^31 apart.
  return static_cast<std::int32_t>(later - earlier);
}

void Put8(std::vector<char>& out, std::uint8_t value) {
  out.push_back(static_cast<char>(value));
}
void Put16(std::vector<char>& out, std::uint16_t value) {
  Put8(out, static_cast<std::uint8_t>(value));
  Put8(out, static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<char>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) Put8(out, static_cast<std::uint8_t>(value >> shift));
}
std::uint32_t Get(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

struct Segment {
  std::uint32_t conv = 0;
  std::uint8_t cmd = 0;
  // Number of fragments of the same message that still follow; 0 marks the last.
  std::uint8_t frg = 0;
  std::uint16_t wnd = 0;
  std::uint32_t ts = 0;
  std::uint32_t sn = 0;
  std::uint32_t una = 0;
  // Sender's bookkeeping.
  std::uint32_t resendts = 0;
  std::uint32_t rto = 0;
  std::uint32_t xmit = 0;
  std::vector<char> data;
};

// ts is the sender's own clock, sent back untouched so that the sender can take the round trip
// from it.
struct Ack {
  std::uint32_t sn;
  std::uint32_t ts;
};

}  // namespace

struct IKCPCB {
  std::uint32_t conv = 0;
  void* user = nullptr;
  KcpOutput output = nullptr;

  // sndBuf holds numbers from sndUna up to, but not including, sndNxt.
  std::uint32_t sndUna = 0;
  std::uint32_t sndNxt = 0;
  std::uint32_t rcvNxt = 0;
  std::uint32_t rmtWnd = kReceiveWindow;

  std::int32_t srtt = 0;
  std::int32_t rttvar = 0;
  std::uint32_t rto = kInitialRto;

  bool updated = false;
  std::uint32_t current = 0;
  std::uint32_t tsFlush = kInterval;
  std::uint32_t probe = 0;
  std::uint32_t tsProbe = 0;
  std::uint32_t probeWait = 0;

  std::deque<Segment> sndQueue;
  std::deque<Segment> sndBuf;
  // Sorted by number; segments wait here for a gap to close or for room in rcvQueue.
  std::deque<Segment> rcvBuf;
  std::deque<Segment> rcvQueue;
  std::vector<Ack> acks;
  std::vector<char> datagram;

  std::uint16_t UnusedWindow() const {
    return rcvQueue.size() < kReceiveWindow ? static_cast<std::uint16_t>(kReceiveWindow - rcvQueue.size()) : 0;
  }

  void Emit() {
    if (datagram.empty()) return;
    // Runs in the middle of Flush's loops over acks and sndBuf, so the callback must not call
    // ikcp_input or ikcp_update on the same block.
    if (output != nullptr) output(datagram.data(), static_cast<int>(datagram.size()), this, user);
    datagram.clear();
  }

  // Appends one segment to the datagram being built, sending that first when it would pass the MTU.
  void Write(std::uint8_t cmd, std::uint8_t frg, std::uint32_t ts, std::uint32_t sn,
             const std::vector<char>* data) {
    const std::size_t length = data != nullptr ? data->size() : 0;
    // A full segment is 24 + 1376 = 1400 bytes and just fits an empty datagram; of bare
    // acknowledgements 58 fit (1392 bytes).
    if (datagram.size() + kHeaderSize + length > kMtu) Emit();
    Put32(datagram, conv);
    Put8(datagram, cmd);
    Put8(datagram, frg);
    Put16(datagram, UnusedWindow());
    Put32(datagram, ts);
    Put32(datagram, sn);
    Put32(datagram, rcvNxt);
    Put32(datagram, static_cast<std::uint32_t>(length));
    if (length > 0) datagram.insert(datagram.end(), data->begin(), data->end());
  }

  // Round-trip estimate and retransmission time-out, as for TCP (smoothed mean and deviation).
  void UpdateRtt(std::int32_t rtt) {
    // First sample 80: srtt 80, rttvar 40, time-out 80 + 160 = 240. Then 120: rttvar (120 + 40) /
    // 4 = 40, srtt (560 + 120) / 8 = 85, time-out 85 + 160 = 245.
    if (srtt == 0) {
      srtt = rtt;
      rttvar = rtt / 2;
    } else {
      const std::int32_t delta = rtt > srtt ? rtt - srtt : srtt - rtt;
      rttvar = (3 * rttvar + delta) / 4;
      srtt = (7 * srtt + rtt) / 8;
      if (srtt < 1) srtt = 1;
    }
    // The peer's acknowledgements wait for its next flush, so at least one interval is added on
    // top of the round trip.
    const std::uint32_t candidate =
        static_cast<std::uint32_t>(srtt) + std::max(kInterval, 4 * static_cast<std::uint32_t>(rttvar));
    rto = std::clamp(candidate, kMinRto, kMaxRto);
  }

  // Has to follow each removal from sndBuf, as the send window starts at sndUna. With 5, 6, 7
  // waiting, removing 6 leaves sndUna at 5; removing 5 then moves it to 7.
  void ShrinkSendBuffer() { sndUna = sndBuf.empty() ? sndNxt : sndBuf.front().sn; }

  // Everything below una has arrived.
  void AcknowledgeBelow(std::uint32_t una) {
    while (!sndBuf.empty() && Diff(una, sndBuf.front().sn) > 0) sndBuf.pop_front();
  }

  void AcknowledgeOne(std::uint32_t sn) {
    if (Diff(sn, sndUna) < 0 || Diff(sn, sndNxt) >= 0) return;
    for (auto it = sndBuf.begin(); it != sndBuf.end(); ++it) {
      if (it->sn == sn) {
        sndBuf.erase(it);
        return;
      }
      if (Diff(sn, it->sn) < 0) return;
    }
  }

  // Stores a pushed segment in sequence (a duplicate is dropped) and moves what is now in order
  // to the receive queue.
  void Accept(Segment segment) {
    const std::uint32_t sn = segment.sn;
    if (Diff(sn, rcvNxt + kReceiveWindow) >= 0 || Diff(sn, rcvNxt) < 0) return;
    auto at = rcvBuf.end();
    while (at != rcvBuf.begin()) {
      auto before = std::prev(at);
      if (before->sn == sn) return;
      if (Diff(sn, before->sn) > 0) break;
      at = before;
    }
    rcvBuf.insert(at, std::move(segment));
    MoveInOrder();
  }

  // rcvNxt advances only when a segment enters rcvQueue, so una never confirms one still waiting.
  // With rcvNxt 5 and 5, 6, 8 stored, 5 and 6 move, rcvNxt becomes 7 and 8 waits.
  void MoveInOrder() {
    while (!rcvBuf.empty() && rcvBuf.front().sn == rcvNxt && rcvQueue.size() < kReceiveWindow) {
      rcvQueue.push_back(std::move(rcvBuf.front()));
      rcvBuf.pop_front();
      ++rcvNxt;
    }
  }

  void Flush() {
    if (!updated) return;
    for (const Ack& ack : acks) Write(kCmdAck, 0, ack.ts, ack.sn, nullptr);
    acks.clear();

    // A shut window lets no new segment out, so the peer has to be asked whether it has opened.
    // The first flush only sets the clock; the question goes out after 7 s, then after further
    // waits of 10.5 s, 15.75 s and so on.
    if (rmtWnd == 0) {
      if (probeWait == 0) {
        probeWait = kProbeInitial;
        tsProbe = current + probeWait;
      } else if (Diff(current, tsProbe) >= 0) {
        probeWait = std::min(kProbeLimit, probeWait + probeWait / 2);
        tsProbe = current + probeWait;
        probe |= kAskSend;
      }
    } else {
      tsProbe = 0;
      probeWait = 0;
    }
    if ((probe & kAskSend) != 0) Write(kCmdWindowAsk, 0, 0, 0, nullptr);
    if ((probe & kAskTell) != 0) Write(kCmdWindowTell, 0, 0, 0, nullptr);
    probe = 0;

    // With sndUna 10 and a window of 32, numbers 10 to 41 may be out. A peer window of 0 holds
    // back new segments only; those in sndBuf are still resent.
    const std::uint32_t window = std::min(kSendWindow, rmtWnd);
    while (!sndQueue.empty() && Diff(sndNxt, sndUna + window) < 0) {
      Segment segment = std::move(sndQueue.front());
      sndQueue.pop_front();
      segment.sn = sndNxt++;
      segment.xmit = 0;
      sndBuf.push_back(std::move(segment));
    }

    const std::uint32_t rtoMin = rto >> 3;
    for (Segment& segment : sndBuf) {
      bool due = false;
      if (segment.xmit == 0) {
        due = true;
        segment.rto = rto;
        // An eighth is added to the first wait: a time-out of 200 gives a resend after 225 ms,
        // then after 400 ms and 800 ms while the estimate stays the same.
        segment.resendts = current + segment.rto + rtoMin;
      } else if (Diff(current, segment.resendts) >= 0) {
        due = true;
        // Each time-out doubles the wait (at least by the current estimate).
        segment.rto = std::min(kMaxRto, segment.rto + std::max(segment.rto, rto));
        segment.resendts = current + segment.rto;
      }
      if (!due) continue;
      ++segment.xmit;
      segment.ts = current;
      Write(kCmdPush, segment.frg, segment.ts, segment.sn, &segment.data);
    }
    Emit();
  }
};

ikcpcb* ikcp_create(std::uint32_t conv, void* user) {
  auto* kcp = new IKCPCB();
  kcp->conv = conv;
  kcp->user = user;
  kcp->datagram.reserve(kMtu);
  return kcp;
}

void ikcp_release(ikcpcb* kcp) {
  delete kcp;
}

void ikcp_setoutput(ikcpcb* kcp, KcpOutput output) {
  if (kcp != nullptr) kcp->output = output;
}

int ikcp_send(ikcpcb* kcp, const char* buffer, int length) {
  if (kcp == nullptr || buffer == nullptr || length < 1) return -1;
  const std::uint32_t size = static_cast<std::uint32_t>(length);
  // Rounded up: 3000 bytes make 3 pieces of 1376, 1376 and 248 bytes, with frg 2, 1 and 0.
  const std::uint32_t count = (size + kMss - 1) / kMss;
  // The receiver must hold the whole message in its queue, so 127 fragments (174752 bytes) is the
  // most.
  if (count >= kReceiveWindow) return -2;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = i * kMss;
    const std::uint32_t piece = std::min(kMss, size - at);
    Segment segment;
    segment.frg = static_cast<std::uint8_t>(count - i - 1);
    segment.data.assign(buffer + at, buffer + at + piece);
    kcp->sndQueue.push_back(std::move(segment));
  }
  return 0;
}

int ikcp_peeksize(const ikcpcb* kcp) {
  if (kcp == nullptr || kcp->rcvQueue.empty()) return -1;
  const Segment& first = kcp->rcvQueue.front();
  // Segments are in order here, so the front one starts a message: frg 2 there means that three
  // segments must have come.
  if (kcp->rcvQueue.size() < static_cast<std::size_t>(first.frg) + 1) return -1;
  std::size_t size = 0;
  for (const Segment& segment : kcp->rcvQueue) {
    size += segment.data.size();
    if (segment.frg == 0) break;
  }
  return static_cast<int>(size);
}

int ikcp_recv(ikcpcb* kcp, char* buffer, int length) {
  if (kcp == nullptr || buffer == nullptr) return -1;
  const int size = ikcp_peeksize(kcp);
  if (size < 0) return -1;
  // The message stays queued, so the caller can try again with a larger buffer.
  if (size > length) return -3;
  const bool wasFull = kcp->rcvQueue.size() >= kReceiveWindow;
  int at = 0;
  while (!kcp->rcvQueue.empty()) {
    Segment segment = std::move(kcp->rcvQueue.front());
    kcp->rcvQueue.pop_front();
    if (!segment.data.empty()) std::memcpy(buffer + at, segment.data.data(), segment.data.size());
    at += static_cast<int>(segment.data.size());
    if (segment.frg == 0) break;
  }
  // Comes before the test below, because waiting segments may fill the queue again at once.
  kcp->MoveInOrder();
  // A shut window has opened again: tell the peer at the next flush.
  if (wasFull && kcp->rcvQueue.size() < kReceiveWindow) kcp->probe |= kAskTell;
  return at;
}

int ikcp_input(ikcpcb* kcp, const char* data, long size) {
  if (kcp == nullptr || data == nullptr || size < static_cast<long>(kHeaderSize)) return -1;
  // No UDP datagram is longer.
  if (size > kMaxDatagram) return -3;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  const auto total = static_cast<std::size_t>(size);

  // First the whole datagram is checked, so that a malformed one changes nothing.
  std::vector<Segment> segments;
  for (std::size_t at = 0; at < total;) {
    if (total - at < kHeaderSize) return -2;
    Segment segment;
    segment.conv = Get(bytes + at, 4);
    segment.cmd = static_cast<std::uint8_t>(bytes[at + 4]);
    segment.frg = static_cast<std::uint8_t>(bytes[at + 5]);
    segment.wnd = static_cast<std::uint16_t>(Get(bytes + at + 6, 2));
    segment.ts = Get(bytes + at + 8, 4);
    segment.sn = Get(bytes + at + 12, 4);
    segment.una = Get(bytes + at + 16, 4);
    const std::uint32_t length = Get(bytes + at + 20, 4);
    at += kHeaderSize;
    if (segment.conv != kcp->conv) return -1;
    if (length > total - at) return -2;
    if (segment.cmd < kCmdPush || segment.cmd > kCmdWindowTell) return -3;
    // Nobody acknowledges what was never sent.
    if (Diff(segment.una, kcp->sndNxt) > 0) return -3;
    if (segment.cmd == kCmdPush) {
      // A message has fewer fragments than the window, a segment carries data, and its number
      // lies near the receive window (one far from it belongs to no conversation of ours).
      if (segment.frg >= kReceiveWindow || length == 0) return -3;
      const std::int32_t offset = Diff(segment.sn, kcp->rcvNxt);
      if (offset >= kFarSequence || offset <= -kFarSequence) return -3;
    } else if (length != 0) {
      return -3;
    }
    segment.data.assign(data + at, data + at + length);
    at += length;
    segments.push_back(std::move(segment));
  }

  for (Segment& segment : segments) {
    kcp->rmtWnd = segment.wnd;
    // Each command carries una, so pushes and window messages confirm data too.
    kcp->AcknowledgeBelow(segment.una);
    kcp->ShrinkSendBuffer();
    switch (segment.cmd) {
      case kCmdAck:
        // current is the time of the last ikcp_update, not of the arrival. A ts ahead of it gives
        // no sample.
        if (Diff(kcp->current, segment.ts) >= 0) kcp->UpdateRtt(Diff(kcp->current, segment.ts));
        kcp->AcknowledgeOne(segment.sn);
        kcp->ShrinkSendBuffer();
        break;
      case kCmdPush:
        // A duplicate is acknowledged again, since the first answer may have been lost and the
        // peer would go on resending. A segment past the window gets no answer, so that the peer
        // sends it again.
        if (Diff(segment.sn, kcp->rcvNxt + kReceiveWindow) < 0) {
          if (kcp->acks.size() < kMaxPendingAcks) kcp->acks.push_back({segment.sn, segment.ts});
          if (Diff(segment.sn, kcp->rcvNxt) >= 0) kcp->Accept(std::move(segment));
        }
        break;
      case kCmdWindowAsk:
        kcp->probe |= kAskTell;
        break;
      default:
        break;
    }
  }
  return 0;
}

void ikcp_update(ikcpcb* kcp, std::uint32_t current) {
  if (kcp == nullptr) return;
  kcp->current = current;
  if (!kcp->updated) {
    kcp->updated = true;
    kcp->tsFlush = current;
  }
  std::int32_t slap = Diff(current, kcp->tsFlush);
  // A clock jump of more than 10 s starts the schedule afresh.
  if (slap >= 10000 || slap < -10000) {
    kcp->tsFlush = current;
    slap = 0;
  }
  if (slap >= 0) {
    // Keeps to the 100 ms grid when a call is a little late: due at 1000 and called at 1030, the
    // next flush is at 1100. Called at 1250, 1100 is past, so it becomes 1350.
    kcp->tsFlush += kInterval;
    if (Diff(current, kcp->tsFlush) >= 0) kcp->tsFlush = current + kInterval;
    kcp->Flush();
  }
}

// Tells when to call ikcp_update next, changing nothing: the earliest of the next flush, the first
// resend and one interval from now. With the flush 80 ms off and a resend in 30 ms it gives
// current + 30.
std::uint32_t ikcp_check(const ikcpcb* kcp, std::uint32_t current) {
  if (kcp == nullptr || !kcp->updated) return current;
  std::uint32_t tsFlush = kcp->tsFlush;
  const std::int32_t slap = Diff(current, tsFlush);
  if (slap >= 10000 || slap < -10000) tsFlush = current;
  if (Diff(current, tsFlush) >= 0) return current;
  std::int32_t wait = Diff(tsFlush, current);
  for (const Segment& segment : kcp->sndBuf) {
    const std::int32_t untilResend = Diff(segment.resendts, current);
    if (untilResend <= 0) return current;
    wait = std::min(wait, untilResend);
  }
  wait = std::min(wait, static_cast<std::int32_t>(kInterval));
  return current + static_cast<std::uint32_t>(wait);
}
