// The KCP library between two blocks over an in-memory link that loses, duplicates and reorders
// datagrams, the segment format on the wire, and ikcp_input against hostile datagrams.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/kcp/Kcp.h"

namespace {

using Bytes = std::vector<char>;

// Datagrams one block sent, waiting for the link.
struct Outbox {
  // In sending order. Tests move datagrams out or clear the list to see only what is sent
  // afterwards.
  std::vector<Bytes> datagrams;
};

// The output callback of a block. It copies the bytes, because the library reuses its buffer after
// the call; `user` is the pointer given to ikcp_create.
int Capture(const char* buffer, int length, ikcpcb*, void* user) {
  static_cast<Outbox*>(user)->datagrams.emplace_back(buffer, buffer + length);
  return length;
}

// Owns one KCP control block together with the outbox it sends into. Copying is forbidden: the
// control block keeps the address of `out`, and two owners would release it twice.
struct Block {
  explicit Block(std::uint32_t conv) : kcp(ikcp_create(conv, &out)) { ikcp_setoutput(kcp, &Capture); }
  ~Block() { ikcp_release(kcp); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  // Declared before `kcp`, so it already exists when the constructor hands its address over. The
  // destructor's body releases the block while `out` is still alive.
  Outbox out;
  ikcpcb* kcp;
};

// Repeatable content that depends on the seed: seed 1 gives 31, 38, 45 and so on. A swapped,
// shifted or repeated message therefore does not compare equal.
Bytes Message(std::size_t size, int seed) {
  Bytes message(size);
  for (std::size_t i = 0; i < size; ++i) message[i] = static_cast<char>(seed * 31 + i * 7);
  return message;
}

// Little-endian: the bytes D4 C3 B2 A1 give 0xA1B2C3D4. The cast to unsigned char keeps bytes of
// 0x80 and above from being sign-extended. There is no range check, so four bytes must exist from
// `at` on.
std::uint32_t Read32(const Bytes& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Appends the lowest byte first, the order Read32 expects.
void Put32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(value >> shift));
}

// One segment in the native layout: conv, cmd, frg, wnd, ts, sn, una, len, data.
Bytes Segment(std::uint32_t conv, std::uint8_t cmd, std::uint8_t frg, std::uint16_t wnd, std::uint32_t ts,
              std::uint32_t sn, std::uint32_t una, const Bytes& data, std::uint32_t declaredLength = UINT32_MAX) {
  // The header takes 4 + 1 + 1 + 2 + 4 * 4 = 24 bytes. UINT32_MAX as declared length means the
  // real size of the data; another value is written unchanged, so a test can claim 11 bytes and
  // carry 10.
  Bytes out;
  Put32(out, conv);
  out.push_back(static_cast<char>(cmd));
  out.push_back(static_cast<char>(frg));
  out.push_back(static_cast<char>(wnd));
  out.push_back(static_cast<char>(wnd >> 8));
  Put32(out, ts);
  Put32(out, sn);
  Put32(out, una);
  Put32(out, declaredLength == UINT32_MAX ? static_cast<std::uint32_t>(data.size()) : declaredLength);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// A lossy link: each datagram is dropped, duplicated or held back to arrive after later ones.
struct LinkCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Chances from 0 to 1, drawn one after the other, so the later ones apply only to what is left.
  // With Loss10, 0.1 is dropped, 0.9 * 0.1 = 0.09 is held back, and 0.05 of the remaining 0.81 is
  // doubled.
  double drop;
  double duplicate;
  double reorder;
};

class LossyLinkTest : public ::testing::TestWithParam<LinkCase> {};

// Queues all messages in both directions first, then lets simulated time run until both sides have
// everything, and compares content and order.
TEST_P(LossyLinkTest, EveryMessageArrivesOnceAndInOrder) {
  const LinkCase& link = GetParam();
  // A fixed seed, so a failing pattern of losses can be run again.
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  // Both ends need the same conversation number; a datagram with another one is refused.
  Block a(0x11223344);
  Block b(0x11223344);

  // Sizes across the fragment boundaries of a 1376-byte segment payload, up to 20 segments.
  const std::vector<std::size_t> sizes = {1, 2, 100, 1375, 1376, 1377, 2752, 2753, 4000, 27520, 1, 30000};
  std::vector<Bytes> sentByA;
  std::vector<Bytes> sentByB;
  // A sends 36 messages, three rounds of the twelve sizes. B sends one for every third of these,
  // 12 in all, so data and acknowledgements travel both ways.
  for (std::size_t i = 0; i < 3 * sizes.size(); ++i) {
    sentByA.push_back(Message(sizes[i % sizes.size()], static_cast<int>(i)));
    ASSERT_EQ(ikcp_send(a.kcp, sentByA.back().data(), static_cast<int>(sentByA.back().size())), 0);
    if (i % 3 == 0) {
      sentByB.push_back(Message(sizes[(i + 5) % sizes.size()], static_cast<int>(i + 1000)));
      ASSERT_EQ(ikcp_send(b.kcp, sentByB.back().data(), static_cast<int>(sentByB.back().size())), 0);
    }
  }

  std::vector<Bytes> gotByA;
  std::vector<Bytes> gotByB;
  std::deque<Bytes> heldForA;
  std::deque<Bytes> heldForB;
  // Moves one side's outbox across the link. A fatal assertion inside a lambda leaves only the
  // lambda, so after a failure the outer loop still goes on.
  auto carry = [&](Outbox& from, Block& to, std::deque<Bytes>& held) {
    std::vector<Bytes> arriving;
    for (Bytes& datagram : from.datagrams) {
      ASSERT_LE(datagram.size(), 1400u) << "every datagram stays within the MTU";
      if (chance(random) < link.drop) continue;
      if (chance(random) < link.reorder) {
        held.push_back(datagram);
        continue;
      }
      if (chance(random) < link.duplicate) arriving.push_back(datagram);
      arriving.push_back(std::move(datagram));
    }
    from.datagrams.clear();
    // Held datagrams come after the ones sent later.
    while (!held.empty() && chance(random) < 0.5) {
      // Even odds for each, oldest first; the first failed draw keeps the rest back for a later
      // step.
      arriving.push_back(std::move(held.front()));
      held.pop_front();
    }
    for (const Bytes& datagram : arriving) {
      // Duplicates and late datagrams are normal traffic, so the library must take them with 0 and
      // not report an error.
      ASSERT_EQ(ikcp_input(to.kcp, datagram.data(), static_cast<long>(datagram.size())), 0);
    }
  };
  // Takes out every message that is complete. A negative peek means none is waiting; otherwise it
  // gives the exact size, which ikcp_recv must then return.
  auto drain = [](Block& block, std::vector<Bytes>& got) {
    while (true) {
      const int size = ikcp_peeksize(block.kcp);
      if (size < 0) return;
      Bytes message(static_cast<std::size_t>(size));
      ASSERT_EQ(ikcp_recv(block.kcp, message.data(), size), size);
      got.push_back(std::move(message));
    }
  };

  std::uint32_t now = 0;
  // Simulated time in steps of 10 ms: no real waiting, and a bound on the steps.
  for (int step = 0; step < 400000 && (gotByB.size() < sentByA.size() || gotByA.size() < sentByB.size()); ++step) {
    now += 10;
    ikcp_update(a.kcp, now);
    ikcp_update(b.kcp, now);
    // Both blocks were updated before anything is carried, so data arriving now is acknowledged at
    // the receiver's next update, one step later.
    carry(a.out, b, heldForB);
    carry(b.out, a, heldForA);
    drain(a, gotByA);
    drain(b, gotByB);
  }
  // Fatal, because the loops below index the received lists by the number of sent messages.
  ASSERT_EQ(gotByB.size(), sentByA.size());
  ASSERT_EQ(gotByA.size(), sentByB.size());
  for (std::size_t i = 0; i < sentByA.size(); ++i) EXPECT_EQ(gotByB[i], sentByA[i]) << "message " << i;
  for (std::size_t i = 0; i < sentByB.size(); ++i) EXPECT_EQ(gotByA[i], sentByB[i]) << "message " << i;
  // Nothing arrived twice.
  EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
  EXPECT_EQ(ikcp_peeksize(a.kcp), -1);
}

INSTANTIATE_TEST_SUITE_P(Links, LossyLinkTest,
                         ::testing::Values(LinkCase{"Clean", 0, 0, 0}, LinkCase{"Duplicating", 0, 0.3, 0},
                                           LinkCase{"Reordering", 0, 0, 0.3}, LinkCase{"Loss10", 0.1, 0.05, 0.1},
                                           LinkCase{"Loss30", 0.3, 0.1, 0.2}, LinkCase{"Loss50", 0.5, 0.1, 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixes the header byte by byte, for data segments and for acknowledgements, so that both ends of
// a connection keep agreeing on it.
TEST(KcpTest, SegmentsOnTheWireHaveTheNativeLayout) {
  Block a(0xA1B2C3D4);
  const Bytes message = Message(3000, 1);
  ASSERT_EQ(ikcp_send(a.kcp, message.data(), static_cast<int>(message.size())), 0);
  EXPECT_TRUE(a.out.datagrams.empty()) << "nothing goes out before the clock runs";
  // The first update sends at once, so its time, 5000, is the timestamp expected in each segment
  // below.
  ikcp_update(a.kcp, 5000);
  // 3000 bytes are three fragments of up to 1376 bytes; each fits one 1400-byte datagram.
  ASSERT_EQ(a.out.datagrams.size(), 3u);
  std::size_t payload = 0;
  // The payloads are 1376, 1376 and 248 bytes, in datagrams of 1400, 1400 and 272. `payload` is
  // where the current fragment starts in the message.
  for (std::size_t i = 0; i < 3; ++i) {
    const Bytes& d = a.out.datagrams[i];
    ASSERT_GE(d.size(), 24u);
    EXPECT_LE(d.size(), 1400u);
    EXPECT_EQ(Read32(d, 0), 0xA1B2C3D4u);
    EXPECT_EQ(static_cast<unsigned char>(d[4]), 81) << "push";
    EXPECT_EQ(static_cast<unsigned char>(d[5]), 2 - i) << "fragments count down to 0";
    // Two bytes, low one first: the free receive window the sender advertises, in segments.
    EXPECT_EQ(static_cast<unsigned char>(d[6]) | static_cast<unsigned char>(d[7]) << 8, 128) << "window";
    EXPECT_EQ(Read32(d, 8), 5000u) << "timestamp";
    EXPECT_EQ(Read32(d, 12), i) << "sequence number";
    EXPECT_EQ(Read32(d, 16), 0u) << "unacknowledged";
    EXPECT_EQ(Read32(d, 20), d.size() - 24) << "length";
    EXPECT_TRUE(std::equal(d.begin() + 24, d.end(), message.begin() + static_cast<long>(payload)));
    payload += d.size() - 24;
  }
  EXPECT_EQ(payload, message.size());

  // The receiver acknowledges all three in one datagram of three ack segments at its next update.
  Block b(0xA1B2C3D4);
  for (const Bytes& d : a.out.datagrams) ASSERT_EQ(ikcp_input(b.kcp, d.data(), static_cast<long>(d.size())), 0);
  // Input alone sends nothing; the acknowledgements wait for this update and then leave together.
  ikcp_update(b.kcp, 5010);
  ASSERT_EQ(b.out.datagrams.size(), 1u);
  const Bytes& acks = b.out.datagrams[0];
  ASSERT_EQ(acks.size(), 72u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(acks[i * 24 + 4]), 82) << "ack";
    EXPECT_EQ(Read32(acks, i * 24 + 12), i);
    // The next number the receiver expects, so after 0, 1 and 2 it is 3, the same in each of the
    // acknowledgements.
    EXPECT_EQ(Read32(acks, i * 24 + 16), 3u) << "all three arrived";
    EXPECT_EQ(Read32(acks, i * 24 + 8), 5000u) << "the segment's own timestamp comes back";
  }
}

TEST(KcpTest, PeekAndReceiveGiveWholeMessagesOnly) {
  Block a(7);
  Block b(7);
  EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
  // 5000 bytes are three fragments of 1376 and one of 872. The last shares a datagram with the
  // small message: 24 + 872 + 24 + 4 = 924 bytes, well below 1400. Both sends come before the
  // update, so they are packed together.
  const Bytes large = Message(5000, 2);
  const Bytes small = Message(4, 3);
  ASSERT_EQ(ikcp_send(a.kcp, large.data(), 5000), 0);
  ASSERT_EQ(ikcp_send(a.kcp, small.data(), 4), 0);
  ikcp_update(a.kcp, 0);
  // Three full datagrams, then the last fragment and the small message share the fourth.
  ASSERT_EQ(a.out.datagrams.size(), 4u);
  // The large message's last fragment missing: nothing whole waits.
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(ikcp_input(b.kcp, a.out.datagrams[i].data(), static_cast<long>(a.out.datagrams[i].size())), 0);
  }
  EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
  // Larger than either message, so the -1 below can only mean that no whole message waits, not
  // that the buffer is too small.
  char buffer[6000];
  EXPECT_EQ(ikcp_recv(b.kcp, buffer, sizeof buffer), -1);
  ASSERT_EQ(ikcp_input(b.kcp, a.out.datagrams[3].data(), static_cast<long>(a.out.datagrams[3].size())), 0);
  EXPECT_EQ(ikcp_peeksize(b.kcp), 5000);
  // Too small a buffer takes nothing; the message stays.
  EXPECT_EQ(ikcp_recv(b.kcp, buffer, 4999), -3);
  EXPECT_EQ(ikcp_peeksize(b.kcp), 5000);
  // The result is the message's length, not the buffer's, and the small message behind it stays
  // separate.
  ASSERT_EQ(ikcp_recv(b.kcp, buffer, sizeof buffer), 5000);
  EXPECT_EQ(Bytes(buffer, buffer + 5000), large);
  EXPECT_EQ(ikcp_peeksize(b.kcp), 4);
  ASSERT_EQ(ikcp_recv(b.kcp, buffer, 4), 4);
  EXPECT_EQ(Bytes(buffer, buffer + 4), small);
  EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
}

TEST(KcpTest, SendRefusesWhatNoWindowCouldCarry) {
  Block a(1);
  // 127 full fragments, 174752 bytes, are the most one message may have. One byte more would need
  // a 128th and is refused with -2, while an empty message or a null pointer gives -1.
  const Bytes largest = Message(127 * 1376, 1);
  EXPECT_EQ(ikcp_send(a.kcp, largest.data(), static_cast<int>(largest.size())), 0);
  const Bytes tooLarge = Message(127 * 1376 + 1, 1);
  EXPECT_EQ(ikcp_send(a.kcp, tooLarge.data(), static_cast<int>(tooLarge.size())), -2);
  EXPECT_EQ(ikcp_send(a.kcp, largest.data(), 0), -1);
  EXPECT_EQ(ikcp_send(a.kcp, nullptr, 10), -1);
  EXPECT_EQ(ikcp_send(nullptr, largest.data(), 10), -1);
}

// Lets a segment go unanswered until it is sent again, then delivers an acknowledgement and checks
// that the sender falls silent.
TEST(KcpTest, RetransmissionFollowsTheClock) {
  Block a(9);
  const Bytes message = Message(10, 1);
  ASSERT_EQ(ikcp_send(a.kcp, message.data(), 10), 0);
  ikcp_update(a.kcp, 1000);
  ASSERT_EQ(a.out.datagrams.size(), 1u);
  // Unacknowledged, the segment goes out again once its time-out (200 ms plus an eighth) has passed.
  const std::uint32_t next = ikcp_check(a.kcp, 1000);
  EXPECT_GT(next, 1000u);
  // ikcp_check never looks further ahead than one update interval, 100 ms by default, although the
  // time-out itself lies later.
  EXPECT_LE(next, 1100u);
  std::uint32_t now = 1000;
  while (a.out.datagrams.size() == 1 && now < 2000) {
    // When an update is due right now, ikcp_check returns `now` itself; the extra millisecond
    // keeps the loop moving. The limit of 2000 ends it if nothing is sent again.
    now = ikcp_check(a.kcp, now) == now ? now + 1 : ikcp_check(a.kcp, now);
    ikcp_update(a.kcp, now);
  }
  ASSERT_EQ(a.out.datagrams.size(), 2u);
  // 1000 + 200 + 200 / 8 = 1225 is the earliest time. Sending happens only at interval steps, so
  // the upper limit leaves room for the wait until the next one.
  EXPECT_GE(now, 1225u);
  EXPECT_LE(now, 1400u);
  EXPECT_EQ(a.out.datagrams[1].size(), a.out.datagrams[0].size());
  EXPECT_EQ(Read32(a.out.datagrams[1], 12), 0u) << "the same sequence number";
  EXPECT_EQ(Read32(a.out.datagrams[1], 8), now) << "a fresh timestamp";
  // Acknowledged, it stops.
  Block b(9);
  // The receiver sees only the second copy. Its acknowledgement still settles the segment, since
  // both copies carry sequence number 0.
  ASSERT_EQ(ikcp_input(b.kcp, a.out.datagrams[1].data(), static_cast<long>(a.out.datagrams[1].size())), 0);
  ikcp_update(b.kcp, now);
  ASSERT_EQ(b.out.datagrams.size(), 1u);
  ASSERT_EQ(ikcp_input(a.kcp, b.out.datagrams[0].data(), static_cast<long>(b.out.datagrams[0].size())), 0);
  // Emptied first, so whatever appears during the next five simulated seconds would be a new
  // retransmission.
  a.out.datagrams.clear();
  for (std::uint32_t t = now; t < now + 5000; t += 50) ikcp_update(a.kcp, t);
  EXPECT_TRUE(a.out.datagrams.empty());
}

// One refused datagram and the exact code ikcp_input must return for it.
struct HostileCase {
  const char* name;
  Bytes datagram;
  int result;
};

class HostileDatagramTest : public ::testing::TestWithParam<HostileCase> {};

// A refusal must leave no trace: no message, no acknowledgement and no moved sequence number. The
// conversation number 5 matches the one in the cases, so they get past that check unless they mean
// to fail it.
TEST_P(HostileDatagramTest, IsRefusedAndChangesNothing) {
  const HostileCase& c = GetParam();
  Block b(5);
  // The datagram is copied to a buffer of its exact size, so that ASan sees any read past its end.
  std::vector<char> exact(c.datagram.begin(), c.datagram.end());
  EXPECT_EQ(ikcp_input(b.kcp, exact.empty() ? nullptr : exact.data(), static_cast<long>(exact.size())), c.result);
  // This matters most where a sound segment comes before a bad one: the first must not be taken
  // when the datagram as a whole is refused.
  EXPECT_EQ(ikcp_peeksize(b.kcp), -1);
  ikcp_update(b.kcp, 100);
  EXPECT_TRUE(b.out.datagrams.empty()) << "no acknowledgement for a refused datagram";
  // A sound datagram is still taken afterwards.
  const Bytes good = Segment(5, 81, 0, 128, 0, 0, 0, Message(10, 1));
  // This segment has sequence number 0, so it is delivered only if the refused datagram did not
  // advance the receiver.
  EXPECT_EQ(ikcp_input(b.kcp, good.data(), static_cast<long>(good.size())), 0);
  EXPECT_EQ(ikcp_peeksize(b.kcp), 10);
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Valid on its own; cases put something broken behind it to reach the checks made after a first
// segment.
const Bytes kGood = Segment(5, 81, 0, 128, 0, 0, 0, Message(10, 1));

// -1 stands for a datagram too short for a header or of another conversation, -2 for lengths that
// do not fit the bytes present, -3 for fields or sizes that are not allowed. Fragment number 128
// is just past the last allowed one, 127, and the longest case has 24 + 65512 = 65536 bytes. The
// acknowledgement up to 7 reaches a block that has sent nothing.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileDatagramTest,
    ::testing::Values(
        HostileCase{"Empty", {}, -1}, HostileCase{"ShorterThanAHeader", Bytes(23, 0), -1},
        HostileCase{"OtherConversation", Segment(6, 81, 0, 128, 0, 0, 0, Message(10, 1)), -1},
        HostileCase{"LengthPastTheEnd", Segment(5, 81, 0, 128, 0, 0, 0, Message(10, 1), 11), -2},
        HostileCase{"HugeLength", Segment(5, 81, 0, 128, 0, 0, 0, Message(10, 1), 0xFFFFFFF0u), -2},
        HostileCase{"TruncatedSecondHeader", Join(kGood, Bytes(12, 0)), -2},
        HostileCase{"UnknownCommand", Segment(5, 80, 0, 128, 0, 0, 0, {}), -3},
        HostileCase{"BadCommandAfterAGoodSegment", Join(kGood, Segment(5, 99, 0, 128, 0, 1, 0, {})), -3},
        HostileCase{"FragmentNumberBeyondTheWindow", Segment(5, 81, 128, 128, 0, 0, 0, Message(10, 1)), -3},
        HostileCase{"EmptyPush", Segment(5, 81, 0, 128, 0, 0, 0, {}), -3},
        HostileCase{"FarSequenceNumber", Segment(5, 81, 0, 128, 0, 0x40000000u, 0, Message(10, 1)), -3},
        HostileCase{"AcknowledgesWhatWasNeverSent", Segment(5, 82, 0, 128, 0, 0, 7, {}), -3},
        HostileCase{"AckWithData", Segment(5, 82, 0, 128, 0, 0, 0, Message(3, 1)), -3},
        HostileCase{"LongerThanAnyDatagram", Join(Segment(5, 81, 0, 128, 0, 0, 0, Message(65512, 1)), {}), -3}),
    [](const auto& info) { return std::string(info.param.name); });

// Random and mutated datagrams, bounded in count: under the sanitizers any read past the end or
// undefined arithmetic fails the run; the block must stay usable.
TEST(KcpTest, InputSurvivesFuzzedDatagrams) {
  std::mt19937 random(4242);
  Block a(77);
  Block b(77);
  std::vector<Bytes> seeds;
  // Sizes 1, 901, 1801 up to 4501, so the seeds include single segments as well as fragments of
  // longer messages.
  for (int i = 0; i < 6; ++i) {
    const Bytes m = Message(static_cast<std::size_t>(1 + i * 900), i);
    ikcp_send(a.kcp, m.data(), static_cast<int>(m.size()));
  }
  ikcp_update(a.kcp, 0);
  seeds = a.out.datagrams;
  ikcp_update(b.kcp, 0);
  for (const Bytes& seed : seeds) ikcp_input(b.kcp, seed.data(), static_cast<long>(seed.size()));
  ikcp_update(b.kcp, 10);
  // Adds the acknowledgements, so both data and acknowledgement segments get mutated.
  seeds.insert(seeds.end(), b.out.datagrams.begin(), b.out.datagrams.end());

  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes datagram = seeds[static_cast<std::size_t>(random()) % seeds.size()];
    switch (random() % 4) {
      case 0:  // flip bytes
        for (int k = 0; k < 1 + static_cast<int>(random() % 4); ++k) {
          datagram[static_cast<std::size_t>(random()) % datagram.size()] = static_cast<char>(random());
        }
        break;
      case 1:  // cut short
        // The remainder is always below the old size, so the result is really shorter and may be
        // empty.
        datagram.resize(static_cast<std::size_t>(random()) % datagram.size());
        break;
      case 2:  // header fields only, random values
        // Starts at byte 4 and leaves the conversation number alone, so the changed fields are
        // looked at and not refused at the first check.
        for (std::size_t k = 4; k < std::min<std::size_t>(24, datagram.size()); ++k) {
          if (random() % 3 == 0) datagram[k] = static_cast<char>(random());
        }
        break;
      default:  // pure noise keeping the conversation id
        datagram.assign(static_cast<std::size_t>(random() % 200), 0);
        for (char& byte : datagram) byte = static_cast<char>(random());
        // Noise with another conversation number would be turned away before the rest of it was
        // examined.
        if (datagram.size() >= 4) std::memcpy(datagram.data(), seeds[0].data(), 4);
        break;
    }
    // A shortened vector keeps its old capacity, where a read past the end could go unnoticed; a
    // fresh copy has an allocation of the exact size.
    std::vector<char> exact(datagram.begin(), datagram.end());
    const int result = ikcp_input(b.kcp, exact.empty() ? nullptr : exact.data(), static_cast<long>(exact.size()));
    accepted += result == 0 ? 1 : 0;
    if (round % 100 == 0) ikcp_update(b.kcp, static_cast<std::uint32_t>(20 + round));
    // Room for 128 fragments of 1400 bytes each, 179200 in all. Messages are taken out every
    // round, so that they do not fill the receive window.
    char buffer[200000];
    while (ikcp_peeksize(b.kcp) >= 0) ASSERT_GE(ikcp_recv(b.kcp, buffer, sizeof buffer), 0);
  }
  // Shows that some inputs got through all checks; if each one were refused at the door, the run
  // would prove little.
  EXPECT_GT(accepted, 0);
  // Still a working block: a message from a fresh sender on the same conversation arrives.
  Block fresh(77);
  Block receiver(77);
  // 2000 bytes travel as fragments of 1376 and 624, so the size peeked below also shows that both
  // were joined.
  const Bytes m = Message(2000, 9);
  ikcp_send(fresh.kcp, m.data(), 2000);
  ikcp_update(fresh.kcp, 0);
  for (const Bytes& d : fresh.out.datagrams) {
    ASSERT_EQ(ikcp_input(receiver.kcp, d.data(), static_cast<long>(d.size())), 0);
  }
  EXPECT_EQ(ikcp_peeksize(receiver.kcp), 2000);
}

}  // namespace
