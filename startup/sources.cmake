# The start-up layer: the classes that wire the subsystems together when the app starts.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppFacade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClubFramework_GameManagerWrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoreStartUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Launcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LauncherGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LuaBinder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneLoadManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptHostStartUp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SubsystemHooks.cpp
)
# The built-in resources this build ships with (the first scene); the launch setting
# "BuiltinResourcesDir" overrides it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/FirstScene.cpp PROPERTIES COMPILE_DEFINITIONS
  CLUB_BUILTIN_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/content/sample/builtin")
