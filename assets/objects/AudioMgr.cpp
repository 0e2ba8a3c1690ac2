/*
 * Plays sound effects on a ring of audio sources and background music on one looping source. An
 * effect is taken from a use-counted clip cache or loaded through LoadClip, then goes to
 * PlayOnNextSource; music bypasses the cache. The two child objects made in OnInit carry the
 * sources and also own the loaded clips, so OnInit has to run before anything can play.
 * ChangeAudioVolume sets both volumes and also switches effects on or off.
 */
#include "assets/objects/AudioMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"

namespace club {

namespace {

// Asks IsAlive first, so Instance is called only while a loader exists. Callers must handle null.
AssetLoader* Loader() {
  if (!AssetLoader::IsAlive()) return nullptr;
  return AssetLoader::Instance();
}

}  // namespace

void AudioMgr::OnInit() {
  // An unregistered duplicate gets no listener and no sources, so its play calls find empty refs.
  if (!IsRegisteredInstance()) return;
  clipCache_.clear();
  GetGameObject()->AddComponent<engine::AudioListener>();

  engine::GameObject* sound = engine::GameObject::Create("SoundAudioSource", GetGameObject());
  soundObject_ = sound;
  for (auto& source : effectSources_) {
    auto* added = sound->AddComponent<engine::AudioSource>();
    added->SetPlayOnAwake(false);
    added->SetLoop(false);
    source = added;
  }

  engine::GameObject* music = engine::GameObject::Create("MusicAudioSource", GetGameObject());
  musicObject_ = music;
  auto* musicSource = music->AddComponent<engine::AudioSource>();
  musicSource->SetVolume(musicVolume_);
  musicSource->SetPlayOnAwake(false);
  musicSource->SetLoop(true);
  musicSource_ = musicSource;
}

void AudioMgr::OnRelease() {
  clipCache_.clear();
  effectSources_ = {};
}

engine::AudioSource* AudioMgr::EffectSource(int index) const {
  if (index < 0 || index >= EffectSourceCount) return nullptr;
  return effectSources_[static_cast<std::size_t>(index)].Get();
}

engine::AudioSource* AudioMgr::MusicSource() const { return musicSource_.Get(); }

// Without a loader the callback does not run at all. An asset that is missing or not an AudioClip
// arrives as null.
void AudioMgr::LoadClip(const std::string& name, engine::GameObject* owner, ClipCallback callback) {
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  const std::string path = ResourcesSetting::AudioFolder + "/" + name;
  loader->LoadAsync<engine::AudioClip>(path, owner, AssetLoadCallback([path, callback](AssetLoadRequest* done) {
                                         if (done->Path() != path) return;
                                         if (callback) callback(dynamic_cast<engine::AudioClip*>(done->Asset()));
                                       }),
                                       100);
}

void AudioMgr::PlayEffSound(const std::string& name) {
  if (!soundOn_) return;
  if (const auto cached = clipCache_.find(name); cached != clipCache_.end()) {
    // Saturates instead of wrapping: a clip asked for billions of times stays the most used.
    if (cached->second.useCount < std::numeric_limits<std::int32_t>::max()) ++cached->second.useCount;
    PlayOnNextSource(cached->second.clip.Get());
    return;
  }
  engine::Ref<AudioMgr> self = this;
  LoadClip(name, soundObject_.Get(), ClipCallback([self, name](engine::AudioClip* clip) {
             if (!self) return;
             // Checked again because several calls for one name can be loading at once. The first
             // to finish adds the entry; the others just play their clip.
             if (self->clipCache_.find(name) == self->clipCache_.end()) {
               // Trimmed before the new clip goes in: with its count of 1 it would be among the
               // first to be removed. The cache can therefore hold one clip more than
               // MaxCachedClips.
               self->TrimCache();
               self->AddToCache(name, clip);
             }
             self->PlayOnNextSource(clip);
           }));
}

void AudioMgr::AddToCache(const std::string& name, engine::AudioClip* clip) {
  ClipCacheEntry entry;
  entry.useCount = 1;
  entry.clip = clip;
  // Has to be the object passed to LoadClip as owner, because TrimCache gives the clip's reference
  // back under it.
  entry.owner = soundObject_;
  clipCache_.emplace(name, std::move(entry));
}

void AudioMgr::PlayOnNextSource(engine::AudioClip* clip) {
  if (clip == nullptr) {
    engine::Console::LogWarning("The clip file was not found!");
    return;
  }
  // Sources are used in turn, so once more than EffectSourceCount effects overlap, the next one
  // takes over the source that was started longest ago.
  sourceIndex_ = (sourceIndex_ + 1) % EffectSourceCount;
  engine::AudioSource* source = effectSources_[static_cast<std::size_t>(sourceIndex_)].Get();
  if (source == nullptr) return;
  source->SetClip(clip);
  float volume = effectVolume_;
  if (InCallRoom && InCallRoom()) volume = effectVolume_ + InRoomBoost;
  // The boost may go past full volume; a source takes 0..1 only.
  source->SetVolume(std::clamp(volume, 0.0f, 1.0f));
  source->Play();
}

void AudioMgr::TrimCache() {
  // The least used go first, a whole use count at a time. Counts with no entry are skipped at once
  // (the next pass starts from the smallest count still above the last one).
  std::int32_t useCount = 1;
  std::vector<std::string> names;
  // With counts 1, 1, 3 and 7 and a limit of 1, the first pass removes both 1s and finds 3 as the
  // next count, the second removes the 3, and 7 stays. Clips of equal count go together, so the
  // cache can end up below the limit.
  while (clipCache_.size() > MaxCachedClips) {
    std::int32_t next = std::numeric_limits<std::int32_t>::max();
    names.clear();
    for (const auto& [name, entry] : clipCache_) {
      if (entry.useCount <= useCount) {
        names.push_back(name);
      } else {
        next = std::min(next, entry.useCount);
      }
    }
    AssetLoader* loader = Loader();
    // Names are collected first because erasing inside the loop over the map would invalidate its
    // iterator. The reference is given back before the erase, while the entry can still be read.
    for (const std::string& name : names) {
      const auto found = clipCache_.find(name);
      if (loader != nullptr) loader->RemoveInstanceRef(found->second.owner.Get(), found->second.clip.Get());
      clipCache_.erase(found);
    }
    useCount = next;
  }
}

void AudioMgr::PlayBgMusic(const std::string& name) {
  engine::Ref<AudioMgr> self = this;
  LoadClip(name, musicObject_.Get(), ClipCallback([self, name](engine::AudioClip* clip) {
             if (!self) return;
             if (clip == nullptr) {
               engine::Console::LogWarning("The music file named " + name + " not found!");
               return;
             }
             engine::AudioSource* music = self->musicSource_.Get();
             if (music == nullptr) return;
             // Asking for the music that is already playing lets it run on instead of starting it
             // again.
             if (music->GetClip() == clip && music->IsPlaying()) return;
             music->Stop();
             music->SetClip(clip);
             // Read at completion, so a volume change made during the load is honoured.
             music->SetVolume(self->musicVolume_);
             music->Play();
           }));
}

// Compares the clip's own name, not the name given to PlayEffSound, and stops every source that
// holds such a clip.
void AudioMgr::StopEffSound(const std::string& name) {
  for (const auto& ref : effectSources_) {
    engine::AudioSource* source = ref.Get();
    if (source == nullptr) continue;
    engine::AudioClip* clip = source->GetClip();
    if (clip != nullptr && clip->GetName() == name) source->Stop();
  }
}

void AudioMgr::StopAllEffSound() {
  for (const auto& ref : effectSources_) {
    engine::AudioSource* source = ref.Get();
    if (source != nullptr && source->GetClip() != nullptr) source->Stop();
  }
}

void AudioMgr::StopBgAudio() {
  engine::AudioSource* music = musicSource_.Get();
  if (music == nullptr) return;
  music->Stop();
  music->SetClip(nullptr);
}

// 1.7 becomes 1 and -0.5 becomes 0. Not-a-number is caught first because clamp would let it
// through. Zero pauses the listener and stops the effects; any higher volume resumes it and
// switches effects on again, even after SoundOn(false). Effects already playing keep their volume,
// as the new one is applied at the next play.
void AudioMgr::ChangeAudioVolume(float volume) {
  // A volume that is not a number counts as silence.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  effectVolume_ = volume;
  musicVolume_ = volume;
  if (engine::AudioSource* music = musicSource_.Get()) music->SetVolume(volume);
  engine::AudioListener::SetPause(volume <= 0.0f);
  SoundOn(volume != 0.0f);
}

// Switching on again does not resume stopped effects; it only lets new ones start. Music is not
// affected.
void AudioMgr::SoundOn(bool on) {
  soundOn_ = on;
  if (!on) StopAllEffSound();
}

}  // namespace club
