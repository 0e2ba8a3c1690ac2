# The panel manager: panels, their Lua behaviours, widget addressing, the UI configuration.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UIConfigManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaBehaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlLuaBehaviour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneUIGameObjectHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WidgetAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerTweens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerTransforms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelManagerPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimatorStatePlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimationClipPlayer.cpp)
