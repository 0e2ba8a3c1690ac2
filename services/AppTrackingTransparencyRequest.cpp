/*
 * Answers a request for tracking consent with a console warning; no dialog or callback follows.
 */
#include "services/AppTrackingTransparencyRequest.h"

#include "platform/engine/Console.h"

namespace club {

void AppTrackingTransparencyRequest::RequestAuthorizationTracking() {
  engine::Console::LogWarning("RequestAuthorizationTracking: the tracking permission dialog exists on iOS only");
}

}  // namespace club
