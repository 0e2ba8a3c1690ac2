# The application core: single-instance bases, the manager container, configuration, client events,
# logging, cipher, time and checksum helpers, shared containers.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppFacade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraAdjust.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Launcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LauncherGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientEventHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClientEventManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigStreamReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoreStartUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoroutineHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CryptoUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateTimeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceNetInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndianConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExactDoubleFormatter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogClientNoThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogUploadRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalDatabaseManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManagerContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManagerWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadReaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkerThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypeNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockingQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/DebugLog.h
  ${CMAKE_CURRENT_LIST_DIR}/Delegate.h
  ${CMAKE_CURRENT_LIST_DIR}/IManager.h
  ${CMAKE_CURRENT_LIST_DIR}/ListenerList.h
  ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourSingle.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiMap.h
  ${CMAKE_CURRENT_LIST_DIR}/SingletonBase.h
  ${CMAKE_CURRENT_LIST_DIR}/SortedKeyList.h)
list(APPEND CLUB_LINK_LIBS platform_engine platform_engine_assets platform_engine_ui platform_engine_media
  platform_tween platform_skeleton platform_video OpenSSL::Crypto ZLIB::ZLIB fmt::fmt nlohmann_json::nlohmann_json Threads::Threads)
# The built-in resources this build ships with (the first scene); the launch setting
# "BuiltinResourcesDir" overrides it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FirstScene.cpp PROPERTIES COMPILE_DEFINITIONS
  CLUB_BUILTIN_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/content/sample/builtin")
