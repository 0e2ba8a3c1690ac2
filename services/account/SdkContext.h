#pragma once

#include <optional>
#include <string>

#include "services/account/YQKVObject.h"

namespace club {

// The game's information for the account SDK: filled by the game manager once it has started.
class SdkContext : public YQKVObject {
 public:
  static SdkContext& Instance() {
    // A function-local static is made once under the runtime's lock.
    static SdkContext instance;
    return instance;
  }

  std::optional<std::string> AppVersion;
  std::optional<std::string> ResVersion;
  std::optional<std::string> Language;

 protected:
  void AppendKeyValues(Dictionary& values) const override {
    Put(values, "appVersion", AppVersion);
    Put(values, "resVersion", ResVersion);
    Put(values, "language", Language);
    YQKVObject::AppendKeyValues(values);
  }
};

}  // namespace club
