#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/SingletonBase.h"

namespace google::protobuf {
class MessageLite;
}

namespace club {

// The fixed Lua entry points the host itself calls, each by dotted global name through the Lua
// manager of the app facade; a missing function (or no Lua manager) is skipped. Main thread only.
class CsToLuaCaller : public SingletonBase<CsToLuaCaller> {
 public:
  void ShowPanel(const std::string& panelName);
  void ShowLoginPanel();
  void ClosePanel(const std::string& panelName);
  void SetLoadUIPanelName(std::int32_t a, const std::string& b, std::int32_t c, const std::string& d);
  void PushEvent(std::int32_t eventId);
  // Nothing at all until the app facade's start-up has registered every manager.
  void NotifyPause(bool paused);
  // The function's text result; empty text when it is missing.
  std::string GetGroupId();
  void ErrorHandle(std::int32_t code);
  void OnLoginRequest(bool flag, std::int32_t utcOffset, std::int32_t resVersion, std::int32_t loginType,
                      const std::string& accountKey, const std::string& androidVersion,
                      const std::string& language, const std::string& region, const std::string& ip,
                      const std::string& deviceId);
  // A start value of 0 stops the count-down, any other starts it (both values as floats).
  void CountDown(std::int64_t start, std::int64_t seconds);
  void AccountDeleteNotice(const std::string& text);
  // Logs "AutoLogin is null" when the function is missing.
  void AutoLogin();
  void ShowTipsText(const std::string& text);
  // Hands the message, written to a stream, to the network manager's handler of that name, as if
  // it had come from the server.
  void DispatchToMessageHandler(const google::protobuf::MessageLite& value, const std::string& handlerName);
  // What DispatchToMessageHandler hands the message to: the network manager's handlers, which sit
  // above the script host; the start-up installs it. Without it the message goes nowhere.
  using MessageDispatcher =
      std::function<void(const google::protobuf::MessageLite& value, const std::string& handlerName)>;
  static inline MessageDispatcher messageDispatcher;
};

}  // namespace club
