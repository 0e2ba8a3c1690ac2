#pragma once

#include <cstdint>
#include <string>

namespace club {

// What a response of the channel-based HTTP framework reports besides its status.
enum class HttpErrorCode : std::int32_t {
  ERR_NO = 0,        // the server answered with status 200
  ERR_SYSTEM = -1,   // a failure other than the transfer's (reading, decoding the body)
  ERR_NETWORK = -2,  // no answer: refused, name not found, time-out, broken connection
  ERR_HTTP = -3,     // an answer whose status is not 200
  ERR_MESSAGE = -4,  // kept for the message layer above HTTP; the framework never sets it
};

// "ERR_HTTP" ...; the decimal value for a number without a name.
std::string HttpErrorCodeName(HttpErrorCode code);

}  // namespace club
