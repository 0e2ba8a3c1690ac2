/*
 * Measures and logs the HTTP traffic that passes through a filter. OnRequest passes the request
 * on, logs it and starts a stopwatch filed under the request's address. OnResponse stops that
 * stopwatch, logs the reply with the elapsed time, drops the entry and passes the reply on.
 */
#include "net/http/TrafficLogFilter.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/log/LogHook.h"

namespace club {

namespace {

// The size test comes first because std::equal reads as many characters of b as a has. The casts
// are needed since std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::int64_t InspectFilter::Timing::ElapsedMilliseconds() const {
  // A running stopwatch is read against the current time; the cast drops fractions, so 1,999
  // microseconds give 1.
  const auto end = running ? std::chrono::steady_clock::now() : stopped;
  return std::chrono::duration_cast<std::chrono::milliseconds>(end - started).count();
}

bool InspectFilter::IsSecretHeader(std::string_view name) {
  static constexpr std::array<std::string_view, 4> kSecret = {"X-Brenzo-Session-Token", "Cookie",
                                                              "Set-Cookie", "Authorization"};
  // HTTP header names ignore case, so "set-cookie" has to match too.
  return std::any_of(kSecret.begin(), kSecret.end(),
                     [name](std::string_view s) { return EqualsIgnoreCase(s, name); });
}

void InspectFilter::OnRequest(const std::shared_ptr<HttpRequest>& request) {
  PassRequest(request);
  Timing& timing = timings_[request.get()];
  timing = Timing{};
  LogRequest(*request);
  // Started after the log line, so the time spent writing it is not counted.
  timing.started = std::chrono::steady_clock::now();
  timing.running = true;
}

void InspectFilter::OnResponse(const std::shared_ptr<HttpRequest>& request,
                               const std::shared_ptr<HttpResponse>& response) {
  if (auto found = timings_.find(request.get()); found != timings_.end()) {
    found->second.stopped = std::chrono::steady_clock::now();
    found->second.running = false;
  }
  LogResponse(*request, *response);
  // LogResponse looks the stopwatch up, so the entry can go only after it. Dropping it keeps a
  // later request at the same address from finding it.
  timings_.erase(request.get());
  PassResponse(request, response);
}

std::int64_t InspectFilter::ElapsedMilliseconds(const HttpRequest& request) const {
  const auto found = timings_.find(&request);
  return found == timings_.end() ? 0 : found->second.ElapsedMilliseconds();
}

std::string InspectFilter::RequestDetails(const HttpRequest& request) {
  return "headers:" + HeaderText(request.Headers()) + "\n" + "method:" + request.Method() +
         ",timeout:" + std::to_string(request.Timeout()) + ",gzip:" + (request.Gzip() ? "True" : "False") +
         "\n" + "body type:" + request.ContentType() +
         ",data len:" + std::to_string(request.Body() ? request.Body()->size() : 0) + "\n";
}

void InspectFilter::LogRequest(const HttpRequest& request) {
  LogHook::Info("http req:" + request.GetUrl() + "\n" + RequestDetails(request));
}

void InspectFilter::LogResponse(const HttpRequest& request, const HttpResponse& response) {
  LogHook::Info("http res:" + request.Path() + ",err code:" + HttpErrorCodeName(response.ErrorCode()) +
                ",http code:" + std::to_string(response.HttpCode()) +
                ",data len:" + std::to_string(response.Data() ? response.Data()->size() : 0) +
                ",time:" + std::to_string(ElapsedMilliseconds(request)) + "ms\n" +
                "headers:" + HeaderText(response.Headers()) + "\n");
}

}  // namespace club
