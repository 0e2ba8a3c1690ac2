#pragma once

#include <vector>

#include "platform/engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;  // 0 .. 1
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;  // 0 .. 1
};

enum class GradientMode { Blend = 0, Fixed = 1 };

// A colour ramp over 0 .. 1 from colour keys and alpha keys, kept in time order. Blend interpolates
// linearly between the neighbouring keys; Fixed takes the first key at or after the time. Times
// outside 0 .. 1 are held at the ends; without colour keys the colour is white, without alpha keys
// the alpha is 1.
class Gradient {
 public:
  Color Evaluate(float time) const;

  // Copies of the keys.
  std::vector<GradientColorKey> GetColorKeys() const { return colorKeys_; }
  std::vector<GradientAlphaKey> GetAlphaKeys() const { return alphaKeys_; }
  // Stores copies, sorted by time (equal times keep their order).
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  void SetColorKeys(std::vector<GradientColorKey> keys);
  void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
  // Read without a copy (hot paths).
  const std::vector<GradientColorKey>& ColorKeys() const noexcept { return colorKeys_; }

  GradientMode GetMode() const noexcept { return mode_; }
  void SetMode(GradientMode mode) noexcept { mode_ = mode; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
