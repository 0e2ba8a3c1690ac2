#pragma once

namespace club {

// The tracking-consent request, which only iOS has: on Android tracking is never authorised and
// the request only logs a warning.
class AppTrackingTransparencyRequest {
 public:
  static bool GetAuthorizationTrackingStatus() { return false; }
  static void RequestAuthorizationTracking();
};

}  // namespace club
