#pragma once

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/AudioClip.h"

namespace engine {

// Plays an audio clip. No sound is produced: the source keeps the state a player would, so that
// callers can observe it. A played clip sounds for its length in game time (the audio clock, which
// stands still while the listener is paused); a looping one until stopped. Disabling the source
// or deactivating its object stops it; enabling it with play-on-awake set plays the clip.
class AudioSource : public MonoBehaviour {
 public:
  AudioClip* GetClip() const noexcept { return clip_.Get(); }
  // A new clip stops the current one.
  void SetClip(AudioClip* clip);

  float GetVolume() const noexcept { return volume_; }
  // Kept within 0..1 (NaN counts as 0).
  void SetVolume(float volume) { volume_ = ClampVolume(volume); }
  static float ClampVolume(float volume) noexcept;

  bool GetLoop() const noexcept { return loop_; }
  void SetLoop(bool loop);
  bool GetPlayOnAwake() const noexcept { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  bool GetMute() const noexcept { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }

  // From the start of the clip; cuts off what was sounding. Without a clip nothing plays. On a
  // disabled source or an inactive object it is refused (logged as a warning).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays the clip over whatever sounds now, at volume x scale; the source's clip stays.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1);

  // True from Play until the clip's length has passed (looping: until Stop).
  bool IsPlaying() const;
  // Seconds into the clip (0 when not playing).
  float GetTime() const;
  // Number of one-shots still sounding.
  int GetOneShotCount() const;

  std::shared_ptr<Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  double Elapsed() const;

  Ref<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;  // audio clock at Play, moved on by pauses
  double pausedAt_ = 0;
  struct OneShot {
    Ref<AudioClip> clip;
    double endsAt = 0;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
