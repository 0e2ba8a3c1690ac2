# Configuration data and localisation. The record classes are generated at build time: the schema
# (config/schema/records.json) gives the proto2 contract and the field tables, protoc the C++ classes.
set(CLUB_RECORDS_SCHEMA "${CMAKE_CURRENT_SOURCE_DIR}/config/schema/records.json")
set(CLUB_RECORDS_GENERATOR "${CMAKE_CURRENT_SOURCE_DIR}/config/records/generate_records.py")
set(CLUB_RECORDS_DIR "${CMAKE_BINARY_DIR}/generated/config/records")
# The generated proto, for tests and tools that hand it to protoc.
set(CLUB_RECORDS_PROTO "${CLUB_RECORDS_DIR}/Records.proto")

add_custom_command(
  OUTPUT "${CLUB_RECORDS_PROTO}" "${CLUB_RECORDS_DIR}/RecordTables.cpp"
  COMMAND "${CLUB_PYTHON3}" "${CLUB_RECORDS_GENERATOR}" "${CLUB_RECORDS_SCHEMA}" "${CLUB_RECORDS_DIR}"
  DEPENDS "${CLUB_RECORDS_SCHEMA}" "${CLUB_RECORDS_GENERATOR}"
  COMMENT "Generating the configuration records from the schema"
  VERBATIM)
add_custom_command(
  OUTPUT "${CLUB_RECORDS_DIR}/Records.pb.cc" "${CLUB_RECORDS_DIR}/Records.pb.h"
  COMMAND protobuf::protoc --cpp_out=${CMAKE_BINARY_DIR}/generated -I ${CMAKE_BINARY_DIR}/generated
          config/records/Records.proto
  DEPENDS "${CLUB_RECORDS_PROTO}" protobuf::protoc
  COMMENT "Compiling the configuration records' proto"
  VERBATIM)
# protoc's output is not ours to hold to the project's warnings. Like libprotobuf itself it is built
# without the sanitizers: instrumenting its tables doubles the longest compile of the build.
set_source_files_properties("${CLUB_RECORDS_DIR}/Records.pb.cc" PROPERTIES COMPILE_OPTIONS "-w;-fno-sanitize=all")

list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SerializeUtil.cpp
  "${CLUB_RECORDS_DIR}/Records.pb.cc"
  "${CLUB_RECORDS_DIR}/RecordTables.cpp"
  config/records/RecordCodec.cpp
  config/records/RecordRegistry.cpp
  config/records/RecordText.cpp
  config/records/RecordValues.cpp
  config/records/RecordXml.cpp)
list(APPEND CLUB_LINK_LIBS protobuf::libprotobuf pugixml::pugixml)

# The packed table files, their stores, the configuration manager and the language.
list(APPEND CLUB_SOURCES
  config/ConfigGroupFile.cpp
  config/GroupFileMap.cpp
  config/GroupFileStream.cpp
  config/GameConfigManager.cpp
  config/GroupTypeTable.cpp
  config/IntKeySheet.cpp
  config/UniqueKeyTable.cpp
  config/LanguageManager.cpp
  config/LocalisedComponentTypes.cpp
  config/LocalLangSprite.cpp
  config/OrvaneLocalLangText.cpp
  config/SheetConfigStore.cpp
  config/StringKeySheet.cpp
  config/SystemLanguage.cpp
  config/XmlConfigStore.cpp)
list(APPEND CLUB_LINK_LIBS platform_engine fmt::fmt)
