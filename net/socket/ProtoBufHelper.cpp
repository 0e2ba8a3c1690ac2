/*
 * Converts protobuf messages to and from byte vectors, turning each failure into a StreamError.
 */
#include "net/socket/ProtoBufHelper.h"

#include <climits>
#include <string>

#include "net/socket/MemStreamBase.h"

namespace club {

std::optional<ProtoBufHelper::Bytes> ProtoBufHelper::Serialize(const google::protobuf::MessageLite* message) {
  if (message == nullptr) return std::nullopt;
  const std::size_t size = message->ByteSizeLong();
  // SerializeToArray takes its size as an int, so a larger size must be stopped before the cast.
  if (size > static_cast<std::size_t>(INT_MAX)) throw StreamError("message too large to serialize");
  Bytes bytes(size);
  if (!message->SerializeToArray(bytes.data(), static_cast<int>(size))) {
    throw StreamError("cannot serialize a " + message->GetTypeName());
  }
  return bytes;
}

void ProtoBufHelper::Deserialize(google::protobuf::MessageLite& message, const Bytes* bytes) {
  // Cleared before the early return, so null or empty bytes leave a default message and not the
  // previous content.
  message.Clear();
  if (bytes == nullptr || bytes->empty()) return;
  // The size test comes first, so the cast to int is reached only when the value fits.
  if (bytes->size() > static_cast<std::size_t>(INT_MAX) ||
      !message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) {
    throw StreamError("cannot parse a " + message.GetTypeName() + " from " + std::to_string(bytes->size()) +
                      " bytes");
  }
}

}  // namespace club
