/*
 * Each pass method calls the next filter's handler directly, so a whole chain runs nested inside
 * the first call, and the tail leaves it for the manager or the request's callback.
 */
#include "net/http/HttpFilter.h"

#include <stdexcept>

#include "net/http/HttpChannel.h"
#include "net/http/IHttpManager.h"

namespace club {

void HttpFilter::PassRequest(const std::shared_ptr<HttpRequest>& request) {
  if (next_) {
    next_->OnRequest(request);
    return;
  }
  if (owner_ == nullptr || owner_->Manager() == nullptr)
    throw std::logic_error("HttpFilter: the channel has no manager to send with");
  // shared_from_this needs a channel that a shared_ptr owns.
  owner_->Manager()->Send(owner_->shared_from_this(), request);
}

void HttpFilter::PassResponse(const std::shared_ptr<HttpRequest>& request,
                              const std::shared_ptr<HttpResponse>& response) {
  if (next_) {
    next_->OnResponse(request, response);
    return;
  }
  if (request && request->GetCallback()) request->GetCallback()(request, response);
}

}  // namespace club
