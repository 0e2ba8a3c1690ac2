# The application core: single-instance bases, the manager container, configuration, client events,
# logging, cipher, time and checksum helpers, shared containers.
set(CLUB_PYTHON3 /usr/bin/python3 CACHE FILEPATH "Python 3 with the standard library, for the build's generators")

# The emoji sequence table, from Debian's unicode-data package.
set(CLUB_EMOJI_DATA_DIR /usr/share/unicode/emoji CACHE PATH "The Unicode emoji data files (unicode-data)")
if(NOT EXISTS "${CLUB_EMOJI_DATA_DIR}/emoji-zwj-sequences.txt")
  message(FATAL_ERROR "The Unicode emoji data is missing in ${CLUB_EMOJI_DATA_DIR}: run scripts/setup (unicode-data)")
endif()
set(CLUB_EMOJI_TABLE "${CMAKE_BINARY_DIR}/generated/core/EmojiTable.cpp")
add_custom_command(
  OUTPUT "${CLUB_EMOJI_TABLE}"
  COMMAND "${CLUB_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/emoji/generate_emoji_table.py" "${CLUB_EMOJI_DATA_DIR}"
          "${CLUB_EMOJI_TABLE}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/emoji/generate_emoji_table.py" "${CLUB_EMOJI_DATA_DIR}/emoji-data.txt"
          "${CLUB_EMOJI_DATA_DIR}/emoji-sequences.txt" "${CLUB_EMOJI_DATA_DIR}/emoji-zwj-sequences.txt"
  COMMENT "Generating the emoji sequence table"
  VERBATIM)

list(APPEND CLUB_SOURCES
  "${CLUB_EMOJI_TABLE}"
  ${CMAKE_CURRENT_LIST_DIR}/EmojiMatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bezier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoreComponentTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataPathUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FpsLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetStateWatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnumNameValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotchFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotchLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneObjectUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenAdapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpyConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenshotTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinnedBoneBinder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TickClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VectorUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneNumberConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializeUtil.cpp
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
  ${CMAKE_CURRENT_LIST_DIR}/FailureNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormatUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogClientNoThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnhandledExceptionHook.cpp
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
  ${CMAKE_CURRENT_LIST_DIR}/Md5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsyncInstantiateQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AsyncInstantiateWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockingQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/DebugLog.h
  ${CMAKE_CURRENT_LIST_DIR}/Delegate.h
  ${CMAKE_CURRENT_LIST_DIR}/IManager.h
  ${CMAKE_CURRENT_LIST_DIR}/BoneHolder.h
  ${CMAKE_CURRENT_LIST_DIR}/ClipboardUtil.h
  ${CMAKE_CURRENT_LIST_DIR}/EmojiTable.h
  ${CMAKE_CURRENT_LIST_DIR}/EmptyBehaviour.h
  ${CMAKE_CURRENT_LIST_DIR}/IntKey.h
  ${CMAKE_CURRENT_LIST_DIR}/ListCache.h
  ${CMAKE_CURRENT_LIST_DIR}/ListenerList.h
  ${CMAKE_CURRENT_LIST_DIR}/ListUtil.h
  ${CMAKE_CURRENT_LIST_DIR}/NetSendUtil.h
  ${CMAKE_CURRENT_LIST_DIR}/SceneExtensions.h
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Reader.h
  ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourSingle.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiMap.h
  ${CMAKE_CURRENT_LIST_DIR}/ResourceCache.h
  ${CMAKE_CURRENT_LIST_DIR}/SingletonBase.h
  ${CMAKE_CURRENT_LIST_DIR}/SortedKeyList.h)
list(APPEND CLUB_LINK_LIBS platform_engine platform_engine_assets platform_engine_ui platform_engine_media
  platform_tween platform_skeleton platform_video platform_listview platform_java OpenSSL::Crypto ZLIB::ZLIB fmt::fmt
  nlohmann_json::nlohmann_json pugixml::pugixml Threads::Threads)
# The built-in resources this build ships with (the first scene); the launch setting
# "BuiltinResourcesDir" overrides it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FirstScene.cpp PROPERTIES COMPILE_DEFINITIONS
  CLUB_BUILTIN_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/content/sample/builtin")
