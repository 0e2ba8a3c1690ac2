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
  // A whole value (after floor or ceil) as an int without undefined behaviour: beyond the int range
  // the end of it, NaN 0. For coordinates that scripts can put anywhere.
  static constexpr int ToIntClamped(double value) noexcept {
    if (!(value == value)) return 0;
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
  }

  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = std::numeric_limits<float>::infinity());
};

}  // namespace engine
