#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <google/protobuf/message_lite.h>

namespace club {

// Protobuf messages to and from byte arrays, with a new buffer per call (any thread).
class ProtoBufHelper {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // The message's wire bytes; nothing for an absent message.
  static std::optional<Bytes> Serialize(const google::protobuf::MessageLite* message);

  // Parses the bytes into message from position 0; absent bytes read as empty ones. Throws
  // StreamError when they do not parse.
  static void Deserialize(google::protobuf::MessageLite& message, const Bytes* bytes);

  template <typename Message>
  static Message Deserialize(const Bytes* bytes) {
    Message message;
    Deserialize(message, bytes);
    return message;
  }
};

}  // namespace club
