#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace club {

// What the sign-in request tells the server of the device (its IPv4 address and Android version),
// and the kind of network the device is on.
class DeviceNetInfo {
 public:
  static DeviceNetInfo& Instance() {
    static DeviceNetInfo instance;
    return instance;
  }

  // The first IPv4 unicast address in dotted form, interfaces in the order the system lists them
  // (loopback and inactive ones included); none when no interface has one.
  std::optional<std::string> GetIPv4Address() const;
  // From the engine's operating-system description: the text from index 10 up to its first "/"
  // (or its end), when the description names "android os"; none otherwise.
  std::optional<std::string> GetAndroidVersion() const;

  // The engine's reachability: 0 none, 1 carrier data, 2 local area network.
  std::int32_t GetReachability() const;
  // "23G" for carrier data, "WIFI" for a local area network, "None" otherwise.
  std::string GetNetTypeName() const;
  static std::string NetTypeNameOf(std::int32_t reachability);

  // The rule of GetAndroidVersion on a given description.
  static std::optional<std::string> AndroidVersionOf(std::string_view description);

 private:
  DeviceNetInfo() = default;
};

}  // namespace club
