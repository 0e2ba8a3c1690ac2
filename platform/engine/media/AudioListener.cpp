/*
 * Passes the pause and volume on to the one MediaRuntime, so they are shared by all listeners; a
 * new volume first goes through AudioSource::ClampVolume, which makes NaN 0.
 */
#include "platform/engine/media/AudioListener.h"

#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {

bool AudioListener::GetPause() {
  return detail::MediaRuntime::Get().IsAudioPaused();
}

void AudioListener::SetPause(bool paused) {
  detail::MediaRuntime::Get().SetAudioPaused(paused);
}

float AudioListener::GetVolume() {
  return detail::MediaRuntime::Get().listenerVolume;
}

void AudioListener::SetVolume(float volume) {
  detail::MediaRuntime::Get().listenerVolume = AudioSource::ClampVolume(volume);
}

}  // namespace engine
