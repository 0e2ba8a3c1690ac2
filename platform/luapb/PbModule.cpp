// The "pb" module: loading descriptor sets, encode and decode, and questions about the types.

#include "platform/luapb/LuaPb.h"
#include "platform/luapb/PbBuffer.h"
#include "platform/luapb/PbDecoder.h"
#include "platform/luapb/PbEncoder.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbLua.h"
#include "platform/luapb/PbSchema.h"
#include "platform/luapb/PbState.h"

#include <google/protobuf/descriptor.pb.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace luapb {

namespace gp = google::protobuf;

namespace {

// Size of the stack buffers that pb.load and pb.loadfile pass down for an error message; longer
// text is cut to 1023 bytes plus the terminator.
constexpr std::size_t kErrorSize = 1024;

// The buffer must hold kErrorSize bytes. strncpy writes no terminator when the text fills its
// limit, so the last byte is set by hand.
void CopyError(char* error, const std::string& text) {
  std::strncpy(error, text.c_str(), kErrorSize - 1);
  error[kErrorSize - 1] = '\0';
}

// The schema that loading a descriptor set into current gives, or null with the reason in error.
// Runs no Lua code, so its C++ objects are gone before the caller touches Lua again.
PbSchema* BuildSchema(const PbSchema& current, const char* function, const char* data, std::size_t size,
                      char* error) {
  try {
    // ParseFromArray takes an int, so the size has to be checked before the cast below narrows it.
    if (size > static_cast<std::size_t>(INT_MAX)) throw PbError("descriptor set too large");
    gp::FileDescriptorSet set;
    if (!set.ParseFromArray(data, static_cast<int>(size)))
      throw PbError("not a valid serialized FileDescriptorSet");
    // WithFiles leaves the current schema as it is and returns a new one. The caller owns the
    // released pointer and stores it in a holder made beforehand.
    return current.WithFiles(set).release();
  } catch (const PbError& e) {
    CopyError(error, std::string(function) + ": " + e.what());
    return nullptr;
  }
}

PbSchema* BuildSchemaFromFile(const PbSchema& current, const char* path, std::size_t& size, char* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CopyError(error, std::string("pb.loadfile: cannot open '") + path + "': " + std::strerror(errno));
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    CopyError(error, std::string("pb.loadfile: cannot read '") + path + "'");
    return nullptr;
  }
  // Set only once the file is fully read; the caller needs it for the number that a successful
  // load returns.
  size = bytes.size();
  return BuildSchema(current, "pb.loadfile", bytes.data(), bytes.size(), error);
}

// Pushes the result of a load: true, size + 1 with the new schema current, or false, message.
int FinishLoad(lua_State* L, PbSchema** slot, std::size_t size, const char* error) {
  // An empty slot is the only sign of failure, and error is read only then, because a successful
  // build never writes to it. The schema that was current stays current.
  if (*slot == nullptr) {
    lua_pushboolean(L, 0);
    lua_pushstring(L, error);
    return 2;
  }
  // The new holder must still be on top of the stack here, since it is passed as index -1.
  PbState::MakeCurrent(L, -1);
  lua_pushboolean(L, 1);
  // A set of 120 bytes returns 121, and an empty one, which parses as a set without files, returns
  // 1.
  lua_pushnumber(L, static_cast<lua_Number>(size) + 1);
  return 2;
}

// Every body checks its arguments, then sets the stack to their count before pushing anything, so
// that an absent argument reads as nil and never as something the body pushed.

int Load(lua_State* L) {
  // The bytes are not copied: they belong to argument 1, which lua_settop keeps on the stack
  // during the build. The holder is pushed before the schema is built, so the new object has a
  // place to go at once and no Lua allocation can fail between the two.
  const Bytes bytes = ArgBytes(L, 1, "pb.load");
  lua_settop(L, 1);
  const PbSchema& current = PbState::PushSchema(L);
  PbSchema** slot = PbState::PushNewHolder(L);
  char error[kErrorSize];
  *slot = BuildSchema(current, "pb.load", bytes.data, bytes.size, error);
  return FinishLoad(L, slot, bytes.size, error);
}

int LoadFile(lua_State* L) {
  const char* path = ArgPath(L, 1, "pb.loadfile");
  lua_settop(L, 1);
  const PbSchema& current = PbState::PushSchema(L);
  PbSchema** slot = PbState::PushNewHolder(L);
  char error[kErrorSize];
  std::size_t size = 0;
  *slot = BuildSchemaFromFile(current, path, size, error);
  return FinishLoad(L, slot, size, error);
}

