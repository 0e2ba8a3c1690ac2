/*
 * Keeps the pb data of a Lua state in its registry, under the addresses of static variables.
 * Schemas live in userdata holders whose __gc deletes them, so a replaced schema is freed only
 * once nothing refers to its holder. A new holder is pushed empty, filled by the caller and then
 * passed to MakeCurrent, which attaches its field names. One spare buffer is lent out by
 * PushScratch and handed back by ReturnScratch.
 */
#include "platform/luapb/PbState.h"

#include "platform/luapb/PbBuffer.h"
#include "platform/luapb/PbSchema.h"

namespace luapb {

namespace {

char currentSchemaKey;
char spareBufferKey;
char holderMetaKey;

struct SchemaHolder {
  PbSchema* schema;
};

int CollectHolder(lua_State* L) {
  auto* holder = static_cast<SchemaHolder*>(lua_touserdata(L, 1));
  if (holder != nullptr) {
    delete holder->schema;
    // Cleared so that a second run on this holder deletes null, which does nothing.
    holder->schema = nullptr;
  }
  return 0;
}

void PushHolderMetatable(lua_State* L) {
  lua_pushlightuserdata(L, &holderMetaKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, CollectHolder);
  lua_setfield(L, -2, "__gc");
  lua_pushboolean(L, 0);  // scripts never see holders, but keep their __gc out of reach anyway
  lua_setfield(L, -2, "__metatable");
  lua_pushlightuserdata(L, &holderMetaKey);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

PbSchema** PbState::PushNewHolder(lua_State* L) {
  auto* holder = static_cast<SchemaHolder*>(lua_newuserdata(L, sizeof(SchemaHolder)));
  // Set before the metatable, so __gc never reads an unset pointer.
  holder->schema = nullptr;
  PushHolderMetatable(L);
  lua_setmetatable(L, -2);
  return &holder->schema;
}

const PbSchema& PbState::PushSchema(lua_State* L) {
  lua_pushlightuserdata(L, &currentSchemaKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (auto* holder = static_cast<SchemaHolder*>(lua_touserdata(L, -1));
      holder != nullptr && holder->schema != nullptr)
    return *holder->schema;
  lua_pop(L, 1);
  // The holder exists before the schema is built: if the constructor throws, the holder is
  // collected with a null schema.
  PbSchema** slot = PushNewHolder(L);
  *slot = new PbSchema();
  MakeCurrent(L, lua_gettop(L));
  return **slot;
}

void PbState::PushNames(lua_State* L, int idx) {
  lua_getfenv(L, idx);
}

const PbSchema* PbState::SchemaAt(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_pushlightuserdata(L, &holderMetaKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  // Other userdata is told apart by its metatable, so the cast below happens only for holders.
  const bool isHolder = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return isHolder ? static_cast<SchemaHolder*>(lua_touserdata(L, idx))->schema : nullptr;
}

void PbState::MakeCurrent(lua_State* L, int idx) {
  // The pushes below would shift a relative index.
  if (idx < 0) idx = lua_gettop(L) + idx + 1;
  // The field names as Lua strings, made once, so that decode and encode index them instead of
  // hashing each name at every use. Set before the holder becomes current: a current holder
  // always has its names.
  const PbSchema& schema = *static_cast<SchemaHolder*>(lua_touserdata(L, idx))->schema;
  const int count = static_cast<int>(schema.FieldNameCount());
  lua_createtable(L, count, 0);
  for (int i = 1; i <= count; ++i) {
    const std::string& name = schema.FieldName(i);
    lua_pushlstring(L, name.data(), name.size());
    lua_rawseti(L, -2, i);
  }
  lua_setfenv(L, idx);
  lua_pushlightuserdata(L, &currentSchemaKey);
  lua_pushvalue(L, idx);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

PbBuffer& PbState::PushScratch(lua_State* L) {
  lua_pushlightuserdata(L, &spareBufferKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (PbBuffer* spare = PbBuffer::Test(L, -1)) {
    lua_pushlightuserdata(L, &spareBufferKey);
    lua_pushnil(L);
    lua_rawset(L, LUA_REGISTRYINDEX);  // taken: a nested encode (from a finaliser) makes its own
    return *spare;
  }
  lua_pop(L, 1);
  return *PbBuffer::Push(L);
}

void PbState::ReturnScratch(lua_State* L, int idx) {
  if (idx < 0) idx = lua_gettop(L) + idx + 1;
  // A nested encode may have stored its own buffer meanwhile; this one then replaces it, and the
  // other is left to the collector.
  if (PbBuffer* buffer = PbBuffer::Test(L, idx)) {
    buffer->Clear();
    lua_pushlightuserdata(L, &spareBufferKey);
    lua_pushvalue(L, idx);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

}  // namespace luapb
