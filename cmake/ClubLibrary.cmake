# The system's own folders build one library, `club` (see DESIGN.md: calls run both ways between
# subsystems, so one library keeps the linker out of the way). Each folder lists its sources in a
# `sources.cmake` that appends to CLUB_SOURCES; `club_link.cmake` files may add link dependencies.
set(CLUB_SYSTEM_DIRS core script assets panels net update config ui services bindings startup)
set(CLUB_SOURCES "")
set(CLUB_LINK_LIBS "")
foreach(dir IN LISTS CLUB_SYSTEM_DIRS)
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/sources.cmake")
    include("${CMAKE_CURRENT_SOURCE_DIR}/${dir}/sources.cmake")
  endif()
endforeach()
if(CLUB_SOURCES)
  add_library(club STATIC ${CLUB_SOURCES})
  target_include_directories(club PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/generated")
  target_link_libraries(club PUBLIC ${CLUB_LINK_LIBS} PRIVATE club_warnings)
endif()
