/*
 * Instantiates a loaded group's main asset, warns unless the copy is an animation clip, and passes
 * the copy to DiscardCopy either way.
 */
#include "assets/caches/AnimClipCache.h"

#include "platform/engine/assets/AnimationClip.h"

namespace club {

void AnimClipCache::OnGroupLoaded(LoaderGroup* group) {
  std::string key;
  BaseLoader* main = LoadedMain(group, key);
  if (main == nullptr) return;
  engine::Object* copy = main->InstantiateMainAsset();
  // A null copy also fails this cast, so it gets the warning too.
  if (dynamic_cast<engine::AnimationClip*>(copy) == nullptr) {
    engine::Console::LogWarning("clip instantiate is error!!!");
  }
  main->DiscardCopy(copy);
}

}  // namespace club
