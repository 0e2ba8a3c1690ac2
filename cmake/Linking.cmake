# Every test, tool and benchmark links the whole static system library. Position-dependent executables
# drop the dynamic relocations of that code, and compressed debug sections keep the symbols for
# sanitizer reports: together they halve the disk a build takes, which matters with a few build trees
# side by side. Not keeping every input's symbol tables in memory cuts a sanitizer link's peak by a
# third, which lets the many test executables link side by side on a machine of modest memory.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-no-pie LINKER:--compress-debug-sections=zlib LINKER:--no-keep-memory)
endif()
