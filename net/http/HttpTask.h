#pragma once

#include <memory>

namespace club {

class HttpChannel;
class HttpRequest;
class HttpResponse;

// A request on its way: queued at a manager without a response, queued back on its channel with
// one.
struct HttpTask {
  std::shared_ptr<HttpChannel> channel;
  std::shared_ptr<HttpRequest> request;
  std::shared_ptr<HttpResponse> response;
};

}  // namespace club
