#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "net/http/HttpFilter.h"
#include "net/http/HttpRequest.h"
#include "net/http/HttpResponse.h"

namespace club {

// Logs every request and response of its channel with the time between them. Header values that
// carry credentials (session token, cookies, authorization) are left out of the lines.
class InspectFilter : public HttpFilter {
 public:
  // One stopwatch per request in flight.
  struct Timing {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point stopped{};
    bool running = false;
    std::int64_t ElapsedMilliseconds() const;
  };

  void OnResponse(const std::shared_ptr<HttpRequest>& request,
                  const std::shared_ptr<HttpResponse>& response) override;
  std::string Name() const override { return "InspectFilter"; }
  void OnRequest(const std::shared_ptr<HttpRequest>& request) override;

  // True for the headers whose values never appear in a log line.
  static bool IsSecretHeader(std::string_view name);
  // key=value pairs back to back; a secret header's value is left out (key and "=" stay).
  template <typename Map>
  static std::string HeaderText(const Map& headers) {
    std::string text;
    for (const auto& [key, value] : headers) {
      text += key;
      text += '=';
      if (!IsSecretHeader(key)) text += value;
    }
    return text;
  }

 protected:
  virtual void LogRequest(const HttpRequest& request);
  virtual void LogResponse(const HttpRequest& request, const HttpResponse& response);

  // Whole milliseconds of the request's stopwatch; 0 when this filter did not see it go out.
  std::int64_t ElapsedMilliseconds(const HttpRequest& request) const;
  // The line parts shared with subclasses.
  static std::string RequestDetails(const HttpRequest& request);

 private:
  std::map<const HttpRequest*, Timing> timings_;
};

}  // namespace club