// The view points into the Lua string at idx, so it is valid only while that string stays
// reachable. The bodies keep it at index 1.
std::string_view ArgTypeName(lua_State* L, int idx, const char* function) {
  const Bytes name = ArgString(L, idx, function);
  return std::string_view(name.data, name.size);
}

// For functions that can't go on without a message type: an unknown, cleared or enum name throws,
// while a map entry type is accepted because it has a plan. The error names argument 1, so callers
// must take the type name first.
const MessagePlan& FindMessage(const PbSchema& schema, std::string_view name, const char* function) {
  const TypeEntry* entry = schema.Find(name);
  if (entry == nullptr) ThrowArgError(function, 1, "type '" + std::string(name) + "' not found");
  if (entry->message == nullptr)
    ThrowArgError(function, 1, "type '" + std::string(name) + "' is not a message");
  return *entry->message;
}

// With a pb.buffer as third argument the message is appended to it and the same buffer is
// returned; with nil or nothing there, the result is a new Lua string.
int Encode(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.encode");
  if (!lua_istable(L, 2)) ThrowTypeError(L, "pb.encode", 2, "table");
  PbBuffer* target = PbBuffer::Test(L, 3);
  if (target == nullptr && !lua_isnoneornil(L, 3)) ThrowTypeError(L, "pb.encode", 3, "pb.buffer");
  lua_settop(L, 3);
  const MessagePlan& plan = FindMessage(PbState::PushSchema(L), name, "pb.encode");
  // The stack is now fixed: 1 name, 2 table, 3 buffer or nil, 4 schema holder, 5 field names.
  // PushNames takes the index of the holder, and the encoder reads the names at 5.
  PbState::PushNames(L, 4);
  const int names = 5;
  if (target != nullptr) {
    // A buffer that held 10 bytes before a failed encode is cut back to those 10, and the error is
    // then passed on.
    const std::size_t before = target->Size();
    try {
      PbEncoder(L, names, *target).Encode(plan, 2);
    } catch (...) {  // a failed encode leaves the buffer as it was
      target->Truncate(before);
      throw;
    }
    lua_pushvalue(L, 3);
    return 1;
  }
  PbBuffer& scratch = PbState::PushScratch(L);
  const int scratchIdx = lua_gettop(L);
  PbEncoder(L, names, scratch).Encode(plan, 2);
  // lua_pushlstring copies the bytes, so the scratch buffer can be given back only after this
  // call.
  lua_pushlstring(L, scratch.Data(), scratch.Size());
  PbState::ReturnScratch(L, scratchIdx);
  return 1;
}

int Decode(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.decode");
  // A nil or absent second argument counts as an empty message, not as an error.
  const Bytes bytes = ArgBytes(L, 2, "pb.decode", true);
  if (!lua_istable(L, 3) && !lua_isnoneornil(L, 3)) ThrowTypeError(L, "pb.decode", 3, "table");
  lua_settop(L, 3);
  const MessagePlan& plan = FindMessage(PbState::PushSchema(L), name, "pb.decode");
  PbState::PushNames(L, 4);
  // Decoding fills the caller's table if there is one, otherwise a new one, left on top of the
  // stack as the result. The size hint for a new table stops at 64, so a type with 500 fields
  // doesn't reserve 500 slots for each message.
  if (lua_istable(L, 3))
    lua_pushvalue(L, 3);
  else
    lua_createtable(L, 0, static_cast<int>(plan.fields.size() < 64 ? plan.fields.size() : 64));
  PbDecoder(L, 5, bytes.data, bytes.size).Decode(plan);
  return 1;
}

int PushType(lua_State* L, const TypeEntry& entry) {
  lua_pushlstring(L, entry.fullName.data(), entry.fullName.size());
  lua_pushlstring(L, entry.baseName.data(), entry.baseName.size());
  lua_pushstring(L, entry.KindName());
  return 3;
}

int Type(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.type");
  lua_settop(L, 1);
  const TypeEntry* entry = PbState::PushSchema(L).Find(name);
  // An unknown or cleared type gives no results at all, where pb.encode and pb.decode would raise
  // an error.
  return entry == nullptr ? 0 : PushType(L, *entry);
}

