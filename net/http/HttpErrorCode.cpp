/*
 * Turns an error code into the spelling of its enumerator; a number that matches none, such as -7,
 * leaves the switch and comes back as "-7".
 */
#include "net/http/HttpErrorCode.h"

namespace club {

std::string HttpErrorCodeName(HttpErrorCode code) {
  switch (code) {
    case HttpErrorCode::ERR_NO:
      return "ERR_NO";
    case HttpErrorCode::ERR_SYSTEM:
      return "ERR_SYSTEM";
    case HttpErrorCode::ERR_NETWORK:
      return "ERR_NETWORK";
    case HttpErrorCode::ERR_HTTP:
      return "ERR_HTTP";
    case HttpErrorCode::ERR_MESSAGE:
      return "ERR_MESSAGE";
  }
  return std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace club
