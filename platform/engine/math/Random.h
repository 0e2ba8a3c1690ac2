#pragma once

#include <cstdint>

namespace engine {

// The engine's random generator, one per player; a deterministic player starts from a fixed seed.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // A float in [min, max], both ends possible (the ends may come in either order).
  static float Range(float min, float max);
  // An integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A float in [0, 1], both ends possible.
  static float Value();
};

}  // namespace engine
