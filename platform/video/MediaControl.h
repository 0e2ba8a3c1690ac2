#pragma once

namespace video {

class MediaPlayer;

// The playback control of a player's open media (MediaPlayer::GetControl, present once media is
// open). Times are seconds of the clip. Playback advances with game time in the frame's animation
// phase; the events that follow a call (Started, FinishedPlaying ...) arrive at that update.
class MediaControl {
 public:
  explicit MediaControl(MediaPlayer& player) : player_(player) {}
  MediaControl(const MediaControl&) = delete;
  MediaControl& operator=(const MediaControl&) = delete;

  // Starts or resumes playback (from the start when it had finished). Before the media is ready
  // it plays as soon as it is.
  void Play();
  void Pause();
  // Halts playback where it is (as Pause; no event).
  void Stop();
  // Back to the start; `pause` keeps it paused there, else a playing clip plays on.
  void Rewind(bool pause);
  // Jumps to the time, held within the clip.
  void Seek(double seconds);
  // The same without waiting for an exact frame (there are no frames to wait for here).
  void SeekFast(double seconds) { Seek(seconds); }

  double GetCurrentTime() const noexcept { return time_; }
  double GetDuration() const noexcept { return duration_; }
  bool IsReady() const noexcept { return ready_; }
  bool IsPlaying() const noexcept { return playing_; }
  bool IsPaused() const noexcept { return ready_ && !playing_; }
  bool IsFinished() const noexcept { return finished_; }
  // Whether a picture has been shown since the media opened (FirstFrameReady was sent).
  bool IsFirstFrameReady() const noexcept { return firstFrameSent_; }
  bool IsLooping() const noexcept;

 private:
  friend class MediaPlayer;

  void MakeReady(double duration);
  // One update of `seconds` of game time; events go to the player's outbox.
  void Step(double seconds);

  MediaPlayer& player_;
  bool ready_ = false;
  bool playWhenReady_ = false;
  bool playing_ = false;
  bool startPending_ = false;
  bool firstFrameSent_ = false;
  bool finished_ = false;
  double time_ = 0;
  double duration_ = 0;
};

}  // namespace video
