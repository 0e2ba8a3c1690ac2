#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/skeleton/AnimationStateData.h"
#include "platform/skeleton/TrackEntry.h"

namespace skeleton {

class Skeleton;

// Plays animations of one skeleton data on numbered tracks (higher tracks are applied over lower
// ones). Time advances only in Update; the start, interrupt, end, complete and event notices are
// queued while the state changes and delivered at the end of the call that caused them (Update,
// SetAnimation, AddAnimation, ClearTrack(s)), entry handlers first, then the state's. A handler
// may change the state; notices it causes follow the ones already queued.
class AnimationState : public std::enable_shared_from_this<AnimationState> {
 public:
  // Track indices above this are refused.
  static constexpr int kMaxTracks = 1024;
  // At most this many passes of one looping entry are completed in one update.
  static constexpr int kMaxPassesPerUpdate = 100;

  // Reads its mixes from the data's shared mix table.
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& GetData() const noexcept { return *data_; }
  AnimationStateData& GetMixTable() const noexcept { return data_->GetMixTable(); }

  // Replaces what the track plays (and drops what was queued on it). The replaced entry is
  // interrupted and ends at once, or, when the mix table has a fade for the pair, fades out over
  // that time first. Unknown names and bad track indices throw std::invalid_argument.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  std::shared_ptr<TrackEntry> SetAnimation(int track, const Animation& animation, bool loop);
  // Queues the animation after the last entry of the track. A delay <= 0 starts it at the end of
  // that entry's (current) pass, less the mix duration, plus the delay; a positive delay is the
  // previous entry's track time at which it starts. On an empty track it is set at once.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const Animation& animation, bool loop, float delay);

  // Ends what the track plays, fades and queue included (end notices); the track becomes empty.
  void ClearTrack(int track);
  void ClearTracks();

  // What the track plays now, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int GetTrackCount() const noexcept { return static_cast<int>(tracks_.size()); }

  // Advances every track by `seconds` (times the state's and each entry's time scale), firing event
  // keys passed and completions reached, starting queued entries and finishing fades.
  void Update(float seconds);
  // Poses the skeleton from the current entries (fading ones blended by their mix progress).
  void Apply(Skeleton& skeleton) const;

  float GetTimeScale() const noexcept { return timeScale_; }
  void SetTimeScale(float scale) noexcept;

  // Handlers for every entry of this state.
  TrackEntryHandler& OnStart() noexcept { return onStart_; }
  TrackEntryHandler& OnInterrupt() noexcept { return onInterrupt_; }
  TrackEntryHandler& OnEnd() noexcept { return onEnd_; }
  // Each time an entry on any track completes a pass.
  TrackEntryHandler& OnComplete() noexcept { return onComplete_; }
  TrackEventHandler& OnEvent() noexcept { return onEvent_; }

 private:
  enum class Notice { Start, Interrupt, End, Complete, Event };
  struct Queued {
    Notice notice;
    std::shared_ptr<TrackEntry> entry;
    Event event;
  };

  const Animation& Find(std::string_view name) const;
  void CheckTrack(int track) const;
  std::shared_ptr<TrackEntry> MakeEntry(int track, const Animation& animation, bool loop) const;
  void SetCurrent(int track, const std::shared_ptr<TrackEntry>& entry, bool interrupt);
  void EndEntry(const std::shared_ptr<TrackEntry>& entry);
  void Advance(const std::shared_ptr<TrackEntry>& entry, double step);
  void Queue(Notice notice, const std::shared_ptr<TrackEntry>& entry, Event event = {});
  void Drain();
  void ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  float timeScale_ = 1;
  std::deque<Queued> queue_;
  bool draining_ = false;
  TrackEntryHandler onStart_, onInterrupt_, onEnd_, onComplete_;
  TrackEventHandler onEvent_;
};

}  // namespace skeleton
