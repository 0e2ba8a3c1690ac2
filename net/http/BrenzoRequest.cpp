/*
 * Wraps the payload in a RawPacket whenever the body is asked for, so an id set after creation
 * still counts.
 */
#include "net/http/BrenzoRequest.h"

#include "net/socket/NetEnvelope.h"
#include "net/socket/SocketMessages.pb.h"

namespace club {

std::optional<HttpRequest::Bytes> BrenzoRequest::GetBody() const {
  const std::optional<Bytes> payload = HttpRequest::GetBody();
  RawPacket packet;
  RawAny* any = packet.mutable_rawany();
  any->set_uri(NetEnvelope::FormatId(msgId_));
  if (payload) {
    any->set_raw(payload->data(), payload->size());
  } else {
    // Marks raw as present though empty, which leaving it unset would not.
    any->set_raw("");
  }
  return ProtoBufHelper::Serialize(&packet);
}

}  // namespace club
