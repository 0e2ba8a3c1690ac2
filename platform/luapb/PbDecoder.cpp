#include "platform/luapb/PbDecoder.h"

#include "platform/bridge/Int64Value.h"
#include "platform/luapb/PbError.h"
#include "platform/luapb/PbWire.h"

namespace luapb {

namespace gp = google::protobuf;
using bridge::Int64Value;

namespace {

const char* WireTypeName(unsigned wireType) {
  static const char* const names[] = {"varint",      "64-bit",    "length-delimited",
                                      "start-group", "end-group", "32-bit"};
  return wireType < 6 ? names[wireType] : "invalid";
}

// 64-bit map keys become decimal strings: table keys compare by value, the 64-bit userdata do not.
void PushDecimal(lua_State* L, Int64Value value) {
  char text[Int64Value::kMaxText];
  lua_pushlstring(L, text, value.ToChars(text));
}

}  // namespace

PbDecoder::PbDecoder(lua_State* L, int names, const char* data, std::size_t size)
    : L_(L),
      names_(names),
      origin_(reinterpret_cast<const Byte*>(data)),
      end_(reinterpret_cast<const Byte*>(data) + size) {}

void PbDecoder::Decode(const MessagePlan& plan) {
  Message(plan, origin_, end_, 0);
}

void PbDecoder::Fail(const std::string& what, const Byte* at) const {
  throw PbError("pb.decode: " + what + " at offset " + std::to_string(at - origin_));
}

void PbDecoder::Mismatch(const FieldPlan& field, unsigned wireType, const Byte* at) const {
  Fail("field '" + field.name + "' (" + field.typeName + ") expects " +
           WireTypeName(static_cast<unsigned>(field.wireType)) + " data, got " + WireTypeName(wireType),
       at);
}

void PbDecoder::Enter(const Byte* at) {
  if (++depth_ > kMaxDepth) Fail("message nesting too deep", at);
  if (!lua_checkstack(L_, 8)) Fail("Lua stack exhausted", at);
}

const PbDecoder::Byte* PbDecoder::Varint(const Byte* p, const Byte* end, std::uint64_t& value) {
  const Byte* next = wire::ReadVarint(p, end, value);
  if (next == nullptr) Fail(wire::VarintTruncated(p, end) ? "truncated data" : "invalid varint", p);
  return next;
}

const PbDecoder::Byte* PbDecoder::Length(const Byte* p, const Byte* end, const Byte*& bodyEnd) {
  std::uint64_t length = 0;
  const Byte* body = Varint(p, end, length);
  if (length > static_cast<std::uint64_t>(end - body)) Fail("truncated data", p);
  bodyEnd = body + length;
  return body;
}

const PbDecoder::Byte* PbDecoder::Message(const MessagePlan& plan, const Byte* p, const Byte* end,
                                          std::uint32_t group) {
  Enter(p);
  const int table = lua_gettop(L_);
  std::uint64_t seen = 0;  // the first 64 fields that arrived, which need no default
  for (;;) {
    if (p >= end) {
      if (group != 0) Fail("missing end of group " + std::to_string(group), p);
      break;
    }
    const Byte* const start = p;
    std::uint64_t tag = 0;
    p = Varint(p, end, tag);
    const auto wireType = static_cast<unsigned>(tag & 7);
    const std::uint64_t number = tag >> 3;
    if (wireType > 5) Fail("invalid wire type " + std::to_string(wireType), start);
    if (number == 0 || number > wire::kMaxFieldNumber)
      Fail("invalid field number " + std::to_string(number), start);
    if (wireType == static_cast<unsigned>(WireType::EndGroup)) {
      if (number != group) Fail("unexpected end of group " + std::to_string(number), start);
      break;
    }
    const FieldPlan* field = plan.Find(number);
    if (field == nullptr)
      p = Skip(wireType, number, p, end, start);
    else if (wireType == static_cast<unsigned>(field->wireType)) {
      p = Field(plan, *field, p, end, table);
      const auto index = static_cast<std::size_t>(field - plan.fields.data());
      if (index < 64) seen |= std::uint64_t{1} << index;
    } else if (wireType == static_cast<unsigned>(WireType::Bytes) && field->packable)
      p = Packed(*field, p, end, table);
    else
      Mismatch(*field, wireType, start);
  }
  if (plan.hasImplicitPresence) FillDefaults(plan, table, seen);
  --depth_;
  return p;
}

const PbDecoder::Byte* PbDecoder::Field(const MessagePlan& plan, const FieldPlan& field, const Byte* p,
                                        const Byte* end, int table) {
  if (field.map) return MapEntry(field, p, end, table);
  if (field.repeated) {
    PushList(field, table);
    const auto next = static_cast<int>(lua_objlen(L_, -1)) + 1;
    if (field.message != nullptr) {
      NewMessageTable(*field.message);
      p = SubMessage(field, p, end);
    } else {
      p = Scalar(field, p, end);
    }
    lua_rawseti(L_, -2, next);
    lua_pop(L_, 1);
    return p;
  }
  if (field.oneof >= 0) ClearOneof(plan, field, table);
  if (field.message != nullptr) {  // a message seen twice merges, as protobuf does
    PushName(field);
    lua_rawget(L_, table);
    if (!lua_istable(L_, -1)) {
      lua_pop(L_, 1);
      NewMessageTable(*field.message);
      PushName(field);
      lua_pushvalue(L_, -2);
      lua_rawset(L_, table);
    }
    p = SubMessage(field, p, end);
    lua_pop(L_, 1);
    return p;
  }
  PushName(field);
  p = Scalar(field, p, end);
  lua_rawset(L_, table);
  return p;
}

const PbDecoder::Byte* PbDecoder::SubMessage(const FieldPlan& field, const Byte* p, const Byte* end) {
  if (field.wireType == WireType::StartGroup) return Message(*field.message, p, end, field.number);
  const Byte* bodyEnd = nullptr;
  p = Length(p, end, bodyEnd);
  Message(*field.message, p, bodyEnd, 0);
  return bodyEnd;
}

const PbDecoder::Byte* PbDecoder::Packed(const FieldPlan& field, const Byte* p, const Byte* end, int table) {
  const Byte* bodyEnd = nullptr;
  p = Length(p, end, bodyEnd);
  // The element count sizes a new list: one per last byte of a varint, or the fixed width.
  std::size_t count = 0;
  if (field.wireType == WireType::Varint)
    for (const Byte* q = p; q < bodyEnd; ++q) count += *q < 0x80 ? 1 : 0;
  else
    count = static_cast<std::size_t>(bodyEnd - p) / (field.wireType == WireType::Fixed32 ? 4 : 8);
  PushList(field, table, count < 1u << 20 ? static_cast<int>(count) : 0);
  auto next = static_cast<int>(lua_objlen(L_, -1)) + 1;
  while (p < bodyEnd) {
    p = Scalar(field, p, bodyEnd);
    lua_rawseti(L_, -2, next++);
  }
  lua_pop(L_, 1);
  return bodyEnd;
}

const PbDecoder::Byte* PbDecoder::MapEntry(const FieldPlan& field, const Byte* p, const Byte* end,
                                           int table) {
  const Byte* entryEnd = nullptr;
  p = Length(p, end, entryEnd);
  Enter(p);
  PushList(field, table);
  const int map = lua_gettop(L_);
  const MessagePlan& entry = *field.message;
  const FieldPlan& keyField = entry.fields[0];
  const FieldPlan& valueField = entry.fields[1];
  lua_pushnil(L_);
  lua_pushnil(L_);
  const int key = map + 1;
  const int value = map + 2;
  while (p < entryEnd) {
    const Byte* const start = p;
    std::uint64_t tag = 0;
    p = Varint(p, entryEnd, tag);
    const auto wireType = static_cast<unsigned>(tag & 7);
    const std::uint64_t number = tag >> 3;
    if (wireType > 5) Fail("invalid wire type " + std::to_string(wireType), start);
    if (number == 0 || number > wire::kMaxFieldNumber ||
        wireType == static_cast<unsigned>(WireType::EndGroup))
      Fail("invalid field number " + std::to_string(number), start);
    const FieldPlan* which = number == 1 ? &keyField : number == 2 ? &valueField : nullptr;
    if (which == nullptr) {
      p = Skip(wireType, number, p, entryEnd, start);
      continue;
    }
    if (wireType != static_cast<unsigned>(which->wireType)) Mismatch(*which, wireType, start);
    if (which == &keyField) {
      if (keyField.Is64Bit()) {
        std::uint64_t bits = 0;
        if (keyField.wireType == WireType::Varint)
          p = Varint(p, entryEnd, bits);
        else if (entryEnd - p < 8)
          Fail("truncated data", p);
        else
          bits = wire::ReadFixed64(p), p += 8;
        const auto type = keyField.type;
        PushDecimal(L_, type == gp::FieldDescriptor::TYPE_UINT64 || type == gp::FieldDescriptor::TYPE_FIXED64
                            ? Int64Value::Unsigned(bits)
                            : Int64Value::Signed(type == gp::FieldDescriptor::TYPE_SINT64
                                                     ? wire::UnZigZag64(bits)
                                                     : static_cast<std::int64_t>(bits)));
      } else {
        p = Scalar(keyField, p, entryEnd);
      }
      lua_replace(L_, key);
    } else if (valueField.message != nullptr) {
      if (!lua_istable(L_, value)) {
        NewMessageTable(*valueField.message);
        lua_replace(L_, value);
      }
      lua_pushvalue(L_, value);
      p = SubMessage(valueField, p, entryEnd);
      lua_pop(L_, 1);
    } else {
      p = Scalar(valueField, p, entryEnd);
      lua_replace(L_, value);
    }
  }
  if (lua_isnil(L_, key)) {
    if (keyField.Is64Bit())
      lua_pushliteral(L_, "0");
    else
      PushDefault(L_, keyField);
    lua_replace(L_, key);
  }
  if (lua_isnil(L_, value)) {
    if (valueField.message != nullptr) {  // an absent message value reads as an empty message
      NewMessageTable(*valueField.message);
      Message(*valueField.message, entryEnd, entryEnd, 0);
    } else {
      PushDefault(L_, valueField);
    }
    lua_replace(L_, value);
  }
  lua_rawset(L_, map);
  lua_pop(L_, 1);
  --depth_;
  return entryEnd;
}

const PbDecoder::Byte* PbDecoder::Scalar(const FieldPlan& field, const Byte* p, const Byte* end) {
  std::uint64_t v = 0;
  switch (field.wireType) {
    case WireType::Varint:
      p = Varint(p, end, v);
      break;
    case WireType::Fixed32:
      if (end - p < 4) Fail("truncated data", p);
      v = wire::ReadFixed32(p);
      p += 4;
      break;
    case WireType::Fixed64:
      if (end - p < 8) Fail("truncated data", p);
      v = wire::ReadFixed64(p);
      p += 8;
      break;
    case WireType::Bytes: {
      const Byte* bodyEnd = nullptr;
      p = Length(p, end, bodyEnd);
      lua_pushlstring(L_, reinterpret_cast<const char*>(p), static_cast<std::size_t>(bodyEnd - p));
      return bodyEnd;
    }
    default:
      Fail("unexpected group", p);
  }
  switch (field.type) {
    case gp::FieldDescriptor::TYPE_INT32:
    case gp::FieldDescriptor::TYPE_SFIXED32:
      lua_pushnumber(L_, static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
      break;
    case gp::FieldDescriptor::TYPE_UINT32:
    case gp::FieldDescriptor::TYPE_FIXED32:
      lua_pushnumber(L_, static_cast<std::uint32_t>(v));
      break;
    case gp::FieldDescriptor::TYPE_SINT32:
      lua_pushnumber(L_, wire::UnZigZag32(static_cast<std::uint32_t>(v)));
      break;
    case gp::FieldDescriptor::TYPE_BOOL:
      lua_pushboolean(L_, v != 0);
      break;
    case gp::FieldDescriptor::TYPE_ENUM:
      PushEnum(L_, field.enumType, static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
      break;
    case gp::FieldDescriptor::TYPE_INT64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
      Int64Value::PushSigned(L_, static_cast<std::int64_t>(v));
      break;
    case gp::FieldDescriptor::TYPE_SINT64:
      Int64Value::PushSigned(L_, wire::UnZigZag64(v));
      break;
    case gp::FieldDescriptor::TYPE_UINT64:
    case gp::FieldDescriptor::TYPE_FIXED64:
      Int64Value::PushUnsigned(L_, v);
      break;
    case gp::FieldDescriptor::TYPE_FLOAT:
      lua_pushnumber(L_, wire::FloatFromBits(static_cast<std::uint32_t>(v)));
      break;
    case gp::FieldDescriptor::TYPE_DOUBLE:
      lua_pushnumber(L_, wire::DoubleFromBits(v));
      break;
    default:
      Fail("unexpected field type", p);
  }
  return p;
}

const PbDecoder::Byte* PbDecoder::Skip(unsigned wireType, std::uint64_t number, const Byte* p,
                                       const Byte* end, const Byte* start) {
  std::uint64_t ignored = 0;
  switch (static_cast<WireType>(wireType)) {
    case WireType::Varint:
      return Varint(p, end, ignored);
    case WireType::Fixed64:
      if (end - p < 8) Fail("truncated data", p);
      return p + 8;
    case WireType::Fixed32:
      if (end - p < 4) Fail("truncated data", p);
      return p + 4;
    case WireType::Bytes: {
      const Byte* bodyEnd = nullptr;
      Length(p, end, bodyEnd);
      return bodyEnd;
    }
    case WireType::StartGroup: {
      Enter(start);
      for (;;) {
        if (p >= end) Fail("missing end of group " + std::to_string(number), p);
        const Byte* const fieldStart = p;
        std::uint64_t tag = 0;
        p = Varint(p, end, tag);
        const auto innerType = static_cast<unsigned>(tag & 7);
        const std::uint64_t innerNumber = tag >> 3;
        if (innerType > 5) Fail("invalid wire type " + std::to_string(innerType), fieldStart);
        if (innerNumber == 0 || innerNumber > wire::kMaxFieldNumber)
          Fail("invalid field number " + std::to_string(innerNumber), fieldStart);
        if (innerType == static_cast<unsigned>(WireType::EndGroup)) {
          if (innerNumber != number)
            Fail("unexpected end of group " + std::to_string(innerNumber), fieldStart);
          --depth_;
          return p;
        }
        p = Skip(innerType, innerNumber, p, end, fieldStart);
      }
    }
    default:
      Fail("invalid wire type " + std::to_string(wireType), start);
  }
}

void PbDecoder::NewMessageTable(const MessagePlan& plan) {
  lua_createtable(L_, 0, static_cast<int>(plan.fields.size() < 64 ? plan.fields.size() : 64));
}

void PbDecoder::PushList(const FieldPlan& field, int table, int sizeHint) {
  PushName(field);
  lua_rawget(L_, table);
  if (lua_istable(L_, -1)) return;
  lua_pop(L_, 1);
  if (field.map)
    lua_createtable(L_, 0, sizeHint);
  else
    lua_createtable(L_, sizeHint, 0);
  PushName(field);
  lua_pushvalue(L_, -2);
  lua_rawset(L_, table);
}

void PbDecoder::ClearOneof(const MessagePlan& plan, const FieldPlan& field, int table) {
  for (const std::uint32_t member : plan.oneofs[static_cast<std::size_t>(field.oneof)]) {
    const FieldPlan& other = plan.fields[member];
    if (&other == &field) continue;
    PushName(other);
    lua_pushnil(L_);
    lua_rawset(L_, table);
  }
}

void PbDecoder::FillDefaults(const MessagePlan& plan, int table, std::uint64_t seen) {
  for (std::size_t i = 0; i < plan.fields.size(); ++i) {
    const FieldPlan& field = plan.fields[i];
    if (!field.implicitPresence || (i < 64 && (seen >> i & 1) != 0)) continue;
    // Absent from the bytes; the table passed in to decode into may still hold a value.
    PushName(field);
    lua_rawget(L_, table);
    const bool absent = lua_isnil(L_, -1);
    lua_pop(L_, 1);
    if (absent) {
      PushName(field);
      PushDefault(L_, field);
      lua_rawset(L_, table);
    }
  }
}

void PbDecoder::PushEnum(lua_State* L, const gp::EnumDescriptor* type, std::int32_t number) {
  if (const gp::EnumValueDescriptor* value = type->FindValueByNumber(number))
    lua_pushlstring(L, value->name().data(), value->name().size());
  else
    lua_pushnumber(L, number);
}

void PbDecoder::PushDefault(lua_State* L, const FieldPlan& field) {
  const gp::FieldDescriptor* fd = field.descriptor;
  switch (field.type) {
    case gp::FieldDescriptor::TYPE_INT32:
    case gp::FieldDescriptor::TYPE_SINT32:
    case gp::FieldDescriptor::TYPE_SFIXED32:
      lua_pushnumber(L, fd->default_value_int32());
      break;
    case gp::FieldDescriptor::TYPE_UINT32:
    case gp::FieldDescriptor::TYPE_FIXED32:
      lua_pushnumber(L, fd->default_value_uint32());
      break;
    case gp::FieldDescriptor::TYPE_INT64:
    case gp::FieldDescriptor::TYPE_SINT64:
    case gp::FieldDescriptor::TYPE_SFIXED64:
      Int64Value::PushSigned(L, fd->default_value_int64());
      break;
    case gp::FieldDescriptor::TYPE_UINT64:
    case gp::FieldDescriptor::TYPE_FIXED64:
      Int64Value::PushUnsigned(L, fd->default_value_uint64());
      break;
    case gp::FieldDescriptor::TYPE_FLOAT:
      lua_pushnumber(L, fd->default_value_float());
      break;
    case gp::FieldDescriptor::TYPE_DOUBLE:
      lua_pushnumber(L, fd->default_value_double());
      break;
    case gp::FieldDescriptor::TYPE_BOOL:
      lua_pushboolean(L, fd->default_value_bool());
      break;
    case gp::FieldDescriptor::TYPE_STRING:
    case gp::FieldDescriptor::TYPE_BYTES:
      lua_pushlstring(L, fd->default_value_string().data(), fd->default_value_string().size());
      break;
    case gp::FieldDescriptor::TYPE_ENUM: {
      const gp::EnumValueDescriptor* value = fd->default_value_enum();
      lua_pushlstring(L, value->name().data(), value->name().size());
      break;
    }
    default:
      lua_newtable(L);
      break;
  }
}

}  // namespace luapb
