// The "pb.conv" module: the integer and floating-point encodings of the wire format, one value at
// a time.

#include "platform/bridge/Int64Value.h"
#include "platform/luapb/LuaPb.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbLua.h"
#include "platform/luapb/PbWire.h"

namespace luapb {

using bridge::Int64Value;

namespace {

// 32-bit values are taken in [-2^31, 2^32) and wrap to the width, so that either reading of the
// same bits is accepted.
std::uint32_t Arg32(lua_State* L, const char* function) {
  return static_cast<std::uint32_t>(ArgSigned(L, 1, function, INT32_MIN, UINT32_MAX));
}

int EncodeInt32(lua_State* L) {
  lua_pushnumber(L, static_cast<std::int32_t>(Arg32(L, "pb.conv.encode_int32")));
  return 1;
}

int EncodeUint32(lua_State* L) {
  lua_pushnumber(L, Arg32(L, "pb.conv.encode_uint32"));
  return 1;
}

int EncodeSint32(lua_State* L) {
  lua_pushnumber(L, wire::ZigZag32(static_cast<std::int32_t>(
                        ArgSigned(L, 1, "pb.conv.encode_sint32", INT32_MIN, INT32_MAX))));
  return 1;
}

int DecodeSint32(lua_State* L) {
  lua_pushnumber(L, wire::UnZigZag32(Arg32(L, "pb.conv.decode_sint32")));
  return 1;
}

int EncodeSint64(lua_State* L) {
  Int64Value::PushUnsigned(L, wire::ZigZag64(ArgSigned(L, 1, "pb.conv.encode_sint64", INT64_MIN, INT64_MAX)));
  return 1;
}

int DecodeSint64(lua_State* L) {
  Int64Value::PushSigned(L, wire::UnZigZag64(ArgBits64(L, 1, "pb.conv.decode_sint64")));
  return 1;
}

int EncodeFloat(lua_State* L) {
  lua_pushnumber(L, wire::FloatBits(static_cast<float>(ArgNumber(L, 1, "pb.conv.encode_float"))));
  return 1;
}

int DecodeFloat(lua_State* L) {
  lua_pushnumber(L, wire::FloatFromBits(Arg32(L, "pb.conv.decode_float")));
  return 1;
}

int EncodeDouble(lua_State* L) {
  Int64Value::PushUnsigned(L, wire::DoubleBits(ArgNumber(L, 1, "pb.conv.encode_double")));
  return 1;
}

int DecodeDouble(lua_State* L) {
  lua_pushnumber(L, wire::DoubleFromBits(ArgBits64(L, 1, "pb.conv.decode_double")));
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"encode_int32", Guarded<EncodeInt32>},
    {"encode_uint32", Guarded<EncodeUint32>},
    {"encode_sint32", Guarded<EncodeSint32>},
    {"decode_sint32", Guarded<DecodeSint32>},
    {"encode_sint64", Guarded<EncodeSint64>},
    {"decode_sint64", Guarded<DecodeSint64>},
    {"encode_float", Guarded<EncodeFloat>},
    {"decode_float", Guarded<DecodeFloat>},
    {"encode_double", Guarded<EncodeDouble>},
    {"decode_double", Guarded<DecodeDouble>},
    {nullptr, nullptr},
};

int OpenConv(lua_State* L) {
  lua_createtable(L, 0, 10);
  for (const luaL_Reg* function = kFunctions; function->name != nullptr; ++function) {
    lua_pushcfunction(L, function->func);
    lua_setfield(L, -2, function->name);
  }
  RegisterLoaded(L, "pb.conv");
  return 1;
}

}  // namespace

}  // namespace luapb

extern "C" int luaopen_pb_conv(lua_State* L) {
  return luapb::RunGuarded(L, luapb::OpenConv);
}
