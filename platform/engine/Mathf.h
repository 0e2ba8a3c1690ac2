#pragma once

#include <limits>

namespace engine {

// Small numeric helpers that several engine and UI parts share.
class Mathf {
 public:
  // True when a and b differ by less than a millionth of the larger magnitude, or, near zero,
  // by less than eight times the smallest positive float.
  static bool Approximately(float a, float b);

  // Moves `current` towards `target` as a critically damped spring that takes about `smoothTime`
  // seconds (at least 0.0001), its speed kept in `velocity` across calls and its change in one
  // call held to maxSpeed * smoothTime. Never overshoots the target: reaching it sets the
  // velocity to zero.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = std::numeric_limits<float>::infinity());
};

}  // namespace engine
