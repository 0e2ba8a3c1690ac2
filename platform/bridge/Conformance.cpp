#include "platform/bridge/Conformance.h"

#include <stdexcept>

#include "platform/bridge/LuaState.h"

namespace bridge::conformance {

namespace {
const ClassInfo& Find(const LuaState& state, std::string_view fullName) {
  const ClassInfo* cls = state.FindClass(fullName);
  if (cls == nullptr) throw std::out_of_range("no class " + std::string(fullName) + " is registered");
  return *cls;
}
}  // namespace

std::vector<MemberRecord> Members(const LuaState& state, std::string_view fullName) {
  return Find(state, fullName).members;
}

std::vector<std::string> Names(const LuaState& state, std::string_view fullName) {
  std::vector<std::string> names;
  for (const MemberRecord& member : Find(state, fullName).members) names.push_back(member.name);
  return names;
}

std::string Access(const MemberRecord& member) {
  if (member.isFunction) return "f";
  return std::string(member.canRead ? "r" : "") + (member.canWrite ? "w" : "");
}

std::string BaseName(const LuaState& state, std::string_view fullName) {
  const ClassInfo& cls = Find(state, fullName);
  return cls.base != nullptr ? cls.base->fullName : std::string();
}

}  // namespace bridge::conformance
