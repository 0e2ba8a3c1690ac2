#pragma once

#include <string>

#include "assets/loaders/ResourcesSetting.h"
#include "assets/caches/TemplateCopyCache.h"

namespace club {

// Copies of particle effect templates ("Assets/Arts/effect/prefab/<key>") handed out and taken
// back by key, ten parked copies per key (single instance; released at quit after the particle
// manager). A template that cannot be loaded delivers null.
class ParticleCache : public TemplateCopyCache<ParticleCache> {
 public:
  using ParticleLoadedCallback = LoadedCallback;

  ParticleCache() : TemplateCopyCache(10) {}

  static const std::string& TemplateFolder() { return ResourcesSetting::EffectPrefabFolder; }
  static std::string LoadFailedText() { return "load particle failed."; }
};

}  // namespace club
