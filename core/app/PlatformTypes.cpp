/*
 * Calls the registration function of each platform library in a fixed order and adds the system
 * language enumeration to the type registry right after the engine's own types. It keeps no state
 * here; the results live in the registry.
 */
#include "core/app/PlatformTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/SystemLanguage.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/ui/UITypes.h"
#include "platform/listview/ListViewTypes.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/video/VideoTypes.h"

namespace club {

namespace {

// The enumerations that the system reads by name (language sheets).
void RegisterPlatformEnums() {
  // Pairs of name and value, built from the engine's own language list, so a language added to
  // that list is registered without a change here.
  std::vector<std::pair<std::string, engine::SystemLanguage>> languages;
  for (engine::SystemLanguage language : engine::AllSystemLanguages()) {
    languages.emplace_back(std::string(engine::SystemLanguageName(language)), language);
  }
  engine::TypeRegistry::Instance().RegisterEnum("engine.SystemLanguage", languages);
}

}  // namespace

void RegisterPlatformTypes() {
  engine::RegisterEngineTypes();
  RegisterPlatformEnums();
  engine::RegisterAssetTypes();
  engine::UI::RegisterUITypes();
  engine::RegisterMediaTypes();
  tween::RegisterTweenTypes();
  skeleton::RegisterSkeletonTypes();
  video::RegisterVideoTypes();
  RecycleScrollView::RegisterListViewTypes();
}

}  // namespace club
