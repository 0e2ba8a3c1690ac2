/*
 * Gives access to the clock of the current player's world, which is looked up again on every call.
 * Without a player, the readings are zero except for the time scale, which is 1, and the wall
 * clock, which comes from the system. Setters then do nothing.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/engine/World.h"

namespace engine {
namespace {
detail::Clock* CurrentClock() {
  detail::World* world = detail::World::Current();
  return world != nullptr ? &world->clock : nullptr;
}
}  // namespace

double Time::GetTime() {
  detail::Clock* clock = CurrentClock();
  if (clock == nullptr) return 0;
  // The same call gives the fixed-step time inside a fixed step and the frame time elsewhere, so
  // code shared by both kinds of update reads the matching clock. GetDeltaTime chooses the same
  // way.
  return clock->inFixedStep ? clock->fixedTime : clock->time;
}

float Time::GetDeltaTime() {
  detail::Clock* clock = CurrentClock();
  if (clock == nullptr) return 0;
  return clock->inFixedStep ? clock->fixedDeltaTime : clock->deltaTime;
}

double Time::GetUnscaledTime() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->unscaledTime : 0;
}

float Time::GetUnscaledDeltaTime() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->unscaledDeltaTime : 0;
}

double Time::GetFixedTime() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->fixedTime : 0;
}

float Time::GetFixedDeltaTime() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->fixedDeltaTime : 0;
}

void Time::SetFixedDeltaTime(float seconds) {
  detail::Clock* clock = CurrentClock();
  // Zero, negative, infinite and NaN values are ignored and the previous step length stays.
  if (clock != nullptr && std::isfinite(seconds) && seconds > 0) clock->fixedDeltaTime = seconds;
}

float Time::GetMaximumDeltaTime() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->maximumDeltaTime : 0;
}

void Time::SetMaximumDeltaTime(float seconds) {
  detail::Clock* clock = CurrentClock();
  if (clock != nullptr && std::isfinite(seconds) && seconds > 0) clock->maximumDeltaTime = seconds;
}

float Time::GetTimeScale() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->timeScale : 1;
}

void Time::SetTimeScale(float scale) {
  detail::Clock* clock = CurrentClock();
  // Zero is accepted here, unlike for the two step lengths above.
  if (clock != nullptr && std::isfinite(scale) && scale >= 0) clock->timeScale = scale;
}

int Time::GetFrameCount() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->frameCount : 0;
}

float Time::GetRealtimeSinceStartup() {
  detail::Clock* clock = CurrentClock();
  // Narrowed from double: beyond 131072 seconds, about 36 hours, a float can only step by 1/64
  // second.
  return clock != nullptr ? static_cast<float>(clock->Realtime()) : 0;
}

std::chrono::system_clock::time_point Time::Now() {
  detail::Clock* clock = CurrentClock();
  return clock != nullptr ? clock->Wall() : std::chrono::system_clock::now();
}

}  // namespace engine
