#pragma once

#include <memory>

#include "net/http/HttpRequest.h"
#include "net/http/HttpResponse.h"

namespace club {

// How a channel makes its requests and responses, so that a specialised client can use its own
// subclasses.
class IHttpRequestFactory {
 public:
  virtual ~IHttpRequestFactory() = default;
  virtual std::shared_ptr<HttpRequest> Create() = 0;
};

class IHttpResponseFactory {
 public:
  virtual ~IHttpResponseFactory() = default;
  virtual std::shared_ptr<HttpResponse> Create() = 0;
};

class DefaultHttpRequestFactory : public IHttpRequestFactory {
 public:
  std::shared_ptr<HttpRequest> Create() override { return std::make_shared<DefaultHttpRequest>(); }
};

class DefaultHttpResponseFactory : public IHttpResponseFactory {
 public:
  std::shared_ptr<HttpResponse> Create() override { return std::make_shared<DefaultHttpResponse>(); }
};

}  // namespace club
