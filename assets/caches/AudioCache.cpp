/*
 * Serves a clip from the parked ones of its key, else as a copy of the key's template, else
 * through the asset loader. Deliver passes the clip to the receiver and records it as in use when
 * the receiver accepts it. Recycle takes it back and lists the key as idle once none of its clips
 * is in use, and ClearKey acts on idle keys alone. The lists hold engine references that can
 * outlive their clips, so dead entries are dropped before a count is read.
 */
#include "assets/caches/AudioCache.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetStore.h"

namespace club {

namespace {

// The copy is a clip object of its own, so it can be renamed, parked and destroyed while the
// template stays.
engine::AudioClip* CopyOf(const engine::AudioClip& original) {
  const engine::AudioClip::Format format{original.GetSamples(), original.GetChannels(), original.GetFrequency(),
                                         original.GetLength()};
  return engine::AssetStore::Instance().Adopt(
      std::make_shared<engine::AudioClip>(original.GetName(), format, original.GetData(), original.GetExtension()));
}

}  // namespace

void AudioCache::LoadAsync(const std::string& key, engine::GameObject* owner, AudioLoadedCallback callback) {
  if (key.empty()) {
    Deliver(key, nullptr, callback);
    return;
  }
  // A clip destroyed while parked pops as null, so the loop goes on until it finds a live clip or
  // the key has none left.
  engine::AudioClip* clip = nullptr;
  while (clip == nullptr && parked_.Count(key) > 0) clip = parked_.Pop(key).Get();
  if (clip == nullptr) {
    if (engine::AudioClip* original = Template(key)) clip = CopyOf(*original);
  }
  if (clip != nullptr) {
    // The total covers all keys and is taken before Deliver records this clip: with three clips in
    // use, the new one is named "3".
    clip->SetName(std::to_string(InUseTotal()));
    Deliver(key, clip, callback);
    return;
  }
  AssetLoader* loader = AssetLoader::IsAlive() ? AssetLoader::Instance() : nullptr;
  if (loader == nullptr) return;
  // The load may finish after this cache is gone; the callback then gets null from the reference
  // and does nothing.
  engine::Ref<AudioCache> self(this);
  loader->LoadAsync<engine::AudioClip>(ResourcesSetting::AudioFolder + "/" + key, owner,
                                       AssetLoadCallback([self, key, callback](AssetLoadRequest* done) {
                                         if (AudioCache* cache = self.Get()) {
                                           cache->OnClipLoaded(key, dynamic_cast<engine::AudioClip*>(done->Asset()),
                                                               callback);
                                         }
                                       }),
                                       1000);
}

void AudioCache::OnClipLoaded(const std::string& key, engine::AudioClip* clip, const AudioLoadedCallback& callback) {
  if (clip == nullptr) return;
  clip->SetName("_t_" + key);
  // When loads of one key overlap, the first to finish sets the template and later ones leave it.
  // A template that was destroyed reads as null and is replaced here.
  if (Template(key) == nullptr) templates_[key] = clip;
  Deliver(key, clip, callback);
}

void AudioCache::Deliver(const std::string& key, engine::AudioClip* clip, const AudioLoadedCallback& callback) {
  if (!callback) return;
  bool accepted = false;
  try {
    accepted = callback(key, clip);
  } catch (const std::exception& error) {
    // A failed receiver leaves the clip to the cache (the template is the cache's anyway).
    engine::Console::LogWarning(std::string("audio load callback of '") + key + "' failed: " + error.what());
    // A template is kept out of the parked clips, since LoadAsync would hand it out and rename it
    // like a copy.
    if (engine::IsAlive(clip) && !key.empty() && !IsTemplate(clip)) Park(key, clip, false);
    return;
  }
  // A null clip, as delivered for an empty key, reaches the receiver but is not recorded, whatever
  // the receiver answers.
  if (!accepted || !engine::IsAlive(clip)) return;
  inUse_.Add(key, engine::Ref<engine::AudioClip>(clip), false, true);
  // A key with a clip in use must not be idle, or ClearKey would destroy its template and parked
  // clips.
  std::erase(idle_, key);
}

void AudioCache::Recycle(const std::string& key, engine::AudioClip* clip) {
  if (!engine::IsAlive(clip)) return;
  // Without a key there is no list to park under, so a copy is destroyed and a template is left
  // alone.
  if (key.empty()) {
    if (!IsTemplate(clip)) engine::Destroy(clip);
    return;
  }
  if (IsTemplate(clip)) {
    // The template stays as it is; only its use ends.
    inUse_.Remove(key, engine::Ref<engine::AudioClip>(clip));
  } else {
    clip->SetName(key);
    Park(key, clip, true);
    inUse_.Remove(key, engine::Ref<engine::AudioClip>(clip));
  }
  // Clips destroyed without being recycled would otherwise keep the key from ever becoming idle.
  DropDeadEntries(inUse_, key);
  if (inUse_.Count(key) > 0 || IsIdle(key)) return;
  idle_.push_back(key);
}

void AudioCache::Park(const std::string& key, engine::AudioClip* clip, bool capped) {
  DropDeadEntries(parked_, key);
  parked_.Add(key, engine::Ref<engine::AudioClip>(clip), capped, true);
}

void AudioCache::ClearKey(const std::string& key) {
  if (!IsIdle(key)) return;
  if (auto found = templates_.find(key); found != templates_.end()) {
    if (engine::AudioClip* original = found->second.Get()) engine::DestroyImmediate(original);
    templates_.erase(found);
  }
  // The references are moved out and the key is removed before the clips are destroyed, so the map
  // is left with no dead entries.
  std::vector<engine::Ref<engine::AudioClip>> clips;
  if (auto* list = parked_.GetList(key, false)) clips = std::move(*list);
  parked_.RemoveKey(key);
  for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
    if (engine::AudioClip* clip = it->Get()) engine::DestroyImmediate(clip);
  }
  std::erase(idle_, key);
}

void AudioCache::ClearAll() {
  // ClearKey erases from the idle list, so the loop walks a copy of it.
  const std::vector<std::string> keys = idle_;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) ClearKey(*it);
  idle_.clear();
}

void AudioCache::SetCapacity(std::int32_t capacity) {
  capacity_ = capacity;
  parked_.SetCap(capacity);
}

engine::AudioClip* AudioCache::Template(const std::string& key) const {
  auto found = templates_.find(key);
  return found == templates_.end() ? nullptr : found->second.Get();
}

std::int32_t AudioCache::ParkedCount(const std::string& key) {
  DropDeadEntries(parked_, key);
  return parked_.Count(key);
}

std::int32_t AudioCache::InUseCount(const std::string& key) {
  DropDeadEntries(inUse_, key);
  return inUse_.Count(key);
}

std::int32_t AudioCache::InUseTotal() {
  DropAllDeadInUse();
  return inUse_.TotalCount();
}

// Searches the templates of all keys, so a template given back under a different key is still
// recognised.
bool AudioCache::IsTemplate(const engine::AudioClip* clip) const {
  if (clip == nullptr) return false;
  return std::any_of(templates_.begin(), templates_.end(),
                     [clip](const auto& entry) { return entry.second.Get() == clip; });
}

bool AudioCache::IsIdle(const std::string& key) const {
  return std::find(idle_.begin(), idle_.end(), key) != idle_.end();
}

void AudioCache::DropAllDeadInUse() {
  for (const std::string& key : inUse_.Keys()) DropDeadEntries(inUse_, key);
}

}  // namespace club
