#include "assets/CinemaLoader.h"

#include <exception>

#include "assets/Assets.h"
#include "platform/engine/Console.h"

namespace club {

void CinemaLoader::LoadCinema(const std::string& name, CinemaLoadedCallback callback) {
  Assets::LoadCinema(
      name, Assets::ObjectCallback([name, callback](engine::GameObject* cinema) {
        if (!callback) return;
        try {
          callback(name, cinema, {});
        } catch (const std::exception& error) {
          engine::Console::LogWarning("CinemaLoader: the callback of " + name + " failed: " + error.what());
        }
      }));
}

}  // namespace club
