#pragma once

#include <memory>
#include <string>

namespace club {

class HttpChannel;
class HttpRequest;
class HttpResponse;

// One link of a channel's filter chain. Requests walk it from the head to the manager, responses
// from the head to the request's callback; a filter that does not pass one on ends its journey.
// Main thread only.
class HttpFilter {
 public:
  HttpFilter() = default;
  HttpFilter(const HttpFilter&) = delete;
  HttpFilter& operator=(const HttpFilter&) = delete;
  virtual ~HttpFilter() = default;

  virtual void OnResponse(const std::shared_ptr<HttpRequest>& request,
                          const std::shared_ptr<HttpResponse>& response) {
    PassResponse(request, response);
  }
  virtual std::string Name() const { return {}; }
  virtual void OnRequest(const std::shared_ptr<HttpRequest>& request) { PassRequest(request); }

  HttpChannel* Owner() const { return owner_; }
  const std::shared_ptr<HttpFilter>& Next() const { return next_; }

 protected:
  // To the next filter, or at the tail to the owner channel's manager. Throws std::logic_error
  // when the channel has no manager.
  void PassRequest(const std::shared_ptr<HttpRequest>& request);
  // To the next filter, or at the tail to the request's callback (when it has one).
  void PassResponse(const std::shared_ptr<HttpRequest>& request,
                    const std::shared_ptr<HttpResponse>& response);

 private:
  friend class HttpChannel;
  HttpChannel* owner_ = nullptr;
  std::shared_ptr<HttpFilter> next_;
};

}  // namespace club
