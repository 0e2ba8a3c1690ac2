# Content update: the file downloaders, archive extraction and the checks of downloaded packages.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ArchiveExtraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundPackageDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChunkedHttpDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpFileDownloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PackageFiles.cpp)
list(APPEND CLUB_LINK_LIBS platform_web platform_archive)
