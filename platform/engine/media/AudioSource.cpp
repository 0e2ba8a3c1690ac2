/*
 * Keeps playback as readings of the audio clock: Play notes the start, and IsPlaying and GetTime
 * work out the position when asked. Nothing runs at the end of a clip, so playing_ stays true and
 * the end shows by comparing Elapsed with the clip's length. One-shots are separate entries, each
 * with its own end time.
 */
#include "platform/engine/media/AudioSource.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {
namespace {

double AudioNow() {
  return detail::MediaRuntime::Get().GetAudioTime();
}

}  // namespace

float AudioSource::ClampVolume(float volume) noexcept {
  if (std::isnan(volume) || volume < 0) return 0;
  return volume > 1 ? 1 : volume;
}

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the same clip again does not interrupt it.
  if (clip == clip_.Get()) return;
  Stop();
  clip_ = clip;
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  // A running clip keeps its place: count from the start of its current pass.
  if (playing_ && !loop && clip_) {
    const double length = clip_->GetLength();
    // With a 2 s clip and 5 s elapsed, floor(5 / 2) * 2 = 4 is added to the start, leaving 1 s.
    // Otherwise the clip would at once count as over.
    if (length > 0) startedAt_ += std::floor(Elapsed() / length) * length;
  }
  loop_ = loop;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Console::LogWarning("Can not play a disabled audio source", this);
    return;
  }
  playing_ = static_cast<bool>(clip_);
  paused_ = false;
  startedAt_ = AudioNow();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  pausedAt_ = AudioNow();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Started at 10, paused at 12 and resumed at 15, the start becomes 13 and the elapsed time is
  // still 2.
  startedAt_ += AudioNow() - pausedAt_;
}

void AudioSource::PlayOneShot(AudioClip* clip, float /*volumeScale*/) {
  if (clip == nullptr) {
    Console::LogWarning("PlayOneShot was called with a null audio clip", this);
    return;
  }
  if (!IsActiveAndEnabled()) return;
  const double now = AudioNow();
  // Finished one-shots are cleared out here, as nothing removes them when they end.
  std::erase_if(oneShots_, [now](const OneShot& shot) { return !shot.clip || now >= shot.endsAt; });
  oneShots_.push_back({clip, now + clip->GetLength()});
}

double AudioSource::Elapsed() const {
  return (paused_ ? pausedAt_ : AudioNow()) - startedAt_;
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || paused_) return false;
  AudioClip* clip = clip_.Get();
  if (clip == nullptr) return false;
  if (loop_) return clip->GetLength() > 0;
  return Elapsed() < clip->GetLength();
}

float AudioSource::GetTime() const {
  if (!playing_) return 0;
  AudioClip* clip = clip_.Get();
  if (clip == nullptr) return 0;
  const double length = clip->GetLength();
  const double elapsed = Elapsed();
  // Also keeps a zero length away from fmod, which would give NaN.
  if (length <= 0) return 0;
  if (loop_) return static_cast<float>(std::fmod(elapsed, length));
  return static_cast<float>(elapsed < length ? elapsed : 0);
}

int AudioSource::GetOneShotCount() const {
  const double now = AudioNow();
  int count = 0;
  for (const OneShot& shot : oneShots_) {
    if (shot.clip && now < shot.endsAt) ++count;
  }
  return count;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  AudioClip* clip = clip_.Get();
  fields["clip"] = clip != nullptr ? nlohmann::json(clip->GetName()) : nlohmann::json(nullptr);
  fields["volume"] = volume_;
  fields["loop"] = loop_;
  fields["playOnAwake"] = playOnAwake_;
  fields["isPlaying"] = IsPlaying();
}

}  // namespace engine
