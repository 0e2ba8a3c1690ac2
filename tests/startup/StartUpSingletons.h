/*
 * Clears the app's single-instance types between test cases through one call.
 * ResetStartUpSingletons hands a fixed list of types to a template that calls the static
 * ResetForTests of each. The facade is not in the list, so a fixture has to reset it separately,
 * as StartUpFixture does.
 */
#pragma once

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/Assets.h"
#include "assets/atlas/AtlasManager.h"
#include "assets/objects/AudioMgr.h"
#include "assets/caches/AudioCache.h"
#include "assets/scenes/CinemaLoader.h"
#include "assets/web/LoadWebImageMgr.h"
#include "assets/video/LoadWebVideoMgr.h"
#include "assets/caches/ObjectCache.h"
#include "assets/objects/ObjectManager.h"
#include "assets/caches/ParticleCache.h"
#include "assets/objects/ParticleManager.h"
#include "assets/loaders/UIResourceManager.h"
#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "core/events/ClientEventManager.h"
#include "core/log/LogManager.h"
#include "startup/SceneLoadManager.h"
#include "panels/PanelManager.h"
#include "services/AdManager.h"
#include "services/AgoraManager.h"
#include "services/FaceUnityManager.h"
#include "services/FirebaseManager.h"
#include "services/IAPManager.h"
#include "services/PermissionManager.h"
#include "services/TdManager.h"

namespace club::test {

// Every single-instance type the start-up and the quit touch, fresh for the next case.
template <class... Types>
void ResetSingletonTypes() {
  (Types::ResetForTests(), ...);
}
// The comma fold runs strictly from left to right, so the list is also the reset order:
// PanelManager first, TdManager last. A type added here must offer a static ResetForTests that
// takes no arguments, and a new singleton that is left out carries its state into the next case.
inline void ResetStartUpSingletons() {
  ResetSingletonTypes<ClubFramework::PanelManager, SceneLoadManager, ParticleManager, AudioMgr,
                      FaceUnityManager, Tessor::Common::ObjectManager, PermissionManager, LanguageManager,
                      CinemaLoader, ParticleCache, ObjectCache, AudioCache, UIResourceManager, Assets,
                      GameConfigManager, AssetLoader, FirebaseManager, IAPManager, AdManager, LogManager,
                      AgoraManager, LoadWebImageMgr, LoadWebVideoMgr, TessorEngine::ClientEvents::ClientEventManager,
                      AtlasManager, TdManager>();
}

}  // namespace club::test
