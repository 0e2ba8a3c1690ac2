# club_add_test(NAME <target> LABEL <label>... SOURCES ... LIBS ... [PROPERTIES <test property> <value> ...])
# One GoogleTest executable; every test case becomes a ctest test carrying the label (and the
# PROPERTIES, e.g. a devserver fixture's FIXTURES_REQUIRED and ENVIRONMENT).
include(GoogleTest)
# Every test target whose labels include "lua" joins this target, so the second VM's build
# (preset dev-lua51) builds only what runs scripts.
add_custom_target(club_lua_tests)
function(club_add_test)
  cmake_parse_arguments(T "" "NAME" "LABEL;SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} club_test_support GTest::gtest GTest::gmock GTest::gtest_main club_warnings)
  # gtest_discover_tests splits a list-valued property, so only the first label goes through it; a
  # script run after the discovered tests are read sets the whole list (LABEL lua config).
  list(GET T_LABEL 0 first_label)
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS "${first_label}" ${T_PROPERTIES}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
  list(LENGTH T_LABEL label_count)
  if(label_count GREATER 1)
    set(labels_script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_labels.cmake")
    file(WRITE "${labels_script}"
      "foreach(test IN LISTS ${T_NAME}_TESTS)\n  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${T_LABEL}\")\nendforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_script}")
  endif()
  if("lua" IN_LIST T_LABEL)
    add_dependencies(club_lua_tests ${T_NAME})
  endif()
endfunction()

# club_add_bench(NAME <target> SOURCES ... LIBS ...)
# In an unsanitized build every benchmark program is also a test labelled "bench" that runs each
# benchmark once for a moment, so that none can rot unseen (`ctest --preset release-bench`), and
# checks the ratio counters of that run against bench/ratio_ceilings.txt (bench/ratio_guard.py).
function(club_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main club_warnings)
  if(CLUB_BUILD_TESTS AND NOT CLUB_SANITIZE)
    add_test(NAME bench.${B_NAME}
             COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/bench/ratio_guard.py"
                     --ceilings "${PROJECT_SOURCE_DIR}/bench/ratio_ceilings.txt" --program ${B_NAME}
                     --run $<TARGET_FILE:${B_NAME}> --min-time 0.01
                     --out "${CMAKE_CURRENT_BINARY_DIR}/${B_NAME}.json"
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(bench.${B_NAME} PROPERTIES LABELS bench)
  endif()
endfunction()
