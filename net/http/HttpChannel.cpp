/*
 * Builds the requests of one service, sends them through its filters, and carries responses from
 * any thread back to the dispatching one. Get and the Post variants share CreateRequest and Send,
 * which passes the request to the first filter or, without filters, to the manager. Finished
 * responses enter through OnResponse, wait in a queue guarded by queueMutex_, and leave through
 * DispatchResponses and Deliver.
 */
#include "net/http/HttpChannel.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/http/IHttpManager.h"
#include "platform/engine/Console.h"

namespace club {

// Both factories are non-null from here on, which NewRequest and NewResponse rely on when they
// call them unchecked.
HttpChannel::HttpChannel(std::shared_ptr<IHttpRequestFactory> requestFactory,
                         std::shared_ptr<IHttpResponseFactory> responseFactory)
    : requestFactory_(requestFactory ? std::move(requestFactory)
                                     : std::make_shared<DefaultHttpRequestFactory>()),
      responseFactory_(responseFactory ? std::move(responseFactory)
                                       : std::make_shared<DefaultHttpResponseFactory>()) {}

std::string HttpChannel::Scheme() const {
  const std::string url = BaseUrl().value_or("");
  if (url.empty()) return {};
  return url.substr(0, url.find(':'));
}

std::string HttpChannel::Host() const {
  std::string url = BaseUrl().value_or("");
  if (url.empty()) return {};
  const std::string prefix = Scheme() + "://";
  // After an erase the remaining text has moved up to the same index, so the search resumes there.
  // Every occurrence of the prefix is removed, not just the leading one.
  for (auto at = url.find(prefix); at != std::string::npos; at = url.find(prefix, at))
    url.erase(at, prefix.size());
  return url;
}

std::shared_ptr<HttpResponse> HttpChannel::BuildResponse(HttpErrorCode code, std::int32_t status,
                                                         const engine::HttpHeaders& headers,
                                                         std::optional<Bytes> data) const {
  // Both attempts below use this, so a response that replaces a failed one still carries the real
  // status and headers.
  const auto fill = [&](HttpErrorCode fillCode, std::optional<Bytes> fillData) {
    auto response = NewResponse();
    response->SetErrorCode(fillCode);
    response->SetHttpCode(status);
    for (const auto& [name, value] : headers) response->Headers()[name] = value;
    response->SetData(std::move(fillData));
    return response;
  };
  try {
    return fill(code, std::move(data));
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("http response could not be read: ") + error.what());
  }
  // Starts again from a new response, since the first may be half filled. A reply with status 200
  // whose body SetData rejects thus arrives as ERR_SYSTEM with status 200 and no data. This
  // attempt can fail too, for instance when the factory itself throws.
  try {
    return fill(HttpErrorCode::ERR_SYSTEM, std::nullopt);
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string("http response could not be made: ") + error.what());
  }
  // Last resort: a plain response, so the request still ends at its callback.
  auto response = std::make_shared<DefaultHttpResponse>();
  response->SetErrorCode(HttpErrorCode::ERR_SYSTEM);
  response->SetHttpCode(status);
  return response;
}

void HttpChannel::AddFilter(std::shared_ptr<HttpFilter> filter) {
  if (!filter) return;
  // The filter must not be linked already: appending it a second time would close the chain into a
  // loop.
  filter->owner_ = this;
  if (!head_) {
    head_ = std::move(filter);
    return;
  }
  HttpFilter* tail = head_.get();
  while (tail->next_) tail = tail->next_.get();
  tail->next_ = std::move(filter);
}

HttpFilter* HttpChannel::GetFilter(std::string_view name) const {
  for (HttpFilter* f = head_.get(); f != nullptr; f = f->Next().get()) {
    // The returned pointer is borrowed; the chain keeps owning the filter. If several share a
    // name, the one added first is found.
    if (f->Name() == name) return f;
  }
  return nullptr;
}

std::shared_ptr<HttpRequest> HttpChannel::CreateRequest(std::string_view path, std::string method,
                                                        const HttpRequest::QueryMap* query,
                                                        std::optional<Bytes> body, std::string contentType,
                                                        ResponseHandler handler, bool gzip,
                                                        std::int32_t timeoutMs,
                                                        const HttpRequest::UserDataMap* userData) {
  auto request = NewRequest();
  request->SetScheme(Scheme());
  request->SetHost(Host());
  request->SetPath(HttpRequest::NormalizePath(path));
  request->SetMethod(std::move(method));
  request->SetBody(std::move(body));
  request->SetContentType(std::move(contentType));
  request->SetGzip(gzip);
  if (query != nullptr) {
    // Entries are merged into what the factory's request already holds, and an equal key is
    // overwritten. User data below works the same way.
    for (const auto& [key, value] : *query) request->QueryParams()[key] = value;
  }
  // Zero or a negative value keeps the time-out that the new request came with.
  if (timeoutMs > 0) request->SetTimeout(timeoutMs);
  if (userData != nullptr) {
    for (const auto& [key, value] : *userData) request->UserData()[key] = value;
  }
  if (handler) request->SetCallback(std::move(handler));
  return request;
}

