#include "net/socket/NetEnvelope.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstring>

#include "net/socket/MemStreamBase.h"
#include "net/socket/SocketMessages.pb.h"

namespace club {

namespace {

NetEnvelope::Bytes SerializePacket(const RawPacket& packet) {
  const std::size_t size = packet.ByteSizeLong();
  if (size > static_cast<std::size_t>(INT_MAX)) throw StreamError("envelope too large");
  NetEnvelope::Bytes bytes(size);
  if (!packet.SerializeToArray(bytes.data(), static_cast<int>(size))) {
    throw StreamError("cannot serialize the envelope");
  }
  return bytes;
}

// Field tags (number << 3 | wire type) of the envelope records.
constexpr std::uint32_t kTagReserved1 = (1 << 3) | 2;
constexpr std::uint32_t kTagReserved2 = (2 << 3) | 0;
constexpr std::uint32_t kTagVer = (10 << 3) | 0;
constexpr std::uint32_t kTagRawAny = (20 << 3) | 2;
constexpr std::uint32_t kTagUri = (1 << 3) | 2;
constexpr std::uint32_t kTagRaw = (2 << 3) | 2;
constexpr std::uint32_t kTagPassThrough = (3 << 3) | 2;

// Seven bits a byte, at least one byte. Compares rather than arithmetic on the bit width: the
// branches are predicted, so the sizes that follow do not wait for a chain of dependent steps.
inline std::size_t VarintSize(std::uint64_t value) {
  if (value < (1u << 7)) return 1;
  if (value < (1u << 14)) return 2;
  if (value < (1u << 21)) return 3;
  return (static_cast<std::size_t>(std::bit_width(value)) * 9 + 64) >> 6;
}

// One- and two-byte varints (the id text's and a short payload's lengths) without the loop.
inline std::uint8_t* PutVarint(std::uint8_t* out, std::uint64_t value) {
  if (value < 0x80) {
    out[0] = static_cast<std::uint8_t>(value);
    return out + 1;
  }
  if (value < 0x4000) {
    out[0] = static_cast<std::uint8_t>(value | 0x80);
    out[1] = static_cast<std::uint8_t>(value >> 7);
    return out + 2;
  }
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
  return out;
}

// A text of at most 16 bytes: fixed-size moves that overlap instead of a library call.
[[gnu::always_inline]] inline void PutShortText(std::uint8_t* out, const char* data, std::size_t size) {
  if (size >= 8) {
    std::memcpy(out, data, 8);
    std::memcpy(out + size - 8, data + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(out, data, 4);
    std::memcpy(out + size - 4, data + size - 4, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(data[i]);
  }
}

// Out of line, so that the encoder's path stays short.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowWrongPayload(std::size_t given, std::size_t laidOut) {
  throw StreamError("payload of " + std::to_string(given) + " bytes for an envelope laid out for " +
                    std::to_string(laidOut));
}

[[noreturn, gnu::cold, gnu::noinline]] void ThrowWrongRoom(std::size_t room, std::size_t needed) {
  throw StreamError("envelope room of " + std::to_string(room) + " bytes where " + std::to_string(needed) +
                    " are needed");
}

// A cursor over protobuf wire bytes that gives up (false) on anything unusual.
struct WireReader {
  const std::uint8_t* at;
  const std::uint8_t* end;

  bool Varint(std::uint64_t& value, int maxBytes) {
    if (at < end && *at < 0x80) {
      value = *at++;
      return true;
    }
    value = 0;
    for (int i = 0; i < maxBytes && at < end; ++i) {
      const std::uint8_t byte = *at++;
      value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }
  // A length-delimited field's bytes.
  bool Run(std::span<const std::uint8_t>& run) {
    std::uint64_t size = 0;
    if (!Varint(size, 5) || size > static_cast<std::uint64_t>(end - at)) return false;
    run = {at, static_cast<std::size_t>(size)};
    at += size;
    return true;
  }
};

// The eight decimal digits of value (below 10^8, leading zeros included) as ASCII, the first
// digit in the lowest byte: both halves of four digits split into pairs and the pairs into digits
// in parallel lanes of one word, instead of a division per digit.
std::uint64_t EightDigits(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
  // Per 32-bit lane: lane / 100 (exact below 10^4), then the remainder.
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
  // Per 16-bit lane: lane / 10 (exact below 100), then the remainder.
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;
  return (tens | ((pairs - tens * 10) << 8)) + 0x3030303030303030u;
}

// FormatId's text without a heap string.
class IdText {
 public:
  explicit IdText(std::int32_t id) {
    const std::uint32_t magnitude = id < 0 ? 0u - static_cast<std::uint32_t>(id) : static_cast<std::uint32_t>(id);
    if (magnitude >= 100000000 || std::endian::native != std::endian::little) {
      size_ = static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, id).ptr - digits_);
      return;
    }
    const std::size_t sign = id < 0 ? 1 : 0;
    const auto count = static_cast<std::size_t>(DigitCount(magnitude));
    // The leading zeros sit in the low bytes: shifted out.
    const std::uint64_t digits = EightDigits(magnitude) >> (8 * (8 - count));
    digits_[0] = '-';
    std::memcpy(digits_ + sign, &digits, 8);
    size_ = sign + count;
  }
  const char* data() const { return digits_; }
  std::size_t size() const { return size_; }

  // Decimal digits of value, 1 to 10.
  static int DigitCount(std::uint32_t value) {
    static constexpr std::uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000};
    // From the bit width (1233 / 4096 is about log10 2), one less where the power is not reached.
    const auto guess = static_cast<int>((std::bit_width(value | 1u) * 1233) >> 12);
    return guess + ((value | 1u) >= kPowers[guess] ? 1 : 0);
  }

