# The panel manager: panels, their Lua behaviours, widget addressing, the UI configuration.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UIConfigManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaBehaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlLuaBehaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextUnescape.cpp)
