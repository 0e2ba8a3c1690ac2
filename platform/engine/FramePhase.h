#pragma once

namespace engine {

// The phases of one frame, in order.
enum class FramePhase {
  None,          // between frames
  Input,         // input and pointer events
  Completions,   // completions of asynchronous work, in the order they finished
  FixedUpdate,   // as many times as the fixed step fits
  Update,
  Tasks,         // tasks waiting for the next frame, for time or for a condition; invokes
  Animation,     // tweens, animation, particles, video
  LateUpdate,
  ImmediateGui,  // the immediate-mode interface pass
  UiLayout,      // UI layout and mesh rebuild
  EndOfFrame,    // tasks waiting for the end of the frame
  Destroy,       // end-of-frame destroys
};

const char* FramePhaseName(FramePhase phase);

}  // namespace engine
