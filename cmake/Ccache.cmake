# The compiler cache, with paths taken relative to the source folder and the working folder left
# out of the hash, so that the build trees of one checkout (the two Lua VMs, for one) share what
# they compile alike.
find_program(CLUB_CCACHE ccache)
if(CLUB_CCACHE)
  set(club_ccache_launcher "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=true
      "${CLUB_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${club_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${club_ccache_launcher})
endif()
