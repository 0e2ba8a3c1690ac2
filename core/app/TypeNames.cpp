#include "core/app/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace club {

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Drops template arguments so that "a::B<c::D>" reads "a::B".
std::string WithoutTemplateArguments(const std::string& name) {
  const auto angle = name.find('<');
  return angle == std::string::npos ? name : name.substr(0, angle);
}

}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
  const std::string full = WithoutTemplateArguments(Demangled(type));
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string FullTypeName(const std::type_info& type) {
  std::string name = WithoutTemplateArguments(Demangled(type));
  // Classes without a namespace of their own live in `club`; scripts see their bare name.
  if (name.rfind("club::", 0) == 0) name.erase(0, 6);
  std::string dotted;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

}  // namespace club
