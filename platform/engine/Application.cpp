#include "platform/engine/Application.h"

#include "platform/engine/World.h"

namespace engine {

void Application::Quit() {
  if (detail::World* world = detail::World::Current()) world->quitRequested.store(true);
}

bool Application::IsQuitting() {
  detail::World* world = detail::World::Current();
  return world != nullptr && world->quitRequested.load();
}

int Application::GetTargetFrameRate() {
  detail::World* world = detail::World::Current();
  return world != nullptr ? world->targetFrameRate : -1;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  if (detail::World* world = detail::World::Current()) world->targetFrameRate = framesPerSecond;
}

bool Application::IsPlaying() { return detail::World::Current() != nullptr; }

}  // namespace engine
