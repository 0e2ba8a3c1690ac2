// Packet streams: the bit and byte forms, the payload form and its limit, reads past the content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/records/Records.pb.h"
#include "net/socket/BitFlags.h"
#include "net/socket/BitMemStream.h"
#include "net/socket/ByteMemStream.h"
#include "net/socket/ProtoBufHelper.h"
#include "net/socket/SocketMessages.pb.h"
#include "net/socket/StreamRing.h"
#include "tests/core/LogCapture.h"

namespace club {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes 0 to 3 of a stream's buffer are the header, so the content starts at index 4. The buffer
// must hold at least count + 4 bytes, because the iterators are not checked.
Bytes At4(const ByteMemStream& stream, std::size_t count) {
  const auto& buffer = stream.GetBuffer();
  return Bytes(buffer.begin() + 4, buffer.begin() + 4 + static_cast<std::ptrdiff_t>(count));
}

// The flag takes one bit and already counts as a whole byte. The 7 bits after it fill that same
// byte, so the length stays 1 while the cursor moves from 4 to 5 and the bit counter is back at 8,
// its value on a byte boundary.
TEST(BitMemStreamTest, ContentLengthCountsStartedBytes) {
  BitMemStream stream(false);
  EXPECT_EQ(stream.ContentLength(), 0);
  bool flag = true;
  stream.SerialFlag(flag);
  EXPECT_EQ(stream.ContentLength(), 1);
  std::uint32_t seven = 0;
  stream.SerialBits(seven, 7);
  EXPECT_EQ(stream.ContentLength(), 1);
  EXPECT_EQ(stream.Position(), 5);
  EXPECT_EQ(stream.BitCounter(), 8);
}

TEST(BitMemStreamTest, BitsAreWrittenMostSignificantFirst) {
  BitMemStream stream(false);
  // 1 in 1 bit, 5 in 3 bits and 3 in 4 bits give 1 101 0011, which is 0xD3.
  std::uint32_t a = 1, b = 5, c = 3;
  stream.SerialBits(a, 1);
  stream.SerialBits(b, 3);
  stream.SerialBits(c, 4);
  EXPECT_EQ(stream.GetBuffer()[4], 0xD3);
  EXPECT_EQ(stream.Position(), 5);

  BitMemStream across(false);
  // Four zero bits push 0xAB off the byte boundary: 0000 1010 1011 0000 is 0A B0, so its high half
  // ends the first byte and its low half opens the second.
  std::uint32_t zero = 0, ab = 0xAB;
  across.SerialBits(zero, 4);
  across.SerialBits(ab, 8);
  across.SerialBits(zero, 4);
  EXPECT_EQ(At4(across, 2), (Bytes{0x0A, 0xB0}));
}

TEST(BitMemStreamTest, IntegersAreBigEndianInBitsAndLittleEndianInBytes) {
  std::int32_t value = 0x01020304;
  BitMemStream bits(false);
  bits.SerialInt32(value);
  EXPECT_EQ(At4(bits, 4), (Bytes{1, 2, 3, 4}));
  ByteMemStream bytes(false);
  bytes.SerialInt32(value);
  EXPECT_EQ(At4(bytes, 4), (Bytes{4, 3, 2, 1}));

  // A 64-bit value goes out as two 32-bit words, the low word first, each big-endian inside. The
  // order is therefore neither plain big-endian nor little-endian, and a reader has to join the
  // words the same way.
  std::uint64_t wide = 0x1122334455667788ULL;
  BitMemStream words(false);
  words.SerialUInt64(wide);
  // The Serial methods take their argument by reference for both directions, so this checks that
  // writing leaves the caller's value alone.
  EXPECT_EQ(wide, 0x1122334455667788ULL);
  EXPECT_EQ(At4(words, 8), (Bytes{0x55, 0x66, 0x77, 0x88, 0x11, 0x22, 0x33, 0x44}));
  words.SwitchMode();
  std::uint64_t back = 0;
  words.SerialUInt64(back);
  EXPECT_EQ(back, wide);
}

TEST(BitMemStreamTest, BitCountsOutsideOneToThirtyTwoAndShortReadsChangeNothing) {
  BitMemStream stream(false);
  std::uint32_t value = 0xFFFFFFFF;
  // Counts of 0 and 33 are ignored without an exception; the cursor stays on the first content
  // byte.
  stream.SerialBits(value, 0);
  stream.SerialBits(value, 33);
  EXPECT_EQ(stream.Position(), 4);
  EXPECT_EQ(stream.BitCounter(), 8);

  // Three bytes cannot supply 32 bits. SerialBits then leaves its target as it was, while
  // SerialInt32 sets its target to 0; in both cases the cursor does not move, so a caller cannot
  // tell a short typed read from a real zero by the value.
  const Bytes three = {1, 2, 3};
  BitMemStream reader(three, 3);
  std::uint32_t target = 0xDEAD;
  reader.SerialBits(target, 32);
  EXPECT_EQ(target, 0xDEADu);
  std::int32_t typed = 77;
  reader.SerialInt32(typed);
  EXPECT_EQ(typed, 0);
  EXPECT_EQ(reader.Position(), 4);
  EXPECT_EQ(reader.BitCounter(), 8);
}

TEST(BitMemStreamTest, WritesGrowTheBuffer) {
  BitMemStream bits(false);
  // The loop starts at 4 so that the value written equals the buffer index it lands on, modulo
  // 256. That lets the checks below show that the earlier bytes survived the growth: index 10239
  // holds 255 and index 5 holds 5.
  for (int i = 4; i < 10240; ++i) {
    std::uint8_t byte = static_cast<std::uint8_t>(i);
    bits.SerialByte(byte);
  }
  EXPECT_EQ(bits.GetBuffer().size(), 20480u);
  EXPECT_EQ(bits.GetBuffer()[10239], static_cast<std::uint8_t>(10239));
  EXPECT_EQ(bits.GetBuffer()[5], 5);

  BitMemStream run(false);
  // The run ends at 4 + 10237 = 10241, one byte past 10240. The expected size is 20480 + 10237 =
  // 30717, so a run grows the buffer by more than single bytes do.
  Bytes payload(10237, 0x5A);
  run.SerialBytes(payload, 0, 10237);
  EXPECT_EQ(run.GetBuffer().size(), 30717u);
  EXPECT_EQ(run.Position(), 4 + 10237);
}

TEST(BitMemStreamTest, PayloadPrefixes) {
  struct Case {
    std::size_t size;
    Bytes prefix;
  };
  // Up to 126 bytes the prefix is one byte, 0x80 plus the size: 5 gives 0x85. From 127 on it is
  // three bytes, big-endian with the top bit clear: 300 is 0x012C, so 00 01 2C. The top bit of the
  // first byte tells a reader which form follows.
  for (const Case& c : {Case{0, {0x80}}, Case{5, {0x85}}, Case{126, {0xFE}}, Case{127, {0x00, 0x00, 0x7F}},
                        Case{300, {0x00, 0x01, 0x2C}}}) {
    BitMemStream stream(false);
    Bytes payload(c.size, 0xAA);
    stream.SerialPB(payload);
    EXPECT_EQ(At4(stream, c.prefix.size()), c.prefix) << c.size;
    EXPECT_EQ(stream.ContentLength(), static_cast<int>(c.prefix.size() + c.size)) << c.size;
  }
  // A message without fields serializes to no bytes, yet a prefix is still written, so the content
  // is one byte and not zero.
  BitMemStream empty(false);
  EXPECT_TRUE(empty.WirtePB(NetEmptyRecord()));
  EXPECT_EQ(empty.ContentLength(), 1);
  EXPECT_EQ(empty.GetBuffer()[4], 0x80);
}

TEST(BitMemStreamTest, PayloadContentReadsBackAsMessageAndBytes) {
  PBTimeSyncResponse message;
  message.set_servertime(1234567.0);
  message.set_time_zone(-5);
  const std::string wire = message.SerializeAsString();
  // The padded message has more than 200 bytes on the wire and so takes the three-byte prefix,
  // while the time message stays in the one-byte form.
  for (std::size_t pad : {std::size_t{0}, std::size_t{200}}) {
    PBPurchaseReportResponse big;
    big.set_receipt(std::string(pad, 'r'));
    const std::string bytes = pad == 0 ? wire : big.SerializeAsString();
    const Bytes payload(bytes.begin(), bytes.end());
    BitMemStream packet(true);
    packet.Reset();
    ASSERT_TRUE(packet.SetPBContent(payload, static_cast<int>(payload.size())));
    EXPECT_EQ(packet.GetPBBytes(), payload);
    // GetPBBytes leaves the cursor behind the payload, so ReadPB needs the rewind to find the
    // prefix again.
    packet.Rewind();
    if (pad == 0) {
      auto read = packet.ReadPB<PBTimeSyncResponse>();
      ASSERT_TRUE(read);
      EXPECT_EQ(read->servertime(), 1234567.0);
      EXPECT_EQ(read->time_zone(), -5);
    } else {
      auto read = packet.ReadPB<PBPurchaseReportResponse>();
      ASSERT_TRUE(read);
      EXPECT_EQ(read->receipt().size(), pad);
    }
  }
  // On a writing stream the payload reads return nothing instead of throwing.
  BitMemStream writer(false);
  EXPECT_FALSE(writer.GetPBBytes());
  EXPECT_FALSE(writer.ReadPB<PBPing>());
}

// The payload seen in place is what the copying read gives, from every cursor state, and leaves
// the cursor where that read leaves it; a failure is the same failure.
TEST(BitMemStreamTest, PayloadViewReadsAsTheCopyingRead) {
  const auto withPayload = [](std::size_t size) {
    BitMemStream packet(true);
    packet.Reset();
    Bytes payload(size);
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 5 + 1);
    packet.SetPBContent(payload, static_cast<int>(size));
    return packet;
  };
  struct Case {
    std::string name;
    BitMemStream stream;
  };
  std::vector<Case> cases;
  cases.push_back({"short form", withPayload(5)});
  cases.push_back({"longest short form", withPayload(126)});
  cases.push_back({"long form", withPayload(300)});
  cases.push_back({"empty payload", withPayload(0)});
  {
    BitMemStream empty(true);
    // With no content there is not even a prefix to read, which differs from the empty payload
    // above, whose content is the single byte 0x80.
    empty.SetContent(Bytes{}, 0, 0);
    cases.push_back({"no content", std::move(empty)});
  }
  // The long form's prefix cut short, and a payload longer than what follows it.
  cases.push_back({"long prefix cut", BitMemStream(Bytes{0x00, 0x01}, 2)});
  // 0x8A announces 0x0A = 10 payload bytes, but 3 follow.
  cases.push_back({"payload past the end", BitMemStream(Bytes{0x8A, 1, 2, 3}, 4)});
  {
    // Reading a flag first uses up the top bit of the prefix, so the payload read starts one bit
    // late and takes its form and length from shifted bits.
    BitMemStream unaligned = withPayload(20);
    bool flag = false;
    unaligned.SerialFlag(flag);
    cases.push_back({"cursor inside a byte", std::move(unaligned)});
  }
  {
    BitMemStream atEnd = withPayload(3);
    atEnd.Seek(atEnd.End());
    cases.push_back({"cursor at the end", std::move(atEnd)});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy must be made before the view is read, since ReadPBView moves the cursor of the
    // stream it is called on. Both reads then start from the same position and bit counter.
    BitMemStream copying = BitMemStream::CopyOf(c.stream, true);
    std::optional<Bytes> copied;
    std::string copyError;
    try {
      copied = copying.GetPBBytes();
    } catch (const StreamError& error) {
      copyError = error.what();
    }
    std::optional<std::span<const std::uint8_t>> view;
    std::string viewError;
    try {
      view = c.stream.ReadPBView();
    } catch (const StreamError& error) {
      viewError = error.what();
    }
    // An empty string stands for no exception, so this also fails when just one of the two reads
    // throws.
    EXPECT_EQ(viewError, copyError);
    EXPECT_EQ(c.stream.Position(), copying.Position());
    EXPECT_EQ(c.stream.BitCounter(), copying.BitCounter());
    // An assertion, not an expectation, because the code below dereferences both results once the
    // view has a value.
    ASSERT_EQ(view.has_value(), copied.has_value());
    if (view) {
      EXPECT_EQ(Bytes(view->begin(), view->end()), *copied);
    }
  }
  BitMemStream writer(false);
  EXPECT_FALSE(writer.ReadPBView());
}

