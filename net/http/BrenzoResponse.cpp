/*
 * Unpacks a reply's envelope into message id and payload, and turns a failed transfer into an
 * error under the error id. The envelope is read first, and the transfer's error code decides only
 * when no id came out of it, so an error sent by the service keeps its own code and message.
 */
#include "net/http/BrenzoResponse.h"

#include <stdexcept>

#include "net/socket/NetEnvelope.h"
#include "platform/engine/Console.h"

namespace club {

void BrenzoResponse::SetData(std::optional<Bytes> data) {
  if (data) {
    const auto packet = ProtoBufHelper::Deserialize<RawPacket>(&*data);
    if (packet.has_rawany()) {
      const RawAny& any = packet.rawany();
      // Stores the inner payload in place of the envelope; GetDataAs below relies on this having
      // happened first.
      HttpResponse::SetData(any.has_raw() ? Bytes(any.raw().begin(), any.raw().end()) : Bytes());
      if (!any.uri().empty()) {
        if (const auto id = NetEnvelope::ParseId(any.uri())) {
          msgId_ = *id;
        } else {
          // The id stays 0, so the ERR_HTTP branch below turns the reply into an error under
          // ErrorMsgId.
          SetErrorCode(HttpErrorCode::ERR_HTTP);
          engine::Console::LogException(std::invalid_argument("BrenzoResponse: uri is not a message id"));
        }
      }
      if (msgId_ == ErrorMsgId) error_ = GetDataAs<ErrorResponse>();
    }
  }
  if (msgId_ != 0) return;
  if (ErrorCode() == HttpErrorCode::ERR_SYSTEM || ErrorCode() == HttpErrorCode::ERR_NETWORK) {
    ErrorResponse error;
    error.set_code(TransportFailureCode);
    error.set_message("connection timeout");
    error_ = std::move(error);
    msgId_ = ErrorMsgId;
  } else if (ErrorCode() == HttpErrorCode::ERR_HTTP) {
    ErrorResponse error;
    error.set_code(TransportFailureCode);
    error.set_message("http status error:" + std::to_string(HttpCode()));
    error_ = std::move(error);
    msgId_ = ErrorMsgId;
  }
}

}  // namespace club
