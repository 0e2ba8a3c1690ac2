// Frame bodies as the peer's own protobuf tool reads them: envelopes, notices, the cipher marker.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/crypto/CryptoUtil.h"
#include "config/records/Records.pb.h"
#include "net/socket/BitMemStream.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetMsgID.h"
#include "net/socket/SocketMessages.pb.h"
#include "tests/net/WireBytes.h"

namespace club {
namespace {

using Bytes = std::vector<std::uint8_t>;

// `protoc --decode=club.<type>` of the bytes, as text.
std::string ProtocDecode(const Bytes& bytes, const std::string& type) {
  // The process id keeps test programs running side by side off each other's file. Calls inside
  // one process reuse the name, which works because they follow one another and the file is
  // removed before the return.
  const auto path = std::filesystem::temp_directory_path() /
                    ("club-envelope-" + std::to_string(::getpid()) + "-" + type + ".bin");
  {
    // The inner block closes the stream, and so flushes it, before the shell command opens the
    // same path. Without it protoc could read a file that is still empty or cut short.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // protoc takes the message on its standard input and finds the schema relative to
  // CLUB_SOURCE_ROOT. Its error output is folded into the same pipe, so a failed decode explains
  // itself in the returned text.
  const std::string command = std::string(CLUB_PROTOC) + " --proto_path=" + CLUB_SOURCE_ROOT +
                              " --decode=club." + type + " net/socket/SocketMessages.proto < " +
                              path.string() + " 2>&1";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, n);
    // pclose gives the child's exit status, which is not 0 when protoc rejects the bytes. This has
    // to be an EXPECT: an ASSERT returns without a value and does not compile in a function that
    // returns a string.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << text;
  }
  std::filesystem::remove(path);
  return text;
}

// A record whose fields all hold their defaults serializes to no bytes, so the result may be
// empty. Callers use that to get a payload that is there but has length zero.
Bytes Serialized(const google::protobuf::MessageLite& message) {
  const std::string wire = message.SerializeAsString();
  return Bytes(wire.begin(), wire.end());
}

TEST(NetEnvelopeTest, PingCarriesOnlyTheMessageField) {
  PBPing ping;
  ping.mutable_timestamp()->set_seconds(12);
  ping.mutable_timestamp()->set_nanos(500000000);
  const Bytes payload = Serialized(ping);
  // The first two bytes of the envelope are the tag of field 20 with wire type 2: 20 << 3 | 2 =
  // 162, which as a varint is 0xA2 0x01. Nothing stands before rawAny.
  const Bytes body = NetEnvelope::Encode(NetMsgID::MSG_Ping, payload);
  ASSERT_GE(body.size(), 2u);
  EXPECT_EQ(body[0], 0xA2);
  EXPECT_EQ(body[1], 0x01);
  // The raw bytes spell the nested timestamp: 0x0A 0x08 opens field 1 with 8 bytes, 0x08 0x0C is
  // seconds 12, and 0x10 followed by five varint bytes is nanos 500000000.
  EXPECT_EQ(ProtocDecode(body, "RawPacket"),
            "rawAny {\n  uri: \"-2\"\n  raw: \"\\n\\010\\010\\014\\020\\200\\312\\265\\356\\001\"\n"
            "  passThrough: \"-2\"\n}\n");
  EXPECT_EQ(ProtocDecode(payload, "PBPing"), "timestamp {\n  seconds: 12\n  nanos: 500000000\n}\n");
}

TEST(NetEnvelopeTest, EmptyRecordIsAPresentEmptyPayload) {
  // The record serializes to zero bytes, yet handing them over still writes raw with length 0.
  // Passing std::nullopt below leaves the field out altogether, and a reader can tell the two
  // apart.
  const Bytes body = NetEnvelope::Encode(10486017, Serialized(NetEmptyRecord()));
  EXPECT_EQ(ProtocDecode(body, "RawPacket"),
            "rawAny {\n  uri: \"10486017\"\n  raw: \"\"\n  passThrough: \"10486017\"\n}\n");
  const Bytes noPayload = NetEnvelope::Encode(7, std::nullopt);
  EXPECT_EQ(ProtocDecode(noPayload, "RawPacket"), "rawAny {\n  uri: \"7\"\n  passThrough: \"7\"\n}\n");
}

TEST(NetEnvelopeTest, LocalNoticeHasOnlyTheId) {
  // Unlike Encode, a local notice writes neither raw nor passThrough, so a handler that asks
  // has_raw() sees that no payload was given.
  const Bytes body = NetEnvelope::LocalNotice(NetMsgID::MSG_NetDisconnected_Notice);
  EXPECT_EQ(ProtocDecode(body, "RawPacket"), "rawAny {\n  uri: \"251658242\"\n}\n");
  RawPacket packet;
  ASSERT_TRUE(packet.ParseFromArray(body.data(), static_cast<int>(body.size())));
  EXPECT_FALSE(packet.rawany().has_raw());
}

TEST(NetEnvelopeTest, CipherMarkerAndLengthPrefix) {
  const Bytes envelope = NetEnvelope::Encode(NetMsgID::SC_MSG_Login_Response, Bytes(5, 0x42));
  // The 30 bytes are 3 for the rawAny tag and length, 10 for uri with its eight digits, 7 for raw
  // with its five bytes and 10 for passThrough.
  ASSERT_EQ(envelope.size(), 30u);
  for (bool cipher : {false, true}) {
    // The switch is a static shared by the whole process, so it is on just for the one call that
    // enciphers and goes off again before anything else runs.
    CryptoUtil::Enabled = cipher;
    const Bytes body = CryptoUtil::EncryptPacket(envelope);
    CryptoUtil::Enabled = false;
    BitMemStream packet(false);
    packet.Reset();
    packet.WriteBytes(body);
    // The length goes in last because it is the size of the body written before it. GetContent
    // below gives that body without the four prefix bytes.
    packet.WriteLengthHeader();
    const auto& frame = packet.GetBuffer();
    const std::int32_t prefix = frame[0] | frame[1] << 8 | frame[2] << 16 | frame[3] << 24;
    // With the cipher on, the 30 bytes are padded to 32 and the two marker bytes come on top: 34.
    // The prefix counts the marker but not its own four bytes.
    EXPECT_EQ(prefix, cipher ? 34 : 30);
    if (cipher) {
      EXPECT_EQ(frame[4], 0xFF);
      EXPECT_EQ(frame[5], 0xFF);
      // Decrypt takes the cipher text alone, so the two 0xFF marker bytes are cut off first.
      const auto plain = CryptoUtil::Decrypt(std::span(body).subspan(2));
      ASSERT_TRUE(plain);
      EXPECT_EQ(*plain, envelope);
    } else {
      EXPECT_EQ(packet.GetContent(), envelope);
    }
  }
}

TEST(NetEnvelopeTest, ErrorResponseKeepsPresenceOfData) {
  ErrorResponse error;
  error.set_code(5);
  error.set_message("no table");
  error.set_data("10486272");
  EXPECT_EQ(ProtocDecode(Serialized(error), "ErrorResponse"),
            "code: 5\nmessage: \"no table\"\ndata: \"10486272\"\n");
  // Untouched fields write nothing, so an error with code 0 and no texts is an empty byte string,
  // which is still a valid record.
  ErrorResponse defaults;
  EXPECT_TRUE(Serialized(defaults).empty());
}

TEST(NetEnvelopeTest, IdsParseAsDecimalIntegers) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> id;
  };
  // Surrounding blanks, a plus sign and leading zeros are accepted; a value one past INT32_MAX
  // gives no id instead of wrapping. '/' and ':' are the ASCII neighbours of '0' and '9', where a
  // sloppy digit test slips. The literal with \xFA is split in two because a hex escape would
  // otherwise swallow the digits after it.
  for (const Case& c : {Case{"-2", -2}, Case{"10486018", 10486018}, Case{"2147483647", INT32_MAX},
                        Case{"-2147483648", INT32_MIN}, Case{" +7 ", 7}, Case{"007", 7},
                        Case{"2147483648", {}}, Case{"abc", {}}, Case{"", {}}, Case{"-", {}}, Case{"1e3", {}},
                        Case{"0x10", {}}, Case{"99999999999999999999", {}},
                        // Around the short road for plain runs of up to eight digits.
                        Case{"0", 0}, Case{"9", 9}, Case{"999999999", 999999999}, Case{"12 ", 12}, Case{"1/", {}},
                        Case{"1:", {}}, Case{"1\xD9\xA3", {}}, Case{"1234", 1234}, Case{"12345", 12345},
                        Case{"00000007", 7}, Case{"99999999", 99999999}, Case{"1234567/", {}}, Case{"12:4", {}},
                        Case{"1234\xB0", {}}, Case{"\xFA""2345678", {}}}) {
    EXPECT_EQ(NetEnvelope::ParseId(c.text), c.id) << c.text;
  }
  // INT32_MIN has no positive counterpart in 32 bits, so a formatter that simply negates the id
  // and prints its digits fails on this value.
  EXPECT_EQ(NetEnvelope::FormatId(INT32_MIN), "-2147483648");
  EXPECT_EQ(NetEnvelope::FormatId(NetMsgID::MSG_TimeSync_Response), "268570628");
}

