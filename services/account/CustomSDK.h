#pragma once

#include <string>

namespace club {

class SdkContext;

// The platform-services facade of the account SDK. It holds no state: the faces (the passport and
// the others) take it as their first argument and read nothing of it. Main thread only, except the
// creation of the shared instance.
class CustomSDK {
 public:
  // The shared facade, made on first use (a function-local static is made once under the
  // runtime's lock).
  static CustomSDK& Instance() {
    static CustomSDK instance;
    return instance;
  }

  // The SDK takes no game information in this build.
  void SetGameInfo(const SdkContext* /*context*/) {}
  std::string Version() const { return {}; }
  void Exit() {}

 private:
  CustomSDK() = default;
};

}  // namespace club
