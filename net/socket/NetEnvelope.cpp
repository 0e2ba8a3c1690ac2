#include "net/socket/NetEnvelope.h"

#include <climits>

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
