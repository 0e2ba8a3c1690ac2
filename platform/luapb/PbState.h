#pragma once

#include <lua.hpp>

namespace luapb {

class PbBuffer;
class PbSchema;

// The pb modules' state in one Lua state, kept in its registry: the current schema and a spare
// scratch buffer for pb.encode.
class PbState {
 public:
  // Pushes the current schema's holder and returns the schema. The pushed holder keeps the schema
  // alive for the caller even if a finaliser run meanwhile loads or clears types.
  static const PbSchema& PushSchema(lua_State* L);
  // Pushes a new, empty schema holder and returns its slot, for the caller to fill with a schema
  // built afterwards (so that no C++ owner is live while the Lua API allocates).
  static PbSchema** PushNewHolder(lua_State* L);
  // Makes the filled holder at idx the current schema.
  static void MakeCurrent(lua_State* L, int idx);
  // Pushes the field-name table of the current holder at idx (see PbSchema::FieldName).
  static void PushNames(lua_State* L, int idx);
  // The schema in the holder at idx (an upvalue of an iterator, say); null for anything else.
  static const PbSchema* SchemaAt(lua_State* L, int idx);

  // Pushes a scratch buffer: the spare one when it is free, else a new one.
  static PbBuffer& PushScratch(lua_State* L);
  // Empties the scratch buffer at idx and keeps it as the spare one.
  static void ReturnScratch(lua_State* L, int idx);
};

}  // namespace luapb
