# Content update and service configuration: the service manager, the update-control and readme
# documents, the resource file list, the update screen and its dispatcher, the update controller
# and the parts it starts; the file downloaders, archive extraction and the checks of packages.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveExtraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundPackageDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChunkedHttpDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpFileDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalResInstaller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneDLInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrvaneLanguchGameHotUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResVersionWarner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StagedInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateCon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdateUIControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XmlHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipUpdater.cpp)
list(APPEND CLUB_LINK_LIBS pugixml::pugixml platform_engine_assets platform_web platform_archive)
