#pragma once

namespace club {

// Platform questions whose answers are fixed on Android: no Sign in with Apple, and no audio
// session to reset.
class PlatformManager {
 public:
  static bool HasAppleLogin() { return false; }
  static void ResetAudioSession() {}
};

}  // namespace club
