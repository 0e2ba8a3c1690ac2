#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// The messaging and analytics SDK as the app sees it: the dependency check, analytics
// collection, the push token and message notifications, and logged events. Nothing leaves the
// machine. The launch settings steer it: "MessagingDependencyStatus" (0-7, default 0) is the
// check's result and "MessagingToken" the token delivered after a successful check. Main thread
// only; answers arrive in the completion phase of a later frame.
class MessagingSdk {
 public:
  // The check's results.
  enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
  };
  static const char* DependencyStatusName(DependencyStatus status);

  struct Parameter {
    std::string name;
    std::string value;
  };
  struct LoggedEvent {
    std::string name;
    std::vector<Parameter> parameters;
  };
  struct Message {
    std::string from;
  };

  using CheckDone = std::function<void(DependencyStatus)>;
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const Message& message)>;

  // Runs the check; `done` gets the result in a later frame. On Available the token (when the
  // setting gives one) follows in the frame after.
  static void CheckAndFixDependenciesAsync(CheckDone done);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool IsAnalyticsCollectionEnabled();

  // Handler ids start at 1.
  static int AddTokenReceived(TokenHandler handler);
  static int AddMessageReceived(MessageHandler handler);
  static void RemoveTokenReceived(int id);
  static void RemoveMessageReceived(int id);
  static std::size_t TokenHandlerCount();
  static std::size_t MessageHandlerCount();
  // What the service would push (tests raise them).
  static void RaiseTokenReceived(const std::string& token);
  static void RaiseMessageReceived(const Message& message);

  // Throws std::runtime_error while SetLogEventThrows is on; otherwise kept, in order (the oldest
  // go beyond MaxKeptEvents).
  static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  static void SetLogEventThrows(bool throws);
  static std::vector<LoggedEvent> LoggedEvents();
  static constexpr std::size_t MaxKeptEvents = 4096;

  // Checks run so far.
  static int CheckCount();
  // Everything back to the start (tests).
  static void Reset();
};

}  // namespace sdk
