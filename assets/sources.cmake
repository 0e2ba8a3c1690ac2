# Resources and assets: resource paths and settings, the containers of the asset system, asset
# references, requests and the loader, bundle roots with their manifests, maps and streams; the
# web image, avatar and video caches and the video components of panels.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AssetBundleMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetLoadBatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetLoadRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetLoadResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetRef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetRefManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetRefSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectPoolManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplatePool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetSystemTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleDepMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultAssetProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleFileStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleLoadGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleLoadOp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleMemoryStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BundleWaitTracker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineBundleManifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KelmManifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LruList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcePaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourcesSetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TwoLevelLru.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIResourceManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebLoadGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebCacheFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebImageEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadWebImageMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadWebVideoMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AvatarManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PigVedio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RobotVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneAVComponentScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoComponentTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoEventSubscription.h
  ${CMAKE_CURRENT_LIST_DIR}/AssetRefHolder.h
  ${CMAKE_CURRENT_LIST_DIR}/BundleEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/BundleNames.h
  ${CMAKE_CURRENT_LIST_DIR}/CallbackList.h
  ${CMAKE_CURRENT_LIST_DIR}/ComponentPool.h
  ${CMAKE_CURRENT_LIST_DIR}/IBundleManifest.h
  ${CMAKE_CURRENT_LIST_DIR}/IRecyclable.h
  ${CMAKE_CURRENT_LIST_DIR}/ListPool.h
  ${CMAKE_CURRENT_LIST_DIR}/PriorityQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/RecyclePool.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadWaiter.h
  ${CMAKE_CURRENT_LIST_DIR}/StackPool.h
  ${CMAKE_CURRENT_LIST_DIR}/TypedObjectPool.h)
list(APPEND CLUB_LINK_LIBS platform_engine_assets platform_web)