 private:
  char digits_[12];
  std::size_t size_;
};

// IdText(id).size() without writing the digits.
inline std::size_t IdTextSize(std::int32_t id) {
  const std::uint32_t magnitude = id < 0 ? 0u - static_cast<std::uint32_t>(id) : static_cast<std::uint32_t>(id);
  return static_cast<std::size_t>(IdText::DigitCount(magnitude)) + (id < 0 ? 1 : 0);
}

// The sizes of the layout EncodeTo writes, where rawAny's tag takes two bytes, every other tag one
// and an id's text (at most 11 bytes) a one-byte length.
constexpr std::uint8_t kRawAnyTag[] = {static_cast<std::uint8_t>(kTagRawAny | 0x80), kTagRawAny >> 7};
static_assert(kTagRawAny >= 0x80 && kTagRawAny < 0x4000 && kTagUri < 0x80 && kTagRaw < 0x80 &&
              kTagPassThrough < 0x80);

// The bytes of rawAny's fields: uri and passThrough of textSize bytes, raw of payloadSize bytes.
inline std::size_t AnySize(std::size_t textSize, std::size_t payloadSize) {
  return 2 * (2 + textSize) + 1 + VarintSize(payloadSize) + payloadSize;
}

// The envelope's bytes around rawAny's anySize bytes.
inline std::size_t EnvelopeSize(std::size_t anySize) {
  return sizeof kRawAnyTag + VarintSize(anySize) + anySize;
}

std::string_view AsText(std::span<const std::uint8_t> run) {
  return {reinterpret_cast<const char*>(run.data()), run.size()};
}

inline bool IsAscii(std::span<const std::uint8_t> text) {
  const std::size_t n = text.size();
  if (n >= 8 && n <= 16) {
    // A message id's text: two 8-byte loads that overlap.
    std::uint64_t first = 0, last = 0;
    std::memcpy(&first, text.data(), 8);
    std::memcpy(&last, text.data() + n - 8, 8);
    return ((first | last) & 0x8080808080808080u) == 0;
  }
  std::size_t i = 0;
  std::uint64_t high = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    high |= word;
  }
  for (; i < text.size(); ++i) high |= text[i];
  return (high & 0x8080808080808080u) == 0;
}

// A varint length of at most five bytes, as WireReader::Run reads it; one- and two-byte ones
// without the loop.
inline bool ReadLength(const std::uint8_t*& at, const std::uint8_t* end, std::uint64_t& size) {
  if (at < end && at[0] < 0x80) {
    size = at[0];
    at += 1;
    return true;
  }
  if (end - at >= 2 && at[1] < 0x80) {
    size = (at[0] & 0x7Fu) | (static_cast<std::uint64_t>(at[1]) << 7);
    at += 2;
    return true;
  }
  WireReader reader{at, end};
  if (!reader.Varint(size, 5)) return false;
  at = reader.at;
  return true;
}

