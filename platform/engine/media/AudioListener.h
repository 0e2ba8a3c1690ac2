#pragma once

#include "platform/engine/MonoBehaviour.h"

namespace engine {

// The ears of the scene. No sound is produced here; the listener carries the global pause of the
// whole audio output, which every audio source observes.
class AudioListener : public MonoBehaviour {
 public:
  // While paused, no source advances through its clip (the audio clock stands still).
  static bool GetPause();
  static void SetPause(bool paused);
  // 0..1 (clamped); the output level of everything.
  static float GetVolume();
  static void SetVolume(float volume);

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
};

}  // namespace engine