// A payload moved to the front in place reads, and shows under every other use, as the same
// payload stored by SetPBContent: the bytes a use sees, the cursor it leaves, its failure.
TEST(BitMemStreamTest, PayloadMovedInPlaceActsAsOneStoredAtTheFront) {
  // What a use of the stream gives, as text, so that two streams' results compare.
  using Use = std::function<std::string(BitMemStream&)>;
  const auto bytesText = [](std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) text += std::to_string(b) + ",";
    return text;
  };
  // The cursor, bit counter, length and end are part of the compared text, so a use that returns
  // the right bytes but leaves the stream in a different state still fails.
  const auto state = [](const BitMemStream& s) {
    return " @" + std::to_string(s.Position()) + "/" + std::to_string(s.BitCounter()) + " len " +
           std::to_string(s.ContentLength()) + " end " + std::to_string(s.End());
  };
  // End is a position in the buffer, not a length, so the header size is taken off to get the
  // number of content bytes.
  const auto content = [&](BitMemStream& s) {
    const auto& buffer = s.GetBuffer();
    return bytesText({buffer.data() + BitMemStream::HeaderSize, static_cast<std::size_t>(s.End() - BitMemStream::HeaderSize)});
  };
  // The lambdas hold the three helpers above by reference, so the list must not outlive them. A
  // use may change its stream in any way, as it gets a fresh one.
  const std::vector<std::pair<std::string, Use>> uses = {
      {"view, then the buffer", [&](BitMemStream& s) { return bytesText(*s.ReadPBView()) + content(s) + state(s); }},
      {"content", [&](BitMemStream& s) { return bytesText(s.GetContent()) + state(s); }},
      {"const buffer", [&](BitMemStream& s) { return content(s) + state(s); }},
      {"copy, twice after a rewind",
       [&](BitMemStream& s) {
         std::string text = bytesText(*s.GetPBBytes());
         s.Rewind();
         return text + bytesText(*s.GetPBBytes()) + state(s);
       }},
      {"bit reads",
       [&](BitMemStream& s) {
         std::uint32_t bits = 0;
         std::string text;
         // Six reads of 7 bits want 42 bits. A payload of one byte has only 16 with its prefix, so
         // from the third read on the value stays what it was and its repeats become part of the
         // compared text.
         for (int i = 0; i < 6; ++i) {
           s.SerialBits(bits, 7);
           text += std::to_string(bits) + ",";
         }
         return text + state(s);
       }},
      {"payload read off the byte boundary",
       [&](BitMemStream& s) {
         // The flag swallows the bit that selects the prefix form, so the length comes out wrong.
         // The failure text and the state after it are compared just like a success.
         bool flag = false;
         s.SerialFlag(flag);
         try {
           return bytesText(*s.ReadPBView()) + state(s);
         } catch (const StreamError& error) {
           return std::string(error.what()) + state(s);
         }
       }},
      {"payload read after a seek",
       [&](BitMemStream& s) {
         // In the short form this lands on the first payload byte. That byte is 3, whose top bit
         // is clear, so it is taken for the start of a three-byte prefix. In the long form it
         // lands on the second prefix byte.
         s.Seek(BitMemStream::HeaderSize + 1);
         try {
           return bytesText(*s.GetPBBytes()) + state(s);
         } catch (const StreamError& error) {
           return std::string(error.what()) + state(s);
         }
       }},
      {"byte run",
       [&](BitMemStream& s) {
         Bytes run(static_cast<std::size_t>(s.ContentLength()));
         s.SerialBytes(run, 0, static_cast<int>(run.size()));
         return bytesText(run) + state(s);
       }},
      {"copies",
       [&](BitMemStream& s) {
         // Both copies are taken while the moved payload may still lie at its old place, so each
         // has to show the content as if it were already at the front.
         BitMemStream whole = BitMemStream::CopyOf(s, true);
         BitMemStream clone = BitMemStream::CloneToCursor(s);
         return content(whole) + state(whole) + " | " + content(clone) + state(clone);
       }},
      {"switched to writing",
       [&](BitMemStream& s) {
         // Writing and then reading back checks that a payload not yet moved into place cannot
         // reappear over, or get lost under, the byte written here.
         s.SwitchMode();
         std::uint8_t byte = 0x5A;
         s.SerialByte(byte);
         s.SwitchMode();
         return bytesText(s.GetContent()) + state(s);
       }},
      {"stored again from its own view",
       [&](BitMemStream& s) {
         // The view points into the same buffer that SetPBContent writes to, so source and target
         // may overlap.
         const auto view = *s.ReadPBView();
         if (!s.SetPBContent(view, static_cast<int>(view.size()))) return std::string("refused");
         s.Rewind();
         return bytesText(*s.GetPBBytes()) + state(s);
       }},
      {"reset", [&](BitMemStream& s) { s.Reset(); return content(s) + state(s); }},
  };
  // 126 and 127 lie on the two sides of the change from the one-byte to the three-byte prefix.
  for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{126}, std::size_t{127}, std::size_t{300}}) {
    Bytes payload(size);
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // An envelope-like head of 17 bytes in front of the payload, 2 bytes behind it.
    Bytes body(17 + size + 2, 0xEE);
    std::copy(payload.begin(), payload.end(), body.begin() + 17);
    body[17 + size] = body[18 + size] = 0xDD;
    for (const auto& [name, use] : uses) {
      SCOPED_TRACE(name + " at " + std::to_string(size));
      // The stream that stores the payload first gets the same body, so both streams start from
      // equal content and differ only in how the payload gets to the front.
      BitMemStream stored(true);
      stored.SetContent(body, 0, static_cast<int>(body.size()));
      ASSERT_TRUE(stored.SetPBContent(payload, static_cast<int>(size)));
      stored.Rewind();
      BitMemStream moved(true);
      moved.SetContent(body, 0, static_cast<int>(body.size()));
      // The position is one in the buffer, not in the body: body[17] lies at 4 + 17 = 21.
      ASSERT_TRUE(moved.MovePBContent(BitMemStream::HeaderSize + 17, static_cast<int>(size)));
      EXPECT_EQ(use(moved), use(stored));
    }
  }
}

