/*
 * Turns a Lua table into protobuf bytes by walking the plan rather than the table. Message looks
 * up each planned field, Field sends it to Map, Repeated, Nested or the Read and Write pair, and
 * Nested calls Message again. Read checks a value into a Scalar before Write appends it. A wrong
 * value travels up as a FieldError that gains a path part at each level, until Encode turns it
 * into a PbError. Bytes go straight into the shared buffer, so after a throw it may hold part of a
 * message.
 */
#include "platform/luapb/PbEncoder.h"

#include "platform/luapb/PbBuffer.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbLua.h"
#include "platform/luapb/PbWire.h"

#include <cstring>

namespace luapb {

namespace gp = google::protobuf;
using bridge::Int64Value;

namespace {

// A wrong value somewhere below the root: the path grows as the error travels up.
struct FieldError {
  // Empty until the first enclosing level adds its part, then grows from the right.
  std::string path;
  std::string type;
  std::string detail;
};

// path is relative to the message being written; each enclosing level puts its own part in front
[[noreturn]] void ThrowField(const FieldPlan& field, std::string detail) {
  throw FieldError{"", field.typeName, std::move(detail)};
}

// Joins with a dot, except before an index. For a bad name in the second item, "name" becomes
// "[2].name" and then "items[2].name".
void Prefix(FieldError& e, const std::string& part) {
  if (e.path.empty())
    e.path = part;
  else
    e.path = part + (e.path.front() == '[' ? "" : ".") + e.path;
}

std::string Expected(lua_State* L, const char* what, int idx) {
  return std::string(what) + " expected, got " + LuaTypeName(L, idx);
}

}  // namespace

void PbEncoder::Encode(const MessagePlan& plan, int idx) {
  try {
    Message(plan, idx);
  } catch (const FieldError& e) {
    // FieldError is not a std::exception and RunGuarded catches only those, so it must not get
    // past this point.
    throw PbError("pb.encode: field '" + e.path + "' (" + e.type + "): " + e.detail);
  }
}

// table has to be an absolute index, because the pushes below would shift a relative one.
void PbEncoder::Message(const MessagePlan& plan, int table) {
  // Counts the messages open at once: level 100 still passes, level 101 throws.
  if (++depth_ > kMaxDepth)
    throw PbError("pb.encode: message nesting too deep (does a table contain itself?)");
  // Each level keeps its field value on the stack while deeper ones run, and a map adds a key, a
  // value and a key copy, so every level asks for its own room.
  if (!lua_checkstack(L_, 8)) throw PbError("pb.encode: Lua stack exhausted");
  for (const FieldPlan& field : plan.fields) {
    PushName(field);
    // Swaps the name for the table's value. Nil means the field is absent and nothing is written
    // for it.
    lua_rawget(L_, table);
    if (!lua_isnil(L_, -1)) {
      try {
        Field(field, lua_gettop(L_));
      } catch (FieldError& e) {
        Prefix(e, field.name);
        throw;
      }
    }
    lua_pop(L_, 1);
  }
  --depth_;
}

// A map field also carries a message plan, that of its entry, so maps must be picked out before
// the message branch.
void PbEncoder::Field(const FieldPlan& field, int value) {
  if (field.map) return Map(field, value);
  if (field.repeated) return Repeated(field, value);
  if (field.message != nullptr) {
    if (!lua_istable(L_, value)) throw FieldError{"", field.typeName, Expected(L_, "table", value)};
    return Nested(field, value);
  }
  const Scalar scalar = Read(field, value);
  // Only fields with implicit presence drop a zero; for the others a reader can tell a zero that
  // was set from a field that was not. The value has passed Read by now, so a wrong type throws
  // either way.
  if (field.implicitPresence && IsZero(field, scalar)) return;
  out_.AppendTag(field.number, field.wireType);
  Write(field, scalar);
}

void PbEncoder::Nested(const FieldPlan& field, int table) {
  // A group is closed by an end tag with the same number and so needs no length.
  if (field.wireType == WireType::StartGroup) {
    out_.AppendTag(field.number, WireType::StartGroup);
    Message(*field.message, table);
    out_.AppendTag(field.number, WireType::EndGroup);
    return;
  }
  out_.AppendTag(field.number, WireType::Bytes);
  // The length is known only once the body is written, so its start is marked and the length put
  // in front afterwards. Field 2 holding an int32 field 1 of 5 has the body 08 05 and comes out as
  // 12 02 08 05.
  const std::size_t mark = out_.Size();
  Message(*field.message, table);
  out_.PrefixLength(mark);
}

void PbEncoder::Repeated(const FieldPlan& field, int list) {
  if (!lua_istable(L_, list)) throw FieldError{"", field.typeName, Expected(L_, "table", list)};
  // A nil within this length is not skipped: it fails the type check below and is reported with
  // its index.
  const auto count = static_cast<int>(lua_objlen(L_, list));
  if (count == 0) return;
  std::size_t mark = 0;
  // Packed elements share one tag and one length: the int32 values 1, 2 and 300 give the four byte
  // body 01 02 ac 02.
  if (field.packed) {
    out_.AppendTag(field.number, WireType::Bytes);
    mark = out_.Size();
  }
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L_, list, i);
    const int element = lua_gettop(L_);
    try {
      if (field.message != nullptr) {
        if (!lua_istable(L_, element)) throw FieldError{"", field.typeName, Expected(L_, "table", element)};
        Nested(field, element);
      } else {
        // Zeros are written here too, since leaving one out would shift the elements after it.
        const Scalar scalar = Read(field, element);
        if (!field.packed) out_.AppendTag(field.number, field.wireType);
        Write(field, scalar);
      }
    } catch (FieldError& e) {
      Prefix(e, "[" + std::to_string(i) + "]");
      throw;
    }
    // Popped only after Write, because a string Scalar points into the Lua string held in this
    // slot.
    lua_pop(L_, 1);
  }
  if (field.packed) out_.PrefixLength(mark);
}

