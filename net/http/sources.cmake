# The HTTP clients: the engine-based accessor of scripts and the content update, the channel-based
# framework with its threaded and engine-based managers, the Brenzo protobuf client and the
# account-service JSON helper.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BrenzoChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrenzoHttpManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrenzoTrafficLogFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrenzoRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrenzoResponse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BrenzoSessionFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpAccessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpAccessorManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpChannelRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpErrorCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpResponse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrafficLogFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoThreadHttpManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadedHttpManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YQFileUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YQJsonUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpFactories.h
  ${CMAKE_CURRENT_LIST_DIR}/HttpTask.h
  ${CMAKE_CURRENT_LIST_DIR}/IHttpManager.h
  ${CMAKE_CURRENT_LIST_DIR}/HttpManagerBase.h)
list(APPEND CLUB_LINK_LIBS platform_engine platform_web OpenSSL::Crypto nlohmann_json::nlohmann_json)