// A payload stored from a view of the stream's own buffer keeps its bytes, whether the buffer
// must grow under it or the length prefix lands on its first bytes.
TEST(BitMemStreamTest, PayloadStoredFromItsOwnBufferKeepsItsBytes) {
  struct Case {
    std::string name;
    std::size_t contentSize;  // the buffer holds these + 4 bytes
    std::size_t offset;       // of the payload in the buffer
    std::size_t count;
  };
  // The target position is 4 plus the prefix: 7 in the long form, 5 in the short one. The first
  // case is already in place and needs 4 + 3 + 300 = 307 bytes, exactly the buffer. The second
  // moves down from 7 to 5. In the third the prefix covers payload byte 4, and in the fourth it
  // covers bytes 5 and 6, so those bytes must be moved before the prefix is written.
  for (const Case& c : {Case{"long form, buffer of exactly count + 7", 303, 7, 300},
                        Case{"short form, buffer of exactly count + 7", 103, 7, 100},
                        Case{"short form over its own first byte", 1000, 4, 20},
                        Case{"long form over its own first bytes", 1000, 5, 200}}) {
    SCOPED_TRACE(c.name);
    Bytes source(c.contentSize);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 13 + 1);
    BitMemStream stream(source, static_cast<int>(source.size()));
    ASSERT_EQ(stream.GetBuffer().size(), c.contentSize + 4);
    const std::span<const std::uint8_t> view{stream.GetBuffer().data() + c.offset, c.count};
    ASSERT_TRUE(stream.SetPBContent(view, static_cast<int>(c.count)));
    // source[0] lies at buffer index 4, hence the offset less 4. The expected bytes come from
    // source because the stream's own buffer has been overwritten by now.
    const auto first = source.begin() + static_cast<std::ptrdiff_t>(c.offset - 4);
    EXPECT_EQ(stream.GetPBBytes(), Bytes(first, first + static_cast<std::ptrdiff_t>(c.count)));
  }
}

