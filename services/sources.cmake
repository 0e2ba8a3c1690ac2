# Platform services: the Android native bridges over the app's Java side.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AndroidNativeToolsBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UnityPluginTools.cpp)
list(APPEND CLUB_LINK_LIBS platform_java)
# BI events: the run context and sender, and the payload builders.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bi/BIBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bi/BIHelper.cpp)
