#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/app/MonoBehaviourSingle.h"

namespace engine {
class GameObject;
}

namespace club {

// Loads cinema templates (the scene templates of cut scenes) through the asset facade (single
// instance); released at quit.
class CinemaLoader : public TessorEngine::Utility::MonoBehaviourSingle<CinemaLoader> {
 public:
  using CinemaLoadedCallback = std::function<void(const std::string& cinemaName, engine::GameObject* gObj,
                                                  const std::vector<std::any>& args)>;

  // The template itself is delivered with an empty argument list; a failed load logs "load cinema
  // failed." with the name and delivers nothing.
  void LoadCinema(const std::string& name, CinemaLoadedCallback callback);
};

}  // namespace club