// A moved stream takes the very buffer over, with its content, cursor and bit counter, also a
// payload not yet moved into place; the stream moved from is left empty.
TEST(BitMemStreamTest, MovedStreamKeepsItsBufferContentAndPosition) {
  const auto written = [] {
    BitMemStream stream(false);
    // Twelve bits end in the middle of the second byte, so a move that dropped the bit counter
    // would be noticed.
    std::uint32_t bits = 0x5A5;
    stream.SerialBits(bits, 12);
    return stream;
  };
  const auto movedPayload = [] {
    Bytes body(40, 0xEE);
    for (std::size_t i = 0; i < 20; ++i) body[10 + i] = static_cast<std::uint8_t>(i + 1);
    BitMemStream stream(true);
    stream.SetContent(body, 0, static_cast<int>(body.size()));
    // The payload is left where it lies, at buffer index 14, which makes this the pending case.
    EXPECT_TRUE(stream.MovePBContent(BitMemStream::HeaderSize + 10, 20));
    return stream;
  };
  // Where the buffer lies, seen without moving a pending payload into place.
  const auto bufferAt = [](BitMemStream& s) -> const std::uint8_t* {
    // A writing stream gives no payload view, so its buffer is asked directly. For a reading
    // stream the address is that of the payload, not of the buffer's start; this is enough to
    // compare before and after, and the rewind undoes the cursor move.
    if (!s.IsReading()) return s.GetBuffer().data();
    const std::uint8_t* const at = s.ReadPBView()->data();
    s.Rewind();
    return at;
  };
  for (const bool assign : {false, true}) {
    // The unary plus turns each captureless lambda into a plain function pointer. The two lambdas
    // have different types, and without it the list would have no common element type.
    for (auto make : {+written, +movedPayload}) {
      BitMemStream source = make();
      SCOPED_TRACE(std::string(assign ? "assigned" : "constructed") + (source.IsReading() ? ", pending payload" : ", written bits"));
      // Built separately with the same steps, since the source can no longer be compared once it
      // has been moved from.
      BitMemStream expected = make();
      const std::uint8_t* const data = bufferAt(source);
      BitMemStream assigned(true);
      // In the assigned round the stream passes through move assignment and then through move
      // construction, so the buffer address has to survive both.
      if (assign) assigned = std::move(source);
      BitMemStream target = assign ? std::move(assigned) : std::move(source);
      EXPECT_EQ(bufferAt(target), data);
      EXPECT_EQ(target.IsReading(), expected.IsReading());
      EXPECT_EQ(target.Position(), expected.Position());
      EXPECT_EQ(target.BitCounter(), expected.BitCounter());
      EXPECT_EQ(target.ContentLength(), expected.ContentLength());
      EXPECT_EQ(target.GetPBBytes(), expected.GetPBBytes());
      EXPECT_EQ(target.GetContent(), expected.GetContent());
      // Reading the source after the move is intended: the class promises this state, with no
      // buffer, the cursor at the header size, a full bit counter and an end of 0.
      EXPECT_TRUE(source.GetBuffer().empty());
      EXPECT_EQ(source.Position(), BitMemStream::HeaderSize);
      EXPECT_EQ(source.BitCounter(), 8);
      EXPECT_EQ(source.End(), 0);
    }
  }
}

