#pragma once

#include "platform/luapb/PbPlan.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace luapb {

// Walks wire bytes into Lua tables along a message plan. Malformed input throws PbError naming
// the offset; nesting is bounded, so hostile input cannot exhaust the C or Lua stack.
class PbDecoder {
 public:
  static constexpr int kMaxDepth = 100;

  // names: the stack index of the schema's field-name table (PbState::PushNames).
  PbDecoder(lua_State* L, int names, const char* data, std::size_t size);

  // Decodes all the bytes as a plan message into the table on top of the stack (merging into
  // what it holds, as protobuf merges).
  void Decode(const MessagePlan& plan);

  // Pushes a field's default: the schema's explicit default, else the type's zero.
  static void PushDefault(lua_State* L, const FieldPlan& field);
  static void PushEnum(lua_State* L, const google::protobuf::EnumDescriptor* type, std::int32_t number);

 private:
  using Byte = std::uint8_t;

  const Byte* Message(const MessagePlan& plan, const Byte* p, const Byte* end, std::uint32_t group);
  const Byte* Field(const MessagePlan& plan, const FieldPlan& field, const Byte* p, const Byte* end,
                    int table);
  const Byte* SubMessage(const FieldPlan& field, const Byte* p, const Byte* end);
  const Byte* Packed(const FieldPlan& field, const Byte* p, const Byte* end, int table);
  const Byte* MapEntry(const FieldPlan& field, const Byte* p, const Byte* end, int table);
  const Byte* Scalar(const FieldPlan& field, const Byte* p, const Byte* end);
  const Byte* Skip(unsigned wireType, std::uint64_t number, const Byte* p, const Byte* end,
                   const Byte* start);
  const Byte* Varint(const Byte* p, const Byte* end, std::uint64_t& value);
  const Byte* Length(const Byte* p, const Byte* end, const Byte*& bodyEnd);
  // The list (or map) table of the field, created when absent.
  void PushList(const FieldPlan& field, int table, int sizeHint = 0);
  void NewMessageTable(const MessagePlan& plan);
  void ClearOneof(const MessagePlan& plan, const FieldPlan& field, int table);
  void FillDefaults(const MessagePlan& plan, int table, std::uint64_t seen);
  void Enter(const Byte* at);

  void PushName(const FieldPlan& field) { lua_rawgeti(L_, names_, field.nameIndex); }
  [[noreturn]] void Fail(const std::string& what, const Byte* at) const;
  [[noreturn]] void Mismatch(const FieldPlan& field, unsigned wireType, const Byte* at) const;

  lua_State* L_;
  int names_;
  const Byte* origin_;
  const Byte* end_;
  int depth_ = 0;
};

}  // namespace luapb
