/*
 * Performs one HTTP request on the calling thread with a curl easy handle and turns the outcome
 * into a result value. Perform translates the request into curl options, then blocks while curl
 * calls back into the helpers here: header lines go to a collector, body chunks to OnBody, and
 * OnProgress polls the stop token. The callbacks share one Transfer on Perform's stack, whose
 * flags record why a callback ended the transfer. Perform reads those flags before the curl code,
 * because curl reports a refused chunk only as a write error.
 */
#include "platform/engine/web/BlockingHttp.h"

#include <algorithm>

#include <curl/curl.h>

#include "platform/engine/web/CurlCommon.h"
#include "platform/engine/web/HttpSession.h"

namespace engine {
namespace {

// State shared by Perform and the curl callbacks. It owns neither the request, the result nor the
// handle; all three outlive it within Perform.
struct Transfer {
  const BlockingHttpRequest* request;
  BlockingHttpResult* result;
  CURL* easy;
  detail::HeaderCollector headers;
  bool headersReported = false;
  bool sinkStopped = false;
  bool tooLarge = false;
};

// Runs onHeaders at most once. The flag is set before the call, so an observer that throws is not
// called again for a later chunk or at the end.
void ReportHeaders(Transfer& transfer) {
  if (transfer.headersReported) return;
  transfer.headersReported = true;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (transfer.request->onHeaders) transfer.request->onHeaders(status, transfer.headers.Headers());
}

// Returning fewer bytes than offered makes curl stop with a write error, so each refusal sets its
// flag first to keep the reason.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  try {
    // Curl does not hand over the bodies of redirects it follows, so the first chunk belongs to
    // the final answer and its status and headers are settled by now.
    ReportHeaders(transfer);
    const std::span chunk(reinterpret_cast<const std::uint8_t*>(data), bytes);
    if (transfer.request->onBody) {
      if (!transfer.request->onBody(chunk)) {
        transfer.sinkStopped = true;
        return 0;
      }
    } else {
      // A chunk is taken whole or not at all. With a limit of 100 and 90 bytes held, a chunk of 10
      // fits exactly, while one of 20 would make 110 and ends the transfer. The limit does not
      // apply when onBody takes the data.
      if (transfer.result->body.size() + bytes > transfer.request->maxBodyBytes) {
        transfer.tooLarge = true;
        return 0;
      }
      transfer.result->body.insert(transfer.result->body.end(), chunk.begin(), chunk.end());
    }
  } catch (...) {
    transfer.sinkStopped = true;  // nothing may unwind through curl
    return 0;
  }
  // Counts accepted chunks only; a refused one has returned above.
  transfer.result->bodyBytes += bytes;
  return bytes;
}

// Curl also calls this while no data flows, so a stop request is noticed on a silent connection. A
// non-zero return ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  return transfer.request->stop.stop_requested() ? 1 : 0;
}

// Codes not listed become Other. That includes CURLE_WRITE_ERROR, the code of a chunk refused by
// OnBody, which is why Perform checks the Transfer flags first.
HttpFailure Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return HttpFailure::None;
    case CURLE_COULDNT_CONNECT:
      return HttpFailure::ConnectFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpFailure::NameResolutionFailure;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return HttpFailure::TlsFailure;
    case CURLE_SEND_ERROR:
      return HttpFailure::SendFailure;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
      return HttpFailure::ReceiveFailure;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpFailure::Cancelled;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpFailure::TooLarge;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpFailure::BadRequest;
    default:
      return HttpFailure::Other;
  }
}

}  // namespace

const char* HttpFailureName(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None:
      return "None";
    case HttpFailure::ConnectFailure:
      return "ConnectFailure";
    case HttpFailure::NameResolutionFailure:
      return "NameResolutionFailure";
    case HttpFailure::Timeout:
      return "Timeout";
    case HttpFailure::TlsFailure:
      return "TlsFailure";
    case HttpFailure::SendFailure:
      return "SendFailure";
    case HttpFailure::ReceiveFailure:
      return "ReceiveFailure";
    case HttpFailure::Cancelled:
      return "Cancelled";
    case HttpFailure::TooLarge:
      return "TooLarge";
    case HttpFailure::BadRequest:
      return "BadRequest";
    case HttpFailure::Other:
      return "Other";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new enumerator lacks a name.
  return "Other";
}