TEST(BitMemStreamTest, PayloadsOfTwoToTheTwentyThirdBytesAreRefused) {
  test::LogCapture log;
  // The long prefix spends one of its 24 bits on the form, which leaves 23 for the length. This
  // payload is one byte over the limit, and the largest one at the end of the test is exactly on
  // it.
  const Bytes tooLong(static_cast<std::size_t>(BitMemStream::MaxPayloadLength) + 1, 1);

  BitMemStream packet(true);
  packet.Reset();
  const Bytes before = packet.GetContent();
  // The same limit is reported in three ways: SetPBContent logs and returns false, SerialPB
  // throws, and WirtePB logs the exception and returns false. In each case the content must stay
  // as it was.
  EXPECT_FALSE(packet.SetPBContent(tooLong, static_cast<int>(tooLong.size())));
  EXPECT_EQ(packet.GetContent(), before);
  EXPECT_TRUE(log.AnyContains("too long for a packet"));

  BitMemStream writer(false);
  Bytes copy = tooLong;
  EXPECT_THROW(writer.SerialPB(copy), StreamError);
  EXPECT_EQ(writer.ContentLength(), 0);

  PBPurchaseReportRequest huge;
  // The string alone would just fit, but the field's tag and length come on top and take the
  // message over the limit.
  huge.set_payload(std::string(static_cast<std::size_t>(BitMemStream::MaxPayloadLength), 'p'));
  EXPECT_FALSE(writer.WirtePB(huge));
  EXPECT_EQ(writer.ContentLength(), 0);
  EXPECT_TRUE(log.AnyContains("BitMemStream.WirtePB hit Exception "));

  const Bytes largest(static_cast<std::size_t>(BitMemStream::MaxPayloadLength), 2);
  ASSERT_TRUE(packet.SetPBContent(largest, static_cast<int>(largest.size())));
  EXPECT_EQ(packet.GetPBBytes()->size(), largest.size());
}

