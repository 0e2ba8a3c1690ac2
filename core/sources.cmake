# The application core: cipher, time and checksum helpers, shared containers.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AtomicFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigStreamReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CryptoUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateTimeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndianConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExactDoubleFormatter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadReaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkerThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockingQueue.h
  ${CMAKE_CURRENT_LIST_DIR}/Delegate.h
  ${CMAKE_CURRENT_LIST_DIR}/ListenerList.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiMap.h
  ${CMAKE_CURRENT_LIST_DIR}/SortedKeyList.h)
list(APPEND CLUB_LINK_LIBS OpenSSL::Crypto ZLIB::ZLIB Threads::Threads)