void PbEncoder::Map(const FieldPlan& field, int map) {
  if (!lua_istable(L_, map)) throw FieldError{"", field.typeName, Expected(L_, "table", map)};
  // Relies on the entry plan listing the key first and the value second, to match the tags 1 and 2
  // written below.
  const FieldPlan& keyField = field.message->fields[0];
  const FieldPlan& valueField = field.message->fields[1];
  lua_pushnil(L_);
  // Entries follow the order of lua_next, which Lua leaves undefined, so equal maps can give
  // different bytes.
  while (lua_next(L_, map) != 0) {
    const int value = lua_gettop(L_);
    lua_pushvalue(L_, value - 1);  // a copy: reading may turn a number key into a string
    const int key = value + 1;
    // Each entry is a small message under the field's own tag, with its key and value written even
    // when they are zero.
    out_.AppendTag(field.number, WireType::Bytes);
    const std::size_t mark = out_.Size();
    const char* part = "key";
    try {
      const Scalar keyScalar = Read(keyField, key);
      out_.AppendTag(1, keyField.wireType);
      Write(keyField, keyScalar);
      part = "value";
      if (valueField.message != nullptr) {
        if (!lua_istable(L_, value)) throw FieldError{"", valueField.typeName, Expected(L_, "table", value)};
        Nested(valueField, value);
      } else {
        const Scalar valueScalar = Read(valueField, value);
        out_.AppendTag(2, valueField.wireType);
        Write(valueField, valueScalar);
      }
    } catch (FieldError& e) {  // "scores.key", "scores.value.name": the entry's own field names
      Prefix(e, part);
      throw;
    }
    out_.PrefixLength(mark);
    // Drops the key copy and the value. The original key stays on top, where lua_next needs it for
    // the next step.
    lua_pop(L_, 2);
  }
}