TEST(BitMemStreamTest, StringsLongerThanTheContentFail) {
  test::LogCapture log;
  BitMemStream bits(false);
  // The text claims 100 bytes while 10 follow. With the 4 bytes of the length itself the content
  // is 14 long, and the cursor after the length is at 4 + 4 = 8, which are the numbers expected in
  // the log.
  std::uint32_t claimed = 100;
  bits.SerialUInt32(claimed);
  Bytes ten(10, 'x');
  bits.SerialBytes(ten, 0, 10);
  BitMemStream reader(bits.GetContent(), bits.ContentLength());
  std::string text = "kept";
  try {
    reader.SerialString(text);
    FAIL() << "no failure";
  } catch (const StreamError& error) {
    EXPECT_STREQ(error.what(), "str out of strm");
  }
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(log.AnyContains("Serial String: strLen 100 totalLen 14 pos 8"));

  ByteMemStream bytes(false);
  std::int32_t count = 100;
  bytes.SerialInt32(count);
  // This buffer still includes the header, so the length is counted from its start: 4 for the
  // header, 4 for the count and 10 for text.
  ByteMemStream byteReader(bytes.GetBuffer(), 8 + 10, false);
  EXPECT_THROW(byteReader.SerialString(text), StreamError);

  ByteMemStream unicode(false);
  std::uint32_t units = 50;
  unicode.SerialUInt32(units);
  // Four bytes after the count hold two UTF-16 units, where 50 are claimed.
  ByteMemStream unicodeReader(unicode.GetBuffer(), 8 + 4, false);
  std::u16string wide = u"old";
  try {
    unicodeReader.SerialUnicode(wide);
    FAIL() << "no failure";
  } catch (const StreamError& error) {
    // rfind with position 0 matches only at the start of the text, so the number after the sign is
    // left open.
    EXPECT_EQ(std::string(error.what()).rfind("unicode str outof stream, 50 > ", 0), 0u) << error.what();
  }
  // Unlike SerialString, which kept its target above, SerialUnicode has cleared the target by the
  // time it throws.
  EXPECT_TRUE(wide.empty());
}

