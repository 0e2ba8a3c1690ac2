/*
 * Registers the types of the platform layer in one call, the engine's own first, then assets, UI
 * and media, and last the tween, skeleton, video and list view libraries, each through its own
 * function.
 */
#include "core/PlatformTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/media/MediaTypes.h"
#include "platform/engine/ui/UITypes.h"
#include "platform/listview/ListViewTypes.h"
#include "platform/skeleton/SkeletonTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/video/VideoTypes.h"

namespace club {

void RegisterPlatformTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterAssetTypes();
  engine::UI::RegisterUITypes();
  engine::RegisterMediaTypes();
  tween::RegisterTweenTypes();
  skeleton::RegisterSkeletonTypes();
  video::RegisterVideoTypes();
  RecycleScrollView::RegisterListViewTypes();
}

}  // namespace club
