/*
 * Runs one web request over curl, from setup through transfer to result. Setters fill members that
 * SendWebRequest turns into curl options before it registers the handle with WebTransfers. While
 * curl works, OnHeader and OnBody check the size limit and pass bytes to the handler; Finish then
 * settles the result. Failures go through Fail, and a registered handle is given up through
 * Release. sent_ and disposed_ close the setters, and handlerRefused_ carries a refusal from the
 * callbacks to Finish.
 */
#include "platform/engine/web/WebRequest.h"

#include <algorithm>
#include <stdexcept>

#include <curl/curl.h>

#include "platform/engine/web/CurlCommon.h"
#include "platform/engine/web/WebForm.h"
#include "platform/engine/web/WebTransfers.h"

namespace engine {

struct WebRequest::Pending {
  char errorBuffer[CURL_ERROR_SIZE] = {};
  detail::HeaderCollector headers;
};

const char* WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "InProgress";
    case WebResult::Success:
      return "Success";
    case WebResult::NetworkError:
      return "NetworkError";
    case WebResult::HttpError:
      return "HttpError";
    case WebResult::DataError:
      return "DataError";
  }
  return "InProgress";
}

WebRequest::WebRequest(Tag, std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), handler_(std::make_shared<DownloadHandlerBuffer>()) {}