// A length-delimited field with this one-byte tag at `at`: its bytes.
inline bool TakeField(const std::uint8_t*& at, const std::uint8_t* end, std::uint8_t tag,
                      std::span<const std::uint8_t>& run) {
  std::uint64_t size = 0;
  if (at == end || *at != tag) return false;
  ++at;
  if (!ReadLength(at, end, size) || size > static_cast<std::uint64_t>(end - at)) return false;
  run = {at, static_cast<std::size_t>(size)};
  at += size;
  return true;
}

// The envelope as EncodeTo lays it out (rawAny alone, its uri, raw and passThrough once each and
// in that order, ASCII texts): its view, which is what the field-by-field read gives; nothing for
// any other layout.
std::optional<NetEnvelope::View> ReadEncoded(std::span<const std::uint8_t> body) {
  // kTagRawAny is 162: two varint bytes.
  if (body.size() < 3 || body[0] != 0xA2 || body[1] != 0x01) return std::nullopt;
  const std::uint8_t* at = body.data() + 2;
  const std::uint8_t* const end = body.data() + body.size();
  std::uint64_t anySize = 0;
  // rawAny's fields run to the end of the body.
  if (!ReadLength(at, end, anySize) || anySize != static_cast<std::uint64_t>(end - at)) return std::nullopt;
  std::span<const std::uint8_t> uri, raw, passThrough;
  if (!TakeField(at, end, kTagUri, uri) || !TakeField(at, end, kTagRaw, raw) ||
      !TakeField(at, end, kTagPassThrough, passThrough) || at != end || !IsAscii(uri) || !IsAscii(passThrough)) {
    return std::nullopt;
  }
  return NetEnvelope::View{AsText(uri), raw};
}

