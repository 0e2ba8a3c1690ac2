# Every header of the tree compiles on its own: one generated translation unit per header, holding
# only its include, built with the project's flags and warnings (so the compiler cache serves them)
# into the object library `club_header_check`, part of every build. A header that leans on what its
# includer happened to include first fails the build with the header's own name.
set(CLUB_HEADER_CHECK_ROOTS platform core script assets panels net update config ui services bindings startup app tools)
if(CLUB_BUILD_TESTS)
  list(APPEND CLUB_HEADER_CHECK_ROOTS tests)
endif()
if(CLUB_BUILD_BENCH)
  list(APPEND CLUB_HEADER_CHECK_ROOTS bench)
endif()

set(header_check_units "")
foreach(root IN LISTS CLUB_HEADER_CHECK_ROOTS)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
       "${PROJECT_SOURCE_DIR}/${root}/*.h" "${PROJECT_SOURCE_DIR}/${root}/*.hpp")
  foreach(header IN LISTS headers)
    set(unit "${PROJECT_BINARY_DIR}/header_check/${header}.cpp")
    # Written only when its text changes, so that a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT "${unit}" CONTENT "#include \"${header}\"\n" @ONLY)
    list(APPEND header_check_units "${unit}")
  endforeach()
endforeach()

add_library(club_header_check OBJECT ${header_check_units})
target_include_directories(club_header_check PRIVATE "${PROJECT_SOURCE_DIR}")
# What the headers' own code links: the system library (and through it the platform), the test
# helpers and frameworks for the tests' headers, the benchmark library for the benchmarks' headers.
target_link_libraries(club_header_check PRIVATE club club_warnings)
if(CLUB_BUILD_TESTS)
  target_link_libraries(club_header_check PRIVATE club_test_support GTest::gtest GTest::gmock)
endif()
if(CLUB_BUILD_BENCH)
  target_link_libraries(club_header_check PRIVATE benchmark::benchmark)
endif()
