// Frame reassembly from reads of any size, buffer growth and broken length prefixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "net/socket/FrameAssembler.h"

namespace club {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(const Bytes& body) {
  const auto length = static_cast<std::uint32_t>(body.size());
  Bytes frame = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

Bytes Body(std::size_t size, std::uint8_t seed) {
  Bytes body(size);
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(seed + i * 13);
  return body;
}

// Feeds the wire to the assembler in reads of at most `piece` bytes; returns the bodies completed.
std::vector<Bytes> Feed(FrameAssembler& assembler, const Bytes& wire, std::size_t piece) {
  std::vector<Bytes> bodies;
  std::size_t at = 0;
  while (at < wire.size()) {
    auto pending = assembler.Pending();
    const std::size_t n = std::min({piece, pending.size(), wire.size() - at});
    std::copy_n(wire.begin() + static_cast<std::ptrdiff_t>(at), n, pending.begin());
    at += n;
    if (assembler.Advance(static_cast<int>(n)) == FrameAssembler::Step::BodyComplete) {
      bodies.emplace_back(assembler.Body().begin(), assembler.Body().end());
    }
  }
  return bodies;
}

TEST(FrameAssemblerTest, OneByteReadsAndBackToBackFrames) {
  FrameAssembler assembler;
  const Bytes first = Body(300, 1), second = Body(1, 9);
  Bytes wire = Frame(first);
  const Bytes tail = Frame(second);
  wire.insert(wire.end(), tail.begin(), tail.end());
  const auto bodies = Feed(assembler, wire, 1);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], first);
  EXPECT_EQ(bodies[1], second);
  EXPECT_TRUE(assembler.ReadingHeader());
  EXPECT_EQ(assembler.Remaining(), 4);
}

TEST(FrameAssemblerTest, LargeBodyGrowsTheBufferOnce) {
  FrameAssembler assembler;
  EXPECT_EQ(assembler.BufferSize(), 10240u);
  const Bytes big = Body(20000, 3);
  const auto bodies = Feed(assembler, Frame(big), 7);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], big);
  EXPECT_EQ(assembler.BufferSize(), 20004u);
  const Bytes small = Body(10, 5);
  EXPECT_EQ(Feed(assembler, Frame(small), 3).at(0), small);
  EXPECT_EQ(assembler.BufferSize(), 20004u);
  // A body as long as the buffer fits without a new one.
  FrameAssembler exact;
  EXPECT_EQ(Feed(exact, Frame(Body(10240, 1)), 4096).size(), 1u);
  EXPECT_EQ(exact.BufferSize(), 10240u);
}

TEST(FrameAssemblerTest, BrokenLengthPrefixes) {
  for (std::int64_t length : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{INT32_MIN},
                              std::int64_t{FrameAssembler::MaxBodyLength} + 1, std::int64_t{INT32_MAX}}) {
    FrameAssembler assembler;
    const auto value = static_cast<std::uint32_t>(length);
    const Bytes prefix = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    EXPECT_THROW(Feed(assembler, prefix, 4), FrameError) << length;
    EXPECT_EQ(assembler.BufferSize(), 10240u) << length;
  }
  FrameAssembler largest;
  const Bytes prefix = {0x00, 0x00, 0x00, 0x01};
  EXPECT_EQ(Feed(largest, prefix, 4).size(), 0u);
  EXPECT_EQ(largest.Remaining(), FrameAssembler::MaxBodyLength);
}

// Bulk reads of `piece` bytes at most (0: as much as there is room for, else also never more than
// FrameReadSize when oneFrame); the bodies cut, and how many bodies the busiest read gave.
struct BulkResult {
  std::vector<Bytes> bodies;
  std::size_t mostPerRead = 0;
};
BulkResult FeedBulk(FrameAssembler& assembler, const Bytes& wire, std::size_t piece, bool oneFrame) {
  BulkResult result;
  std::size_t at = 0;
  while (at < wire.size()) {
    auto space = assembler.Space();
    std::size_t n = std::min(space.size(), wire.size() - at);
    if (piece > 0) n = std::min(n, piece);
    if (oneFrame) n = std::min(n, static_cast<std::size_t>(assembler.FrameReadSize()));
    std::copy_n(wire.begin() + static_cast<std::ptrdiff_t>(at), n, space.begin());
    at += n;
    assembler.Fill(static_cast<int>(n));
    std::size_t cut = 0;
    while (const auto body = assembler.NextBody()) {
      result.bodies.emplace_back(body->begin(), body->end());
      ++cut;
    }
    result.mostPerRead = std::max(result.mostPerRead, cut);
  }
  return result;
}

