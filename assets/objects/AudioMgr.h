#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "core/events/Delegate.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace club {

// One loaded effect clip and how often it was asked for.
struct ClipCacheEntry {
  std::int32_t useCount = 1;
  engine::Ref<engine::AudioClip> clip;  // null when the load failed
  engine::Ref<engine::GameObject> owner;
};

// The app's sounds: short effects on five audio sources used in turn, and one looping music
// track. Clips load by name from the audio folder; effect clips stay cached with use counts, the
// least used dropped once the cache grows past 100 entries. Volumes come only through
// ChangeAudioVolume (the stored sound settings belong to Util). Main thread only.
class AudioMgr : public TessorEngine::Utility::MonoBehaviourSingle<AudioMgr> {
 public:
  static constexpr int EffectSourceCount = 5;
  static constexpr std::size_t MaxCachedClips = 100;
  // Effects sound a little louder while the user is in a voice or video call.
  static constexpr float InRoomBoost = 0.2f;

  // Whether the user is in a call room now; the start-up points it at the call manager. Unset: never.
  static inline std::function<bool()> InCallRoom;

  using ClipCallback = Delegate<void(engine::AudioClip*)>;

  void PlayEffSound(const std::string& name);
  void StopEffSound(const std::string& name);
  void StopAllEffSound();
  void PlayBgMusic(const std::string& name);
  void StopBgAudio();
  void ChangeAudioVolume(float volume);
  bool SoundOn() const { return soundOn_; }
  void SoundOn(bool on);

  void LoadClip(const std::string& name, engine::GameObject* owner, ClipCallback callback);
  void PlayOnNextSource(engine::AudioClip* clip);
  void TrimCache();

  float EffectVolume() const { return effectVolume_; }
  float MusicVolume() const { return musicVolume_; }
  // The effect source of index 0..4 (null once gone), the music source.
  engine::AudioSource* EffectSource(int index) const;
  engine::AudioSource* MusicSource() const;
  std::int32_t LastSourceIndex() const { return sourceIndex_; }
  const std::unordered_map<std::string, ClipCacheEntry>& ClipCache() const { return clipCache_; }

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  void AddToCache(const std::string& name, engine::AudioClip* clip);

  float effectVolume_ = 0.4f;
  float musicVolume_ = 1.0f;
  bool soundOn_ = true;
  std::array<engine::Ref<engine::AudioSource>, EffectSourceCount> effectSources_{};
  std::int32_t sourceIndex_ = 0;
  engine::Ref<engine::AudioSource> musicSource_;
  engine::Ref<engine::GameObject> soundObject_;
  engine::Ref<engine::GameObject> musicObject_;
  std::unordered_map<std::string, ClipCacheEntry> clipCache_;
};

}  // namespace club