TEST(ByteMemStreamTest, ReadsPastTheContentAndWritesPastTheBufferThrow) {
  const Bytes six = {1, 2, 3, 4, 5, 6};
  ByteMemStream reader(six, 6, true);
  std::int32_t value = 0;
  reader.SerialInt32(value);
  EXPECT_EQ(value, 0x04030201);
  // Two of the six bytes are left. The failed read changes neither its target nor the cursor,
  // whereas SerialInt32 on a BitMemStream sets the target to 0 without throwing.
  std::int32_t more = 9;
  EXPECT_THROW(reader.SerialInt32(more), StreamError);
  EXPECT_EQ(more, 9);
  EXPECT_EQ(reader.Position(), 4);
  double d = 0;
  EXPECT_THROW(reader.SerialDouble(d), StreamError);
  Bytes into(8);
  EXPECT_THROW(reader.SerialBytes(into, 0, 3), StreamError);
  // 6 + 3 = 9 also goes past the end of the 8-byte target.
  EXPECT_THROW(reader.SerialBytes(into, 6, 3), StreamError);

  // A buffer of 8 has room for the header and one integer. ByteMemStream does not grow as
  // BitMemStream does, so the second write throws and the cursor stays at 8.
  ByteMemStream writer(8, false);
  std::int32_t four = 4;
  writer.SerialInt32(four);
  EXPECT_THROW(writer.SerialInt32(four), StreamError);
  EXPECT_EQ(writer.Position(), 8);

  BitMemStream packet(true);
  packet.SetContent(six, 0, 2);
  Bytes two(2);
  packet.SerialBytes(two, 0, 2);
  EXPECT_THROW(packet.SerialBytes(two, 0, 1), StreamError);

  std::vector<std::int32_t> shortArray(1);
  ByteMemStream arrays(false);
  std::vector<std::int32_t> three = {7, 8, 9};
  arrays.SerialInt32Array(three);
  arrays.SwitchMode();
  // The target has one element and the stream has three. The failure comes part of the way
  // through, and the element already read stays in the target.
  EXPECT_THROW(arrays.SerialInt32Array(shortArray), StreamError);
  EXPECT_EQ(shortArray[0], 7);
}

TEST(ByteMemStreamTest, BoolsAndTextRoundTrip) {
  ByteMemStream stream(false);
  bool t = true, f = false;
  std::string text = "héllo";
  std::u16string wide = u"wï";
  stream.SerialBool(t);
  stream.SerialBool(f);
  stream.SerialString(text);
  stream.SerialUnicode(wide);
  stream.SwitchMode();
  // The starting values are the opposite of what is expected, so a read that does nothing fails
  // the test.
  bool a = false, b = true;
  std::string textBack;
  std::u16string wideBack;
  stream.SerialBool(a);
  stream.SerialBool(b);
  stream.SerialString(textBack);
  stream.SerialUnicode(wideBack);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(textBack, text);
  EXPECT_EQ(wideBack, wide);
}

