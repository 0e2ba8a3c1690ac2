/*
 * Passes a cinema request to the asset facade; the wrapper holds its own copies of the name and
 * callback, since the object may arrive after LoadCinema has returned.
 */
#include "assets/scenes/CinemaLoader.h"

#include <exception>

#include "assets/loaders/Assets.h"
#include "assets/loaders/GuardedCall.h"
#include "platform/engine/Console.h"

namespace club {

void CinemaLoader::LoadCinema(const std::string& name, CinemaLoadedCallback callback) {
  Assets::LoadCinema(
      name, Assets::ObjectCallback([name, callback](engine::GameObject* cinema) {
        if (!callback) return;
        GuardedCall(
            engine::LogType::Warning, [&] { return "CinemaLoader: the callback of " + name + " failed"; },
            [&] { callback(name, cinema, {}); });
      }));
}

}  // namespace club
