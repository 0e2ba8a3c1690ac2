# cmake -DIN=<file.lua> -DOUT=<file.cpp> -DNAME=<identifier> -P EmbedLua.cmake
# Writes a C++ source that defines bridge::embedded::<NAME> (a std::string_view of the file's bytes).
file(READ "${IN}" content HEX)
string(LENGTH "${content}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN}; do not edit.\n#include \"platform/bridge/EmbeddedLua.h\"\n\n"
  "namespace bridge::embedded {\nnamespace {\nconst char kData[] = {\n${bytes}'\\0'};\n}  // namespace\n"
  "const std::string_view ${NAME}(kData, ${size});\n}  // namespace bridge::embedded\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
