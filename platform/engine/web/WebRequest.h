#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/web/DownloadHandler.h"
#include "platform/engine/web/HttpHeaders.h"

namespace engine {

class WebForm;
namespace detail {
class WebTransfers;
}

enum class WebResult {
  InProgress,    // not sent, or not done yet
  Success,       // a 1xx-3xx final status with the whole body
  NetworkError,  // no answer: refused, name not found, time-out, TLS failure, aborted, disposed
  HttpError,     // the server answered with status 400 or above (the body is kept)
  DataError,     // the download handler refused the body
};

const char* WebResultName(WebResult result);

// One HTTP(S) request driven by the frame loop: transfers advance at the start of every frame's
// completion phase, and a request becomes done there, in the order the transfers finished. Main
// thread only. Owned by shared_ptr; awaitable by step-wise tasks (`co_await request;` waits
// while KeepWaiting). Destroying or disposing a request that is in flight cancels its transfer
// with no further call into its handler, so a task that is stopped while it waits leaves nothing
// running behind it.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Head(std::string url);
  // The body as it is, with its Content-Type.
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<std::uint8_t> body,
                                          std::string contentType);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string_view body, std::string contentType);
  static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
  // GET whose body goes to a file (see DownloadHandlerFile).
  static std::shared_ptr<WebRequest> GetToFile(std::string url, std::filesystem::path path);
  // Any method (upper case, as sent); no body unless SetUploadData.
  static std::shared_ptr<WebRequest> Create(std::string url, std::string method);

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  // Before SendWebRequest (later calls are refused with std::logic_error).
  void SetRequestHeader(std::string name, std::string value);
  // Whole seconds for the whole transfer; 0 (the default) waits without limit.
  void SetTimeout(int seconds);
  int GetTimeout() const { return timeoutSeconds_; }
  void SetUploadData(std::vector<std::uint8_t> body, std::string contentType);
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
  // The body limit of the current handler (see DownloadHandler): a request whose body may be
  // larger than the handler's default names its own here, after SetDownloadHandler.
  void SetBodyLimit(std::uint64_t bytes);
  // Lets a "file://" URL read that local file (texture and bundle requests of the asset layer);
  // without it only HTTP and HTTPS are allowed.
  void AllowFileUrl();
  const std::shared_ptr<DownloadHandler>& GetDownloadHandler() const { return handler_; }

  // Starts the transfer (it advances from the next completion phase on). Returns this request, to
  // await. A second call, or a call after Dispose, is refused with std::logic_error.
  std::shared_ptr<WebRequest> SendWebRequest();
  // Ends a transfer in flight as NetworkError "Request aborted".
  void Abort();
  // Ends the transfer (as Abort) and frees the connection and the response bytes.
  void Dispose();

  bool IsSent() const { return sent_; }
  bool IsDone() const { return result_ != WebResult::InProgress; }
  bool IsDisposed() const { return disposed_; }
  // For step-wise tasks: true while a sent request is not done.
  bool KeepWaiting() const { return sent_ && !IsDone(); }

  WebResult GetResult() const { return result_; }
  // 0 until a status line arrived (and for network errors before one).
  long GetResponseCode() const { return responseCode_; }
  // Empty on success. HTTP errors: the status line ("HTTP/1.1 404 Not Found"); network errors:
  // the HTTP library's text; data errors: the handler's text.
  const std::string& GetError() const { return error_; }
  const HttpHeaders& GetResponseHeaders() const { return headers_; }
  std::string GetResponseHeader(std::string_view name) const;
  // The download handler's bytes and text (the default buffer keeps them).
  const std::vector<std::uint8_t>& GetData() const;
  std::string GetText() const;

  // 0..1: bytes received over the announced length (0 while the length is unknown), 1 when done.
  float GetDownloadProgress() const;
  std::uint64_t GetDownloadedBytes() const { return downloaded_; }

  const std::string& GetUrl() const { return url_; }
  const std::string& GetMethod() const { return method_; }

  // Percent-encoding for URL parts and form fields: letters, digits and "-_.~" stay, a space
  // becomes "+", every other byte "%XX" (upper-case hex). UnEscapeURL reverses it ("+" and
  // "%20" both give a space; a malformed "%" sequence stays as it is).
  static std::string EscapeURL(std::string_view text);
  static std::string UnEscapeURL(std::string_view text);

  // Requests of the current player whose transfers are in flight.
  static std::size_t GetActiveCount();

 private:
  friend class detail::WebTransfers;
  struct Tag {};

 public:
  WebRequest(Tag, std::string url, std::string method);

 private:
  void RequireNotSent(const char* what) const;
  void Finish(int curlCode);
  void Fail(WebResult result, std::string error);
  void Release();
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  // False (and the request refused) when the declared length passes the handler's limit.
  bool AdmitDeclaredLength();

  std::string url_;
  std::string method_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::vector<std::uint8_t> body_;
  std::string contentType_;
  bool hasBody_ = false;
  int timeoutSeconds_ = 0;
  bool allowFileUrl_ = false;
  std::shared_ptr<DownloadHandler> handler_;

  bool sent_ = false;
  bool disposed_ = false;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  HttpHeaders headers_;
  std::uint64_t downloaded_ = 0;
  std::uint64_t expectedLength_ = 0;
  bool lengthSeen_ = false;
  bool handlerRefused_ = false;

  // The transfer (while in flight); owned here, registered with the player's transfers.
  void* easy_ = nullptr;
  void* headerList_ = nullptr;
  std::shared_ptr<detail::WebTransfers> transfers_;
  struct Pending;
  std::unique_ptr<Pending> pending_;
};

}  // namespace engine
