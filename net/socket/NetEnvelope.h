#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace club {

// The body of a socket frame: a serialized RawPacket whose rawAny names the message by its id as
// decimal text and carries its payload. The local notices that a connection posts to itself are
// envelopes too, with no payload.
class NetEnvelope {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // RawPacket { rawAny { uri = id, raw = payload (written whenever given, also when empty),
  // passThrough = id } }.
  static Bytes Encode(std::int32_t id, std::optional<std::span<const std::uint8_t>> payload);

  // RawPacket { rawAny { uri = id } }: the body of a local notice (connected, connect failed,
  // disconnected). Never enciphered.
  static Bytes LocalNotice(std::int32_t id);

  // Invariant decimal text: minus sign, no leading zeros, no separators.
  static std::string FormatId(std::int32_t id);

  // A decimal integer parse: optional white space around an optional sign and digits, within the
  // int32 range. Nothing for any other text.
  static std::optional<std::int32_t> ParseId(std::string_view uri);
};

}  // namespace club
