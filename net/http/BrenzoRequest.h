#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "net/http/HttpFactories.h"
#include "net/http/HttpRequest.h"

namespace club {

// A request to a Brenzo service: its body goes out wrapped in the socket envelope, RawPacket {
// rawAny { uri = the message id in decimal, raw = the payload } }.
class BrenzoRequest : public HttpRequest {
 public:
  std::int32_t MsgId() const { return msgId_; }
  void SetMsgId(std::int32_t id) { msgId_ = id; }

  // The envelope around the request's own body (an absent or empty body gives an empty raw).
  std::optional<Bytes> GetBody() const override;

 private:
  std::int32_t msgId_ = 0;
};

class BrenzoRequestFactory : public IHttpRequestFactory {
 public:
  std::shared_ptr<HttpRequest> Create() override { return std::make_shared<BrenzoRequest>(); }
};

}  // namespace club
