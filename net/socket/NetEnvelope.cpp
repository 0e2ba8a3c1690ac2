#include "net/socket/NetEnvelope.h"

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

std::size_t VarintSize(std::uint64_t value) {
  std::size_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

std::uint8_t* PutVarint(std::uint8_t* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
  return out;
}

std::uint8_t* PutField(std::uint8_t* out, std::uint32_t tag, const std::uint8_t* data, std::size_t size) {
  out = PutVarint(out, tag);
  out = PutVarint(out, size);
  if (size > 0) std::memcpy(out, data, size);
  return out + size;
}

std::size_t FieldSize(std::uint32_t tag, std::size_t size) {
  return VarintSize(tag) + VarintSize(size) + size;
}

// A cursor over protobuf wire bytes that gives up (false) on anything unusual.
struct WireReader {
  const std::uint8_t* at;
  const std::uint8_t* end;

  bool Varint(std::uint64_t& value, int maxBytes) {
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

// FormatId's text without a heap string.
class IdText {
 public:
  explicit IdText(std::int32_t id) : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, id).ptr - digits_)) {}
  const char* data() const { return digits_; }
  std::size_t size() const { return size_; }

 private:
  char digits_[12];
  std::size_t size_;
};

bool IsAscii(std::span<const std::uint8_t> text) {
  for (std::uint8_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::string_view AsText(std::span<const std::uint8_t> run) {
  return {reinterpret_cast<const char*>(run.data()), run.size()};
}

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
  const std::size_t text = IdText(id).size();
  const std::size_t any = FieldSize(kTagUri, text) + FieldSize(kTagRaw, payloadSize) + FieldSize(kTagPassThrough, text);
  return FieldSize(kTagRawAny, any);
}

void NetEnvelope::EncodeTo(std::span<std::uint8_t> out, std::int32_t id, std::span<const std::uint8_t> payload) {
  if (out.size() != EncodedSize(id, payload.size())) {
    throw StreamError("envelope room of " + std::to_string(out.size()) + " bytes where " +
                      std::to_string(EncodedSize(id, payload.size())) + " are needed");
  }
  const IdText text(id);
  const auto* digits = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t any =
      FieldSize(kTagUri, text.size()) + FieldSize(kTagRaw, payload.size()) + FieldSize(kTagPassThrough, text.size());
  std::uint8_t* at = PutVarint(out.data(), kTagRawAny);
  at = PutVarint(at, any);
  at = PutField(at, kTagUri, digits, text.size());
  at = PutField(at, kTagRaw, payload.data(), payload.size());
  PutField(at, kTagPassThrough, digits, text.size());
}

std::optional<NetEnvelope::View> NetEnvelope::ReadPlain(std::span<const std::uint8_t> body) {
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
  View view;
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

NetEnvelope::Bytes NetEnvelope::LocalNotice(std::int32_t id) {
  RawPacket packet;
  packet.mutable_rawany()->set_uri(FormatId(id));
  return SerializePacket(packet);
}

std::string NetEnvelope::FormatId(std::int32_t id) {
  return std::to_string(id);
}

std::optional<std::int32_t> NetEnvelope::ParseId(std::string_view uri) {
  while (!uri.empty() && IsSpace(uri.front())) uri.remove_prefix(1);
  while (!uri.empty() && IsSpace(uri.back())) uri.remove_suffix(1);
  bool negative = false;
  if (!uri.empty() && (uri.front() == '+' || uri.front() == '-')) {
    negative = uri.front() == '-';
    uri.remove_prefix(1);
  }
  if (uri.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : uri) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace club