// Many frames in one read, frames split across reads at every size of read, a body larger than
// the buffer among them: every body comes out whole and in order, and the buffer grows as it does
// part by part. Reads of FrameReadSize carry at most one frame each.
TEST(FrameAssemblerTest, BulkReadsCutEveryFrame) {
  const std::vector<Bytes> bodies = {Body(1, 1), Body(300, 2), Body(7, 3), Body(30000, 4), Body(10236, 5),
                                     Body(2, 6)};
  Bytes wire;
  for (const Bytes& body : bodies) {
    const Bytes frame = Frame(body);
    wire.insert(wire.end(), frame.begin(), frame.end());
  }
  for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{1000}, std::size_t{0}}) {
    for (bool oneFrame : {false, true}) {
      SCOPED_TRACE(testing::Message() << "piece " << piece << (oneFrame ? ", one frame a read" : ""));
      FrameAssembler assembler;
      const BulkResult result = FeedBulk(assembler, wire, piece, oneFrame);
      EXPECT_EQ(result.bodies, bodies);
      EXPECT_EQ(assembler.BufferSize(), 30004u);
      if (oneFrame) {
        EXPECT_LE(result.mostPerRead, 1u);
      } else if (piece == 0) {
        EXPECT_GT(result.mostPerRead, 1u);
      }
      // Back at a frame boundary: the next read asks for a length prefix.
      EXPECT_EQ(assembler.FrameReadSize(), 4);
    }
  }
}

// A broken prefix behind good frames in the same read: the good ones come out first, then the
// error; the assembler is back at the start.
TEST(FrameAssemblerTest, BulkReadStopsAtABrokenPrefix) {
  const Bytes good = Body(20, 1);
  Bytes wire = Frame(good);
  const Bytes second = Frame(Body(5, 2));
  wire.insert(wire.end(), second.begin(), second.end());
  for (std::uint8_t byte : {0x00, 0x00, 0x00, 0x00}) wire.push_back(byte);
  FrameAssembler assembler;
  auto space = assembler.Space();
  std::copy(wire.begin(), wire.end(), space.begin());
  assembler.Fill(static_cast<int>(wire.size()));
  ASSERT_TRUE(assembler.NextBody().has_value());
  ASSERT_TRUE(assembler.NextBody().has_value());
  EXPECT_THROW(assembler.NextBody(), FrameError);
  EXPECT_EQ(assembler.Filled(), 0);
  EXPECT_THROW(assembler.Fill(0), std::invalid_argument);
  EXPECT_THROW(assembler.Fill(static_cast<int>(assembler.Space().size()) + 1), std::invalid_argument);
}