// Fills only the Scalar members that suit the field's type. For text it points into the Lua string
// at idx, so the result must be used before that slot is popped.
PbEncoder::Scalar PbEncoder::Read(const FieldPlan& field, int idx) const {
  Scalar scalar;
  auto readSigned = [&](std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    Int64Value::ReadStatus status = ReadSigned(L_, idx, v);
    // ReadSigned knows only the 64-bit range, so the narrower limit is applied here: 3000000000 is
    // read without trouble but fails for an int32.
    if (status == Int64Value::ReadStatus::Ok && (v < min || v > max))
      status = Int64Value::ReadStatus::OutOfRange;
    if (status != Int64Value::ReadStatus::Ok) ThrowField(field, ReadStatusText(L_, idx, status));
    // The sign is kept across all 64 bits, so an int32 of -1 has every bit set and takes a ten
    // byte varint.
    scalar.bits = static_cast<std::uint64_t>(v);
  };
  auto readUnsigned = [&](std::uint64_t max) {
    std::uint64_t v = 0;
    Int64Value::ReadStatus status = ReadUnsigned(L_, idx, v);
    if (status == Int64Value::ReadStatus::Ok && v > max) status = Int64Value::ReadStatus::OutOfRange;
    if (status != Int64Value::ReadStatus::Ok) ThrowField(field, ReadStatusText(L_, idx, status));
    scalar.bits = v;
  };
  switch (field.type) {
    case gp::FieldDescriptor::TYPE_INT32:
    case gp::FieldDescriptor::TYPE_SINT32:
    case gp::FieldDescriptor::TYPE_SFIXED32:
      readSigned(INT32_MIN, INT32_MAX);
      break;
    case gp::FieldDescriptor::TYPE_UINT32:
    case gp::FieldDescriptor::TYPE_FIXED32:
      readUnsigned(UINT32_MAX);
      break;
    case gp::FieldDescriptor::TYPE_INT64:
    case gp::FieldDescriptor::TYPE_SINT64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
      readSigned(INT64_MIN, INT64_MAX);
      break;
    case gp::FieldDescriptor::TYPE_UINT64:
    case gp::FieldDescriptor::TYPE_FIXED64:
      readUnsigned(UINT64_MAX);
      break;
    case gp::FieldDescriptor::TYPE_ENUM:
      // A string is taken as a name even if it looks like a number, so "1" is looked up and not
      // read as 1. A real number only has to fit an int32; the enum need not declare it.
      if (lua_type(L_, idx) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* name = lua_tolstring(L_, idx, &length);
        const gp::EnumValueDescriptor* value = field.enumType->FindValueByName(std::string(name, length));
        if (value == nullptr) ThrowField(field, "unknown enum name '" + std::string(name, length) + "'");
        scalar.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value->number()));
      } else {
        readSigned(INT32_MIN, INT32_MAX);
      }
      break;
    case gp::FieldDescriptor::TYPE_BOOL:
      if (lua_type(L_, idx) != LUA_TBOOLEAN) ThrowField(field, Expected(L_, "boolean", idx));
      scalar.bits = lua_toboolean(L_, idx) ? 1 : 0;
      break;
    case gp::FieldDescriptor::TYPE_FLOAT:
    case gp::FieldDescriptor::TYPE_DOUBLE:
      // Numeric text and 64-bit integer objects are accepted too, though integers beyond 2^53 may
      // be rounded.
      if (lua_type(L_, idx) == LUA_TNUMBER || (lua_type(L_, idx) == LUA_TSTRING && lua_isnumber(L_, idx)))
        scalar.number = lua_tonumber(L_, idx);
      else if (const auto value = Int64Value::Get(L_, idx))
        scalar.number =
            value->IsUnsigned() ? static_cast<double>(value->Bits()) : static_cast<double>(value->AsSigned());
      else
        ThrowField(field, Expected(L_, "number", idx));
      break;
    case gp::FieldDescriptor::TYPE_STRING:
    case gp::FieldDescriptor::TYPE_BYTES:
      if (lua_type(L_, idx) != LUA_TSTRING && lua_type(L_, idx) != LUA_TNUMBER)
        ThrowField(field, Expected(L_, "string", idx));
      scalar.text = lua_tolstring(L_, idx, &scalar.length);
      break;
    default:
      ThrowField(field, "unexpected field type");
  }
  return scalar;
}

bool PbEncoder::IsZero(const FieldPlan& field, const Scalar& value) {
  switch (field.type) {
    case gp::FieldDescriptor::TYPE_FLOAT:  // -0.0 is not the default: libprotobuf writes it too
      // Compared after narrowing to float, as Write sends it: 1e-60 becomes 0 as a float and is
      // left out.
      return wire::FloatBits(static_cast<float>(value.number)) == 0;
    case gp::FieldDescriptor::TYPE_DOUBLE:
      return wire::DoubleBits(value.number) == 0;
    case gp::FieldDescriptor::TYPE_STRING:
    case gp::FieldDescriptor::TYPE_BYTES:
      return value.length == 0;
    default:
      return value.bits == 0;
  }
}

void PbEncoder::Write(const FieldPlan& field, const Scalar& value) {
  switch (field.type) {
    case gp::FieldDescriptor::TYPE_SINT32:
      // Zigzag moves the sign into the lowest bit, so -1 becomes 1 and takes one byte instead of
      // ten.
      out_.AppendVarint(wire::ZigZag32(static_cast<std::int32_t>(value.bits)));
      break;
    case gp::FieldDescriptor::TYPE_SINT64:
      out_.AppendVarint(wire::ZigZag64(static_cast<std::int64_t>(value.bits)));
      break;
    case gp::FieldDescriptor::TYPE_FIXED32:
    case gp::FieldDescriptor::TYPE_SFIXED32:
      // The cast loses nothing but sign or zero extension, since Read held the value to 32 bits.
      out_.AppendFixed32(static_cast<std::uint32_t>(value.bits));
      break;
    case gp::FieldDescriptor::TYPE_FIXED64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
      out_.AppendFixed64(value.bits);
      break;
    case gp::FieldDescriptor::TYPE_FLOAT:
      out_.AppendFixed32(wire::FloatBits(static_cast<float>(value.number)));
      break;
    case gp::FieldDescriptor::TYPE_DOUBLE:
      out_.AppendFixed64(wire::DoubleBits(value.number));
      break;
    case gp::FieldDescriptor::TYPE_STRING:
    case gp::FieldDescriptor::TYPE_BYTES:
      out_.AppendVarint(value.length);
      out_.Append(value.text, value.length);
      break;
    default:  // int32 and enums sign-extended to 64 bits, as the wire format wants
      out_.AppendVarint(value.bits);
      break;
  }
}

}  // namespace luapb