// Iterator state in upvalues: the schema holder (keeping the schema alive) and the next index.
int NextType(lua_State* L) {
  const PbSchema* schema = PbState::SchemaAt(L, lua_upvalueindex(1));
  if (schema == nullptr) return 0;
  auto index = static_cast<std::size_t>(lua_tonumber(L, lua_upvalueindex(2)));
  // TypeAt gives null for a cleared type, so the loop steps over it. If index 3 is cleared, the
  // call that starts at 3 returns type 4 and stores 5. When the loop runs out, entry is still null
  // and the iteration ends.
  const TypeEntry* entry = nullptr;
  while (index < schema->TypeCount() && (entry = schema->TypeAt(index)) == nullptr) ++index;
  if (entry == nullptr) return 0;
  lua_pushnumber(L, static_cast<lua_Number>(index + 1));
  lua_replace(L, lua_upvalueindex(2));
  return PushType(L, *entry);
}

// The closure keeps the schema that was current at this call. Loading or clearing inside the loop
// makes another schema current and doesn't disturb the iteration.
int Types(lua_State* L) {
  lua_settop(L, 0);
  PbState::PushSchema(L);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, NextType, 2);
  return 1;
}

int PushField(lua_State* L, const FieldPlan& field) {
  lua_pushlstring(L, field.name.data(), field.name.size());
  lua_pushnumber(L, field.number);
  lua_pushlstring(L, field.typeName.data(), field.typeName.size());
  if (field.defaultText)
    lua_pushlstring(L, field.defaultText->data(), field.defaultText->size());
  else
    lua_pushnil(L);
  lua_pushstring(L, field.Label());
  // Fields outside a oneof give five results, the others seven. A proto3 optional field gives
  // five, because its synthetic oneof isn't recorded in the plan.
  if (field.oneof < 0) return 5;
  const std::string& oneof = field.descriptor->real_containing_oneof()->name();
  lua_pushlstring(L, oneof.data(), oneof.size());
  lua_pushnumber(L, field.oneof);
  return 7;
}

int Field(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.field");
  // lua_type is compared directly because lua_isstring also accepts numbers, and here the two
  // kinds select different lookups.
  if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER)
    ThrowTypeError(L, "pb.field", 2, "string or number");
  lua_settop(L, 2);
  const MessagePlan* plan = PbState::PushSchema(L).FindMessage(name);
  const FieldPlan* field = nullptr;
  if (lua_type(L, 2) == LUA_TSTRING) {
    const Bytes fieldName = ArgString(L, 2, "pb.field");
    if (plan != nullptr) field = plan->FindByName(std::string_view(fieldName.data, fieldName.size));
  } else if (lua_type(L, 2) == LUA_TNUMBER) {
    const double number = lua_tonumber(L, 2);
    // The range is tested before the cast, since converting NaN or an out-of-range double to an
    // integer is undefined. NaN fails both comparisons.
    if (plan != nullptr && number >= 1 && number <= static_cast<double>(UINT32_MAX))
      field = plan->Find(static_cast<std::uint64_t>(number));
    // Drops fractions: 2.5 is cut to 2 and may find field 2, but 2 differs from 2.5, so nothing is
    // returned.
    if (field != nullptr && field->number != number) field = nullptr;
  }
  return field == nullptr ? 0 : PushField(L, *field);
}

int NextField(lua_State* L) {
  const auto* plan = static_cast<const MessagePlan*>(lua_touserdata(L, lua_upvalueindex(2)));
  const auto index = static_cast<std::size_t>(lua_tonumber(L, lua_upvalueindex(3)));
  // A null plan comes from pb.fields with an unknown type or an enum; the loop then simply has no
  // rounds.
  if (plan == nullptr || index >= plan->declared.size()) return 0;
  lua_pushnumber(L, static_cast<lua_Number>(index + 1));
  lua_replace(L, lua_upvalueindex(3));
  // Goes through declared because fields is sorted by number, while the iteration follows
  // declaration order.
  return PushField(L, plan->fields[plan->declared[index]]);
}

int Fields(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.fields");
  lua_settop(L, 1);
  const MessagePlan* plan = PbState::PushSchema(L).FindMessage(name);  // the holder stays as upvalue 1
  // The plan is a bare pointer into the schema, valid because the holder travels with it as
  // upvalue 1. Lua takes only a non-const pointer; NextField casts it back to const.
  lua_pushlightuserdata(L, const_cast<MessagePlan*>(plan));
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, NextField, 3);
  return 1;
}