// The envelope written straight into a buffer is byte for byte the one protobuf writes, around
// every varint length boundary, for every id form.
TEST(NetEnvelopeTest, DirectEncodingMatchesTheRecord) {
  for (std::int32_t id : {0, 7, -1, 10486300, INT32_MAX, INT32_MIN}) {
    // The outer length also counts the id texts, so its boundary moves with the id. For payload
    // 100, id 0 gives 3 + 102 + 3 = 108 and a one-byte length, while INT32_MIN gives 13 + 102 + 13
    // = 128 and needs two.
    for (std::size_t size : {0, 1, 100, 127, 128, 16383, 16384, 2097152}) {
      SCOPED_TRACE(testing::Message() << "id " << id << ", payload " << size);
      Bytes payload(size);
      // The factor 7 is odd, so the pattern runs through all 256 byte values before it repeats,
      // and a payload copied to a shifted place shows up.
      for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + 1);
      const Bytes expected = NetEnvelope::Encode(id, payload);
      ASSERT_EQ(NetEnvelope::EncodedSize(id, size), expected.size());
      // The 0xEE filling makes a byte that EncodeTo skips differ from a zero it should have
      // written.
      Bytes direct(expected.size(), 0xEE);
      NetEnvelope::EncodeTo(direct, id, payload);
      EXPECT_EQ(direct, expected);
    }
  }
  // Id 1 with an empty payload needs 11 bytes: 3 of header, 3 for uri, 2 for raw and 3 for
  // passThrough. Three bytes of room must be refused.
  Bytes tooShort(3);
  EXPECT_THROW(NetEnvelope::EncodeTo(tooShort, 1, Bytes{}), StreamError);
}