// 1 to 8 ASCII digits and nothing else: their value; -1 for any other text. A plain integer, not
// an optional: that one is put together in memory and read back whole, which stalls.
std::int64_t ParseShortDigits(std::string_view text) {
  const std::size_t n = text.size();
  if (n == 0 || n > 8) return -1;
  if (n < 4 || std::endian::native != std::endian::little) {
    std::uint32_t value = 0;
    for (char c : text) {
      const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0';
      if (digit > 9) return -1;
      value = value * 10 + digit;
    }
    return value;
  }
  // Eight lanes at once: two 4-byte loads that overlap cover the text, which then moves to the top
  // lanes below '0' padding, the first digit lowest.
  std::uint32_t low = 0, high = 0;
  std::memcpy(&low, text.data(), 4);
  std::memcpy(&high, text.data() + n - 4, 4);
  std::uint64_t lanes = low | (static_cast<std::uint64_t>(high) << (8 * (n - 4)));
  if (n < 8) lanes = (lanes << (8 * (8 - n))) | (0x3030303030303030u >> (8 * n));
  if (((lanes & 0xF0F0F0F0F0F0F0F0u) | (((lanes + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4)) !=
      0x3333333333333333u) {
    return -1;
  }
  lanes = ((lanes & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  lanes = ((lanes & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return static_cast<std::int64_t>(((lanes & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32);
}

// ReadPlain for any layout; out of line, so that the common one's path stays short.
std::optional<NetEnvelope::View> ReadFieldByField(std::span<const std::uint8_t> body);

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

NetEnvelope::Bytes NetEnvelope::Encode(std::int32_t id,
                                       std::optional<std::span<const std::uint8_t>> payload) {
  RawPacket packet;
  RawAny* any = packet.mutable_rawany();
  std::string text = FormatId(id);
  any->set_uri(text);
  if (payload) any->set_raw(payload->data(), payload->size());
  any->set_passthrough(std::move(text));
  return SerializePacket(packet);
}

std::size_t NetEnvelope::EncodedSize(std::int32_t id, std::size_t payloadSize) {
  return EnvelopeSize(AnySize(IdTextSize(id), payloadSize));
}

void NetEnvelope::EncodeTo(std::span<std::uint8_t> out, std::int32_t id, std::span<const std::uint8_t> payload) {
  Layout(id, payload.size()).WriteTo(out, payload);
}

NetEnvelope::Layout::Layout(std::int32_t id, std::size_t payloadSize) : payloadSize_(payloadSize) {
  const IdText text(id);
  static_assert(sizeof text_ >= 12);
  std::memcpy(text_, text.data(), 12);
  textSize_ = text.size();
  anySize_ = AnySize(textSize_, payloadSize);
  size_ = EnvelopeSize(anySize_);
}

void NetEnvelope::Layout::WriteTo(std::span<std::uint8_t> out, std::span<const std::uint8_t> payload) const {
  if (payload.size() != payloadSize_) ThrowWrongPayload(payload.size(), payloadSize_);
  if (out.size() != size_) ThrowWrongRoom(out.size(), size_);
  std::uint8_t* at = out.data();
  at[0] = kRawAnyTag[0];
  at[1] = kRawAnyTag[1];
  at = PutVarint(at + 2, anySize_);
  at[0] = kTagUri;
  at[1] = static_cast<std::uint8_t>(textSize_);
  PutShortText(at + 2, text_, textSize_);
  at += 2 + textSize_;
  at[0] = kTagRaw;
  at = PutVarint(at + 1, payloadSize_);
  if (payloadSize_ > 0) std::memcpy(at, payload.data(), payloadSize_);
  at += payloadSize_;
  at[0] = kTagPassThrough;
  at[1] = static_cast<std::uint8_t>(textSize_);
  PutShortText(at + 2, text_, textSize_);
}

std::optional<NetEnvelope::View> NetEnvelope::ReadPlain(std::span<const std::uint8_t> body) {
  if (auto encoded = ReadEncoded(body)) return encoded;
  return ReadFieldByField(body);
}

namespace {

[[gnu::noinline]] std::optional<NetEnvelope::View> ReadFieldByField(std::span<const std::uint8_t> body) {
  WireReader packet{body.data(), body.data() + body.size()};
  std::optional<std::span<const std::uint8_t>> anyBytes;
  bool seenReserved1 = false, seenReserved2 = false, seenVer = false;
  while (packet.at < packet.end) {
    std::uint64_t tag = 0;
    if (!packet.Varint(tag, 5)) return std::nullopt;
    std::span<const std::uint8_t> run;
    std::uint64_t number = 0;
    if (tag == kTagRawAny && !anyBytes) {
      if (!packet.Run(run)) return std::nullopt;
      anyBytes = run;
    } else if (tag == kTagReserved1 && !seenReserved1) {
      if (!packet.Run(run) || !IsAscii(run)) return std::nullopt;
      seenReserved1 = true;
    } else if (tag == kTagReserved2 && !seenReserved2) {
      if (!packet.Varint(number, 10)) return std::nullopt;
      seenReserved2 = true;
    } else if (tag == kTagVer && !seenVer) {
      if (!packet.Varint(number, 10)) return std::nullopt;
      seenVer = true;
    } else {
      return std::nullopt;
    }
  }
  if (!anyBytes) return std::nullopt;
  WireReader any{anyBytes->data(), anyBytes->data() + anyBytes->size()};
  NetEnvelope::View view;
  bool seenUri = false, seenPassThrough = false;
  while (any.at < any.end) {
    std::uint64_t tag = 0;
    if (!any.Varint(tag, 5)) return std::nullopt;
    std::span<const std::uint8_t> run;
    if (tag != kTagUri && tag != kTagRaw && tag != kTagPassThrough) return std::nullopt;
    if (!any.Run(run)) return std::nullopt;
    if (tag == kTagUri) {
      if (seenUri || !IsAscii(run)) return std::nullopt;
      seenUri = true;
      view.uri = AsText(run);
    } else if (tag == kTagRaw) {
      if (view.raw) return std::nullopt;
      view.raw = run;
    } else {
      if (seenPassThrough || !IsAscii(run)) return std::nullopt;
      seenPassThrough = true;
    }
  }
  return view;
}

}  // namespace

NetEnvelope::Bytes NetEnvelope::LocalNotice(std::int32_t id) {
  RawPacket packet;
  packet.mutable_rawany()->set_uri(FormatId(id));
  return SerializePacket(packet);
}

std::string NetEnvelope::FormatId(std::int32_t id) {
  return std::to_string(id);
}

std::int64_t NetEnvelope::ParseIdValue(std::string_view uri) {
  if (const std::int64_t digits = ParseShortDigits(uri); digits >= 0) return digits;
  while (!uri.empty() && IsSpace(uri.front())) uri.remove_prefix(1);
  while (!uri.empty() && IsSpace(uri.back())) uri.remove_suffix(1);
  bool negative = false;
  if (!uri.empty() && (uri.front() == '+' || uri.front() == '-')) {
    negative = uri.front() == '-';
    uri.remove_prefix(1);
  }
  if (uri.empty()) return NoId;
  std::int64_t value = 0;
  for (char c : uri) {
    if (c < '0' || c > '9') return NoId;
    value = value * 10 + (c - '0');
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1) return NoId;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return NoId;
  return value;
}

}  // namespace club