TEST(BitMemStreamTest, ResetClearsAndAsciiReplacesOtherCharacters) {
  BitMemStream packet(false);
  // The two bytes C3 A9 are one character and become one question mark, so four bytes are written
  // and the cursor ends at 4 + 4 = 8.
  packet.SetAscii("ab\xC3\xA9z");
  EXPECT_EQ(packet.Position(), 8);
  packet.SwitchMode();
  packet.SetLength(4);
  EXPECT_EQ(packet.GetAscii(), "ab?z");
  packet.Reset();
  EXPECT_EQ(packet.GetBuffer()[4], 0);
  EXPECT_EQ(packet.Position(), 4);
}

TEST(BitFlagsTest, ResizeRangesAndReads) {
  BitFlags flags(8);
  flags.SetRange(0xFF, 0, 8);
  // Growing with true sets the added flags 8 to 15, while the first eight keep the values set
  // before.
  flags.Resize(16, true);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(flags.GetBit(i)) << i;
  flags.Resize(4, false);
  EXPECT_EQ(flags.Length(), 4);

  // A copy shares its bits with the original, so clearing flag 0 through one shows in the other.
  // Even so, the two do not compare equal.
  BitFlags shared(flags);
  shared.ClearBit(0);
  EXPECT_FALSE(flags.GetBit(0));
  EXPECT_FALSE(flags == shared);
  // With no flags at all NoneSet is false, so it cannot be used as a test for emptiness.
  EXPECT_FALSE(BitFlags().NoneSet());
  EXPECT_TRUE(BitFlags(3).NoneSet());

  // 40 flags: 32 bits, then 8; the last bit of each chunk lands on its lowest flag.
  BitMemStream stream(false);
  // 0x80000001 sets flags 0 and 31. The tail 0x81 sets the lowest and highest flags of the second
  // chunk, 32 and 39.
  std::uint32_t word = 0x80000001u, tail = 0x81;
  stream.SerialBits(word, 32);
  stream.SerialBits(tail, 8);
  BitMemStream reader(stream.GetContent(), stream.ContentLength());
  BitFlags read(40);
  reader.SerialBitFlags(read);
  EXPECT_TRUE(read.GetBit(0));
  EXPECT_TRUE(read.GetBit(31));
  EXPECT_FALSE(read.GetBit(1));
  EXPECT_TRUE(read.GetBit(32));
  EXPECT_TRUE(read.GetBit(39));
  EXPECT_FALSE(read.GetBit(33));
}

TEST(StreamRingTest, HoldsCapacityLessOne) {
  // One slot stays unused, so a ring of 4 takes 3 items.
  BitStreamRing ring(4);
  // The buffer size i serves as a mark on each stream, which lets the loop below check that they
  // come out in the order they went in.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ring.TryEnqueue(std::make_shared<BitMemStream>(i, true)));
  EXPECT_FALSE(ring.CanEnqueue());
  EXPECT_FALSE(ring.TryEnqueue(std::make_shared<BitMemStream>(true)));
  EXPECT_EQ(ring.Count(), 3);
  std::vector<BitStreamRing::Item> all;
  ASSERT_TRUE(ring.DequeueAll(all));
  ASSERT_EQ(all.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(all[static_cast<std::size_t>(i)]->GetBuffer().size(), static_cast<std::size_t>(i));
  // Draining an empty ring returns false and leaves the output list alone; the next line still
  // relies on its first item.
  EXPECT_FALSE(ring.DequeueAll(all));
  BitStreamRing::Item untouched = all[0];
  EXPECT_FALSE(ring.TryDequeue(untouched));
  EXPECT_EQ(untouched, all[0]);
}

TEST(ProtoBufHelperTest, AbsentInputs) {
  EXPECT_FALSE(ProtoBufHelper::Serialize(nullptr));
  const auto empty = ProtoBufHelper::Deserialize<ErrorResponse>(nullptr);
  EXPECT_EQ(empty.code(), 0);
  EXPECT_FALSE(empty.has_data());
  // Eight bytes of 0xFF are a varint that never ends, since the top bit of each says another byte
  // follows. Parsing fails at the first field tag, and the helper reports it as a StreamError.
  const Bytes garbage(8, 0xFF);
  EXPECT_THROW(ProtoBufHelper::Deserialize<ErrorResponse>(&garbage), StreamError);
}

}  // namespace
}  // namespace club
