/*
 * Clears the state of the single-instance types listed in ResetStartUpSingletons, so that one test
 * case does not see what an earlier one left behind. The list is a template argument pack, and a
 * comma fold calls the static ResetForTests of each type in turn, from left to right. Nothing but
 * that function is called, whereas FreshSingleton also destroys a live object first and then asks
 * for a new instance.
 */
#pragma once

#include "assets/AssetLoader.h"
#include "assets/Assets.h"
#include "assets/AtlasManager.h"
#include "assets/AudioMgr.h"
#include "assets/AudioCache.h"
#include "assets/CinemaLoader.h"
#include "assets/LoadWebImageMgr.h"
#include "assets/LoadWebVideoMgr.h"
#include "assets/ObjectCache.h"
#include "assets/ObjectManager.h"
#include "assets/ParticleCache.h"
#include "assets/ParticleManager.h"
#include "assets/UIResourceManager.h"
#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "core/ClientEventManager.h"
#include "core/LogManager.h"
#include "core/SceneLoadManager.h"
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
// A type added here must offer a static ResetForTests, or the fold does not compile.
inline void ResetStartUpSingletons() {
  ResetSingletonTypes<ClubFramework::PanelManager, SceneLoadManager, ParticleManager, AudioMgr,
                      FaceUnityManager, Tessor::Common::ObjectManager, PermissionManager, LanguageManager,
                      CinemaLoader, ParticleCache, ObjectCache, AudioCache, UIResourceManager, Assets,
                      GameConfigManager, AssetLoader, FirebaseManager, IAPManager, AdManager, LogManager,
                      AgoraManager, LoadWebImageMgr, LoadWebVideoMgr, TessorEngine::ClientEvents::ClientEventManager,
                      AtlasManager, TdManager>();
}

}  // namespace club::test