// Curl's callbacks hold a raw pointer to this object, so the handle must be given up first. Unlike
// Abort, this makes no Abandon call.
WebRequest::~WebRequest() {
  Release();
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
  return std::make_shared<WebRequest>(Tag{}, std::move(url), std::move(method));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return Create(std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return Create(std::move(url), "HEAD");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<std::uint8_t> body,
                                             std::string contentType) {
  auto request = Create(std::move(url), "POST");
  request->SetUploadData(std::move(body), std::move(contentType));
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view body,
                                             std::string contentType) {
  return Post(std::move(url), std::vector<std::uint8_t>(body.begin(), body.end()), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  return Post(std::move(url), form.Encode(), form.GetContentType());
}

std::shared_ptr<WebRequest> WebRequest::GetToFile(std::string url, std::filesystem::path path) {
  auto request = Get(std::move(url));
  request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(std::move(path)));
  return request;
}

void WebRequest::RequireNotSent(const char* what) const {
  if (sent_ || disposed_)
    throw std::logic_error(std::string(what) + " after the request was sent or disposed");
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  RequireNotSent("SetRequestHeader");
  // A line break would let a value start headers of its own.
  auto bad = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
  if (name.empty() || bad(name) || bad(value) || name.find(':') != std::string::npos) {
    throw std::invalid_argument("bad request header name or value");
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTimeout(int seconds) {
  RequireNotSent("SetTimeout");
  timeoutSeconds_ = std::max(0, seconds);
}

void WebRequest::SetUploadData(std::vector<std::uint8_t> body, std::string contentType) {
  RequireNotSent("SetUploadData");
  body_ = std::move(body);
  contentType_ = std::move(contentType);
  hasBody_ = true;
}

// Null brings back the default buffer, so handler_ is never null and the other methods use it
// without a check. A limit set earlier through SetBodyLimit stays with the old handler.
void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
  RequireNotSent("SetDownloadHandler");
  handler_ = handler ? std::move(handler) : std::make_shared<DownloadHandlerBuffer>();
}

void WebRequest::SetBodyLimit(std::uint64_t bytes) {
  RequireNotSent("SetBodyLimit");
  handler_->SetBodyLimit(bytes);
}

namespace {

std::string BodyTooLarge(std::uint64_t limit) {
  return "the body is larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

// Checks the announced size before body bytes reach the handler. While curl reports none,
// lengthSeen_ stays false and the next callback may ask again.
bool WebRequest::AdmitDeclaredLength() {
  if (lengthSeen_) return true;
  curl_off_t length = -1;
  if (curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
      length <= 0) {
    return true;  // not declared (yet): the running count bounds the body
  }
  lengthSeen_ = true;
  expectedLength_ = static_cast<std::uint64_t>(length);
  const std::uint64_t limit = handler_->GetBodyLimit();
  if (expectedLength_ > limit) {
    error_ = "the server announces " + std::to_string(expectedLength_) + " bytes; " + BodyTooLarge(limit);
    handlerRefused_ = true;
    return false;
  }
  // The limit is tested first, so the handler is not told of a length above it. When the handler
  // declines here, error_ stays empty and Finish asks it for the reason.
  if (!handler_->OnContentLength(expectedLength_)) {
    handlerRefused_ = true;
    return false;
  }
  return true;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const std::size_t bytes = size * count;
  // A return value other than bytes makes curl end the transfer with a write error.
  if (detail::CollectHeaderLine(data, size, count, &request->pending_->headers) != bytes) return 0;
  // The blank line ends a head. Only the head of an answer whose body is delivered counts: not an
  // interim 1xx, not a redirect that is followed, and a HEAD request has no body at all.
  const bool headEnds = bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n');
  if (!headEnds || request->disposed_ || request->handlerRefused_ || request->method_ == "HEAD") return bytes;
  long status = 0;
  curl_easy_getinfo(static_cast<CURL*>(request->easy_), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || (status >= 300 && status < 400)) return bytes;
  // An exception must not pass through curl's C frames, so it becomes a refusal whose text is kept
  // for Finish.
  try {
    if (!request->AdmitDeclaredLength()) return 0;
  } catch (const std::exception& error) {
    request->handlerRefused_ = true;
    request->error_ = error.what();
    return 0;
  }
  return bytes;
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const std::size_t bytes = size * count;
  if (request->disposed_ || request->handlerRefused_) return 0;
  try {
    // file:// answers and heads the header check skipped are checked at their first bytes.
    if (!request->AdmitDeclaredLength()) return 0;
    // Settles the question even when no length was announced: later chunks skip the curl query,
    // and expectedLength_ stays 0.
    request->lengthSeen_ = true;
    const std::uint64_t limit = request->handler_->GetBodyLimit();
    // With a limit of 100 and 90 bytes received, 16 more exceed the 10 left and are refused.
    // Subtracting the clamped count avoids the overflow that adding to downloaded_ could bring.
    if (bytes > limit - std::min(limit, request->downloaded_)) {
      request->error_ = BodyTooLarge(limit);
      request->handlerRefused_ = true;
      return 0;
    }
    if (!request->handler_->ReceiveData(std::span(reinterpret_cast<const std::uint8_t*>(data), bytes))) {
      request->handlerRefused_ = true;
      return 0;
    }
  } catch (const std::exception& error) {
    request->handlerRefused_ = true;
    request->error_ = error.what();
    return 0;
  }
  request->downloaded_ += bytes;
  return bytes;
}

void WebRequest::AllowFileUrl() {
  RequireNotSent("AllowFileUrl");
  allowFileUrl_ = true;
}

std::shared_ptr<WebRequest> WebRequest::SendWebRequest() {
  RequireNotSent("SendWebRequest");
  detail::EnsureCurlGlobal();
  auto transfers = detail::WebTransfers::ForCurrentPlayer();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) throw std::runtime_error("libcurl cannot make a request");
  pending_ = std::make_unique<Pending>();
  detail::ApplyCommonOptions(easy, pending_->errorBuffer);
  // Only requests that opted in read a local file by its own URL; redirects stay HTTP(S).
  if (allowFileUrl_ && url_.rfind("file://", 0) == 0) curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "file");
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // HEAD, and GET without a body, have curl options of their own. Otherwise a body makes curl
  // choose POST, and CUSTOMREQUEST puts another verb such as PUT in its place; a POST without a
  // body also gets its verb that way.
  if (method_ == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (method_ == "GET" && !hasBody_) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (hasBody_) {
      // The explicit size lets the body hold zero bytes. Curl reads body_ in place rather than
      // copying it, so it must not change during the transfer; the check in SetUploadData sees to
      // that.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body_.data());
    }
    if (method_ != "POST" || !hasBody_) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
  }
  curl_slist* headers = nullptr;
  bool contentTypeSet = false;
  for (const auto& [name, value] : requestHeaders_) {
    // Names are equal when neither sorts before the other, so a caller's "content-type" also
    // suppresses the one from SetUploadData.
    const bool same = !HeaderNameLess{}(name, "Content-Type") && !HeaderNameLess{}("Content-Type", name);
    contentTypeSet = contentTypeSet || same;
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  if (hasBody_ && !contentTypeSet && !contentType_.empty()) {
    headers = curl_slist_append(headers, ("Content-Type: " + contentType_).c_str());
  }
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip before a body
  // Curl keeps only the pointer, so the list must last as long as the handle uses it; headerList_
  // holds it for Release.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_) * 1000L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  easy_ = easy;
  headerList_ = headers;
  try {
    // If this throws, the handle and list are freed here, because Release acts only once
    // transfers_ is set. sent_ is still false, so the request can be changed and sent again.
    transfers->Add(this, easy);
  } catch (...) {
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    easy_ = nullptr;
    headerList_ = nullptr;
    throw;
  }
  transfers_ = std::move(transfers);
  sent_ = true;
  return shared_from_this();
}

// Called from WebTransfers::Pump once curl reports the transfer done. Status, error text and
// headers are taken out before Release, which lets the handle be freed.
void WebRequest::Finish(int curlCode) {
  CURL* easy = static_cast<CURL*>(easy_);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  responseCode_ = status;
  const std::string curlError = detail::CurlErrorText(curlCode, pending_->errorBuffer);
  headers_ = std::move(pending_->headers.Headers());
  const std::string statusLine = pending_->headers.StatusLine();
  Release();  // the handle goes back before any handler code runs

  // A refusal reaches curl as a write error, so it is tested before curlCode or it would show up
  // as NetworkError. An announced 500 bytes against a limit of 100 thus ends as DataError.
  if (handlerRefused_) {
    std::string reason = error_.empty() ? handler_->GetError() : error_;
    Fail(WebResult::DataError, reason.empty() ? "the download handler refused the data" : reason);
  } else if (curlCode != CURLE_OK) {
    Fail(WebResult::NetworkError, curlError);
  } else if (status >= 400) {
    Fail(WebResult::HttpError, statusLine.empty() ? "HTTP status " + std::to_string(status) : statusLine);
  } else {
    try {
      if (handler_->Complete()) {
        result_ = WebResult::Success;
        return;
      }
      const std::string reason = handler_->GetError();
      Fail(WebResult::DataError, reason.empty() ? "the download handler refused the data" : reason);
    } catch (const std::exception& error) {
      Fail(WebResult::DataError, error.what());
    }
  }
}

void WebRequest::Fail(WebResult result, std::string error) {
  error_ = std::move(error);
  result_ = result;
  try {
    handler_->Abandon();
  } catch (const std::exception&) {
    // the result stands; a handler that cannot clean up has nothing more to tell
  }
}

// Passes handle and header list to WebTransfers, which frees them at once or, if curl is still
// inside curl_multi_perform, after that returns. Clearing the members makes a second call do
// nothing.
void WebRequest::Release() {
  if (easy_ != nullptr && transfers_) {
    transfers_->Remove(static_cast<CURL*>(easy_), static_cast<curl_slist*>(headerList_));
  }
  easy_ = nullptr;
  headerList_ = nullptr;
  transfers_.reset();
}

// The handle is given up before Fail, so Abandon runs with the transfer already withdrawn. A
// request not sent or already done keeps its state.
void WebRequest::Abort() {
  if (!sent_ || IsDone()) return;
  Release();
  Fail(WebResult::NetworkError, "Request aborted");
}

// Abort must come first: it calls Abandon on the handler that got the data, which the last line
// replaces. A request that was never sent can no longer be sent, but its result stays InProgress.
void WebRequest::Dispose() {
  if (disposed_) return;
  Abort();
  disposed_ = true;
  pending_.reset();
  headers_.clear();
  handler_ = std::make_shared<DownloadHandlerBuffer>();  // drops the bytes kept
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  auto it = headers_.find(name);
  return it == headers_.end() ? std::string() : it->second;
}

const std::vector<std::uint8_t>& WebRequest::GetData() const {
  return handler_->GetData();
}

std::string WebRequest::GetText() const {
  return handler_->GetText();
}

// 250 of 1000 announced bytes give 0.25. A failed request also counts as done and gives 1.
float WebRequest::GetDownloadProgress() const {
  if (IsDone()) return 1.0f;
  if (expectedLength_ == 0) return 0.0f;
  return std::min(
      1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(expectedLength_)));
}

// Goes through Existing, not ForCurrentPlayer, so asking neither creates a transfer set nor needs
// a player.
std::size_t WebRequest::GetActiveCount() {
  auto transfers = detail::WebTransfers::Existing();
  return transfers ? transfers->GetActiveCount() : 0;
}

std::string WebRequest::EscapeURL(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The unsigned type keeps c >> 4 within 0..15 for bytes above 127: 0xC3 becomes "%C3".
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string WebRequest::UnEscapeURL(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && value(text[i + 1]) >= 0 && value(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter "A"; the 2 added below plus the loop's own step
      // pass all three characters.
      out += static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace engine
