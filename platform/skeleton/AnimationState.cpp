/*
 * Keeps one current entry per track, with at most one entry fading out beneath it and a chain of
 * queued entries behind it. Calls that change the state first update the tracks and append notices
 * to a shared queue, and handlers run when that queue is drained at the end of the call. Updating
 * moves time, which can fire events, complete passes and promote queued entries. Posing is a
 * separate step that reads the entries and changes the skeleton but not the playback state.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/skeleton/Skeleton.h"

namespace skeleton {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("animation state without skeleton data");
}

const Animation& AnimationState::Find(std::string_view name) const {
  const Animation* animation = data_->FindAnimation(name);
  if (animation == nullptr) throw std::invalid_argument("animation not found: " + std::string(name));
  return *animation;
}

void AnimationState::CheckTrack(int track) const {
  if (track < 0 || track > kMaxTracks)
    throw std::invalid_argument("bad track index " + std::to_string(track));
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const Animation& animation,
                                                      bool loop) const {
  // The animation must belong to this state's data: entries keep only that data alive.
  const auto& list = data_->GetAnimations();
  // Membership is tested by address, so an equal copy of one of the animations is refused too.
  if (list.empty() || &animation < list.data() || &animation >= list.data() + list.size()) {
    throw std::invalid_argument("animation " + animation.name + " is not of this skeleton data");
  }
  return std::make_shared<TrackEntry>(data_, animation, track, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  return SetAnimation(track, Find(name), loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
  CheckTrack(track);
  // Made before the track is touched, so a refused animation leaves the current entry and its
  // queue intact.
  auto entry = MakeEntry(track, animation, loop);
  if (track < static_cast<int>(tracks_.size())) {
    if (const auto& current = tracks_[static_cast<std::size_t>(track)]) {
      current->next_.reset();  // queued entries never started: dropped without notices
      entry->mixDuration_ = GetMixTable().GetMix(current->animation_->name, animation.name);
    }
  }
  SetCurrent(track, entry, true);
  // The start notice goes out here, before the caller gets the entry, so handlers the caller then
  // adds to it miss that notice. Inside a handler this call returns at once and the outer drain
  // delivers it later.
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
  return AddAnimation(track, Find(name), loop, delay);
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const Animation& animation, bool loop,
                                                         float delay) {
  CheckTrack(track);
  std::shared_ptr<TrackEntry> last =
      track < static_cast<int>(tracks_.size()) ? tracks_[static_cast<std::size_t>(track)] : nullptr;
  if (!last) return SetAnimation(track, animation, loop);
  while (last->next_) last = last->next_;
  auto entry = MakeEntry(track, animation, loop);
  entry->mixDuration_ = GetMixTable().GetMix(last->animation_->name, animation.name);
  double start = std::isfinite(delay) ? delay : 0;
  // The start is worked out on the previous entry's track time. For a looping entry of length 2 at
  // track time 3, the current pass ends at 2 * (floor(1.5) + 1) = 4; with a mix of 0.5 and a delay
  // of -0.25 the new entry starts at 3.25. At exactly 4 the next pass counts, giving a pass end of
  // 6.
  if (start <= 0) {
    const double end = last->animationEnd_;
    double passEnd;
    if (!last->started_) {
      passEnd = end;
    } else if (end <= 0) {
      passEnd = last->trackTime_;
    } else if (last->loop_) {
      passEnd = end * (std::floor(std::max(last->trackTime_, 0.0) / end) + 1);
    } else {
      // A finished entry's track time keeps growing, so its end may already lie in the past; the
      // follower then counts from now.
      passEnd = std::max(end, last->trackTime_);
    }
    start = std::max(0.0, passEnd - entry->mixDuration_ + start);
  }
  entry->delay_ = start;
  last->next_ = entry;
  Drain();
  return entry;
}

// Makes the entry current. Without a mix the notices come as interrupt, end, start; with one, the
// old entry's end waits until the fade is over. Callers detach the old entry's queue first, since
// a fading entry keeps its own fields.
void AnimationState::SetCurrent(int track, const std::shared_ptr<TrackEntry>& entry, bool interrupt) {
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<std::size_t>(track) + 1);
  std::shared_ptr<TrackEntry> current = tracks_[static_cast<std::size_t>(track)];
  if (current) {
    if (interrupt) Queue(Notice::Interrupt, current);
    if (entry->mixDuration_ > 0) {
      // Only the newest replaced entry fades out; anything it was still fading from ends now.
      if (current->mixingFrom_) {
        EndEntry(current->mixingFrom_);
        current->mixingFrom_.reset();
      }
      entry->mixingFrom_ = current;
      entry->mixTime_ = 0;
    } else {
      EndEntry(current);
    }
  }
  tracks_[static_cast<std::size_t>(track)] = entry;
  entry->started_ = true;
  Queue(Notice::Start, entry);
}

// Safe to call twice, because an ended entry queues no second notice. An entry still fading
// beneath this one ends first, so its notice comes earlier.
void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
  if (!entry || entry->ended_) return;
  if (entry->mixingFrom_) {
    EndEntry(entry->mixingFrom_);
    entry->mixingFrom_.reset();
  }
  entry->next_.reset();
  entry->ended_ = true;
  Queue(Notice::End, entry);
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
  // The track is emptied before handlers run, so they see it as empty and may set a new animation
  // on it.
  std::shared_ptr<TrackEntry> current = std::move(tracks_[static_cast<std::size_t>(track)]);
  tracks_[static_cast<std::size_t>(track)].reset();
  EndEntry(current);
  Drain();
}

void AnimationState::ClearTracks() {
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> current = std::move(tracks_[i]);
    tracks_[i].reset();
    EndEntry(current);
  }
  tracks_.clear();
  // Draining after the clear lets an animation set by an end handler survive.
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[static_cast<std::size_t>(track)];
}

void AnimationState::SetTimeScale(float scale) noexcept {
  // Zero, negative and non-finite scales all become 0, which stops time for every track.
  timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
}

void AnimationState::Update(float seconds) {
  const double delta =
      std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) * timeScale_ : 0.0;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    std::shared_ptr<TrackEntry> current = tracks_[i];
    if (!current) continue;
    if (const auto& from = current->mixingFrom_) {
      // The fading entry moves by its own time scale but skips Advance, so it fires no more events
      // or completions. Fade progress follows the state's time alone, whatever the scales of the
      // two entries.
      from->trackTime_ += delta * from->timeScale_;
      current->mixTime_ += static_cast<float>(delta);
      if (current->mixTime_ >= current->mixDuration_) {
        EndEntry(current->mixingFrom_);
        current->mixingFrom_.reset();
      }
    }
    Advance(current, delta * current->timeScale_);
    // Queued entries whose start time has come follow on, with the time left over.
    while (current->next_ && !current->ended_ && current->trackTime_ >= current->next_->delay_) {
      std::shared_ptr<TrackEntry> next = current->next_;
      current->next_.reset();
      double leftover = current->trackTime_ - next->delay_;
      // Leftover time is converted between entry scales: 0.3 past the start at scale 2 is 0.15 of
      // state time, hence 0.15 for a follower at scale 1. A stopped entry has no rate to divide
      // by, so its leftover passes on unscaled.
      if (current->timeScale_ > 0) leftover = leftover / current->timeScale_ * next->timeScale_;
      SetCurrent(static_cast<int>(i), next, true);
      Advance(next, leftover);
      current = next;
    }
  }
  Drain();
}

// Moves the entry's time and queues what falls in the interval after the last time up to and
// including the new one. A key at 1.0 thus fires once when time goes from 0.9 to 1.0, and not
// again on the next step.
void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, double step) {
  TrackEntry& e = *entry;
  const double last = e.advanced_ ? e.trackTime_ : -1.0;  // -1: keys at time 0 are still due
  e.trackTime_ += std::max(step, 0.0);
  e.advanced_ = true;
  const double now = e.trackTime_;
  const double end = e.animationEnd_;
  const std::vector<EventKey>& keys = e.animation_->events;
  auto fireAt = [&](const EventKey& key, double) {
    // The key's event index is used unchecked and must be valid in the skeleton data.
    const EventData& data = data_->GetEvents()[static_cast<std::size_t>(key.event)];
    Queue(Notice::Event, entry, Event{&data, key.time, key.intValue, key.floatValue, key.stringValue});
  };
  auto fire = [&](const EventKey& key, double at) {
    if (at > last && at <= now) fireAt(key, at);
  };
  if (end <= 0) {
    // Zero-length: its keys fire once; it completes on every update when looping, else once.
    if (last < 0) {
      for (const EventKey& key : keys) {
        if (key.time <= 0) fire(key, 0);
      }
    }
    if (e.loop_ || e.completedPasses_ == 0) {
      ++e.completedPasses_;
      Queue(Notice::Complete, entry);
    }
    return;
  }
  if (!e.loop_) {
    for (const EventKey& key : keys) {
      if (key.time <= end) fire(key, key.time);
    }
    if (last < end && now >= end && e.completedPasses_ == 0) {
      ++e.completedPasses_;
      Queue(Notice::Complete, entry);
    }
    return;
  }
  // With length 2, going from 3.9 to 6.1 starts in pass 1 and completes passes at 4 and 6; keys at
  // time 0 fire for both new passes. Time has already moved in full, so passes beyond the cap are
  // skipped and not made up later.
  double pass = last < 0 ? 0 : std::floor(last / end);
  for (int count = 0; pass * end <= now && count < kMaxPassesPerUpdate; ++count, pass += 1) {
    const double base = pass * end;
    for (const EventKey& key : keys) {
      if (key.time > end) continue;
      if (pass > 0 && key.time <= 0) {
        // A key at the start of a later pass belongs to that pass: it fires once time has gone
        // past the instant, not with the previous pass's end (which a queued entry may follow).
        if (base >= last && base < now) fireAt(key, base);
      } else {
        fire(key, base + key.time);
      }
    }
    const double passEnd = base + end;
    if (passEnd > last && passEnd <= now) {
      ++e.completedPasses_;
      Queue(Notice::Complete, entry);
    }
  }
}

void AnimationState::Queue(Notice notice, const std::shared_ptr<TrackEntry>& entry, Event event) {
  queue_.push_back({notice, entry, std::move(event)});
}

void AnimationState::Drain() {
  if (draining_) return;  // the outer drain delivers what a handler queued
  // A handler may drop the last owner of this state; keep it alive to the end of the loop.
  std::shared_ptr<AnimationState> self = weak_from_this().lock();
  draining_ = true;
  // Clears the flag even when a handler throws; otherwise no later drain would deliver anything.
  // It is declared after self, so it is destroyed first, while the state still exists.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{draining_};
  while (!queue_.empty()) {
    // Taken off the queue before its handlers run, so a throwing handler does not get the same
    // notice again. The item also keeps the entry alive during the calls.
    Queued item = std::move(queue_.front());
    queue_.pop_front();
    TrackEntry& entry = *item.entry;
    switch (item.notice) {
      case Notice::Start:
        entry.onStart_.Invoke(entry);
        onStart_.Invoke(entry);
        break;
      case Notice::Interrupt:
        entry.onInterrupt_.Invoke(entry);
        onInterrupt_.Invoke(entry);
        break;
      case Notice::End:
        entry.onEnd_.Invoke(entry);
        onEnd_.Invoke(entry);
        break;
      case Notice::Complete:
        entry.onComplete_.Invoke(entry);
        onComplete_.Invoke(entry);
        break;
      case Notice::Event:
        entry.onEvent_.Invoke(entry, item.event);
        onEvent_.Invoke(entry, item.event);
        break;
    }
  }
}

void AnimationState::ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
  float own = alpha;
  if (entry.mixingFrom_) {
    ApplyEntry(*entry.mixingFrom_, skeleton, alpha);
    if (entry.mixDuration_ > 0) own *= std::min(1.0f, entry.mixTime_ / entry.mixDuration_);
    // What only the fading entry moves goes back to the setup pose as the fade advances.
    entry.mixingFrom_->animation_->FadeToSetup(skeleton, *entry.animation_, own);
  }
  entry.animation_->Apply(skeleton, entry.GetAnimationTime(), entry.loop_, own);
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Compared by identity, since bone and slot indices have meaning only within the same data.
  if (&skeleton.GetData() != data_.get()) throw std::invalid_argument("skeleton of other skeleton data");
  for (const auto& entry : tracks_) {
    if (entry) ApplyEntry(*entry, skeleton, 1.0f);
  }
}

}  // namespace skeleton
