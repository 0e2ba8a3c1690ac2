#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bridge/ClassInfo.h"
#include "platform/bridge/Texts.h"

namespace bridge {

class LuaState;

// What tests of binding tables check a registered class against: its Lua names in registration
// order, each with its kind and access. The expected misuse texts are in Texts.h.
namespace conformance {

// The members of the class with that full name; throws std::out_of_range when it is unknown.
std::vector<MemberRecord> Members(const LuaState& state, std::string_view fullName);
// Only the names.
std::vector<std::string> Names(const LuaState& state, std::string_view fullName);
// "r", "w", "rw" or "" for a variable; "f" for a function.
std::string Access(const MemberRecord& member);
// The base's full name as scripts see it ("" for none).
std::string BaseName(const LuaState& state, std::string_view fullName);

}  // namespace conformance
}  // namespace bridge
