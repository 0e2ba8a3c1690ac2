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
  COMMAND "${CLUB_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/text/emoji/generate_emoji_table.py" "${CLUB_EMOJI_DATA_DIR}"
          "${CLUB_EMOJI_TABLE}"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/text/emoji/generate_emoji_table.py" "${CLUB_EMOJI_DATA_DIR}/emoji-data.txt"
          "${CLUB_EMOJI_DATA_DIR}/emoji-sequences.txt" "${CLUB_EMOJI_DATA_DIR}/emoji-zwj-sequences.txt"
  COMMENT "Generating the emoji sequence table"
  VERBATIM)

list(APPEND CLUB_SOURCES
  "${CLUB_EMOJI_TABLE}"
  ${CMAKE_CURRENT_LIST_DIR}/text/EmojiMatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/TextUnescape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/AndroidNativeToolsBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/UnityPluginTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Bezier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/CoreComponentTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/DataPathUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/FpsLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/EnumNameValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/LayerUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/NotchFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/NotchLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/ReflectionTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/ReflectionUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/SceneObjectUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/ScreenAdapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/SoundSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/TextNumbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/ScreenshotTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/SkinnedBoneBinder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time/TickClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/TouchUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/VectorUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/OrvaneNumberConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/AppConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/CameraAdjust.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/ClientEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/ClientEventHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/ClientEventManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/ConfigStreamReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/CoroutineHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crypto/Crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crypto/CryptoUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time/DateTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time/DateTimeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/DeviceNetInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crypto/EndianConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time/EngineClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/CompositeFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/ExactDoubleFormatter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/FailureNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text/FormatUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogClientNoThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogFileWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/UnhandledExceptionHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogUploadRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/LocalDatabaseManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log/LogUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/ManagerContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/ManagerWrapper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/PlatformTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time/TimeSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread/ThreadReaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time/TimeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread/WorkerThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/TypeNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crypto/Md5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread/BlockingQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/log/DebugLog.h
  ${CMAKE_CURRENT_LIST_DIR}/events/Delegate.h
  ${CMAKE_CURRENT_LIST_DIR}/app/IManager.h
  ${CMAKE_CURRENT_LIST_DIR}/scene/BoneHolder.h
  ${CMAKE_CURRENT_LIST_DIR}/app/ClipboardUtil.h
  ${CMAKE_CURRENT_LIST_DIR}/text/EmojiTable.h
  ${CMAKE_CURRENT_LIST_DIR}/scene/EmptyBehaviour.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/IntKey.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/HandlerList.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/ListCache.h
  ${CMAKE_CURRENT_LIST_DIR}/events/SystemDelegates.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/ListenerList.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/ListUtil.h
  ${CMAKE_CURRENT_LIST_DIR}/scene/SceneExtensions.h
  ${CMAKE_CURRENT_LIST_DIR}/text/Utf8Reader.h
  ${CMAKE_CURRENT_LIST_DIR}/app/MonoBehaviourSingle.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/MultiMap.h
  ${CMAKE_CURRENT_LIST_DIR}/app/SingletonBase.h
  ${CMAKE_CURRENT_LIST_DIR}/containers/SortedKeyList.h)
list(APPEND CLUB_LINK_LIBS platform_engine platform_engine_assets platform_engine_ui platform_engine_media
  platform_tween platform_skeleton platform_video platform_listview platform_java OpenSSL::Crypto ZLIB::ZLIB fmt::fmt
  nlohmann_json::nlohmann_json pugixml::pugixml Threads::Threads)