// The layout worked out once gives the same size and bytes as the one-call forms, and refuses a
// payload or a room other than the ones it was laid out for, writing nothing.
TEST(NetEnvelopeTest, LayoutWritesWhatEncodeWrites) {
  for (std::int32_t id : {0, -1, 10486300, INT32_MIN}) {
    for (std::size_t size : {0, 5, 127, 16384}) {
      SCOPED_TRACE(testing::Message() << "id " << id << ", payload " << size);
      Bytes payload(size);
      for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 3 + 2);
      const Bytes expected = NetEnvelope::Encode(id, payload);
      const NetEnvelope::Layout layout(id, size);
      ASSERT_EQ(layout.Size(), expected.size());
      Bytes direct(expected.size(), 0xEE);
      layout.WriteTo(direct, payload);
      EXPECT_EQ(direct, expected);
      Bytes untouched(expected.size(), 0xEE);
      // One byte too many in the payload, then one byte too many in the room: the sizes must match
      // exactly, so room to spare is refused as well. The 0xEE checks below show that the refusal
      // comes before the first write.
      const Bytes longer(size + 1, 1);
      EXPECT_THROW(layout.WriteTo(untouched, longer), StreamError);
      Bytes roomy(expected.size() + 1, 0xEE);
      EXPECT_THROW(layout.WriteTo(roomy, payload), StreamError);
      EXPECT_EQ(untouched, Bytes(expected.size(), 0xEE));
      EXPECT_EQ(roomy, Bytes(expected.size() + 1, 0xEE));
    }
  }
}

using test::Field;
using test::Join;
using test::Varint;

