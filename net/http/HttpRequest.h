#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/socket/ProtoBufHelper.h"

namespace club {

class HttpResponse;

// One request of the channel-based HTTP framework: built by a channel, possibly changed by its
// filters, performed by a manager (on a worker thread for the threaded one) and handed back with its
// response. Not touched by the channel while a manager has it.
class HttpRequest {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using Callback =
      std::function<void(const std::shared_ptr<HttpRequest>&, const std::shared_ptr<HttpResponse>&)>;
  // A value of std::nullopt is written as the key and "=" with nothing after it; an empty text
  // leaves the pair out.
  using QueryMap = std::map<std::string, std::optional<std::string>>;
  using HeaderMap = std::map<std::string, std::string>;
  using UserDataMap = std::map<std::string, std::any>;

  static constexpr std::int32_t DefaultTimeout = 30000;

  HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  virtual ~HttpRequest() = default;

  const std::string& Scheme() const { return scheme_; }
  void SetScheme(std::string scheme) { scheme_ = std::move(scheme); }
  const std::string& Host() const { return host_; }
  void SetHost(std::string host) { host_ = std::move(host); }
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  const std::string& Method() const { return method_; }
  void SetMethod(std::string method) { method_ = std::move(method); }
  // Milliseconds.
  std::int32_t Timeout() const { return timeout_; }
  void SetTimeout(std::int32_t timeoutMs) { timeout_ = timeoutMs; }
  bool Gzip() const { return gzip_; }
  void SetGzip(bool gzip) { gzip_ = gzip; }
  const std::string& ContentType() const { return contentType_; }
  void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
  const std::optional<Bytes>& Body() const { return body_; }
  void SetBody(std::optional<Bytes> body) { body_ = std::move(body); }

  QueryMap& QueryParams() { return queryParams_; }
  const QueryMap& QueryParams() const { return queryParams_; }
  HeaderMap& Headers() { return headers_; }
  const HeaderMap& Headers() const { return headers_; }
  UserDataMap& UserData() { return userData_; }
  const UserDataMap& UserData() const { return userData_; }

  const Callback& GetCallback() const { return callback_; }
  void SetCallback(Callback callback) { callback_ = std::move(callback); }

  // The bytes a manager sends: Body, unless a subclass builds them when the request goes out.
  virtual std::optional<Bytes> GetBody() const { return body_; }

  // Scheme://host/path, then "?" and the query string when there are query parameters.
  std::string GetUrl() const;
  // "&"-joined key=value pairs, keys in culture order, each part percent-encoded.
  std::string BuildQueryString() const;
  // Null for an empty or unknown key.
  const std::any* GetUserData(std::string_view key) const;

  // The Body field as a protobuf message; no body reads as an empty message. Throws StreamError
  // when it does not parse.
  template <typename Message>
  Message GetBodyAs() const {
    return ProtoBufHelper::Deserialize<Message>(body_ ? &*body_ : nullptr);
  }

  // "{scheme}://{host}/{path}", host and path without leading and trailing '/'.
  static std::string CombineUrl(std::string_view scheme, std::string_view host, std::string_view path);
  // "/" and the path without leading and trailing '/'.
  static std::string NormalizePath(std::string_view path);
  // The platform's default text order: letters compare without case first, lower case before upper.
  static bool CultureLess(std::string_view a, std::string_view b);

 private:
  std::string scheme_;
  std::string host_;
  std::string path_;
  std::string method_;
  std::int32_t timeout_ = DefaultTimeout;
  bool gzip_ = false;
  std::string contentType_;
  std::optional<Bytes> body_;
  QueryMap queryParams_;
  HeaderMap headers_;
  UserDataMap userData_;
  Callback callback_;
};

// The framework's plain request.
class DefaultHttpRequest : public HttpRequest {};

}  // namespace club
