#pragma once

#include <lua.hpp>

// The pb Lua modules: protobuf messages as Lua tables, over libprotobuf's descriptors.
// Each opener pushes its module table, stores it in package.loaded ("pb", "pb.io", "pb.conv",
// "pb.buffer", "pb.slice") and returns 1; they may be called directly or through require.
//
// pb
//   load(bytes)               a serialized FileDescriptorSet (protoc --descriptor_set_out
//                             --include_imports); a file loaded again replaces the old one.
//                             true, #bytes + 1 on success; false, message on failure (nothing changes)
//   loadfile(path)            the same, read from a file
//   encode(type, table [, buffer])   the wire bytes as a string, or appended to the buffer
//   decode(type [, bytes [, table]]) a table (into the given one when passed)
//   type(name)                full name, base name, "message" | "enum" | "map"; nothing when unknown
//   types()                   iterator over every type, giving what pb.type gives
//   field(type, name|number)  name, number, type, default text, label [, oneof name, oneof index]
//   fields(type)              iterator over the fields, in declaration order
//   enum(type, name|number)   the number of a name or the name of a number; nothing when unknown
//   defaults(type)            a new table with the defaults of the message's scalar fields
//   clear([type])             forgets every type, or hides one
// Values: 32-bit integers, floats and doubles are numbers; 64-bit integers are the bridge's
// 64-bit values (signed for int64, sint64, sfixed64, unsigned for uint64, fixed64); bools,
// strings and bytes as in Lua; enums decode to their name (a number when unknown) and encode
// from a name or a number; messages are tables; repeated fields are arrays; maps are tables
// (64-bit keys as decimal strings). Proto3 scalars that are absent decode as their zero value.
//
// pb.buffer   new(...), reset(b, ...), len(b) (#b), pack([b,] fmt, ...), result(b [, i, j]), tohex(b [, i,
// j]) pb.slice    new(bytes [, i, j]), unpack(s, fmt, ...), enter(s [, i, j]), leave(s [, n]),
//             level(s), len(s) (#s), result(s [, i, j]), tohex(s [, i, j])
//   Formats: v varint, i int32, j sint32, u uint32, x fixed32, y sfixed32, d 4 raw bytes,
//            I int64, J sint64, U uint64, X fixed64, Y sfixed64, q 8 raw bytes, f float, F double,
//            b bool, s length-delimited bytes, c raw bytes (unpack: count from the arguments),
//            ( ) a length-delimited block (pack); @ position, * seek to, + skip (unpack)
// pb.conv     encode_int32, encode_uint32, encode_sint32, decode_sint32, encode_sint64,
//             decode_sint64, encode_float, decode_float, encode_double, decode_double
// pb.io       read([path]), write(...), dump(path, ...)
extern "C" {
int luaopen_pb(lua_State* L);
int luaopen_pb_io(lua_State* L);
int luaopen_pb_conv(lua_State* L);
int luaopen_pb_buffer(lua_State* L);
int luaopen_pb_slice(lua_State* L);
}
