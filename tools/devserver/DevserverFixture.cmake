# The devserver as a CTest fixture. Include this file (it is included by tools/devserver already;
# folders configured earlier include it by path) and call:
#
#   club_add_devserver_fixture(NAME <fixture> [ARGS <devserver options>...])
#
# It adds the test <fixture>.start (FIXTURES_SETUP: starts a detached devserver that writes its
# ports line to ${CMAKE_CURRENT_BINARY_DIR}/<fixture>.ports.json and ends with ctest) and the test
# <fixture>.stop (FIXTURES_CLEANUP). In the caller's scope it sets
#   <fixture>_PORTS_FILE       the ports file
#   <fixture>_TEST_PROPERTIES  FIXTURES_REQUIRED <fixture> and ENVIRONMENT CLUB_DEVSERVER_PORTS=<ports file>,
#                              ready for set_tests_properties() or club_add_test(... PROPERTIES ...)
# ARGS go after "--config <config/dev-settings.json>", so a later --config replaces it.
include_guard(GLOBAL)

set(CLUB_PYTHON /usr/bin/python3 CACHE INTERNAL "Debian's interpreter, with python3-protobuf and python3-cryptography")
set(CLUB_DEVSERVER "${CMAKE_CURRENT_LIST_DIR}/devserver.py" CACHE INTERNAL "the devserver program")
set(CLUB_DEV_SETTINGS "${CMAKE_CURRENT_LIST_DIR}/../../config/dev-settings.json" CACHE INTERNAL
    "development settings read by the client, the devserver and the content packer")

function(club_add_devserver_fixture)
  cmake_parse_arguments(F "" "NAME" "ARGS" ${ARGN})
  if(NOT F_NAME)
    message(FATAL_ERROR "club_add_devserver_fixture: NAME is required")
  endif()
  set(ports "${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}.ports.json")
  add_test(NAME ${F_NAME}.start
    COMMAND ${CLUB_PYTHON} ${CLUB_DEVSERVER} --background --ports-file ${ports}
            --config ${CLUB_DEV_SETTINGS} ${F_ARGS})
  set_tests_properties(${F_NAME}.start PROPERTIES FIXTURES_SETUP ${F_NAME} TIMEOUT 60
    ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
  add_test(NAME ${F_NAME}.stop COMMAND ${CLUB_PYTHON} ${CLUB_DEVSERVER} --stop ${ports})
  set_tests_properties(${F_NAME}.stop PROPERTIES FIXTURES_CLEANUP ${F_NAME} TIMEOUT 60
    ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
  set(${F_NAME}_PORTS_FILE "${ports}" PARENT_SCOPE)
  set(${F_NAME}_TEST_PROPERTIES FIXTURES_REQUIRED ${F_NAME} ENVIRONMENT "CLUB_DEVSERVER_PORTS=${ports}" PARENT_SCOPE)
endfunction()