// Reads of FrameReadSize, as the socket worker makes them, with each body's buffer traded for a
// packet's where the assembler allows: every body comes out whole and in order, in the buffer
// taken or in place, and the assembler's buffer grows as it does without trading. A body that
// leaves no room for a length prefix in front of it, or a buffer of another size, is not traded.
TEST(FrameAssemblerTest, TradedBuffersCarryTheirBodies) {
  struct Expect {
    std::size_t size;
    bool traded;
  };
  // 10237 bytes cannot lie behind a length prefix in the 10240-byte buffer; 30000 grows it to 30004
  // and the packet's buffer then grows alike, so the second 30000 is traded again.
  const std::vector<Expect> frames = {{1, true},      {300, true},   {10236, true}, {10237, false},
                                      {30000, false}, {30000, true}, {5, true},     {10240, true}};
  Bytes wire;
  std::vector<Bytes> bodies;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    bodies.push_back(Body(frames[i].size, static_cast<std::uint8_t>(i + 1)));
    const Bytes frame = Frame(bodies.back());
    wire.insert(wire.end(), frame.begin(), frame.end());
  }
  FrameAssembler assembler;
  Bytes packet(10240, 0xEE);
  std::size_t at = 0;
  std::size_t cut = 0;
  while (at < wire.size()) {
    const std::size_t n = std::min(static_cast<std::size_t>(assembler.FrameReadSize()), wire.size() - at);
    std::copy_n(wire.begin() + static_cast<std::ptrdiff_t>(at), n, assembler.Space().begin());
    at += n;
    assembler.Fill(static_cast<int>(n));
    while (const auto body = assembler.NextBody()) {
      ASSERT_LT(cut, frames.size());
      SCOPED_TRACE(testing::Message() << "frame " << cut << " of " << frames[cut].size << " bytes");
      const Bytes seen(body->begin(), body->end());
      const bool traded = assembler.TradeBodyBuffer(packet);
      EXPECT_EQ(traded, frames[cut].traded);
      if (traded) {
        EXPECT_EQ(Bytes(packet.begin() + 4, packet.begin() + 4 + static_cast<std::ptrdiff_t>(seen.size())), seen);
      } else if (packet.size() < seen.size() + 4) {
        // As a packet that is not traded takes a copy: a buffer of its own that fits.
        packet.assign(seen.size() + 4, 0xEE);
      }
      EXPECT_EQ(seen, bodies[cut]);
      ++cut;
    }
  }
  EXPECT_EQ(cut, frames.size());
  EXPECT_EQ(assembler.BufferSize(), 30004u);
  EXPECT_EQ(assembler.FrameReadSize(), 4);
}

// No trade without a body just cut, twice for one body, for a buffer of another size, or when
// more than a length prefix follows the body (the caller then copies the body, which stays put).
TEST(FrameAssemblerTest, TradesAreRefusedWhereTheyWouldLoseBytes) {
  const Bytes first = Body(20, 1), second = Body(30, 2);
  const Bytes frame = Frame(first);
  FrameAssembler single;
  Bytes other(single.BufferSize(), 0xEE), shorter(single.BufferSize() - 1, 0xEE);
  EXPECT_FALSE(single.TradeBodyBuffer(other));
  std::copy_n(frame.begin(), 4, single.Space().begin());
  single.Fill(4);
  EXPECT_FALSE(single.NextBody().has_value());
  std::copy(frame.begin() + 4, frame.end(), single.Space().begin());
  single.Fill(static_cast<int>(first.size()));
  EXPECT_FALSE(single.TradeBodyBuffer(other));
  ASSERT_TRUE(single.NextBody().has_value());
  EXPECT_FALSE(single.TradeBodyBuffer(shorter));
  EXPECT_TRUE(single.TradeBodyBuffer(other));
  EXPECT_EQ(Bytes(other.begin() + 4, other.begin() + 24), first);
  EXPECT_FALSE(single.TradeBodyBuffer(other));

  Bytes wire = frame;
  const Bytes tail = Frame(second);
  wire.insert(wire.end(), tail.begin(), tail.end());
  FrameAssembler bulk;
  Bytes kept(bulk.BufferSize(), 0xEE);
  std::copy(wire.begin(), wire.end(), bulk.Space().begin());
  bulk.Fill(static_cast<int>(wire.size()));
  auto body = bulk.NextBody();
  ASSERT_TRUE(body.has_value());
  EXPECT_FALSE(bulk.TradeBodyBuffer(kept));
  EXPECT_EQ(Bytes(body->begin(), body->end()), first);
  EXPECT_EQ(kept, Bytes(bulk.BufferSize(), 0xEE));
  body = bulk.NextBody();
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(Bytes(body->begin(), body->end()), second);
  EXPECT_FALSE(bulk.NextBody().has_value());
}

}  // namespace
}  // namespace club
