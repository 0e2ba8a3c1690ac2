#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/http/HttpErrorCode.h"
#include "net/socket/ProtoBufHelper.h"
#include "platform/engine/web/HttpHeaders.h"

namespace club {

// What a manager made of a performed request: an error code, the status, the answer's headers and
// body. A subclass may decode the body in SetData, which the threaded manager calls on its worker.
class HttpResponse {
 public:
  using Bytes = std::vector<std::uint8_t>;

  HttpResponse() = default;
  HttpResponse(const HttpResponse&) = delete;
  HttpResponse& operator=(const HttpResponse&) = delete;
  virtual ~HttpResponse() = default;

  HttpErrorCode ErrorCode() const { return errorCode_; }
  void SetErrorCode(HttpErrorCode code) { errorCode_ = code; }
  // 0 when no status was received.
  std::int32_t HttpCode() const { return httpCode_; }
  void SetHttpCode(std::int32_t code) { httpCode_ = code; }
  // Names compare without regard to case.
  engine::HttpHeaders& Headers() { return headers_; }
  const engine::HttpHeaders& Headers() const { return headers_; }
  const std::optional<Bytes>& Data() const { return data_; }

  // Stores the body. Subclasses that decode it may throw for a body they cannot read; the
  // managers then deliver the response as a system error.
  virtual void SetData(std::optional<Bytes> data) { data_ = std::move(data); }

  bool IsOK() const { return errorCode_ == HttpErrorCode::ERR_NO; }
  // The body as UTF-8 text; throws std::logic_error without a body.
  std::string Text() const;

  // The body as a protobuf message; no body reads as an empty message. Throws StreamError when it
  // does not parse.
  template <typename Message>
  Message GetDataAs() const {
    return ProtoBufHelper::Deserialize<Message>(data_ ? &*data_ : nullptr);
  }

 private:
  HttpErrorCode errorCode_ = HttpErrorCode::ERR_NO;
  std::int32_t httpCode_ = 200;
  engine::HttpHeaders headers_;
  std::optional<Bytes> data_;
};

// The framework's plain response.
class DefaultHttpResponse : public HttpResponse {};

}  // namespace club
