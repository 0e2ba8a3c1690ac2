/*
 * Draws floats and integers from the current device's single generator, so one caller's draws
 * shift what the next caller gets, until InitState restarts the sequence.
 */
#include "platform/engine/math/Random.h"

#include <random>

#include "platform/engine/DeviceState.h"

namespace engine {
namespace {
std::mt19937& Generator() {
  return detail::CurrentDevice().random;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

float Random::Value() {
  // 24 bits: every value is exact in a float, and 1 is reachable.
  constexpr std::uint32_t kTop = (1u << 24) - 1;
  return static_cast<float>(Generator()() >> 8) / static_cast<float>(kTop);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both its ends, hence max - 1: Range(0, 3) picks 0, 1 or 2.
  std::uniform_int_distribution<long long> pick(min, static_cast<long long>(max) - 1);
  return static_cast<int>(pick(Generator()));
}

}  // namespace engine