void HttpChannel::Get(std::string_view path, const HttpRequest::QueryMap* query, ResponseHandler handler,
                      bool gzip, std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData) {
  Send(CreateRequest(path, "GET", query, std::nullopt, "", std::move(handler), gzip, timeoutMs, userData));
}

void HttpChannel::PostProto(std::string_view path, const google::protobuf::MessageLite* message,
                            ResponseHandler handler, bool gzip, std::int32_t timeoutMs,
                            const HttpRequest::UserDataMap* userData) {
  Send(CreateRequest(path, "POST", nullptr, ProtoBufHelper::Serialize(message), "application/x-protobuf",
                     std::move(handler), gzip, timeoutMs, userData));
}

void HttpChannel::Post(std::string_view path, Bytes body, ResponseHandler handler, bool gzip,
                       std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData) {
  Send(CreateRequest(path, "POST", nullptr, std::move(body), "application/octet-stream", std::move(handler),
                     gzip, timeoutMs, userData));
}

void HttpChannel::PostText(std::string_view path, std::string_view text, ResponseHandler handler, bool gzip,
                           std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData) {
  Send(CreateRequest(path, "POST", nullptr, Bytes(text.begin(), text.end()), "text/plain; charset=utf-8",
                     std::move(handler), gzip, timeoutMs, userData));
}

void HttpChannel::Send(const std::shared_ptr<HttpRequest>& request) {
  // With a filter present, nothing here contacts the manager: passing the request on is up to the
  // chain.
  if (head_) {
    head_->OnRequest(request);
    return;
  }
  if (manager_ == nullptr) throw std::logic_error("HttpChannel: no manager to send with");
  // shared_from_this requires a shared_ptr to own the channel already; otherwise it throws
  // std::bad_weak_ptr.
  manager_->Send(shared_from_this(), request);
}

void HttpChannel::OnResponse(const std::shared_ptr<HttpRequest>& request,
                             const std::shared_ptr<HttpResponse>& response) {
  // The queue is this channel's own, so its entries do not hold the channel (no ownership cycle
  // when nobody dispatches any more).
  const std::lock_guard lock(queueMutex_);
  queue_.push_back(HttpTask{nullptr, request, response});
  // The count changes under the same lock as the queue, so it can be read elsewhere without
  // locking.
  queuedCount_.store(queue_.size());
}

void HttpChannel::Clear() {
  // std::mutex is not recursive, so if destroying a dropped callback's captures led back into this
  // channel under the lock, the thread would deadlock.
  std::deque<HttpTask> dropped;
  {
    const std::lock_guard lock(queueMutex_);
    dropped.swap(queue_);
    queuedCount_.store(0);
  }
  // The dropped requests and responses go away outside the lock.
}

void HttpChannel::DispatchResponses() {
  // With nothing queued this costs one atomic read and no lock. If A and B are queued and A's
  // callback leads to C being queued, the first pass delivers A and B and the second delivers C.
  while (queuedCount_.load() > 0) {
    std::deque<HttpTask> batch;
    {
      const std::lock_guard lock(queueMutex_);
      // Taking the whole queue lets callbacks run without the lock, so they may use the channel
      // freely. Responses already in the batch are still delivered if a callback calls Clear.
      batch.swap(queue_);
      queuedCount_.store(0);
    }
    // One failing callback must not cost the others their responses.
    for (auto& task : batch) {
      try {
        Deliver(task.request, task.response);
      } catch (const std::exception& error) {
        const std::string url = task.request ? task.request->GetUrl() : std::string();
        engine::Console::LogError("http callback failed (" + url + "): " + error.what());
      }
    }
  }
}

void HttpChannel::Deliver(const std::shared_ptr<HttpRequest>& request,
                          const std::shared_ptr<HttpResponse>& response) {
  // With filters, running the callback is left to the chain; the direct call below serves only a
  // channel without any.
  if (head_) {
    head_->OnResponse(request, response);
    return;
  }
  if (request && request->GetCallback()) request->GetCallback()(request, response);
}

}  // namespace club
