#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace club {

// The run context of BI events (session id and versions) and the sender they go to. Nothing in
// this system installs a sender, so events are built and dropped. Main thread only.
class BIBase {
 public:
  // Ordered text-keyed values: std::string, std::int32_t, a payload record
  // (std::shared_ptr<const google::protobuf::Message>) or a nested Dictionary.
  using Dictionary = std::vector<std::pair<std::string, std::any>>;
  using Sender =
      std::function<void(std::int32_t eventType, const std::string& eventName, const Dictionary& event)>;

  static constexpr std::int32_t DefaultEventType = 6;

  static void Init(const std::string& version, const std::string& unused, Sender sender,
                   std::optional<std::int32_t> eventType);
  static void Send(std::string_view kind, std::any payload, Dictionary base);
  static void SetConnectedAddress(std::string address) { connectedAddress_ = std::move(address); }
  static const std::string& ConnectedAddress() { return connectedAddress_; }
  // Back to the uninitialised start (tests).
  static void ResetForTests();

 private:
  static inline std::optional<std::int32_t> eventType_;
  static inline std::optional<std::string> kelmid_;
  static inline std::string sid_;
  static inline std::string gameVersion_;
  static inline std::string resVersion_;
  static inline std::string connectedAddress_;
  static inline bool initialised_ = false;
  static inline Sender sender_;
};

}  // namespace club
