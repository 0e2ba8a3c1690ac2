#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/http/HttpFactories.h"
#include "net/http/HttpResponse.h"
#include "net/socket/SocketMessages.pb.h"

namespace club {

// A reply of a Brenzo service, unwrapped from its envelope on the thread that performed it: the
// message id and payload, or under id -1 the error (the service's, or code 3 for a failed
// transfer).
class BrenzoResponse : public HttpResponse {
 public:
  static constexpr std::int32_t SuccessCode = 0;
  static constexpr std::int32_t TransportFailureCode = 3;
  static constexpr std::int32_t ErrorMsgId = -1;

  std::int32_t MsgId() const { return msgId_; }
  const std::optional<ErrorResponse>& Error() const { return error_; }

  // The error's code, 0 without an error.
  std::int32_t Code() const { return error_ ? error_->code() : 0; }
  std::string Message() const { return error_ ? error_->message() : std::string(); }
  bool IsOk() const { return IsOK() && Code() == SuccessCode; }

  // Throws StreamError for bytes that are not a RawPacket (or an error payload that is not an
  // ErrorResponse); the manager then delivers the reply as a system error.
  void SetData(std::optional<Bytes> data) override;

 private:
  std::int32_t msgId_ = 0;
  std::optional<ErrorResponse> error_;
};

class BrenzoResponseFactory : public IHttpResponseFactory {
 public:
  std::shared_ptr<HttpResponse> Create() override { return std::make_shared<BrenzoResponse>(); }
};

}  // namespace club
