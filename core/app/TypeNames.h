#pragma once

#include <string>
#include <typeinfo>

namespace club {

// Class names for messages: the simple name ("PanelManager") and the full name with the namespaces
// joined by dots ("ClubFramework.PanelManager"), as scripts see them.
std::string SimpleTypeName(const std::type_info& type);
std::string FullTypeName(const std::type_info& type);

}  // namespace club
