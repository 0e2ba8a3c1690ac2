/*
 * Carries a session token from responses to requests: the last non-empty one received in a
 * successful response's header is added to later requests that pass through.
 */
#include "net/http/BrenzoSessionFilter.h"

#include "net/http/HttpRequest.h"
#include "net/http/HttpResponse.h"

namespace club {

void BrenzoSessionFilter::OnRequest(const std::shared_ptr<HttpRequest>& request) {
  if (sessionToken_ && !sessionToken_->empty()) request->Headers()[HeaderName] = *sessionToken_;
  PassRequest(request);
}

void BrenzoSessionFilter::OnResponse(const std::shared_ptr<HttpRequest>& request,
                                     const std::shared_ptr<HttpResponse>& response) {
  // A failed response, or one whose header is absent or empty, leaves the stored token unchanged.
  if (response && response->IsOK()) {
    const auto found = response->Headers().find(HeaderName);
    if (found != response->Headers().end() && !found->second.empty()) sessionToken_ = found->second;
  }
  PassResponse(request, response);
}

}  // namespace club
