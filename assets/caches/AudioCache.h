#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/Delegate.h"
#include "core/app/MonoBehaviourSingle.h"
#include "core/containers/MultiMap.h"
#include "assets/caches/RefLists.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/AudioClip.h"

namespace club {

// True when the receiver takes the clip (which may be null: nothing could be loaded).
using AudioLoadedCallback = Delegate<bool(const std::string&, engine::AudioClip*)>;

// Audio clips ("Assets/Arts/audio/<key>") handed out and taken back by key (single instance;
// released at quit). The first clip loaded for a key is its template, named "_t_<key>", and is
// itself handed to that first caller; later callers get a parked clip or a copy of the template,
// named after the number of clips in use. The template stays the cache's: giving it back only ends
// its use, it is never parked, renamed or destroyed there. Main thread only.
class AudioCache : public TessorEngine::Utility::MonoBehaviourSingle<AudioCache> {
 public:
  AudioCache() { parked_.SetCap(capacity_); }

  void LoadAsync(const std::string& key, engine::GameObject* owner, AudioLoadedCallback callback);
  // Parks a clip under its key (over the capacity it is destroyed); an empty key destroys it.
  void Recycle(const std::string& key, engine::AudioClip* clip);
  // For an idle key: destroys its template and parked clips at once and forgets the key.
  void ClearKey(const std::string& key);
  void ClearAll();

  std::int32_t Capacity() const { return capacity_; }
  void SetCapacity(std::int32_t capacity);

  engine::AudioClip* Template(const std::string& key) const;
  std::int32_t ParkedCount(const std::string& key);
  std::int32_t InUseCount(const std::string& key);
  std::int32_t InUseTotal();
  const std::vector<std::string>& IdleKeys() const { return idle_; }

 private:
  using Clips = MultiMap<std::string, engine::Ref<engine::AudioClip>, DestroyOverCapPolicy<engine::AudioClip>>;

  void OnClipLoaded(const std::string& key, engine::AudioClip* clip, const AudioLoadedCallback& callback);
  void Deliver(const std::string& key, engine::AudioClip* clip, const AudioLoadedCallback& callback);
  // Parks without the capacity (a clip whose receiver failed).
  void Park(const std::string& key, engine::AudioClip* clip, bool capped);
  // True for a clip that is some key's template.
  bool IsTemplate(const engine::AudioClip* clip) const;
  bool IsIdle(const std::string& key) const;
  void DropAllDeadInUse();

  std::int32_t capacity_ = 2;
  std::unordered_map<std::string, engine::Ref<engine::AudioClip>> templates_;
  MultiMap<std::string, engine::Ref<engine::AudioClip>> inUse_;
  Clips parked_;
  std::vector<std::string> idle_;
};

}  // namespace club
