#pragma once

#include <climits>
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

  // The fields of an envelope read in place: views into the body.
  struct View {
    std::string_view uri;
    std::optional<std::span<const std::uint8_t>> raw;
  };

  // Bytes of Encode(id, payload of payloadSize bytes).
  static std::size_t EncodedSize(std::int32_t id, std::size_t payloadSize);
  // Encode(id, payload) written into out, which holds exactly EncodedSize bytes.
  static void EncodeTo(std::span<std::uint8_t> out, std::int32_t id, std::span<const std::uint8_t> payload);

  // EncodedSize and EncodeTo for one message, with the id's text and the sizes worked out once.
  class Layout {
   public:
    Layout(std::int32_t id, std::size_t payloadSize);
    std::size_t Size() const { return size_; }
    // EncodeTo(out, id, payload) for a payload of the size given; out holds exactly Size() bytes.
    void WriteTo(std::span<std::uint8_t> out, std::span<const std::uint8_t> payload) const;

   private:
    char text_[16];
    std::size_t textSize_;
    std::size_t payloadSize_;
    std::size_t anySize_;
    std::size_t size_;
  };

  // The envelope's uri and raw when the body is a plain one (each field at most once, rawAny
  // exactly once, no unknown field, text fields in ASCII): then they are what a full parse gives.
  // Nothing for anything else, which the caller parses in full.
  static std::optional<View> ReadPlain(std::span<const std::uint8_t> body);

  // Invariant decimal text: minus sign, no leading zeros, no separators.
  static std::string FormatId(std::int32_t id);

  // A decimal integer parse: optional white space around an optional sign and digits, within the
  // int32 range. Nothing for any other text.
  static std::optional<std::int32_t> ParseId(std::string_view uri) {
    // Put together here, where the compiler keeps it in registers: an optional returned from
    // another unit is assembled in memory and read back whole, which stalls.
    const std::int64_t value = ParseIdValue(uri);
    if (value == NoId) return std::nullopt;
    return static_cast<std::int32_t>(value);
  }

 private:
  // ParseId's value, or NoId (outside the int32 range) for a text that is not an id.
  static constexpr std::int64_t NoId = INT64_MIN;
  static std::int64_t ParseIdValue(std::string_view uri);
};

}  // namespace club
