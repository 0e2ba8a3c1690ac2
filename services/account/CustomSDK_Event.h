#pragma once

#include <any>
#include <map>
#include <string>

namespace club {

// The account SDK's analytics face. Only the attribute dictionary of BI events is here yet.
class CustomSDK_Event {
 public:
  using Dictionary = std::map<std::string, std::any>;
  // The device attributes for BI events; this system has none, so the dictionary is empty.
  static Dictionary BIAttrs() { return {}; }
};

}  // namespace club