// Named for its use here: it copies the characters as they are and does not check that they are
// ASCII.
Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The in-place read gives what the full parse gives for every plain envelope, and declines (the
// caller then parses in full) whatever it could get wrong: repeated or unknown fields, text that
// is not ASCII, broken lengths.
TEST(NetEnvelopeTest, InPlaceReadAgreesWithTheParseOrDeclines) {
  RawPacket withHeader;
  withHeader.set_reserved1("r");
  withHeader.set_reserved2(-5);
  withHeader.set_ver(3);
  withHeader.mutable_rawany()->set_uri("12");
  withHeader.mutable_rawany()->set_raw("pay");
  const Bytes uri = Field(1, Ascii("12")), raw = Field(2, Ascii("load")), pass = Field(3, Ascii("12"));
  // Near the layout the encoder writes, which has a short road of its own.
  Bytes trailing = NetEnvelope::Encode(12, Ascii("x"));
  // A zero byte would start a field with number 0, which protobuf does not allow, so the body is
  // no longer a clean envelope.
  trailing.push_back(0x00);
  Bytes shortAny = Field(20, Join({uri, raw, pass}));
  // Index 2 is the length behind the two tag bytes. It drops from 14 to 13, so passThrough claims
  // one byte more than rawAny has left and a stray byte follows the envelope.
  shortAny[2] = static_cast<std::uint8_t>(shortAny[2] - 1);
  struct Case {
    std::string name;
    Bytes body;
    bool plain;
  };
  // A full parse merges two rawAny fields and keeps the last of two raw fields, so an in-place
  // read that took the first one found would differ. That is why repeats must be declined even
  // though they are valid protobuf.
  const std::vector<Case> cases = {
      {"encoded", NetEnvelope::Encode(12, Ascii("x")), true},
      {"encoded, long payload", NetEnvelope::Encode(10486300, Bytes(20000, 3)), true},
      {"encoded, negative id", NetEnvelope::Encode(INT32_MIN, Ascii("p")), true},
      {"no passThrough", Field(20, Join({uri, raw})), true},
      {"passThrough twice", Field(20, Join({uri, raw, pass, pass})), false},
      {"utf-8 uri in the encoded order", Field(20, Join({Field(1, Bytes{0xC3, 0xA9}), raw, pass})), false},
      {"a byte after the envelope", trailing, false},
      {"rawAny a byte short", shortAny, false},
      {"only the rawAny tag", Bytes{0xA2, 0x01}, false},
      {"empty payload", NetEnvelope::Encode(12, Bytes{}), true},
      {"no payload", NetEnvelope::LocalNotice(12), true},
      {"header fields", Serialized(withHeader), true},
      {"fields reversed", Field(20, Join({pass, raw, uri})), true},
      {"long payload", NetEnvelope::Encode(-7, Bytes(300, 9)), true},
      {"rawAny twice", Join({Field(20, uri), Field(20, raw)}), false},
      {"raw twice", Field(20, Join({uri, raw, raw})), false},
      {"unknown field", Field(20, Join({uri, raw, Join({Varint(9 << 3), Varint(5)})})), false},
      {"unknown envelope field", Join({Field(20, Join({uri, raw})), Field(4, Ascii("z"))}), false},
      {"utf-8 passThrough", Field(20, Join({uri, raw, Field(3, Bytes{0xC3, 0xA9})})), false},
      {"no rawAny", Join({Varint(10 << 3), Varint(1)}), false},
      {"length past the end", Join({Varint(20 << 3 | 2), Varint(50), uri}), false},
      {"not an envelope", Bytes(40, 0xFF), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = NetEnvelope::ReadPlain(c.body);
    EXPECT_EQ(view.has_value(), c.plain);
    // A declined body needs no comparison: some of these do not parse at all, and for the rest the
    // caller relies on the full parse.
    if (!view) continue;
    RawPacket parsed;
    ASSERT_TRUE(parsed.ParseFromArray(c.body.data(), static_cast<int>(c.body.size())));
    EXPECT_EQ(view->uri, parsed.rawany().uri());
    // Presence is compared before content, since an empty payload and a missing one would look the
    // same as strings.
    ASSERT_EQ(view->raw.has_value(), parsed.rawany().has_raw());
    if (view->raw) {
      EXPECT_EQ(std::string(view->raw->begin(), view->raw->end()), parsed.rawany().raw());
    }
  }
}

// The envelope's size is worked out from the id's digit count: right on both sides of every
// power of ten, for both signs.
TEST(NetEnvelopeTest, EncodedSizeAtEveryDigitCount) {
  // Every digit count, and digits that differ from each other (the digits are made in lanes).
  std::vector<std::int32_t> ids = {0, INT32_MAX, INT32_MIN, INT32_MIN + 1, 7, 48, 305, 10486300, 12345678, -87654321, 9080706};
  // The counter is 64 bits wide because the loop ends on 10000000000, which no 32-bit integer
  // holds. The values pushed stop at plus and minus 1000000000, so the casts lose nothing; the
  // first round adds 9, 10, -9 and -10.
  for (std::int64_t power = 10; power <= 1000000000; power *= 10) {
    for (std::int64_t id : {power - 1, power, -(power - 1), -power}) ids.push_back(static_cast<std::int32_t>(id));
  }
  for (std::int32_t id : ids) {
    SCOPED_TRACE(testing::Message() << "id " << id);
    const Bytes payload(3, 0x41);
    const Bytes expected = NetEnvelope::Encode(id, payload);
    ASSERT_EQ(NetEnvelope::EncodedSize(id, payload.size()), expected.size());
    Bytes direct(expected.size());
    NetEnvelope::EncodeTo(direct, id, payload);
    EXPECT_EQ(direct, expected);
  }
  // Payload lengths on each side of a varint byte boundary.
  for (const std::size_t size : {127, 128, 16383, 16384, 2097151, 2097152}) {
    // A varint byte carries 7 bits, so the length grows by a byte from 127 to 128, from 16383 to
    // 16384 and from 2097151 to 2097152. A wrong count would shift all that follows it.
    SCOPED_TRACE(testing::Message() << "payload " << size);
    const Bytes payload(size, 0x42);
    const Bytes expected = NetEnvelope::Encode(10486300, payload);
    ASSERT_EQ(NetEnvelope::EncodedSize(10486300, payload.size()), expected.size());
    Bytes direct(expected.size());
    NetEnvelope::EncodeTo(direct, 10486300, payload);
    EXPECT_EQ(direct, expected);
  }
}

}  // namespace
}  // namespace club
