#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/web/HttpHeaders.h"

namespace engine {

class HttpSession;

// Why a blocking request got no whole answer.
enum class HttpFailure {
  None,
  ConnectFailure,         // refused, unreachable
  NameResolutionFailure,  // unknown host
  Timeout,
  TlsFailure,  // handshake or certificate check failed
  SendFailure,
  ReceiveFailure,  // connection broken, nothing or too little received
  Cancelled,       // the stop token, or the body sink said stop
  TooLarge,        // the body exceeded maxBodyBytes
  BadRequest,      // malformed URL, scheme other than http/https
  Other,
};

const char* HttpFailureName(HttpFailure failure);

struct BlockingHttpRequest {
  std::string url;
  std::string method = "GET";  // sent as given; "HEAD" asks for headers only
  std::vector<std::pair<std::string, std::string>> headers;
  // Sent (with contentType, when not empty) when hasBody; an empty body is sent as such.
  bool hasBody = false;
  std::vector<std::uint8_t> body;
  std::string contentType;
  // Milliseconds for the whole request; 0: no limit. connectTimeoutMs bounds the connection alone.
  long timeoutMs = 30000;
  long connectTimeoutMs = 0;
  // Ends the transfer when no byte arrives for this long (a read time-out for long downloads); 0: none.
  long stallTimeoutMs = 0;
  // Asks for gzip and inflates gzip answers.
  bool gzip = false;
  bool keepAlive = true;
  bool followRedirects = true;
  // Range from this byte to the end (resuming downloads); < 0: none.
  std::int64_t rangeFrom = -1;
  // Cookies and connections shared with other requests; null: none shared.
  HttpSession* session = nullptr;
  // When set, the body goes here (chunk by chunk, on the calling thread) instead of into the
  // result; returning false cancels the transfer.
  std::function<bool(std::span<const std::uint8_t>)> onBody;
  // Called once the headers of the final answer are in (status, headers), before any body chunk.
  std::function<void(long status, const HttpHeaders& headers)> onHeaders;
  std::stop_token stop;
  // Guard for bodies kept in memory.
  std::uint64_t maxBodyBytes = 512ULL << 20;
};

struct BlockingHttpResult {
  HttpFailure failure = HttpFailure::None;
  std::string errorText;  // the HTTP library's text, empty without a failure
  long status = 0;        // the final status, 0 when none arrived
  std::string statusLine;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;  // empty when onBody took it
  std::uint64_t bodyBytes = 0;     // as received (after inflating)

  bool Answered() const { return failure == HttpFailure::None; }
};

// A request performed on the calling thread (the threaded HTTP clients and the downloaders run it
// on their workers). Never throws for transfer problems: they are the result's failure. Same
// certificate checks and `CaFile` setting as web requests.
class BlockingHttp {
 public:
  static BlockingHttpResult Perform(const BlockingHttpRequest& request);
};

}  // namespace engine
