#pragma once

namespace club {

class SdkContext;

// The platform-services facade of the account SDK: one instance for the process.
class CustomSDK {
 public:
  static CustomSDK& Instance() {
    static CustomSDK instance;
    return instance;
  }

  // The SDK takes no game information in this build.
  void SetGameInfo(const SdkContext* /*context*/) {}

 private:
  CustomSDK() = default;
};

}  // namespace club
