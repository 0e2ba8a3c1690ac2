/*
 * Keeps the play state and clock of one clip. Calls such as Play and Seek only change flags and
 * time; Step, run by the player's update, moves time on and posts the events. A Play before
 * MakeReady is remembered and carried out there.
 */
#include "platform/video/MediaControl.h"

#include <algorithm>
#include <cmath>

#include "platform/video/MediaPlayer.h"

namespace video {

bool MediaControl::IsLooping() const noexcept {
  return player_.GetLoop();
}

void MediaControl::Play() {
  if (!ready_) {
    playWhenReady_ = true;
    return;
  }
  if (playing_) return;
  if (finished_) {
    time_ = 0;
    finished_ = false;
  }
  playing_ = true;
  // Step turns this into the Started event; a Pause before that update clears it, and nothing is
  // sent.
  startPending_ = true;
}

void MediaControl::Pause() {
  playWhenReady_ = false;
  playing_ = false;
  startPending_ = false;
}

void MediaControl::Stop() {
  Pause();
}

void MediaControl::Rewind(bool pause) {
  Seek(0);
  if (pause) Pause();
}

void MediaControl::Seek(double seconds) {
  if (!ready_) return;
  // The finite test comes first because clamp would let NaN through.
  time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration_) : 0.0;
  finished_ = false;
}

void MediaControl::MakeReady(double duration) {
  ready_ = true;
  duration_ = duration;
  time_ = 0;
  if (playWhenReady_) {
    playWhenReady_ = false;
    Play();
  }
}

void MediaControl::Step(double seconds) {
  if (!ready_) return;
  if (startPending_) {
    // The update that starts playback shows the first frame; time runs from the next one.
    startPending_ = false;
    player_.Post(EventType::Started);
    if (!firstFrameSent_) {
      firstFrameSent_ = true;
      player_.Post(EventType::FirstFrameReady);
    }
    return;
  }
  if (!playing_) return;
  time_ += std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  if (time_ < duration_) return;
  if (player_.GetLoop()) {
    // Keeps the overshoot: 10.5 s in a 10 s clip goes on at 0.5. A zero length would make fmod
    // return NaN.
    time_ = duration_ > 0 ? std::fmod(time_, duration_) : 0.0;
    return;
  }
  time_ = duration_;
  playing_ = false;
  finished_ = true;
  player_.Post(EventType::FinishedPlaying);
}

}  // namespace video
