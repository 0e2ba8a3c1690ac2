#pragma once

#include <string>

#include "assets/loaders/ResourcesSetting.h"
#include "assets/caches/TemplateCopyCache.h"

namespace club {

// Copies of object templates ("Assets/Arts/object/prefab/<key>") handed out and taken back by key,
// two parked copies per key (single instance; released at quit after the object manager). A
// template that cannot be loaded delivers null, so the receiver learns of the failure.
class ObjectCache : public TemplateCopyCache<ObjectCache> {
 public:
  using ObjectLoadedCallback = LoadedCallback;

  ObjectCache() : TemplateCopyCache(2) {}

  static const std::string& TemplateFolder() { return ResourcesSetting::ObjectPrefabFolder; }
  static std::string LoadFailedText() { return "load object failed."; }
};

}  // namespace club
