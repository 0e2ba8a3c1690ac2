#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/EventList.h"
#include "platform/skeleton/SkeletonData.h"

namespace skeleton {

class AnimationState;

// An event key reached during playback, with the values of its key.
struct Event {
  const EventData* data = nullptr;
  double time = 0;  // in the animation
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class TrackEntry;
using TrackEntryHandler = EventList<TrackEntry&>;
using TrackEventHandler = EventList<TrackEntry&, const Event&>;

// One animation playing (or queued) on a track of an AnimationState. Handed out as shared_ptr so
// that a caller may keep it after it has left its track (it then reads as ended).
class TrackEntry {
 public:
  const Animation& GetAnimation() const noexcept { return *animation_; }
  int GetTrackIndex() const noexcept { return trackIndex_; }

  bool GetLoop() const noexcept { return loop_; }
  void SetLoop(bool loop) noexcept { loop_ = loop; }

  // Seconds since the entry started (scaled by its time scale); grows past the end.
  double GetTrackTime() const noexcept { return trackTime_; }
  void SetTrackTime(double seconds) noexcept;
  // The time inside the animation: wrapped when looping, held at the end otherwise.
  double GetAnimationTime() const noexcept;
  // Where a pass ends, in seconds (the animation's duration unless set). Completion fires when
  // the track time reaches it (each multiple of it when looping).
  double GetAnimationEnd() const noexcept { return animationEnd_; }
  void SetAnimationEnd(double seconds) noexcept;

  float GetTimeScale() const noexcept { return timeScale_; }
  // Negative or non-finite values count as 0 (paused).
  void SetTimeScale(float scale) noexcept;

  // For a queued entry: the track time of the entry before it at which it starts.
  double GetDelay() const noexcept { return delay_; }
  // Seconds of cross-fade from the entry it replaced (from the mix table when it was set).
  float GetMixDuration() const noexcept { return mixDuration_; }
  void SetMixDuration(float seconds) noexcept;
  float GetMixTime() const noexcept { return mixTime_; }
  // The entry this one is still fading out of, or null.
  const std::shared_ptr<TrackEntry>& GetMixingFrom() const noexcept { return mixingFrom_; }
  // The entry queued to follow this one, or null.
  const std::shared_ptr<TrackEntry>& GetNext() const noexcept { return next_; }

  // Passes completed so far (a non-looping entry completes at most once).
  int GetCompletedPasses() const noexcept { return completedPasses_; }
  bool IsComplete() const noexcept { return completedPasses_ > 0; }
  // True once the entry has started (it is or was current) and false again once it has ended.
  bool IsPlaying() const noexcept { return started_ && !ended_; }
  bool HasEnded() const noexcept { return ended_; }

  // Handlers of this entry only; they run before the animation state's own handlers.
  TrackEntryHandler& OnStart() noexcept { return onStart_; }
  TrackEntryHandler& OnInterrupt() noexcept { return onInterrupt_; }
  TrackEntryHandler& OnEnd() noexcept { return onEnd_; }
  TrackEntryHandler& OnComplete() noexcept { return onComplete_; }
  TrackEventHandler& OnEvent() noexcept { return onEvent_; }

  TrackEntry(std::shared_ptr<const SkeletonData> data, const Animation& animation, int trackIndex, bool loop);

 private:
  friend class AnimationState;

  std::shared_ptr<const SkeletonData> data_;  // keeps the animation alive
  const Animation* animation_;
  int trackIndex_;
  bool loop_;
  double trackTime_ = 0;
  bool advanced_ = false;  // false until the first update has fired the keys at time 0
  double animationEnd_;
  float timeScale_ = 1;
  double delay_ = 0;
  float mixDuration_ = 0;
  float mixTime_ = 0;
  int completedPasses_ = 0;
  bool started_ = false;
  bool ended_ = false;
  std::shared_ptr<TrackEntry> mixingFrom_;
  std::shared_ptr<TrackEntry> next_;
  TrackEntryHandler onStart_, onInterrupt_, onEnd_, onComplete_;
  TrackEventHandler onEvent_;
};

}  // namespace skeleton
