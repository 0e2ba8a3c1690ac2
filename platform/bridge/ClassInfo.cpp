#include "platform/bridge/ClassInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace bridge {

std::string QualifiedTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

bool ClassInfo::IsA(const ClassInfo* other) const noexcept {
  for (const ClassInfo* cls = this; cls != nullptr; cls = cls->base) {
    if (cls == other) return true;
  }
  return false;
}

void* ClassInfo::CastTo(void* ptr, const ClassInfo* target) const noexcept {
  const ClassInfo* cls = this;
  while (cls != nullptr && cls != target) {
    if (cls->toBase == nullptr) return nullptr;
    ptr = cls->toBase(ptr);
    cls = cls->base;
  }
  return cls == target ? ptr : nullptr;
}

void ClassInfo::RecordMember(const std::string& name, bool isFunction, bool canRead, bool canWrite,
                             bool isInstance) {
  for (MemberRecord& member : members) {
    if (member.name == name) {
      member.isFunction = isFunction;
      member.canRead = canRead;
      member.canWrite = canWrite;
      member.isInstance = isInstance;
      return;
    }
  }
  members.push_back({name, isFunction, canRead, canWrite, isInstance});
}

}  // namespace bridge
