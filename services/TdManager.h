#pragma once

#include <map>
#include <string>

#include "core/MonoBehaviourSingle.h"

namespace club {

// The analytics manager (single instance) over the analytics SDK's default instance.
class TdManager : public TessorEngine::Utility::MonoBehaviourSingle<TdManager> {
 public:
  using Properties = std::map<std::string, std::string>;

  void Track(const std::string& eventName, const Properties& properties);
  void UserSetProperties(const Properties& properties);
  // One property, set every time.
  void UserSet(const std::string& key, const std::string& value);
  // One property, kept by the service only the first time it is set.
  void UserSetOnce(const std::string& key, const std::string& value);
};

}  // namespace club
