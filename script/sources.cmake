# The script host: the Lua manager and its start-up, the script loader, the call adapter and the
# changed script globals.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CsToLuaCaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaBundleLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaCodeBundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaHotfixSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneApplicationTablePause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaCallAdapter.h)
list(APPEND CLUB_LINK_LIBS platform_bridge platform_luapb platform_web)
