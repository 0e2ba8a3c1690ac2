#pragma once

#include "platform/luapb/PbPlan.h"

#include <lua.hpp>

#include <cstdint>
#include <string>

namespace luapb {

class PbBuffer;

// Walks a Lua table into wire bytes along a message plan: fields in number order, proto3 scalars
// that hold their zero left out, as libprotobuf writes them. Table access is raw (no metamethods
// run); keys that name no field are ignored. A wrong value throws PbError naming the field's path;
// nesting is bounded, so a table that contains itself fails instead of recursing for ever.
class PbEncoder {
 public:
  static constexpr int kMaxDepth = 100;

  // names: the stack index of the schema's field-name table (PbState::PushNames).
  PbEncoder(lua_State* L, int names, PbBuffer& out) : L_(L), names_(names), out_(out) {}

  // Appends the table at idx (an absolute index) as a plan message.
  void Encode(const MessagePlan& plan, int idx);

 private:
  struct Scalar {
    std::uint64_t bits = 0;  // integers, enums and bools
    double number = 0;       // floats and doubles
    const char* text = nullptr;
    std::size_t length = 0;  // strings and bytes
  };

  void Message(const MessagePlan& plan, int table);
  void Field(const FieldPlan& field, int value);
  void Repeated(const FieldPlan& field, int list);
  void Map(const FieldPlan& field, int map);
  void Nested(const FieldPlan& field, int table);
  Scalar Read(const FieldPlan& field, int idx) const;
  void Write(const FieldPlan& field, const Scalar& value);
  static bool IsZero(const FieldPlan& field, const Scalar& value);
  void PushName(const FieldPlan& field) { lua_rawgeti(L_, names_, field.nameIndex); }

  lua_State* L_;
  int names_;
  PbBuffer& out_;
  int depth_ = 0;
};

}  // namespace luapb