// Translates a value name to its number or a number to its name. An unknown type, a type that
// isn't an enum and an unknown value all give no results.
int Enum(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.enum");
  if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER)
    ThrowTypeError(L, "pb.enum", 2, "string or number");
  lua_settop(L, 2);
  const TypeEntry* entry = PbState::PushSchema(L).Find(name);
  const gp::EnumDescriptor* type = entry == nullptr ? nullptr : entry->enumType;
  if (lua_type(L, 2) == LUA_TSTRING) {
    const Bytes valueName = ArgString(L, 2, "pb.enum");
    const gp::EnumValueDescriptor* value =
        type == nullptr ? nullptr : type->FindValueByName(std::string(valueName.data, valueName.size));
    if (value == nullptr) return 0;
    lua_pushnumber(L, value->number());
    return 1;
  }
  const double number = lua_tonumber(L, 2);
  // Written as a negated range so that NaN is refused too. The cast comes after it, and a fraction
  // such as 1.5 fails because it truncates to 1.
  if (type == nullptr || !(number >= INT32_MIN && number <= INT32_MAX) ||
      static_cast<std::int32_t>(number) != number)
    return 0;
  // When several names share a number, protobuf returns the one defined first.
  const gp::EnumValueDescriptor* value = type->FindValueByNumber(static_cast<std::int32_t>(number));
  if (value == nullptr) return 0;
  lua_pushlstring(L, value->name().data(), value->name().size());
  return 1;
}

int Defaults(lua_State* L) {
  const std::string_view name = ArgTypeName(L, 1, "pb.defaults");
  lua_settop(L, 1);
  const MessagePlan& plan = FindMessage(PbState::PushSchema(L), name, "pb.defaults");
  lua_newtable(L);
  for (const FieldPlan& field : plan.fields) {
    // Keeps singular non-message fields that read as some value when absent: a plain proto3
    // scalar, or a field with an explicit default. A proto3 optional field without a default is
    // left out.
    if (field.repeated || field.message != nullptr || !(field.implicitPresence || field.defaultText))
      continue;
    lua_pushlstring(L, field.name.data(), field.name.size());
    PbDecoder::PushDefault(L, field);
    lua_rawset(L, -3);
  }
  return 1;
}

// Without a name an empty schema becomes current; with one, a schema that hides just that type. An
// unknown name changes nothing and raises no error.
int Clear(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_settop(L, 0);
    PbSchema** slot = PbState::PushNewHolder(L);
    *slot = new PbSchema();
    PbState::MakeCurrent(L, -1);
    return 0;
  }
  const std::string_view name = ArgTypeName(L, 1, "pb.clear");
  lua_settop(L, 1);
  const PbSchema& current = PbState::PushSchema(L);
  PbSchema** slot = PbState::PushNewHolder(L);
  *slot = current.WithoutType(name).release();
  PbState::MakeCurrent(L, -1);
  return 0;
}

// Guarded wraps each body so that a thrown PbError reaches Lua as an error. The null pair ends the
// loop in OpenPb and must stay last.
const luaL_Reg kFunctions[] = {
    {"load", Guarded<Load>},         {"loadfile", Guarded<LoadFile>}, {"encode", Guarded<Encode>},
    {"decode", Guarded<Decode>},     {"type", Guarded<Type>},         {"types", Guarded<Types>},
    {"field", Guarded<Field>},       {"fields", Guarded<Fields>},     {"enum", Guarded<Enum>},
    {"defaults", Guarded<Defaults>}, {"clear", Guarded<Clear>},       {nullptr, nullptr},
};

int OpenPb(lua_State* L) {
  PbState::PushSchema(L);
  lua_pop(L, 1);
  lua_createtable(L, 0, static_cast<int>(std::size(kFunctions)));
  for (const luaL_Reg* function = kFunctions; function->name != nullptr; ++function) {
    lua_pushcfunction(L, function->func);
    lua_setfield(L, -2, function->name);
  }
  RegisterLoaded(L, "pb");
  return 1;
}

}  // namespace

}  // namespace luapb

// Lua's require looks for this exact C symbol, so the name and the extern "C" linkage must stay.
extern "C" int luaopen_pb(lua_State* L) {
  return luapb::RunGuarded(L, luapb::OpenPb);
}
