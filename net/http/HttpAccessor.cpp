/*
 * Runs one web request for a pooled object and reports its end through a one-shot callback.
 * RequestJson and RequestForm store the inputs, and Launch starts the matching coroutine, which
 * builds the engine request and publishes it in request_. Update polls that field, so the callback
 * runs from there and not from the coroutine. The stored inputs let Retry send the same request
 * again.
 */
#include "net/http/HttpAccessor.h"

#include "platform/engine/Console.h"
#include "platform/engine/web/WebRequest.h"

namespace TessorEngine::Http {

int HttpAccessor::TimeoutSeconds(std::int32_t timeoutMs) {
  // The division rounds down: 2999 gives 2, while 500, 0 and negative values give 1.
  return timeoutMs >= 1000 ? timeoutMs / 1000 : 1;
}

std::string_view HttpAccessor::QueryFreePart(std::string_view url) {
  const auto mark = url.find('?');
  return mark != std::string_view::npos && mark >= 1 ? url.substr(0, mark) : url;
}

std::string HttpAccessor::LoggedUrl(std::string_view url) {
  // Queries may carry tokens and keys; logs keep the address only.
  return std::string(url.substr(0, url.find('?')));
}

bool HttpAccessor::IsLoading(std::string_view url) const {
  if (url.empty()) return true;
  if (!busy_) return false;
  // The same address is refused whatever its query; another address that merely contains it is not.
  return QueryFreePart(url_) == QueryFreePart(url);
}

bool HttpAccessor::RequestJson(const std::string& url, ResponseCallback callback, std::int32_t timeoutMs,
                               bool retry, const std::string& json) {
  if (url.empty() || IsLoading(url)) return false;
  url_ = url;
  lastError_.clear();
  busy_ = true;
  json_ = json;
  form_.reset();
  kind_ = Kind::Json;
  retry_ = retry;
  timeoutMs_ = timeoutMs;
  callback_ = std::move(callback);
  Launch();
  return true;
}

bool HttpAccessor::RequestForm(const std::string& url, ResponseCallback callback, std::int32_t timeoutMs,
                               bool retry, std::optional<engine::WebForm> form) {
  if (url.empty() || IsLoading(url)) return false;
  url_ = url;
  lastError_.clear();
  busy_ = true;
  form_ = std::move(form);
  json_.clear();
  kind_ = Kind::Form;
  retry_ = retry;
  timeoutMs_ = timeoutMs;
  callback_ = std::move(callback);
  Launch();
  return true;
}

void HttpAccessor::Launch() {
  if (kind_ == Kind::Json) {
    StartCoroutine(SendJson(url_, json_, timeoutMs_));
  } else {
    StartCoroutine(SendForm(url_, form_, timeoutMs_));
  }
}

// The strings are taken by value because the coroutine can outlive the call that starts it;
// references to url_ or json_ would change under it once Reset or a new request rewrites them.
engine::Task HttpAccessor::SendJson(std::string url, std::string json, std::int32_t timeoutMs) {
  std::shared_ptr<engine::WebRequest> request;
  if (json.empty()) {
    request = engine::WebRequest::Get(url);
  } else {
    request = engine::WebRequest::Post(url, std::string_view(json), "application/json");
  }
  request->SetTimeout(TimeoutSeconds(timeoutMs));
  co_await Await(std::move(request), std::move(url));
}

engine::Task HttpAccessor::SendForm(std::string url, std::optional<engine::WebForm> form,
                                    std::int32_t timeoutMs) {
  std::shared_ptr<engine::WebRequest> request =
      form ? engine::WebRequest::Post(url, *form) : engine::WebRequest::Get(url);
  request->SetTimeout(TimeoutSeconds(timeoutMs));
  co_await Await(std::move(request), std::move(url));
}

engine::Task HttpAccessor::Await(std::shared_ptr<engine::WebRequest> request, std::string url) {
  request_ = request;
  request->SetBodyLimit(MaxReplyBytes);
  request->SendWebRequest();
  co_await request;
  if (request->GetResult() != engine::WebResult::Success)
    engine::Console::LogWarning(request->GetError() + " -- " + LoggedUrl(url));
}

void HttpAccessor::Update() {
  // request_ stays set after the request has ended, so busy_ is what keeps a finished request from
  // being reported again on the next frame.
  if (!busy_ || !request_ || !request_->IsDone()) return;
  const auto request = request_;
  // The request ends here even when its callback throws.
  struct EndRequest {
    HttpAccessor* self;
    bool active = true;
    ~EndRequest() {
      if (active) {
        self->busy_ = false;
        self->retry_ = false;
      }
    }
  } end{this};
  // busy_ is cleared only when this method is left, after the callback has returned. During the
  // callback IsLoading still reports this URL, and the manager does not take the accessor back.
  if (request->GetResult() == engine::WebResult::Success) {
    retry_ = false;
    if (callback_) InvokeCallback(request->GetText());
    return;
  }
  // Without a callback a failure ends here: it is not retried, and lastError_ stays empty.
  if (callback_) {
    if (retry_) {
      // The request goes on, so the guard must not clear busy_. Retry clears retry_ before
      // launching, so a second failure reaches the callback.
      end.active = false;
      Retry();
      return;
    }
    lastError_ = "[error] " + request->GetError();
    InvokeCallback(lastError_);
  }
}

void HttpAccessor::InvokeCallback(const std::string& text) {
  if (!callback_) return;
  // The local copy keeps the function alive while it runs, even if it calls Reset. A moved-from
  // std::function has an unspecified state, hence the explicit null.
  ResponseCallback callback = std::move(callback_);
  callback_ = nullptr;
  callback(text);
}

void HttpAccessor::Retry() {
  if (url_.empty()) return;
  busy_ = true;
  retry_ = false;
  Launch();
}

void HttpAccessor::Reset() {
  url_.clear();
  busy_ = false;
  retry_ = false;
  timeoutMs_ = DefaultTimeoutMs;
  callback_ = nullptr;
  request_.reset();
}

}  // namespace TessorEngine::Http
