#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/http/HttpFilter.h"

namespace club {

// Carries the service's session token: every request gets the header "X-Brenzo-Session-Token"
// once a token is known, and the first OK reply that sets a non-empty one replaces it.
class BrenzoSessionFilter : public HttpFilter {
 public:
  static constexpr const char* HeaderName = "X-Brenzo-Session-Token";

  void OnResponse(const std::shared_ptr<HttpRequest>& request,
                  const std::shared_ptr<HttpResponse>& response) override;
  std::string Name() const override { return "BrenzoSessionFilter"; }
  void OnRequest(const std::shared_ptr<HttpRequest>& request) override;

  const std::optional<std::string>& SessionToken() const { return sessionToken_; }
  void SetSessionToken(std::optional<std::string> token) { sessionToken_ = std::move(token); }

 private:
  std::optional<std::string> sessionToken_;
};

}  // namespace club