BlockingHttpResult BlockingHttp::Perform(const BlockingHttpRequest& request) {
  BlockingHttpResult result;
  detail::EnsureCurlGlobal();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    result.failure = HttpFailure::Other;
    result.errorText = "libcurl cannot make a request";
    return result;
  }
  // Curl writes into this buffer during the transfer, so it has to live until the handle is
  // cleaned up.
  char errorBuffer[CURL_ERROR_SIZE];
  Transfer transfer{&request, &result, easy, {}};
  detail::ApplyCommonOptions(easy, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // Must follow ApplyCommonOptions, which turns redirects on.
  if (!request.followRedirects) curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  if (request.method == "HEAD") {
    // NOBODY makes curl send HEAD and not wait for a body. Setting HEAD as a custom method alone
    // would leave it waiting for one.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.method == "GET" && !request.hasBody) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (request.hasBody) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      // Curl keeps this pointer without copying the bytes. The request outlives the blocking call,
      // so the body stays valid. The size is set explicitly because the body may contain zero
      // bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    // POSTFIELDS already implies POST, so only other cases need the method spelled out: PUT with a
    // body, DELETE without one, GET with one, or POST without one.
    if (request.method != "POST" || !request.hasBody)
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
      continue;  // would split into headers of its own
    }
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  if (request.hasBody && !request.contentType.empty() &&
      request.contentType.find_first_of("\r\n") == std::string::npos) {
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
  }
  // An empty value removes the header. Otherwise curl may announce a larger body with "Expect:
  // 100-continue" and wait for the server's go-ahead before sending it.
  headers = curl_slist_append(headers, "Expect:");
  if (!request.keepAlive) headers = curl_slist_append(headers, "Connection: close");
  // The handle refers to this list rather than copying it, so the list is freed only after the
  // cleanup below.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  if (request.rangeFrom >= 0) {
    curl_easy_setopt(easy, CURLOPT_RANGE, (std::to_string(request.rangeFrom) + "-").c_str());
  }
  if (request.gzip) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
  // Zero and negative values both mean no overall limit.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs > 0 ? request.timeoutMs : 0L);
  if (request.connectTimeoutMs > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  if (request.stallTimeoutMs > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Curl measures stalls in whole seconds, so the value is rounded up: 1500 ms gives (1500 +
    // 999) / 1000 = 2, and 1 ms gives 1. Together with the limit of 1 this ends a transfer that
    // stays below one byte per second for that long, reported as Timeout.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, (request.stallTimeoutMs + 999) / 1000));
  }
  if (request.session != nullptr) {
    curl_easy_setopt(easy, CURLOPT_SHARE, request.session->GetShareHandle());
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine on, nothing read from disk
  }
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &detail::CollectHeaderLine);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer.headers);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default; without this OnProgress would never run and the stop token
  // would be ignored.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(easy);
  // Read on failure too, so a connection that breaks in mid-body can leave status 200 beside a
  // failure. Callers must check the failure, not the status alone.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
  if (code == CURLE_OK) {
    try {
      ReportHeaders(transfer);  // a body-less answer reports its headers here
    } catch (...) {
      // the answer stands even when the observer fails
    }
  }
  // Taken after the last ReportHeaders, which still shows the collector's headers to the observer.
  result.headers = std::move(transfer.headers.Headers());
  result.statusLine = transfer.headers.StatusLine();
  if (code != CURLE_OK) {
    // The flags win over the code, and tooLarge comes first so that it is not reported as a
    // cancellation.
    result.failure = transfer.tooLarge                                           ? HttpFailure::TooLarge
                     : transfer.sinkStopped || code == CURLE_ABORTED_BY_CALLBACK ? HttpFailure::Cancelled
                                                                                 : Classify(code);
    result.errorText = transfer.tooLarge
                           ? "body larger than " + std::to_string(request.maxBodyBytes) + " bytes"
                           : detail::CurlErrorText(code, errorBuffer);
    // A partial body is not handed out, though bodyBytes still tells how much had arrived.
    if (!request.onBody) result.body.clear();
  }
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  return result;
}

}  // namespace engine
