#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <google/protobuf/message_lite.h>

#include "net/http/HttpFactories.h"
#include "net/http/HttpFilter.h"
#include "net/http/HttpRequest.h"
#include "net/http/HttpResponse.h"
#include "net/http/HttpTask.h"

namespace club {

class IHttpManager;

// The client end of one HTTP service: its base URL, the requests it builds, its filter chain, and
// the queue of finished responses that any thread may fill and the main thread delivers. Made as a
// shared object (the managers keep it alive while they perform its requests).
class HttpChannel : public std::enable_shared_from_this<HttpChannel> {
 public:
  using Bytes = HttpRequest::Bytes;
  using ResponseHandler = HttpRequest::Callback;

  // Absent factories are the default ones.
  explicit HttpChannel(std::shared_ptr<IHttpRequestFactory> requestFactory = nullptr,
                       std::shared_ptr<IHttpResponseFactory> responseFactory = nullptr);
  HttpChannel(const HttpChannel&) = delete;
  HttpChannel& operator=(const HttpChannel&) = delete;
  virtual ~HttpChannel() = default;

  // "scheme://host[:port][/leading/path]"; absent until set.
  virtual void SetBaseUrl(std::string url) { baseUrl_ = std::move(url); }
  virtual std::optional<std::string> BaseUrl() const { return baseUrl_; }

  // The base URL's text before its first ':' (all of it without one); empty without a base URL.
  std::string Scheme() const;
  // The base URL without "scheme://"; empty without a base URL.
  std::string Host() const;

  IHttpManager* Manager() const { return manager_; }
  // Set and cleared by the manager that adopts or drops this channel.
  void SetManager(IHttpManager* manager) { manager_ = manager; }

  const std::shared_ptr<IHttpRequestFactory>& RequestFactory() const { return requestFactory_; }
  const std::shared_ptr<IHttpResponseFactory>& ResponseFactory() const { return responseFactory_; }

  // Links the filter after the current tail (none is ignored).
  void AddFilter(std::shared_ptr<HttpFilter> filter);
  HttpFilter* GetFilter(std::string_view name) const;
  template <typename Filter>
  Filter* GetFilter() const {
    for (HttpFilter* f = head_.get(); f != nullptr; f = f->Next().get()) {
      if (auto* match = dynamic_cast<Filter*>(f)) return match;
    }
    return nullptr;
  }

  std::shared_ptr<HttpRequest> NewRequest() const { return requestFactory_->Create(); }
  std::shared_ptr<HttpResponse> NewResponse() const { return responseFactory_->Create(); }
  // A new response filled with an outcome, for the managers (any thread). When the response type
  // cannot take the body (SetData throws: not the envelope it expects ...), the failure is logged
  // and the outcome becomes a system error without data, so that a bad reply reaches its callback
  // like any other failure. Never throws for a throwing SetData.
  std::shared_ptr<HttpResponse> BuildResponse(HttpErrorCode code, std::int32_t status,
                                              const engine::HttpHeaders& headers,
                                              std::optional<Bytes> data) const;

  void Get(std::string_view path, const HttpRequest::QueryMap* query, ResponseHandler handler, bool gzip,
           std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData = nullptr);
  // The message serialized as the body (none for a null message), as "application/x-protobuf".
  void PostProto(std::string_view path, const google::protobuf::MessageLite* message, ResponseHandler handler,
                 bool gzip, std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData = nullptr);
  // POST of raw bytes as "application/octet-stream".
  void Post(std::string_view path, Bytes body, ResponseHandler handler, bool gzip, std::int32_t timeoutMs,
            const HttpRequest::UserDataMap* userData = nullptr);
  // POST of UTF-8 text as "text/plain; charset=utf-8".
  void PostText(std::string_view path, std::string_view text, ResponseHandler handler, bool gzip,
                std::int32_t timeoutMs, const HttpRequest::UserDataMap* userData = nullptr);

  // Through the filter chain, or straight to the manager. Throws std::logic_error without a
  // manager.
  virtual void Send(const std::shared_ptr<HttpRequest>& request);
  // Any thread: queues the finished response for the next DispatchResponses.
  virtual void OnResponse(const std::shared_ptr<HttpRequest>& request,
                          const std::shared_ptr<HttpResponse>& response);
  // Drops the queued responses without their callbacks.
  virtual void Clear();
  // Main thread: delivers the queued responses in queue order, also those queued meanwhile.
  virtual void DispatchResponses();

  std::size_t QueuedResponseCount() const { return queuedCount_.load(); }

 protected:
  std::shared_ptr<HttpRequest> CreateRequest(std::string_view path, std::string method,
                                             const HttpRequest::QueryMap* query, std::optional<Bytes> body,
                                             std::string contentType, ResponseHandler handler, bool gzip,
                                             std::int32_t timeoutMs,
                                             const HttpRequest::UserDataMap* userData);
  virtual void Deliver(const std::shared_ptr<HttpRequest>& request,
                       const std::shared_ptr<HttpResponse>& response);

 private:
  std::optional<std::string> baseUrl_;
  std::shared_ptr<IHttpRequestFactory> requestFactory_;
  std::shared_ptr<IHttpResponseFactory> responseFactory_;
  IHttpManager* manager_ = nullptr;
  std::shared_ptr<HttpFilter> head_;

  mutable std::mutex queueMutex_;
  std::deque<HttpTask> queue_;
  std::atomic<std::size_t> queuedCount_{0};
};

}  // namespace club
