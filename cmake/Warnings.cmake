# Warnings are errors for the project's own targets (outside headers are included as system headers).
add_library(club_warnings INTERFACE)
target_compile_options(club_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wno-missing-field-initializers)
